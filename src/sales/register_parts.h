#pragma once
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringView>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The parts the sales, payment and receipt registers share: the banner with its captioned round
// actions, and the stat boxes over the rows.
namespace RegisterParts {

// A banner: `leading` (back or menu), the title over its subtitle, then the actions added to
// actions(). Named `objectName`.
class Banner : public QFrame
{
public:
    Banner(const QString &objectName, const QString &title, QWidget *subtitle, QWidget *parent = nullptr);
    // A captioned round button at the banner's right; `highlighted` fills it with the accent.
    QToolButton *addAction(const QString &caption, QStringView icon, const QString &objectName);
    QToolButton *setLeading(const QString &caption, QStringView icon, const QString &objectName, const QString &name);
    QLabel *titleLabel() const { return m_title; }

private:
    QHBoxLayout *m_row = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QLabel *m_title = nullptr;
};

// The look of a banner action: filled with the accent while highlighted.
void setActionHighlighted(QToolButton *button, QStringView icon, bool highlighted);

// A stat box: its label in capitals over its value; the hero box has a tinted border.
class StatBox : public QFrame
{
public:
    StatBox(const QString &label, QStringView icon, const QColor &color, bool hero, const QString &objectName,
            QWidget *parent = nullptr);
    void setValue(const QString &value);
    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_value = nullptr;
};

// A detail page's header: back (closes `page`'s route), the title (named `titleName`) over a blue
// badge. Named `objectName`.
QFrame *detailsBanner(QWidget *page, const QString &objectName, const QString &title, const QString &titleName,
                      const QString &badge);

} // namespace RegisterParts
