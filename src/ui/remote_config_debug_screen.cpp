/*
 * Builds a scrolling diagnostics page over the static calls of FirebaseRemoteConfigService. The
 * constructor makes the lasting widgets once, and rebuild() then brings them in line with
 * m_isRefreshing, m_statusText, the service's state and the loaded map, replacing the value table
 * and the parameter cards whole. loadConfigData() fills the map and redraws; forceRefresh() first
 * awaits a fetch, then loads the same way and reports in a snack bar. Since the page may be closed
 * during that wait, the coroutine checks a guarded pointer before it touches a member again.
 */
#include "ui/remote_config_debug_screen.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/remote_config_service.h"
#include "core/spawn.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/kit/spinner.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSuccessStatus = QStringLiteral("Success: New values fetched");
const QString kNoNewValuesStatus = QStringLiteral("No new values available");

QIcon icon(QStringView path, const QColor &color, int size = 20) { return QIcon(svgIconPixmap(path, size, color)); }

// The "role" property lets a style sheet pick out cards by a property selector. It is set before
// the frame is first shown, since a style already applied does not follow a later property change
// by itself.
QFrame *card(QWidget *parent, const QString &objectName)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setProperty("role", QStringLiteral("card"));
    return frame;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFont monospace()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // One point under the system's fixed font but not below 8: 10 gives 9, and 8.5 gives 8 rather
    // than 7.5. A font sized in pixels reports -1 here and gets 8 as well.
    font.setPointSizeF(std::max(8.0, font.pointSizeF() - 1));
    return font;
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The small spinner inside the button, turned by `angle`.
QIcon spinnerIcon(int angle, const QColor &color) { return QIcon(Spinner::pixmap(18, color, angle)); }

// The parameters are taken by value because a coroutine keeps them in its own frame: the caller's
// text may be gone while the snack bar is still awaited. A host that is missing or already
// destroyed reads as null, and then nothing is shown.
QCoro::Task<> presentSnackBar(QPointer<OverlayHost> host, QString text, SnackBarOptions options)
{
    if (host)
        co_await host->showSnackBar(text, std::move(options));
}

} // namespace

// The order matters at the end: loadConfigData() and rebuild() use the member widgets and the
// spinner timer, so both run only once all of them exist.
RemoteConfigDebugScreen::RemoteConfigDebugScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(ScreenNames::RemoteConfigDebug);
    setTitle(QStringLiteral("Remote Config Debug"));
    qCDebug(lcRemoteConfigDebug).noquote() << "🐛 RemoteConfigDebugScreen: Initializing debug screen";

    // Title bar in the primary colour.
    auto *bar = new AppBar(title(), AppBar::Tone::Primary, this);
    bar->setBackButton(this);
    // Kept so that rebuild() can disable it together with the button in the page. Both start the
    // same forceRefresh(), and with both off the user cannot start a second one while the first
    // runs.
    m_refreshAction = bar->addAction(Icons::refresh, QStringLiteral("Force Refresh"), QStringLiteral("forceRefreshAction"),
                                     [this] { spawn(forceRefresh()); });
    contentLayout()->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("debugScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    // 1. Status.
    auto *status = card(body, QStringLiteral("statusCard"));
    auto *statusLayout = new QVBoxLayout(status);
    auto *statusRow = new QHBoxLayout;
    m_statusIcon = new QLabel(status);
    m_statusIcon->setObjectName(QStringLiteral("statusIcon"));
    statusRow->addWidget(m_statusIcon);
    auto *statusTexts = new QVBoxLayout;
    statusTexts->addWidget(heading(QStringLiteral("Remote Config Status"), status));
    m_statusLabel = new QLabel(status);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusTexts->addWidget(m_statusLabel);
    statusRow->addLayout(statusTexts, 1);
    statusLayout->addLayout(statusRow);
    m_lastRefreshLabel = new QLabel(status);
    m_lastRefreshLabel->setObjectName(QStringLiteral("lastRefreshLabel"));
    m_lastRefreshLabel->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    m_lastRefreshLabel->setWordWrap(true);
    statusLayout->addWidget(m_lastRefreshLabel);
    column->addWidget(status);

    // 2. While refreshing.
    m_refreshingCard = card(body, QStringLiteral("refreshingCard"));
    auto *refreshingLayout = new QHBoxLayout(m_refreshingCard);
    refreshingLayout->addWidget(new Spinner(24, Tones::accent().ink, m_refreshingCard));
    refreshingLayout->addWidget(new QLabel(QStringLiteral("Refreshing configuration..."), m_refreshingCard), 1);
    column->addWidget(m_refreshingCard);

    // 3. Every value.
    auto *values = card(body, QStringLiteral("valuesCard"));
    m_valuesLayout = new QVBoxLayout(values);
    m_valuesLayout->addWidget(heading(QStringLiteral("Configuration Values"), values));
    column->addWidget(values);

    // 4. Parameter cards, only while the remote side is initialised.
    m_parameterLayout = new QVBoxLayout;
    m_parameterLayout->setContentsMargins(0, 0, 0, 0);
    // Once nested in the column, this layout answers body as its parentWidget(), and
    // rebuildParameterCards() takes the parent for its holder from there.
    column->addLayout(m_parameterLayout);

    // 5. and 6. The buttons.
    m_forceRefreshButton = new QPushButton(body);
    m_forceRefreshButton->setObjectName(QStringLiteral("forceRefreshButton"));
    m_forceRefreshButton->setCursor(Qt::PointingHandCursor);
    connect(m_forceRefreshButton, &QPushButton::clicked, this, [this] { spawn(forceRefresh()); });
    column->addWidget(m_forceRefreshButton);

    auto *reload = new QPushButton(icon(Icons::replay, Tones::accent().ink), QStringLiteral("Reload Data"), body);
    reload->setObjectName(QStringLiteral("reloadDataButton"));
    reload->setCursor(Qt::PointingHandCursor);
    // The two-text arg() fills %1 and %2 in one go, and each later arg() takes the lowest marker
    // left, so red, green and blue land in %3, %4 and %5. The hover ground is the accent ink at an
    // alpha of 20 out of 255, about 8 percent.
    reload->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; }"
                                         "QPushButton:hover { background: rgba(%3, %4, %5, 20); }")
                              .arg(Tones::accent().ink.name(), Edge::outline().name())
                              .arg(Tones::accent().ink.red())
                              .arg(Tones::accent().ink.green())
                              .arg(Tones::accent().ink.blue()));
    connect(reload, &QPushButton::clicked, this, [this] {
        qCDebug(lcRemoteConfigDebug).noquote() << "🔄 RemoteConfigDebugScreen: Manual reload requested";
        loadConfigData();
    });
    column->addWidget(reload);

    // 7. Instructions.
    auto *instructions = card(body, QStringLiteral("instructionsCard"));
    instructions->setStyleSheet(QStringLiteral("QFrame#instructionsCard { background: %1; }").arg(Ground::quiet().name()));
    auto *instructionsLayout = new QVBoxLayout(instructions);
    instructionsLayout->addWidget(heading(QStringLiteral("Instructions"), instructions));
    auto *steps = new QLabel(QStringList{
                                 QStringLiteral("1. Set up parameters in Firebase Console > Remote Config"),
                                 QStringLiteral("2. Use parameter names: base_url, bare_base_url, api_timeout_seconds, enable_debug_mode"),
                                 QStringLiteral("3. Platform-specific version params: min_app_version_store_android, "
                                                "min_app_version_store_ios, min_app_version_store_windows"),
                                 QStringLiteral("4. Publish your changes in the Firebase Console"),
                                 QStringLiteral("5. Use \"Force Refresh\" to fetch latest values"),
                                 QStringLiteral("6. Real-time updates will be received automatically")}
                                 .join(QLatin1Char('\n')),
                             instructions);
    steps->setObjectName(QStringLiteral("instructionsText"));
    steps->setTextFormat(Qt::PlainText);
    steps->setWordWrap(true);
    instructionsLayout->addWidget(steps);
    column->addWidget(instructions);
    column->addStretch();

    scroll->setWidget(body);
    contentLayout()->addWidget(scroll, 1);

    m_spinnerTimer = new QTimer(this);
    m_spinnerTimer->setInterval(kSpinnerFrame);
    // Twelve steps of 30 degrees make a full turn, 960 ms at 80 ms a step; after 330 the remainder
    // brings the angle back to 0. The timer stands still until rebuild() finds a refresh running.
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        m_spinnerAngle = (m_spinnerAngle + 30) % 360;
        m_forceRefreshButton->setIcon(spinnerIcon(m_spinnerAngle, Ground::surface()));
    });

    loadConfigData();
    // loadConfigData() redraws only when the load succeeds. This call fills in the status, the
    // buttons and the empty table when it failed.
    rebuild();
}

void RemoteConfigDebugScreen::loadConfigData()
{
    qCDebug(lcRemoteConfigDebug).noquote() << "🔄 RemoteConfigDebugScreen: Loading config data...";
    try {
        // If getAllConfig() throws, both calls are skipped, so the page keeps the map and the
        // widgets it had and the error goes to the log alone.
        setData(FirebaseRemoteConfigService::getAllConfig());
        rebuild();
        qCDebug(lcRemoteConfigDebug).noquote() << "✅ RemoteConfigDebugScreen: Config data loaded: " + jsonText(data());
    } catch (...) {
        qCWarning(lcRemoteConfigDebug).noquote() << "❌ RemoteConfigDebugScreen: Error loading config data: "
                                                        + exceptionText(std::current_exception());
    }
}

QCoro::Task<> RemoteConfigDebugScreen::forceRefresh()
{
    // Becomes null when the page is destroyed during the wait below; after the co_await, no member
    // may be used until self has been checked.
    QPointer<RemoteConfigDebugScreen> self(this);
    m_isRefreshing = true;
    // An empty text hides the last refresh line, so the outcome of an earlier run does not stand
    // beside the running spinner.
    m_statusText.clear();
    rebuild();
    qCDebug(lcRemoteConfigDebug).noquote() << "🔄 RemoteConfigDebugScreen: Starting force refresh...";
    QString failure;
    try {
        const bool activated = co_await FirebaseRemoteConfigService::forceRefresh();
        if (!self)
            co_return;
        m_statusText = activated ? kSuccessStatus : kNoNewValuesStatus;
        m_isRefreshing = false;
        rebuild();
        qCDebug(lcRemoteConfigDebug).noquote() << "✅ RemoteConfigDebugScreen: Force refresh completed: " + boolText(activated);
        // Runs for both outcomes and redraws the table with what the service holds now. It handles
        // its own exceptions, so a failed load does not end up as a failed refresh in the handler
        // below.
        loadConfigData();
        showSnackBar(m_statusText, activated ? Tones::positive().light : Tones::warning().light);
        co_return;
    } catch (...) {
        // The text goes into a local because the page may be gone by now: the log line below needs
        // no member, and self is checked before the first one is written.
        failure = ownerText(std::current_exception());
    }
    qCWarning(lcRemoteConfigDebug).noquote() << "❌ RemoteConfigDebugScreen: Force refresh failed: " + failure;
    if (!self)
        co_return;
    m_statusText = QStringLiteral("Error: ") + failure;
    m_isRefreshing = false;
    rebuild();
    showSnackBar(QStringLiteral("Refresh failed: ") + failure, Tones::negative().light);
}

void RemoteConfigDebugScreen::rebuild()
{
    const bool initialized = FirebaseRemoteConfigService::isInitialized();
    const QColor statusColor = initialized ? Tones::positive().light : Tones::negative().light;
    m_statusIcon->setPixmap(svgIconPixmap(initialized ? Icons::checkCircle : Icons::error, 28, statusColor));
    m_statusLabel->setText(initialized ? QStringLiteral("Initialized and Ready") : QStringLiteral("Not Initialized"));
    m_statusLabel->setStyleSheet(QStringLiteral("color: %1;").arg(statusColor.name()));
    m_lastRefreshLabel->setText(QStringLiteral("Last Refresh: ") + m_statusText);
    m_lastRefreshLabel->setVisible(!m_statusText.isEmpty());
    m_refreshingCard->setVisible(m_isRefreshing);
    m_refreshAction->setEnabled(!m_isRefreshing);

    m_forceRefreshButton->setEnabled(!m_isRefreshing);
    m_forceRefreshButton->setText(m_isRefreshing ? QStringLiteral("Refreshing...") : QStringLiteral("Force Refresh"));
    if (m_isRefreshing) {
        // Draws a frame at once, not 80 ms later at the first tick. The angle is kept from the
        // last frame, so a reload during a refresh does not make the spinner jump.
        m_forceRefreshButton->setIcon(spinnerIcon(m_spinnerAngle, Ground::surface()));
        m_spinnerTimer->start();
    } else {
        // A timer left running would put the spinner back over the refresh icon at its next tick.
        m_spinnerTimer->stop();
        m_forceRefreshButton->setIcon(icon(Icons::refresh, Ground::surface()));
    }

    rebuildValues();
    rebuildParameterCards();
}

void RemoteConfigDebugScreen::rebuildValues()
{
    // Deleting the old table takes it out of the layout at once, along with its labels, so the new
    // one added at the end lands under the heading. On the first call the pointer is null and
    // delete does nothing.
    delete m_values;
    m_values = new QWidget(m_valuesLayout->parentWidget());
    m_values->setObjectName(QStringLiteral("configValues"));
    const Json &config = data();
    if (!config.is_object() || config.empty()) {
        auto *layout = new QVBoxLayout(m_values);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *empty = new QLabel(QStringLiteral("No configuration data available"), m_values);
        empty->setObjectName(QStringLiteral("noConfigLabel"));
        layout->addWidget(empty);
    } else {
        auto *grid = new QGridLayout(m_values);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setColumnStretch(0, 2);
        grid->setColumnStretch(1, 3);
        QFont keyFont = font();
        keyFont.setWeight(QFont::DemiBold);
        int row = 0;
        // The row counter moves with the iterator, which keeps a key and its value on one grid
        // line. Both object names end in the key, so api_timeout_seconds gives
        // configKey_api_timeout_seconds.
        for (auto it = config.begin(); it != config.end(); ++it, ++row) {
            const QString key = fromStd(it.key());
            auto *keyLabel = new QLabel(key, m_values);
            keyLabel->setObjectName(QStringLiteral("configKey_") + key);
            keyLabel->setFont(keyFont);
            keyLabel->setWordWrap(true);
            keyLabel->setTextFormat(Qt::PlainText);
            auto *valueLabel = new QLabel(jsonText(it.value()), m_values);
            valueLabel->setObjectName(QStringLiteral("configValue_") + key);
            valueLabel->setFont(monospace());
            valueLabel->setWordWrap(true);
            // Without this a QLabel guesses the format, and a value that looks like HTML would be
            // drawn as markup instead of shown literally.
            valueLabel->setTextFormat(Qt::PlainText);
            valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            grid->addWidget(keyLabel, row, 0, Qt::AlignTop);
            grid->addWidget(valueLabel, row, 1, Qt::AlignTop);
        }
    }
    m_valuesLayout->addWidget(m_values);
}

void RemoteConfigDebugScreen::rebuildParameterCards()
{
    delete m_parameterCards;
    // Needed for the early return below: a pointer left as it was would be deleted a second time
    // by the next rebuild.
    m_parameterCards = nullptr;
    if (!FirebaseRemoteConfigService::isInitialized())
        return;
    // Has to exist before the first buildParameterCard(), which makes each card a child of it;
    // deleting this one widget then removes all the cards.
    m_parameterCards = new QWidget(m_parameterLayout->parentWidget());
    m_parameterCards->setObjectName(QStringLiteral("parameterCards"));
    auto *layout = new QVBoxLayout(m_parameterCards);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    using S = FirebaseRemoteConfigService;
    layout->addWidget(buildParameterCard(QStringLiteral("Base URL"), S::getBaseUrl(), Icons::link));
    layout->addWidget(buildParameterCard(QStringLiteral("Bare Base URL"), S::getBareBaseUrl(), Icons::link));
    layout->addWidget(buildParameterCard(QStringLiteral("API Timeout"), QString::number(S::getApiTimeout()) + "s", Icons::timer));
    layout->addWidget(buildParameterCard(QStringLiteral("Debug Mode"), boolText(S::isDebugModeEnabled()), Icons::bug));
    layout->addWidget(buildParameterCard(QStringLiteral("Min App Version (Platform-Aware)"), S::getMinVersion(),
                                         Icons::systemUpdate));
    layout->addWidget(buildParameterCard(QStringLiteral("Min Android Version"), S::getMinAppVersionAndroid(),
                                         Icons::systemUpdate));
    layout->addWidget(buildParameterCard(QStringLiteral("Min iOS Version"), S::getMinAppVersionIos(), Icons::systemUpdate));
    layout->addWidget(buildParameterCard(QStringLiteral("Min Windows Version"), S::getMinAppVersionWindows(),
                                         Icons::systemUpdate));
    m_parameterLayout->addWidget(m_parameterCards);
}

QFrame *RemoteConfigDebugScreen::buildParameterCard(const QString &title, const QString &value, QStringView iconPath)
{
    auto *frame = card(m_parameterCards, QStringLiteral("parameterCard"));
    frame->setAccessibleName(title);
    auto *row = new QHBoxLayout(frame);
    auto *leading = new QLabel(frame);
    leading->setPixmap(svgIconPixmap(iconPath, 24, Tones::accent().ink));
    row->addWidget(leading, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *titleLabel = new QLabel(title, frame);
    titleLabel->setObjectName(QStringLiteral("parameterTitle"));
    QFont titleFont = font();
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    texts->addWidget(titleLabel);
    auto *valueLabel = new QLabel(value, frame);
    valueLabel->setObjectName(QStringLiteral("parameterValue"));
    valueLabel->setFont(monospace());
    valueLabel->setTextFormat(Qt::PlainText);
    valueLabel->setWordWrap(true);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texts->addWidget(valueLabel);
    row->addLayout(texts, 1);
    auto *copy = new QToolButton(frame);
    copy->setObjectName(QStringLiteral("copyButton"));
    copy->setIcon(icon(Icons::copy, Ink::muted()));
    copy->setToolTip(QStringLiteral("Copy"));
    copy->setAccessibleName(QStringLiteral("Copy ") + title);
    // Title and value are captured as copies, so the button copies what its own card shows even if
    // the service has changed since. The connection ends with the button when the cards are
    // rebuilt.
    connect(copy, &QToolButton::clicked, this, [this, title, value] {
        QApplication::clipboard()->setText(value);
        showSnackBar(title + QStringLiteral(" copied: ") + value, QColor());
    });
    row->addWidget(copy, 0, Qt::AlignVCenter);
    return frame;
}

void RemoteConfigDebugScreen::showSnackBar(const QString &text, const QColor &background)
{
    SnackBarOptions options;
    options.background = background;
    // The task goes to spawn() instead of being awaited, since this method and the copy button's
    // handler are not coroutines. The host becomes a QPointer as it is passed on.
    spawn(presentSnackBar(OverlayHost::of(this), text, std::move(options)));
}

