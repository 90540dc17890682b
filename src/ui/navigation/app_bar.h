#pragma once
#include <QStringView>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class QLabel;
class QToolButton;

// The bar at the top of a page: one leading control (the back arrow, the menu
// or a close cross), the page's title, then the page's own actions.
class AppBar : public QWidget
{
    Q_OBJECT
public:
    enum class Tone {
        Surface,   // the plain bar of the theme
        Primary,   // the primary colour, light icons and title
    };

    explicit AppBar(const QString &title, Tone tone = Tone::Surface, QWidget *parent = nullptr);

    // A control before the title; there is one at most.
    QToolButton *setLeading(QStringView icon, const QString &name, const QString &objectName,
                            std::function<void()> onClick);
    // The back arrow: leaves `page`, taking its route off the navigator (or closing it when it has none).
    QToolButton *setBackButton(QWidget *page);
    // The back arrow doing what the page says (a page that asks before it is left).
    QToolButton *setBackButton(std::function<void()> onBack);
    QToolButton *setMenuButton(std::function<void()> onOpenMenu);
    QToolButton *setCloseButton(std::function<void()> onClose);
    // An action after the title.
    QToolButton *addAction(QStringView icon, const QString &name, const QString &objectName,
                           std::function<void()> onClick);

    QLabel *titleLabel() const { return m_title; }

    static void leavePage(QWidget *page);

private:
    QToolButton *makeButton(QStringView icon, const QString &name, const QString &objectName,
                            std::function<void()> onClick);

    Tone m_tone;
    QHBoxLayout *m_row = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_leading = nullptr;
};
