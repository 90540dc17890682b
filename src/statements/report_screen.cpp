/*
 * Gives the year's reports a common frame: top bar, error panel, request and the hand-over of the
 * answer. A Shape carries what differs between them, such as the path, texts, accent and check. A
 * derived class sets its content with setReportContent() and then starts the refresh. fetch()
 * sends requestBody(), and apply() checks the answer, keeps it in m_report and passes it to
 * showReport().
 */
#include "statements/report_screen.h"
#include "core/api_call.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

ReportScreen::ReportScreen(Shape shape, QString storeId, QString financialYearId, QString label, QWidget *parent)
    : Screen(parent), m_shape(std::move(shape)), m_storeId(std::move(storeId)),
      m_financialYearId(std::move(financialYearId)), m_label(std::move(label))
{
    setTitle(m_shape.title);
    buildTopBar();
    dressPanels();
    // Each report starts its load at the end of its own constructor, before the first frame: the
    // spinner shows at once.
}

ReportScreen::~ReportScreen() = default;

void ReportScreen::buildTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("reportTopBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    auto *back = new Kit::BackButton(Kit::Stand::bar, bar);
    back->setFocusPolicy(Qt::StrongFocus);
    connect(back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(m_shape.title, bar);
    title->setObjectName(QStringLiteral("reportTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    // Without a label the row is left out, so the title has no blank line under it.
    if (!m_label.isEmpty()) {
        auto *label = roleLabel(m_label, TextRole::Muted, bar);
        label->setObjectName(QStringLiteral("reportLabel"));
        label->setTextFormat(Qt::PlainText);
        titles->addWidget(label);
    }
    row->addLayout(titles, 1);
    auto *reload = Kit::roundButton(Kit::RoundKind::refresh, Kit::Stand::bar, QStringLiteral("Refresh"),
                                    QStringLiteral("refreshButton"), bar);
    reload->setFocusPolicy(Qt::StrongFocus);
    connect(reload, &QToolButton::clicked, this, [this] { refresh(); });
    row->addWidget(reload);
    setHeader(bar);
}

// The base's spinner and error panel in the report's accent, the panel titled under its own icon.
void ReportScreen::dressPanels()
{
    statePanel()->setHue(m_shape.accent);
    // The panel and its parts are found by object name. If a name or the layout's type changes,
    // the heading or the styling is silently left out.
    auto *panel = findChild<QWidget *>(QStringLiteral("errorPanel"));
    auto *layout = panel ? qobject_cast<QVBoxLayout *>(panel->layout()) : nullptr;
    if (!layout)
        return;
    auto *heading = new QLabel(m_shape.errorTitle, panel);
    heading->setObjectName(QStringLiteral("errorHeading"));
    heading->setTextFormat(Qt::PlainText);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    heading->setFont(bold);
    Kit::words(heading, Kit::Words::title);
    // Position 2 counts on the order in which the base fills the panel.
    layout->insertWidget(2, heading, 0, Qt::AlignHCenter);
    if (auto *text = panel->findChild<QLabel *>(QStringLiteral("errorText"))) {
        text->setTextFormat(Qt::PlainText);
        text->setContentsMargins(32, 0, 32, 0);
    }
    if (auto *retry = panel->findChild<QPushButton *>(QStringLiteral("retryButton"))) {
        retry->setIcon(QIcon(svgIconPixmap(Icons::refresh, 18, Ground::surface())));
        retry->setFocusPolicy(Qt::StrongFocus);
    }
}

// The content stays hidden until apply() has a report to show in it.
void ReportScreen::setReportContent(QWidget *content)
{
    m_content = content;
    m_content->hide();
    setContent(content);
}

// The default asks by store and year alone; a report with a filter overrides it.
Json ReportScreen::requestBody() const { return StatementsApi::reportBody(m_storeId, m_financialYearId); }

QCoro::Task<Json> ReportScreen::fetch()
{
    QString path = m_shape.path;
    Json body = requestBody();
    // A local of the coroutine, so it lives until the answer is back.
    const StatementsApi::Reading reading{.fallback = m_shape.fallbackError, .acceptCreated = m_shape.acceptCreated};
    auto answer = StatementsApi::report(std::move(path), std::move(body), reading);
    co_return co_await std::move(answer);
}

// The base keeps what was shown under a failure; a report does not: nothing is kept as the base's
// data, so the spinner and the error panel take the report's place.
void ReportScreen::checkReport(const Json &report) const
{
    // An answer that is no map skips the check; apply() then shows no content for it.
    if (m_shape.check && report.is_object())
        m_shape.check(report);
}

void ReportScreen::apply(Json data)
{
    // The check returns nothing and can refuse a report only by throwing. Run first, it leaves
    // m_report and the content as they were.
    checkReport(data);
    m_report = std::move(data);
    const bool shown = m_report.is_object();
    // Filled before it is made visible, so the previous report's figures do not flash up.
    if (shown)
        showReport(m_report);
    // Null when no content has been set, and hidden when the answer is no map.
    if (m_content)
        m_content->setVisible(shown);
}

