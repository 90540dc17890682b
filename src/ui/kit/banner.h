#pragma once
#include "ui/kit/role.h"
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringView>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace Kit {

// A banner: `leading` (back or menu), the title over its subtitle, then the actions added to
// actions(). Named `objectName`.
class Banner : public QFrame
{
public:
    Banner(const QString &objectName, const QString &title, QWidget *subtitle, QWidget *parent = nullptr);
    // A captioned round button at the banner's right; `highlighted` fills it with the accent.
    QToolButton *addAction(const QString &caption, QStringView icon, const QString &objectName);
    QToolButton *setLeading(const QString &caption, QStringView icon, const QString &objectName, const QString &name);
    // Back at the banner's left: closes `page`'s route.
    QToolButton *addBack(QWidget *page);
    QLabel *titleLabel() const { return m_title; }

private:
    QHBoxLayout *m_row = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QLabel *m_title = nullptr;
};

// The look of a banner action: filled with the accent while highlighted.
void setActionHighlighted(QToolButton *button, QStringView icon, bool highlighted);

// A detail page's header: back (closes `page`'s route), the title (named `titleName`) over a blue
// badge. Named `objectName`.
QFrame *detailsBanner(QWidget *page, const QString &objectName, const QString &title, const QString &titleName,
                      const QString &badge);

// A banner's pale ground in a role's fill, with a large faint mark of an icon near its right end.
class BannerWash : public QWidget
{
public:
    struct Mark
    {
        QStringView icon;
        qreal size = 150;      // the mark's side
        qreal fromRight = 0;   // its centre's distance from the right edge
        qreal top = 0;         // its centre's height: top + rise * the banner's height
        qreal rise = 0;
        qreal angle = 0;       // turned by, in degrees
        Role role = Role::accent;
        int alpha = 18;        // how faint the mark is (0 to 255)
    };
    explicit BannerWash(const Mark &mark, QWidget *parent = nullptr);
    // The ground running corner to corner from the role's fill into `fadeTo` (invalid: one fill), with
    // round corners of `radius` that also clip the mark.
    void setGround(const QColor &fadeTo, int radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Mark m_mark;
    QColor m_fadeTo;
    int m_radius = 0;
};

} // namespace Kit
