/*
 * Runs the assistant screen from its first microphone check to the page's hang-up. The constructor
 * builds the loader, error and button layers, then starts a coroutine that asks for the
 * microphone, reads the stored token and user id, and loads the page into a new web view. Signals
 * from the view and failures change m_state, and rebuild() turns the state into visible layers. A
 * start can outlast the screen, so after its waits a coroutine checks the screen pointer and its
 * ticket before touching members. Stopping hands the view to a short hang-up that no longer needs
 * the screen.
 */
#include "assistant/assistant_screen.h"
#include "assistant/assistant_page_url.h"
#include "assistant/css_loader.h"
#include "core/api_service.h"
#include "core/failure_words.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "core/stack_trace.h"
#include "platform/microphone_permission.h"
#include "platform/web_view.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QApplication>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcAssistant, "Assistant")

void say(const QString &line) { qCInfo(lcAssistant).noquote() << line; }
void say(const LogText &line) { qCInfo(lcAssistant).noquote() << line; }

// Asks the hosted page to close its connection; answers "error: ..." when that failed.
const QString kDisconnectScript = QStringLiteral(
    "(function () {"
    "  try {"
    "    window.dispatchEvent(new Event('assistant-disconnect'));"
    "    if (typeof window.disconnectAssistant === 'function') window.disconnectAssistant();"
    "    return 'ok';"
    "  } catch (e) { return 'error: ' + e; }"
    "})()");

constexpr int kFloatingButtonSize = 56;
// Gap from the screen's bottom edge to the buttons themselves; placeLayers() allows for the row's
// own margin of 12.
constexpr int kButtonRowBottom = 30;

// The pages still hanging up. One the program's end finds goes before the web engine does: the engine
// releases its profiles at the end, and a page that outlives them takes the program down with it.
QList<QPointer<WebViewController>> &hangingUp()
{
    static QList<QPointer<WebViewController>> pages;
    return pages;
}

void endHangingUpNow()
{
    // The list is emptied before the first delete, so nothing a page does while dying can alter
    // the list being walked. Entries whose page has already gone are null, and deleting null does
    // nothing.
    const QList<QPointer<WebViewController>> pages = std::exchange(hangingUp(), {});
    for (const QPointer<WebViewController> &page : pages)
        delete page.data();
}

void holdWhileHangingUp(WebViewController *page)
{
    // Added after the engine's own (it starts with the first page), so called before it.
    [[maybe_unused]] static const bool ended = (qAddPostRoutine(endHangingUpNow), true);
    hangingUp().removeAll(nullptr);
    hangingUp().append(page);
}
} // namespace

AssistantScreen::AssistantScreen(QString storeId, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("AssistantScreen"));

    m_loaderLayer = new QWidget(this);
    m_loaderLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *loaderLayout = new QVBoxLayout(m_loaderLayer);
    m_loader = new CSSLoader(m_loaderLayer);
    loaderLayout->addWidget(m_loader, 0, Qt::AlignCenter);

    m_errorView = buildErrorWidget();

    // Must exist before buildFloatingButton(), which makes its buttons children of this row.
    m_buttonRow = new QWidget(this);
    m_buttonRow->setObjectName(QStringLiteral("assistantButtons"));
    auto *row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(20);
    m_exitButton = buildFloatingButton(QStringLiteral("Exit"), Icons::close, Kit::Tone(Kit::Role::negative, Kit::Shade::bright));
    m_exitButton->setObjectName(QStringLiteral("assistantExit"));
    connect(m_exitButton, &QToolButton::clicked, this, [this]() {
        if (m_onClose)
            m_onClose();
    });
    m_retryButton = buildFloatingButton(QStringLiteral("Retry"), Icons::refresh, Kit::Words::onColour);
    m_retryButton->setObjectName(QStringLiteral("assistantRetry"));
    connect(m_retryButton, &QToolButton::clicked, this, [this]() { refreshWebView(); });
    row->addWidget(m_exitButton);
    row->addWidget(m_retryButton);

    // The web view keeps the keys it gets, Escape included: the screen closes itself as the dashboard would.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this]() {
        if (m_onClose)
            m_onClose();
    });

    // All the widgets rebuild() touches now exist. The coroutine below runs at once up to its
    // first real wait, so this has to come first.
    rebuild();
    spawn(checkPermissionAndStart());
}

AssistantScreen::~AssistantScreen()
{
    // Set before stopAssistant(), which then leaves out the reset and the rebuild of a screen that
    // is going.
    m_destroying = true;
    m_starts.drop();
    if (m_permissionDialog)
        OverlayHost::close(m_permissionDialog);
    // The dashboard has usually stopped it already; a screen removed another way stops itself.
    if (!m_stopped || m_controller)
        stopAssistant();
}

// Asks for the microphone, then starts the page whatever the answer: a refusal or an exception is
// logged and falls through to initWebView(), and a permanent denial also brings up the settings
// dialog.
QCoro::Task<> AssistantScreen::checkPermissionAndStart()
{
    // Taken before the first wait: the screen can be deleted while the system's prompt is open,
    // and only a guarded pointer shows that afterwards.
    QPointer<AssistantScreen> self(this);
    const auto ticket = m_starts.next();
    try {
        const MicrophoneStatus status = co_await MicrophonePermission::status();
        say(QStringLiteral("🎤 Assistant: Microphone permission status: ") + microphoneStatusName(status));
        if (status == MicrophoneStatus::granted) {
            say(QStringLiteral("✅ Assistant: Microphone permission already granted, starting WebView"));
        } else {
            say(QStringLiteral("🎤 Assistant: Requesting microphone permission..."));
            const MicrophoneStatus result = co_await MicrophonePermission::request();
            say(QStringLiteral("🎤 Assistant: Permission result: ") + microphoneStatusName(result));
            if (result == MicrophoneStatus::granted)
                say(QStringLiteral("✅ Assistant: Permission granted, starting WebView"));
            else if (result == MicrophoneStatus::permanentlyDenied && self && ticket.isCurrent())
                showPermissionDeniedDialog();
        }
    } catch (...) {
        say(QStringLiteral("❌ Assistant: Error checking permissions: ") + exceptionText(std::current_exception()));
    }
    if (!self || !ticket.isCurrent())
        co_return;
    co_await initWebView();
}

void AssistantScreen::showPermissionDeniedDialog()
{
    auto *dialog = new AlertDialog(
        QStringLiteral("Microphone Permission Required"),
        QStringLiteral("The AI Assistant needs microphone access for voice features. Please enable microphone "
                       "permission in settings."),
        {DialogAction{QStringLiteral("Cancel"), QStringLiteral("cancel"), DialogAction::Style::Text,
                      QStringLiteral("permissionCancel")},
         DialogAction{QStringLiteral("Open Settings"), QStringLiteral("settings"), DialogAction::Style::Filled,
                      QStringLiteral("permissionOpenSettings")}});
    dialog->setObjectName(QStringLiteral("microphonePermissionDialog"));
    m_permissionDialog = dialog;
    // Not awaited here: the page keeps starting behind the dialog.
    spawn([](QWidget *context, QWidget *content) -> QCoro::Task<> {
        // The lambda captures nothing: its parameters are copied into the coroutine's frame, while
        // captures would go with the temporary lambda at the first wait.
        const auto choice = co_await OverlayHost::of(context)->showDialog(content);
        if (choice && choice->toString() == QLatin1String("settings"))
            MicrophonePermission::openAppSettings();
    }(this, dialog));
}

QCoro::Task<> AssistantScreen::initWebView()
{
    QPointer<AssistantScreen> self(this);
    // Makes the ticket of an earlier start stale, so of two quick presses on Retry, with the first
    // still waiting, only the later one goes on to build a page.
    const auto ticket = m_starts.next();
    // Starting again after a failure shows the loader, not the old error.
    if (m_state.hasError()) {
        m_state.reloading();
        rebuild();
    }
    std::optional<QString> token;
    try {
        token = co_await ApiService::storedAccessToken();
    } catch (...) {
        say(QStringLiteral("❌ Assistant: Failed to initialize WebView: ") + exceptionText(std::current_exception()));
        say(QStringLiteral("❌ Assistant: Stack trace: ") + currentStackTrace());
        // The tests run left to right: m_destroying is a member and may be read only once the
        // pointer shows that the screen still exists.
        if (self && ticket.isCurrent() && !m_destroying) {
            m_state.failed(ownerText(std::current_exception()));
            rebuild();
        }
        co_return;
    }
    // A start that ends after the screen went, or after a newer start, changes nothing.
    if (!self || !ticket.isCurrent() || m_destroying)
        co_return;
    m_accessToken = token;
    m_userId = Preferences::maybeString(QStringLiteral("user_id"));
    // An empty stored id counts as none, so the address leaves out "user_id" instead of sending it
    // blank.
    if (m_userId && m_userId->isEmpty())
        m_userId.reset();
    startWebView();
}

void AssistantScreen::startWebView()
{
    m_stopped = false;
    try {
        say(QStringLiteral("🤖 Assistant: Initializing WebView"));
        say(QStringLiteral("🤖 Assistant: store_id: ") + m_storeId);
        say(QStringLiteral("🤖 Assistant: user_id: ") + m_userId.value_or(QStringLiteral("none")));
        const QUrl pageUrl = assistantPageUrl();
        const QUrl url = buildAssistantChatUrl(pageUrl, m_storeId, m_accessToken, m_userId);

        WebViewSettings settings;
        settings.homeOrigin = pageUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        // A start from the error card's Retry can find the old controller still here; it and its
        // signals go before the new one is made.
        m_controller.reset();
        m_controller = WebView::create(settings, this);
        WebViewController *controller = m_controller.get();
        controller->widget()->setObjectName(controller->widget()->objectName().isEmpty()
                                                ? QStringLiteral("assistantWebView")
                                                : controller->widget()->objectName());
        connect(controller, &WebViewController::loadFinished, this, [this]() {
            m_state.pageLoaded();
            rebuild();
        });
        connect(controller, &WebViewController::loadFailed, this, [this](const QString &reason) {
            say(QStringLiteral("❌ Assistant: Failed to load page: ") + reason);
            m_state.failed(reason);
            rebuild();
        });
        controller->load(url);
        // Comes after load(), so a load that throws goes to the catch without marking the view as
        // ready.
        m_state.webViewCreated();
        rebuild();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        say(QStringLiteral("❌ Assistant: Failed to initialize WebView: ") + exceptionText(failure));
        say(QStringLiteral("❌ Assistant: Stack trace: ") + currentStackTrace());
        m_state.failed(ownerText(failure));
        rebuild();
    }
}

// The floating Retry. With a controller it reloads the page already there; the error card's Retry
// goes through initWebView() instead, which reads the token and user id again and builds a new
// view. Without a controller, as after a failed token read on the first start, there is nothing to
// reload, so this makes a full start too.
void AssistantScreen::refreshWebView()
{
    if (!m_controller) {
        spawn(initWebView());
        return;
    }
    m_state.reloading();
    rebuild();
    try {
        m_controller->reload();
    } catch (...) {
        say(QStringLiteral("❌ Assistant: Failed to reload WebView: ") + exceptionText(std::current_exception()));
        spawn(initWebView());
    }
}

// Works in two parts: the screen goes back to its first state at once, while the page lives on
// alone until its script answers or a second has passed. A second call finds no controller and
// ends after the first part.
void AssistantScreen::stopAssistant()
{
    say(QStringLiteral("🛑 Assistant: Stopping assistant..."));
    // A start still waiting for the permission or the token must not bring the page back after
    // this.
    m_starts.drop();
    m_stopped = true;
    std::unique_ptr<WebViewController> controller = std::move(m_controller);
    if (!m_destroying) {
        m_state.reset();
        rebuild();
    }
    if (!controller) {
        say(QStringLiteral("✅ Assistant: Stopped"));
        return;
    }
    // The controller outlives the screen until the page has had its second to hang up.
    WebViewController *ending = controller.release();
    // Otherwise loading the blank page below could report to the screen's handlers and mark the
    // freshly reset state as loaded.
    disconnect(ending, nullptr, this, nullptr);
    if (QWidget *view = ending->widget()) {
        // A view still parented to the screen would be deleted with it, cutting the hang-up short.
        view->hide();
        view->setParent(nullptr);
    }
    holdWhileHangingUp(ending);
    // Shared by the copies of finish that the timer and the script call hold, so whichever comes
    // first does the work. If the script answers after 50 ms, the page is blanked and deleted
    // then, and the timer does nothing later, since its context object has gone.
    auto done = std::make_shared<bool>(false);
    QPointer<WebViewController> guard(ending);
    auto finish = [guard, done](std::optional<QString> error) {
        if (*done || !guard)
            return;
        *done = true;
        if (error)
            say(QStringLiteral("⚠️ Assistant: Error disconnecting: ") + *error);
        try {
            guard->load(QUrl(QStringLiteral("about:blank")));
        } catch (...) {
            say(QStringLiteral("⚠️ Assistant: Error loading blank page: ") + exceptionText(std::current_exception()));
        }
        say(QStringLiteral("✅ Assistant: Stopped"));
        // Not a direct delete: this may be running inside a call made by the page itself.
        guard->deleteLater();
    };
    // Set before the script runs, so a page that never answers still ends after 1000 ms.
    QTimer::singleShot(1000, ending, [finish]() { finish(QStringLiteral("no answer within a second")); });
    ending->runScript(kDisconnectScript, finish);
}

// Carries the state to the widgets; a change of m_state has to be followed by a call here to be
// seen. It also restacks the layers, because a newly made view starts above its older siblings and
// would cover the buttons.
void AssistantScreen::rebuild()
{
    const bool showsView = m_state.showsWebView(m_controller != nullptr);
    if (m_controller) {
        if (QWidget *view = m_controller->widget())
            view->setVisible(showsView);
    }
    m_loaderLayer->setVisible(m_state.showsLoader());
    m_errorView->setVisible(m_state.showsError());
    m_errorText->setText(m_state.errorText());
    m_retryButton->setVisible(m_state.hasError());
    // Bottom to top: the page, the loader, the error view, the buttons.
    if (m_controller && m_controller->widget())
        m_controller->widget()->lower();
    m_loaderLayer->raise();
    m_errorView->raise();
    m_buttonRow->raise();
    placeLayers();
}

void AssistantScreen::placeLayers()
{
    const QRect area = rect();
    if (m_controller && m_controller->widget())
        m_controller->widget()->setGeometry(area);
    m_loaderLayer->setGeometry(area);
    m_errorView->setGeometry(area);
    m_buttonRow->adjustSize();
    // The row is measured afresh because a hidden Retry takes no room: 80 wide with Exit alone, 56
    // + 20 + 56 + 24 = 156 with both. On a screen 1000 by 800 with both, x is (1000 - 156) / 2 =
    // 422 and y is 800 - 30 - 80 + 12 = 702, so the buttons themselves end at 770, 30 above the
    // edge.
    const QSize rowSize = m_buttonRow->sizeHint();
    m_buttonRow->setGeometry((width() - rowSize.width()) / 2, height() - kButtonRowBottom - rowSize.height() + 12,
                             rowSize.width(), rowSize.height());
}

void AssistantScreen::paintEvent(QPaintEvent *)
{
    // A dark backdrop under the white loader and the floating buttons.
    QPainter painter(this);
    QLinearGradient backdrop(0, 0, 0, height());
    backdrop.setColorAt(0, Ink::title());
    backdrop.setColorAt(1, Hue::of(Hue::night));
    painter.fillRect(rect(), backdrop);
}

void AssistantScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLayers();
}

void AssistantScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeLayers();
    // The keyboard starts on the screen's own controls, not on the tab beneath.
    if (!isAncestorOf(QApplication::focusWidget()))
        m_exitButton->setFocus(Qt::OtherFocusReason);
}

bool AssistantScreen::focusNextPrevChild(bool next)
{
    // Tab stays on the screen's own controls: the dashboard's beneath are covered.
    QList<QWidget *> stops;
    if (m_errorView->isVisible())
        stops << m_errorRetry;
    // Exit is added without a test because rebuild() does not hide it, so the list has at least
    // one stop and the modulo below has no zero divisor.
    stops << m_exitButton;
    if (m_retryButton->isVisible())
        stops << m_retryButton;
    const int at = int(stops.indexOf(QApplication::focusWidget()));
    const int count = int(stops.size());
    // The index is -1 when the focus is elsewhere: Tab then goes to the first stop and Shift+Tab
    // to the last. Otherwise adding count - 1 steps back without going below zero: with three
    // stops, back from 0 gives (0 + 2) % 3 = 2, and forward from 2 gives 0.
    const int to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // True tells Qt that the focus has been dealt with, so it looks for no other widget.
    return true;
}

QToolButton *AssistantScreen::buildFloatingButton(const QString &label, QStringView icon, Kit::Tone iconColor)
{
    auto *button = new QToolButton(m_buttonRow);
    button->setIcon(QIcon(svgIconPixmap(icon, 26, iconColor.color(), devicePixelRatioF())));
    button->setIconSize(QSize(26, 26));
    button->setFixedSize(kFloatingButtonSize, kFloatingButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolTip(label);
    button->setAccessibleName(label);
    Kit::ground(button, Kit::Panel::round, Kit::Tone(Kit::Fill::surface).faded(38));
    Kit::focusRingOnColour(button);
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 4);
    shadow->setColor(Ground::shadow());
    button->setGraphicsEffect(shadow);
    return button;
}

// Also sets m_errorText and m_errorRetry, which rebuild() and focusNextPrevChild() use, so it has
// to run before either.
QWidget *AssistantScreen::buildErrorWidget()
{
    auto *layer = new QWidget(this);
    layer->setObjectName(QStringLiteral("assistantErrorView"));
    auto *outer = new QVBoxLayout(layer);
    auto *card = new QFrame(layer);
    card->setObjectName(QStringLiteral("assistantErrorCard"));
    Kit::ground(card, Kit::Panel::large, Kit::Words::title);
    // A fixed width lets the wrapped text take the height it needs.
    card->setFixedWidth(420);
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 28, 32, 28);
    column->setSpacing(12);

    auto *badge = new QLabel(card);
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(svgIconPixmap(Icons::error, 40, Kit::Tone(Kit::Role::negative, Kit::Shade::bright).color(), devicePixelRatioF()));
    Kit::ground(badge, Kit::Panel::round, Kit::Role::negative, Kit::Shade::wash);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(4);

    auto *title = new QLabel(QStringLiteral("Unable to load Assistant"), card);
    title->setObjectName(QStringLiteral("assistantErrorTitle"));
    title->setAlignment(Qt::AlignCenter);
    Kit::words(title, Kit::Words::onColour, Kit::Size::heading, Kit::Weight::semi);
    column->addWidget(title);

    m_errorText = new QLabel(card);
    m_errorText->setObjectName(QStringLiteral("assistantErrorText"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Kit::words(m_errorText, Kit::Line::field, Kit::Size::lead);
    column->addWidget(m_errorText);

    auto *retry = new QPushButton(QIcon(svgIconPixmap(Icons::refresh, 18, Qt::white, devicePixelRatioF())),
                                  QStringLiteral("Retry"), card);
    retry->setObjectName(QStringLiteral("assistantErrorRetry"));
    retry->setCursor(Qt::PointingHandCursor);
    retry->setProperty("variant", QStringLiteral("filled"));
    connect(retry, &QPushButton::clicked, this, [this]() { spawn(initWebView()); });
    m_errorRetry = retry;
    column->addSpacing(4);
    column->addWidget(retry, 0, Qt::AlignHCenter);

    outer->addStretch();
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch();
    return layer;
}
