/*
 * Shows one page of a stack (content, loading, failure or empty) to suit the LoadState it follows.
 * follow() connects the state's changed signal to update(), which picks the page and shows or
 * hides the progress bar and failure strip over content already there. PanelStack then fits a
 * loading, failure or empty page to the part of the panel in view, and event() and eventFilter()
 * have this done again when the panel or an ancestor moves. In fitted mode the size methods answer
 * for the page shown, so a change of page also has the parent layout measure again.
 */
#include "ui/kit/state_panel.h"
#include "ui/private/named_looks.h"
#include "core/loadable.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/private/looks.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The numbers are the pages' places in the stack, so they must match the order of the addWidget
// calls in the constructor. The empty page has no number, as it is added and replaced later.
enum PanelPage { ContentPage = 0, LoadingPage = 1, FailurePage = 2 };
constexpr int kLoadingSpinnerSize = 36;
constexpr int kFailureIconSize = 40;
constexpr int kEmptyIconSize = 96;
constexpr int kCompactIconSize = 48;

// With the prefix "orders" and the suffix "Retry" the name is "ordersRetry"; without a prefix it
// is `plain`.
QString named(const QString &prefix, const QString &suffix, const QString &plain)
{
    return prefix.isEmpty() ? plain : prefix + suffix;
}

// The part of `widget` its ancestors leave in view (a scroll area's viewport, a window's edge), in its
// own coordinates.
QRect visiblePart(const QWidget *widget)
{
    QRect visible = widget->rect();
    QPoint offset;
    for (const QWidget *child = widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        // Each parent's rect is moved into the widget's coordinates before it cuts the view: a
        // panel at y -500 in a viewport 600 high keeps the stretch from 500 to 1100 of its own
        // height.
        offset += child->pos();
        visible &= child->parentWidget()->rect().translated(-offset);
    }
    return visible;
}

// The pages of a panel. A fitted panel's height for a width is its shown page's: a parent layout asks
// the stack, not the panel, and a plain stack answers its tallest page's.
class PanelStack : public QStackedLayout
{
public:
    using QStackedLayout::QStackedLayout;
    bool fitted = false;

    void setGeometry(const QRect &rect) override
    {
        // The base gives the shown page the whole rect, so a state page has to be placed after it.
        QStackedLayout::setGeometry(rect);
        placeStatePage();
    }

    // The loading, failure and empty pages stand in the part of the panel in view, whatever height the
    // content gave the panel: a panel taller than its scroll area's viewport (a long list's) shows them
    // where the owner looks, not half a list's height down.
    void placeStatePage()
    {
        QWidget *page = currentWidget();
        QWidget *panel = parentWidget();
        if (!page || !panel || currentIndex() == ContentPage)
            return;
        // The stack's own rect (it keeps none of its own: its setGeometry only places the page shown).
        const QRect whole = panel->contentsRect().marginsRemoved(contentsMargins());
        if (whole.isEmpty())
            return;
        const QRect visible = visiblePart(panel) & whole;
        QRect place = whole;
        if (!visible.isEmpty() && visible != whole) {
            // At least the page's minimum height, at most the panel's. In a panel 2000 high with a
            // page minimum of 200, a view of 500 to 1100 gives top 500 and height 600; a view of
            // just the last 50 gives height 200, and the clamp lifts the top from 1950 to 1800 so
            // the page ends inside the panel.
            const int height = std::min(whole.height(), std::max(visible.height(), page->minimumSizeHint().height()));
            const int top = std::clamp(visible.top(), whole.top(), whole.top() + whole.height() - height);
            place = QRect(whole.left(), top, whole.width(), height);
        }
        if (page->geometry() != place)
            page->setGeometry(place);
    }

    bool hasHeightForWidth() const override
    {
        QWidget *shown = currentWidget();
        return fitted && shown ? shown->hasHeightForWidth() : QStackedLayout::hasHeightForWidth();
    }
    int heightForWidth(int width) const override
    {
        QWidget *shown = currentWidget();
        return fitted && shown ? shown->heightForWidth(width) : QStackedLayout::heightForWidth(width);
    }
};

QPushButton *retryButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Retry"), parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

QWidget *StatePanel::emptyStatePanel(const EmptyState &state, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(state.objectName);
    auto *column = new QVBoxLayout(page);
    // The compact form is an icon and a text: it returns early, and the state's title and action
    // aren't used.
    if (state.compact) {
        column->setContentsMargins(24, 40, 24, 40);
        column->setSpacing(10);
        if (!state.icon.isEmpty())
            column->addWidget(iconLabel(state.icon, kCompactIconSize, Ink::faint(), page), 0, Qt::AlignHCenter);
        auto *text = roleLabel(state.text, TextRole::Muted, page);
        text->setObjectName(QStringLiteral("emptyText"));
        text->setAlignment(Qt::AlignHCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        return page;
    }
    column->addStretch();
    if (!state.icon.isEmpty()) {
        column->addWidget(iconLabel(state.icon, kEmptyIconSize, Ink::hint(), page), 0, Qt::AlignHCenter);
    }
    auto *title = new QLabel(state.title, page);
    title->setObjectName(QStringLiteral("emptyTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    if (!state.text.isEmpty()) {
        auto *text = new QLabel(state.text, page);
        text->setObjectName(QStringLiteral("emptyText"));
        text->setStyleSheet(QStringLiteral("color: %1;").arg(Ink::muted().name()));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    if (!state.actionLabel.isEmpty()) {
        column->addSpacing(12);
        auto *action = new QPushButton(state.actionLabel, page);
        action->setObjectName(state.actionObjectName);
        action->setCursor(Qt::PointingHandCursor);
        // The page is the connection's context, so the callback goes with the page when
        // setEmptyState() replaces it.
        if (state.action)
            QObject::connect(action, &QPushButton::clicked, page, state.action);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return page;
}

// Builds the three fixed pages up front, so that later calls just switch between them, and starts
// on the content page, as no state is followed yet.
StatePanel::StatePanel(QWidget *parent, const QString &prefix) : QWidget(parent)
{
    m_pages = new PanelStack(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    // Content: progress bar and failure strip over the owner's widgets.
    auto *contentPage = new QWidget(this);
    auto *contentOuter = new QVBoxLayout(contentPage);
    contentOuter->setContentsMargins(0, 0, 0, 0);
    contentOuter->setSpacing(0);
    m_topProgress = new QProgressBar(contentPage);
    m_topProgress->setObjectName(QStringLiteral("screenProgress"));
    m_topProgress->setRange(0, 0);
    m_topProgress->setTextVisible(false);
    m_topProgress->setFixedHeight(3);
    m_topProgress->hide();
    contentOuter->addWidget(m_topProgress);

    m_errorStrip = new QWidget(contentPage);
    m_errorStrip->setObjectName(QStringLiteral("errorStrip"));
    m_errorStrip->setProperty("role", QStringLiteral("errorStrip"));
    m_errorStrip->setAttribute(Qt::WA_StyledBackground);
    auto *stripLayout = new QHBoxLayout(m_errorStrip);
    stripLayout->setContentsMargins(16, 8, 16, 8);
    m_errorStripText = new QLabel(m_errorStrip);
    m_errorStripText->setWordWrap(true);
    stripLayout->addWidget(m_errorStripText, 1);
    m_stripRetry = retryButton(m_errorStrip);
    stripLayout->addWidget(m_stripRetry);
    m_errorStrip->hide();
    contentOuter->addWidget(m_errorStrip);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    contentOuter->addLayout(m_contentLayout, 1);
    m_pages->addWidget(contentPage);

    // Loading before any content was shown.
    m_loadingPage = new QWidget(this);
    m_loadingPage->setObjectName(QStringLiteral("loadingPanel"));
    auto *loadingLayout = new QVBoxLayout(m_loadingPage);
    loadingLayout->addStretch();
    m_spinner = new Spinner(kLoadingSpinnerSize, Tones::accent().ink, m_loadingPage);
    loadingLayout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    loadingLayout->addStretch();
    m_pages->addWidget(m_loadingPage);

    // Failure before any content was shown.
    m_failurePage = new QWidget(this);

    auto *failureLayout = new QVBoxLayout(m_failurePage);
    failureLayout->setContentsMargins(24, 24, 24, 24);
    failureLayout->addStretch();
    failureLayout->addWidget(iconLabel(Icons::errorOutline, kFailureIconSize, Tones::negative().deep, m_failurePage),
                             0, Qt::AlignHCenter);
    m_failureTitle = new QLabel(m_failurePage);
    m_failureTitle->setObjectName(QStringLiteral("errorTitle"));
    m_failureTitle->setAlignment(Qt::AlignCenter);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    m_failureTitle->setFont(bold);
    m_failureTitle->hide();
    failureLayout->addWidget(m_failureTitle);
    m_failureText = new QLabel(m_failurePage);
    m_failureText->setTextFormat(Qt::PlainText);
    m_failureText->setWordWrap(true);
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTextRole(m_failureText, TextRole::Error);
    failureLayout->addWidget(m_failureText);
    failureLayout->addSpacing(12);
    m_failureRetry = retryButton(m_failurePage);
    failureLayout->addWidget(m_failureRetry, 0, Qt::AlignHCenter);
    failureLayout->addStretch();
    m_pages->addWidget(m_failurePage);

    // The state is looked up at the click, so both buttons keep working after follow() switches to
    // another one, and do nothing while there is none.
    for (auto *button : {m_stripRetry, m_failureRetry})
        connect(button, &QPushButton::clicked, this, [this] {
            if (m_state)
                m_state->retry();
        });

    setNames(prefix);
    m_pages->setCurrentIndex(ContentPage);
}

// Without a prefix the strip and the failure page share the names "errorText" and "retryButton";
// with one they differ, as in "ordersStaleRetry" and "ordersRetry".
void StatePanel::setNames(const QString &prefix)
{
    m_errorStripText->setObjectName(named(prefix, QStringLiteral("StaleError"), QStringLiteral("errorText")));
    m_stripRetry->setObjectName(named(prefix, QStringLiteral("StaleRetry"), QStringLiteral("retryButton")));
    if (m_spinner)
        m_spinner->setObjectName(named(prefix, QStringLiteral("Spinner"), QStringLiteral("loadingSpinner")));
    m_failurePage->setObjectName(named(prefix, QStringLiteral("Failure"), QStringLiteral("errorPanel")));
    m_failureText->setObjectName(named(prefix, QStringLiteral("Error"), QStringLiteral("errorText")));
    m_failureRetry->setObjectName(named(prefix, QStringLiteral("Retry"), QStringLiteral("retryButton")));
}

// Switches the panel to another state, or to none when `state` is null. The pointer is dropped
// when the state is destroyed, and the page on show then stays until the next update().
void StatePanel::follow(LoadState *state)
{
    // Without this, changes in the earlier state would still reach the panel, and its end would
    // clear the pointer to the new one.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state) {
        connect(m_state, &LoadState::changed, this, &StatePanel::update);
        connect(m_state, &QObject::destroyed, this, [this] { m_state = nullptr; });
    }
    update();
}

// Hands the widget to the content page. A second call adds below the first widget and doesn't
// replace it.
void StatePanel::setContent(QWidget *content)
{
    m_contentLayout->addWidget(content, 1);
    // Shown with its page from the start, so a dialog opened while loading takes the content's size.
    content->show();
}

void StatePanel::setEmptyState(const EmptyState &state)
{
    if (m_emptyPage) {
        // Taken out of the stack at once but deleted later, so the page's own button may lead here
        // while its click is still being handled.
        m_pages->removeWidget(m_emptyPage);
        m_emptyPage->deleteLater();
    }
    m_emptyPage = emptyStatePanel(state, this);
    m_pages->addWidget(m_emptyPage);
    update();
}

// Empties the loading page, spinner included, which is why other methods test m_spinner before
// they use it. The layout makes `view` a child of the page.
void StatePanel::setLoadingView(QWidget *view)
{
    QLayout *layout = m_loadingPage->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

void StatePanel::setFailureTitle(const QString &title)
{
    m_failureTitle->setText(title);
    m_failureTitle->setVisible(!title.isEmpty());
}

void StatePanel::setHue(Hue::Name hue)
{
    if (auto *spinner = qobject_cast<Spinner *>(m_spinner.data()))
        spinner->setColor(Hue::of(hue));
    for (QPushButton *retry : {m_stripRetry, m_failureRetry})
        Look::button(retry, Look::Button::primary, hue);
    m_topProgress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; } QProgressBar::chunk { background: %2; }")
                                     .arg(AppTheme::css(Tones::of(hue).wash), AppTheme::css(Hue::of(hue))));
}

void StatePanel::setShowsStaleStrip(bool shows)
{
    m_showsStaleStrip = shows;
    update();
}

// Reads the answer from the stack and not from the state, so it tells which page is really up. The
// empty page is known by its pointer, and the null test keeps an unset one from matching.
StatePanel::Showing StatePanel::showing() const
{
    QWidget *current = m_pages->currentWidget();
    if (current == m_emptyPage && m_emptyPage)
        return Showing::Empty;
    switch (m_pages->currentIndex()) {
    case LoadingPage:
        return Showing::Loading;
    case FailurePage:
        return Showing::Failure;
    default:
        return Showing::Content;
    }
}

// Chooses the page in this order: content, loading, failure, empty. Content wins, so a reload or a
// failure over content already there keeps it on screen, with the bar or the strip above it. A
// state that is none of these, or is empty while no empty page is set, shows the content page. The
// name hides QWidget::update(), and this method is no request for a repaint.
void StatePanel::update()
{
    // No state counts as content, which is also why m_state can't be null in the isEmpty() test
    // below.
    const bool content = !m_state || m_state->hasContent();
    const bool loading = m_state && m_state->isLoading();
    const bool failed = m_state && m_state->hasFailed();
    const QString words = failed ? m_state->failureText() : QString();
    m_errorStripText->setText(words);
    m_failureText->setText(words);
    if (content) {
        m_pages->setCurrentIndex(ContentPage);
    } else if (loading) {
        m_pages->setCurrentIndex(LoadingPage);
    } else if (failed) {
        m_pages->setCurrentIndex(FailurePage);
    } else if (m_state->isEmpty() && m_emptyPage) {
        m_pages->setCurrentWidget(m_emptyPage);
    } else {
        m_pages->setCurrentIndex(ContentPage);
    }
    m_topProgress->setVisible(content && loading);
    m_errorStrip->setVisible(content && failed && m_showsStaleStrip);
    // The stack's geometry needn't change when the page does, so the new page is placed from here.
    static_cast<PanelStack *>(m_pages)->placeStatePage();
    // A fitted panel's size depends on the page shown, so the cached sizes are dropped and the
    // parent layout is told to measure again.
    if (m_fitted) {
        m_pages->invalidate();
        updateGeometry();
    }
}

void StatePanel::setFitted(bool fitted)
{
    m_fitted = fitted;
    static_cast<PanelStack *>(m_pages)->fitted = fitted;
    m_pages->invalidate();
    updateGeometry();
}

// isHidden() is also true for a child panel not shown yet; the attribute is set by an explicit
// show or hide, so a panel has to be hidden by a call to take no room.
bool StatePanel::hiddenWhileFitted() const
{
    return m_fitted && isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
}

QSize StatePanel::sizeHint() const
{
    if (hiddenWhileFitted())
        return {0, 0};
    QWidget *shown = m_pages->currentWidget();
    // A stack that asks this panel for the page it shows gets the panel's own least size with it.
    return m_fitted && shown ? shown->sizeHint().expandedTo(minimumSize()) : QWidget::sizeHint();
}

QSize StatePanel::minimumSizeHint() const
{
    if (hiddenWhileFitted())
        return {0, 0};
    QWidget *shown = m_pages->currentWidget();
    return m_fitted && shown ? shown->minimumSizeHint().expandedTo(minimumSize()) : QWidget::minimumSizeHint();
}

bool StatePanel::hasHeightForWidth() const
{
    QWidget *shown = m_pages->currentWidget();
    return m_fitted && shown ? shown->hasHeightForWidth() : QWidget::hasHeightForWidth();
}

int StatePanel::heightForWidth(int width) const
{
    if (hiddenWhileFitted())
        return 0;
    QWidget *shown = m_pages->currentWidget();
    // The panel's own minimum still holds: a page that needs 80 in a panel with a minimum height
    // of 120 gives 120.
    return m_fitted && shown ? std::max(shown->heightForWidth(width), minimumHeight()) : QWidget::heightForWidth(width);
}

// Listens to each widget from the parent up to the window, as a move or resize of one of them can
// change the part in view. Filters on former ancestors go first, so a reparented panel no longer
// hears them; entries whose widget is gone are null and skipped.
void StatePanel::watchAncestors()
{
    for (const QPointer<QWidget> &watched : std::as_const(m_watched))
        if (watched)
            watched->removeEventFilter(this);
    m_watched.clear();
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        m_watched.append(ancestor);
        if (ancestor->isWindow())
            break;
    }
}

bool StatePanel::eventFilter(QObject *watched, QEvent *event)
{
    // A scroll moves the page the panel sits on; a window or viewport that grows shows more of it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && showing() != Showing::Content)
        static_cast<PanelStack *>(m_pages)->placeStatePage();
    // The panel just looks on: the base answers false, so the event still reaches the ancestor.
    return QWidget::eventFilter(watched, event);
}

bool StatePanel::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    // The chain of ancestors may differ from the one last watched, so it is read afresh.
    case QEvent::ParentChange:
        watchAncestors();
        break;
    case QEvent::Move:
        static_cast<PanelStack *>(m_pages)->placeStatePage();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
