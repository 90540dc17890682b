#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;
class QStackedLayout;
class QVBoxLayout;

// The frame of the sign-in and sign-up pages: the form under a title and a
// subtitle, with the logo, a headline and decoration around it. Two panels
// when the frame is wider than 900 pixels, one column with a card otherwise.
class AuthLayout : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWideBreakpoint = 900;

    AuthLayout(QWidget *child, const QString &title, const QString &subtitle, const QString &headline,
               std::function<void()> onBack = {}, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString headline() const { return m_headline; }
    bool hasBackArrow() const { return bool(m_onBack); }
    bool isWide() const { return m_wide; }

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // An empty action shows no back arrow and leaves no gap for it.
    void setOnBack(std::function<void()> onBack);

    // The header widgets of the layout now shown.
    QLabel *titleLabel() const;
    QLabel *subtitleLabel() const;
    QToolButton *backButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Header
    {
        QLabel *title = nullptr;
        QLabel *subtitle = nullptr;
        QToolButton *back = nullptr;
    };
    QWidget *buildDesktopLayout();
    QWidget *buildMobileLayout();
    QWidget *buildFormHeader(bool isMobile, Header &header);
    QWidget *buildRightsNotice(QWidget *parent);
    void applyLayoutForWidth(int width);
    void updateHeaders();

    QWidget *m_child;
    QString m_title;
    QString m_subtitle;
    QString m_headline;
    std::function<void()> m_onBack;
    bool m_wide = false;
    QStackedLayout *m_stack;
    QWidget *m_desktop;
    QWidget *m_mobile;
    QVBoxLayout *m_desktopSlot = nullptr;
    QVBoxLayout *m_mobileSlot = nullptr;
    Header m_desktopHeader;
    Header m_mobileHeader;
};

// A 350 by 350 decoration: two soft circles, a white disc with a store, and three small tiles.
class ModernAbstractIllustration : public QWidget
{
    Q_OBJECT
public:
    explicit ModernAbstractIllustration(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
