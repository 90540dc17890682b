/*
 * Draws the keyboard help as plain text over a dimmed layer; no key is bound here. The constructor
 * builds everything once: a header with a close button, then a scrolling list of sections filled
 * through sectionHeader() and shortcutRow(). The panel sits in no layout of the overlay, so each
 * resize calls placePanel() to size and centre it. A click on the layer and the close button both
 * end in close(), which only runs the owner's callback, so taking the overlay off the screen is
 * left to that callback.
 */
#include "dashboard/keyboard_shortcuts_overlay.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/box_look.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Black at alpha 138 of 255, about 54 percent, so the screen beneath stays visible.
const QColor kBarrier(0, 0, 0, 138);

// The panel swallows clicks so that only clicks beside it close the help.
class Panel : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    // A label leaves a press unaccepted, and Qt then offers it to each parent in turn. Accepting
    // it here ends that climb before the overlay can set m_pressedOnBarrier.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// Holds bare pointers, which is enough because the rows are filled from string literals that live
// as long as the program.
struct Row
{
    const char *action;
    const char *keys;
};
} // namespace

KeyboardShortcutsOverlay::KeyboardShortcutsOverlay(std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("keyboardShortcutsOverlay"));
    // Qt must not fill the background first, or the translucent barrier would blend with that fill
    // instead of the screen beneath.
    setAttribute(Qt::WA_NoSystemBackground);

    auto *panel = new Panel(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("keyboardShortcutsPanel"));
    panel->setFixedWidth(kPanelWidth);
    // Holds only until the first placePanel(), whose setFixedHeight() replaces both the minimum
    // and the maximum height.
    panel->setMaximumHeight(kPanelMaxHeight);
    Kit::asCard(panel);
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(8);

    auto *header = new QHBoxLayout;
    auto *icon = new QLabel(panel);
    icon->setPixmap(svgIconPixmap(Icons::keyboard, 24, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF()));
    header->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Keyboard Shortcuts"), panel);
    title->setObjectName(QStringLiteral("keyboardShortcutsTitle"));
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    header->addWidget(title, 1);
    auto *closeButton = new QToolButton(panel);
    closeButton->setObjectName(QStringLiteral("keyboardShortcutsClose"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    closeButton->setAutoRaise(true);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setIcon(QIcon(svgIconPixmap(Icons::close, 20, Ink::muted(), devicePixelRatioF())));
    connect(closeButton, &QToolButton::clicked, this, &KeyboardShortcutsOverlay::close);
    header->addWidget(closeButton);
    outer->addLayout(header);

    auto *scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so the key caps line up at the right edge and no
    // sideways scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *listWidget = new QWidget(scroll);
    listWidget->setObjectName(QStringLiteral("keyboardShortcutsList"));
    auto *list = new QVBoxLayout(listWidget);
    list->setContentsMargins(0, 0, 14, 0);
    list->setSpacing(6);

    // The texts name the four default tabs whatever the dashboard's tab list holds.
    sectionHeader(list, QStringLiteral("Navigation"));
    // These rows are words only: a changed key binding has to be changed here by hand as well.
    for (const Row &row : {Row{"Switch to POS", "Ctrl + 1"}, Row{"Switch to Orders", "Ctrl + 2"},
                           Row{"Switch to Purchases", "Ctrl + 3"}, Row{"Switch to Receipts", "Ctrl + 4"},
                           Row{"Open AI Assistant", "Ctrl + 5"}, Row{"Open Sidebar Menu", "Ctrl + M"}})
        shortcutRow(list, QString::fromUtf8(row.action), QString::fromUtf8(row.keys));
    sectionHeader(list, QStringLiteral("Actions"));
    for (const Row &row : {Row{"Search Products", "Ctrl + S"}, Row{"Find (alias)", "Ctrl + F"},
                           Row{"Show Orders", "Ctrl + O"}, Row{"Print Receipt", "Ctrl + P"},
                           Row{"Refresh", "Ctrl + R / F5"}, Row{"New Order", "Ctrl + N"}})
        shortcutRow(list, QString::fromUtf8(row.action), QString::fromUtf8(row.keys));
    sectionHeader(list, QStringLiteral("General"));
    for (const Row &row : {Row{"Settings", "Ctrl + ,"}, Row{"Close / Go Back", "Escape"},
                           Row{"Show Shortcuts", "Ctrl + /"}})
        shortcutRow(list, QString::fromUtf8(row.action), QString::fromUtf8(row.keys));
    // Takes up the spare height, so a short list stays at the top instead of spreading its rows.
    list->addStretch();
    scroll->setWidget(listWidget);
    outer->addWidget(scroll, 1);
}

// The layout must already be installed on a widget, since the new label takes its parent from
// there.
void KeyboardShortcutsOverlay::sectionHeader(QVBoxLayout *list, const QString &title)
{
    auto *label = new QLabel(title, list->parentWidget());
    label->setProperty("role", QStringLiteral("section"));
    label->setObjectName(QStringLiteral("shortcutSection"));
    Kit::words(label, Kit::Role::accent, Kit::Size::same, Kit::Weight::semi);
    // The first heading starts flush with the top; later ones get extra space to part them from
    // the section before.
    if (list->count() > 0)
        list->addSpacing(8);
    list->addWidget(label);
}

void KeyboardShortcutsOverlay::shortcutRow(QVBoxLayout *list, const QString &action, const QString &keys)
{
    auto *row = new QWidget(list->parentWidget());
    row->setObjectName(QStringLiteral("shortcutRow"));
    // All rows share one object name; these properties tell them apart without reading the labels
    // inside.
    row->setProperty("shortcutAction", action);
    row->setProperty("shortcutKeys", keys);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(new QLabel(action, row), 1);
    auto *cap = new QLabel(keys, row);
    cap->setProperty("role", QStringLiteral("keyCap"));
    cap->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Kit::asBadge(cap, AppTheme::Role::neutral, Kit::BadgeGround::toned);
    layout->addWidget(cap);
    list->addWidget(row);
}

// Leaves 16 pixels above and below in a low window and stops growing at kPanelMaxHeight. A height
// of 400 gives a panel of 368 at y 16, a height of 700 gives 520 at y 90, and below 32 the panel
// height is held at 0.
void KeyboardShortcutsOverlay::placePanel()
{
    // The list scrolls inside when the panel cannot show it whole.
    m_panel->setFixedHeight(qMin(kPanelMaxHeight, qMax(0, height() - 32)));
    // The height must be fixed before this line, because the vertical centring reads it back from
    // the panel.
    m_panel->move((width() - m_panel->width()) / 2, (this->height() - m_panel->height()) / 2);
}

// Hides QWidget::close() for calls made in this class. With an empty callback it does nothing.
void KeyboardShortcutsOverlay::close()
{
    if (m_onClose)
        m_onClose();
}

void KeyboardShortcutsOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBarrier);
}

void KeyboardShortcutsOverlay::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnBarrier = true;
    event->accept();
}

// Qt sends the release to the widget that got the press, even when the pointer has left it. The
// position check therefore lets the user cancel by dragging out: in an overlay 800 wide, a release
// at x 810 closes nothing.
void KeyboardShortcutsOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_pressedOnBarrier && rect().contains(event->position().toPoint())) {
        m_pressedOnBarrier = false;
        close();
    }
    m_pressedOnBarrier = false;
}

void KeyboardShortcutsOverlay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePanel();
}
