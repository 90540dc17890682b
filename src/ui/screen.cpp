/*
 * Switches a page between its content, a spinner and a full-page error, and runs the loads that
 * drive the switch. refresh() spawns reload(), which awaits fetch(), passes the answer to apply()
 * and turns an exception into the error text. The setters for the loading flag, error text and
 * data go through updateState(), which picks the visible page from those three values. Each load
 * holds a ticket from m_loads, and after its suspension reload() touches the screen only while
 * that ticket is current.
 */
#include "ui/screen.h"
#include "core/api_exception.h"
#include "core/spawn.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"
#include "ui/spinner.h"
#include "ui/svg_icon.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

namespace {
// These values are indexes into m_pages, so they must match the order in which the constructor
// adds the three pages.
enum Page { ContentPage = 0, LoadingPage = 1, ErrorPage = 2 };
constexpr int kLoadingSpinnerSize = 36;
constexpr int kEmptyIconSize = 96;

} // namespace

// Builds the panel from top to bottom between two stretches, which keep it vertically centred.
// Icon, text and button are left out when their strings are empty; the title label is always made.
// The panel belongs to `parent`.
QWidget *Screen::emptyStatePanel(const EmptyState &state, QWidget *parent)
{
    const auto &extra = AppTheme::palette();
    auto *page = new QWidget(parent);
    page->setObjectName(state.objectName);
    auto *column = new QVBoxLayout(page);
    column->addStretch();
    if (!state.icon.isEmpty()) {
        column->addWidget(iconLabel(state.icon, kEmptyIconSize, extra.hint, page), 0, Qt::AlignHCenter);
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
        text->setStyleSheet(QStringLiteral("color: %1;").arg(extra.muted.name()));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
    }
    if (!state.actionLabel.isEmpty()) {
        column->addSpacing(12);
        auto *action = new QPushButton(state.actionLabel, page);
        action->setObjectName(state.actionObjectName);
        action->setCursor(Qt::PointingHandCursor);
        // With `page` as the context object, the connection ends when the panel is destroyed. A
        // label without an action still gives a button, which then does nothing.
        if (state.action)
            QObject::connect(action, &QPushButton::clicked, page, state.action);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return page;
}

namespace {
QPushButton *retryButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(QStringLiteral("Retry"), parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

Screen::Screen(QWidget *parent) : QWidget(parent)
{
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_pages = new QStackedLayout;
    m_pages->setContentsMargins(0, 0, 0, 0);
    // Only m_pages changes with the state. A header or footer goes straight into m_outer, beside
    // this layout, so switching pages does not hide it.
    m_outer->addLayout(m_pages, 1);

    // Content: progress bar and error strip over the screen's own widgets.
    m_contentPage = new QWidget(this);
    auto *contentOuter = new QVBoxLayout(m_contentPage);
    contentOuter->setContentsMargins(0, 0, 0, 0);
    contentOuter->setSpacing(0);
    m_topProgress = new QProgressBar(m_contentPage);
    m_topProgress->setObjectName(QStringLiteral("screenProgress"));
    // An equal minimum and maximum of 0 puts QProgressBar in its busy mode, since a load reports
    // no measurable progress.
    m_topProgress->setRange(0, 0);
    m_topProgress->setTextVisible(false);
    m_topProgress->setFixedHeight(3);
    m_topProgress->hide();
    contentOuter->addWidget(m_topProgress);

    m_errorStrip = new QWidget(m_contentPage);
    m_errorStrip->setObjectName(QStringLiteral("errorStrip"));
    // AppTheme::styleSheet() has a background rule for this role, while its rule for the label
    // colour goes by the object name, so both are set.
    m_errorStrip->setProperty("role", QStringLiteral("errorStrip"));
    m_errorStrip->setAttribute(Qt::WA_StyledBackground);
    auto *stripLayout = new QHBoxLayout(m_errorStrip);
    stripLayout->setContentsMargins(16, 8, 16, 8);
    m_errorStripText = new QLabel(m_errorStrip);
    m_errorStripText->setObjectName(QStringLiteral("errorText"));
    m_errorStripText->setWordWrap(true);
    stripLayout->addWidget(m_errorStripText, 1);
    auto *stripRetry = retryButton(m_errorStrip, QStringLiteral("retryButton"));
    stripLayout->addWidget(stripRetry);
    m_errorStrip->hide();
    contentOuter->addWidget(m_errorStrip);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    contentOuter->addLayout(m_contentLayout, 1);
    m_pages->addWidget(m_contentPage);

    // Loading before anything was shown.
    auto *loadingPage = new QWidget(this);
    loadingPage->setObjectName(QStringLiteral("loadingPanel"));
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addStretch();
    loadingLayout->addWidget(new Spinner(kLoadingSpinnerSize, AppTheme::palette().accent, loadingPage), 0,
                             Qt::AlignHCenter);
    loadingLayout->addStretch();
    m_pages->addWidget(loadingPage);

    // Error before anything was shown.
    auto *errorPage = new QWidget(this);
    errorPage->setObjectName(QStringLiteral("errorPanel"));
    auto *errorLayout = new QVBoxLayout(errorPage);
    errorLayout->addStretch();
    m_errorPanelText = new QLabel(errorPage);
    m_errorPanelText->setObjectName(QStringLiteral("errorText"));
    m_errorPanelText->setWordWrap(true);
    m_errorPanelText->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(m_errorPanelText);
    errorLayout->addSpacing(12);
    errorLayout->addWidget(retryButton(errorPage, QStringLiteral("retryButton")), 0, Qt::AlignHCenter);
    errorLayout->addStretch();
    m_pages->addWidget(errorPage);

    // Both buttons share an object name, so the search starts at errorPage, which holds just one
    // of them. Either button then starts a new load.
    for (auto *button : {stripRetry, errorPage->findChild<QPushButton *>(QStringLiteral("retryButton"))})
        connect(button, &QPushButton::clicked, this, &Screen::refresh);

    m_pages->setCurrentIndex(ContentPage);
}

Screen::~Screen() = default;

void Screen::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

// Returning early on an unchanged value keeps loadingChanged from firing twice. The page is
// updated before the signal, so a listener sees the new state.
void Screen::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    updateState();
    Q_EMIT loadingChanged(loading);
}

// Fills both labels at once, so updateState() only has to choose between the strip and the full
// page.
void Screen::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    m_errorStripText->setText(text);
    m_errorPanelText->setText(text);
    updateState();
    Q_EMIT errorTextChanged(text);
}

// Unlike the other setters this does not compare values: setting equal data still emits
// dataChanged(). Even a null or empty value counts as loaded from here on.
void Screen::setData(Json data)
{
    m_data = std::move(data);
    m_hasData = true;
    updateState();
    Q_EMIT dataChanged();
}

void Screen::markLoaded()
{
    m_hasData = true;
    updateState();
}

void Screen::setContent(QWidget *content)
{
    m_contentLayout->addWidget(content, 1);
}

// Inserts at index 0, above the pages; a second header would land above the first.
void Screen::setHeader(QWidget *header) { m_outer->insertWidget(0, header); }

void Screen::setFooter(QWidget *footer) { m_outer->addWidget(footer); }

// The list goes in first and the panel second, because setEmpty() and showsEmptyState() rely on
// indexes 0 and 1. A later call redirects m_listPlace, so both then act on the newest place only.
QWidget *Screen::withEmptyState(QWidget *list, EmptyState state)
{
    m_listPlace = new QStackedWidget(this);
    m_listPlace->setObjectName(QStringLiteral("listPlace"));
    list->setParent(m_listPlace);
    m_listPlace->addWidget(list);
    m_listPlace->addWidget(emptyStatePanel(state, m_listPlace));
    return m_listPlace;
}

void Screen::setEmpty(bool empty)
{
    if (m_listPlace)
        m_listPlace->setCurrentIndex(empty ? 1 : 0);
}

bool Screen::showsEmptyState() const { return m_listPlace && m_listPlace->currentIndex() == 1; }

// Before any data an error outranks loading, so text set during a first load shows the error page
// at once. Once m_hasData is true the content page stays, and the bar and strip switch
// independently. For example, data present, loading on and an empty error text give content with
// the bar and no strip.
void Screen::updateState()
{
    if (!m_hasData && !m_errorText.isEmpty()) {
        m_pages->setCurrentIndex(ErrorPage);
    } else if (!m_hasData && m_loading) {
        m_pages->setCurrentIndex(LoadingPage);
    } else {
        m_pages->setCurrentIndex(ContentPage);
    }
    m_topProgress->setVisible(m_hasData && m_loading);
    m_errorStrip->setVisible(m_hasData && !m_errorText.isEmpty());
}

// Returns a copy of m_data, so with the default apply() a reload sets the same value again and
// marks the screen as loaded.
QCoro::Task<Json> Screen::fetch() { co_return m_data; }

void Screen::apply(Json data) { setData(std::move(data)); }

QCoro::Task<bool> Screen::willPop() { co_return true; }

// Rethrows the stored exception to sort it by type, so `error` must not be null. The specific
// types come before std::exception, whose handler would otherwise catch any of them derived from
// it.
QString Screen::failureMessage(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.message();
    } catch (const GeneralException &e) {
        return e.message();
    } catch (const NetworkFailure &e) {
        return e.text();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString Screen::errorTextFor(std::exception_ptr error) const { return failureMessage(error); }

// The ticket is taken first, which makes earlier loads stale before this one changes any state.
// The failure is stored and handled after the try block. A load found stale returns without
// clearing the loading flag, because that flag now belongs to the newer load.
QCoro::Task<> Screen::reload()
{
    const LatestOnly::Ticket load = m_loads.next();
    setLoading(true);
    clearError();
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        answer = co_await fetch();
    } catch (...) {
        failure = std::current_exception();
    }
    // A newer load, or the screen's end, makes this one void: neither its answer nor its failure shows.
    if (!load.isCurrent())
        co_return;
    if (!failure) {
        try {
            apply(std::move(*answer));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // apply() may have started another load, or closed the screen.
    if (!load.isCurrent())
        co_return;
    // The error is set before loading ends. On a first load the reverse order would briefly
    // satisfy neither condition in updateState() and flash the empty content page.
    if (failure)
        setErrorText(errorTextFor(failure));
    setLoading(false);
}

void Screen::refresh() { spawn(reload()); }

Navigator *Screen::navigator() const { return Navigator::of(this); }
