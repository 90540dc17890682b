/*
 * Lays out the TDS report as a scrolling page and asks for it again when a type chip is chosen or
 * the page is pulled. Both, like the constructor's last line, go through refresh(); requestBody
 * puts the chosen type into the request. showReport turns the answer into m_view with
 * TaxReports::tds, clears the page below the heading and chips, and adds the cards afresh through
 * addSummaryCard, addSection or addEmptyCard. The heading and chips are built once and outlive the
 * reports.
 */
#include "statements/tds_report_screen.h"
#include "statements/report_filter_chips.h"
#include "statements/tax_report_page.h"
#include "ui/kit/note_box.h"
#include "ui/kit/shown_label.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using TaxReports::toneColor;

namespace {
// The heading and the chips stay; the rest is laid out again for each report.
constexpr int kKeptItems = 2;
} // namespace

TdsReportScreen::TdsReportScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : ReportScreen({.path = QString::fromLatin1(StatementsApi::kTdsReportPath),
                    .fallbackError = QStringLiteral("Failed to load TDS Report"),
                    .title = QStringLiteral("TDS Report"),
                    .errorTitle = QStringLiteral("Failed to load TDS Report"),
                    .accent = Hue::pink,
                    .check = TaxReports::requireTds},
                   std::move(storeId), std::move(financialYearId), std::move(label), parent)
{
    setObjectName(QString::fromLatin1(ScreenNames::TdsReport));
    m_page = new TaxReportPage(QStringLiteral("tdsPage"), this);

    auto *heading = new QWidget(m_page);
    auto *headingColumn = new QVBoxLayout(heading);
    headingColumn->setContentsMargins(4, 4, 4, 0);
    headingColumn->setSpacing(4);
    headingColumn->addWidget(
        Kit::shownLabel(QStringLiteral("Tax Deducted at Source (TDS)"), Kit::bodyType(16, QFont::Bold), Ink::title(), heading));
    // Starts empty because no report has come yet; showReport fills it and hides it when there is
    // no text to show.
    m_period = Kit::shownLabel(QString(), Kit::bodyType(10.5), Ink::muted(), heading);
    m_period->setObjectName(QStringLiteral("tdsPeriod"));
    headingColumn->addWidget(m_period);
    m_page->column()->addWidget(heading);

    // The callback passes no type along: it asks again, and requestBody then reads the chip that
    // is chosen at that moment.
    m_chips = new ReportFilterChips(TaxReports::tdsTypes(), QStringLiteral("tdsChip_"),
                                    QString::fromLatin1(TaxReports::kBoth), shape().accent, QMargins(),
                                    [this] { refresh(); }, m_page);
    // The heading is item 0 of the column and the chips item 1, which is what kKeptItems = 2
    // counts. Another lasting widget above the report needs that number raised, or clear would
    // take the last of them away.
    m_page->column()->addWidget(m_chips);

    // The first callback tells whether a pull may ask again, which is not so while a report is
    // loading.
    PullToRefresh::install(
        m_page, [this] { return !isLoading(); }, [this] { refresh(); });
    setReportContent(m_page);
    // Comes last because the request body reads m_chips and the answer is drawn into m_page; both
    // must exist by then.
    refresh();
}

QString TdsReportScreen::chosenType() const { return m_chips->value(); }

Json TdsReportScreen::requestBody() const { return StatementsApi::tdsBody(storeId(), financialYearId(), m_chips->value()); }

void TdsReportScreen::showReport(const Json &report)
{
    m_view = TaxReports::tds(report, label());
    // Cleared before anything is added, else the new report would stand below the old one. The
    // period label is among the kept items, so its text is replaced in place.
    m_page->clear(kKeptItems);
    m_period->setText(m_view.period);
    m_period->setVisible(!m_view.period.isEmpty());
    // tds gives three cards even for a report without a summary, so these indexes hold. The icons
    // and grounds follow its order: deducted, receivable, net.
    addSummaryCard(m_view.cards[0], Icons::arrowDownward, Kit::Role::negative, false);
    addSummaryCard(m_view.cards[1], Icons::arrowUpward, Kit::Role::positive, false);
    addSummaryCard(m_view.cards[2], Icons::bank, Kit::Role::accent, true);
    if (m_view.sections.isEmpty()) {
        addEmptyCard();
    } else {
        auto *heading = Kit::shownLabel(QStringLiteral("Section-wise Breakdown"), Kit::bodyType(12, QFont::Bold), Ink::title(), m_page);
        heading->setObjectName(QStringLiteral("sectionHeading"));
        heading->setContentsMargins(4, 8, 4, 0);
        m_page->column()->addWidget(heading);
        for (const TaxReports::TdsSection &section : m_view.sections)
            addSection(section);
    }
    if (!m_view.disclaimer.isEmpty())
        m_page->column()->addWidget(new Kit::NoteBox(QStringLiteral("tdsDisclaimer"), m_view.disclaimer, Kit::Role::warning, Icons::info, m_page));
    m_chips->reportShown();
}

void TdsReportScreen::addSummaryCard(const TaxReports::SummaryCard &card, QStringView icon, Kit::Role ground,
                                     bool highlighted)
{
    const Kit::Tone accent = toneColor(card.accent);
    auto *frame = new QFrame(m_page);
    // The caption is copied first because replace changes the string it is called on. "NET TDS
    // LIABILITY" gives summary_NET_TDS_LIABILITY, and its amount label adds _amount to that.
    const QString name = QStringLiteral("summary_") + QString(card.caption).replace(QLatin1Char(' '), QLatin1Char('_'));
    frame->setObjectName(name);
    // The highlighted total stands out on the page's grey inside a stronger edge.
    if (highlighted)
        Kit::asCard(frame, Kit::Panel::large, Kit::Fill::page, Kit::Line::field);
    else
        Kit::asCard(frame, Kit::Panel::large, ground);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 12, 16, 12);
    row->setSpacing(12);
    auto *iconBox = iconLabel(icon, 20, accent.color(), frame);
    iconBox->setFixedSize(36, 36);
    iconBox->setAlignment(Qt::AlignCenter);
    Kit::ground(iconBox, Kit::Panel::chip, accent.faded(28));
    row->addWidget(iconBox);
    auto *caption = Kit::shownLabel(card.caption, Kit::bodyType(9, QFont::Bold), accent.color(), frame);
    // The stretch gives the caption the spare width, which pushes the amount to the right edge.
    row->addWidget(caption, 1);
    // The amount takes card.tone and not the accent, so at zero it turns grey while the icon and
    // caption keep their colour.
    auto *amount = Kit::shownLabel(card.amount, Kit::bodyType(15, QFont::Bold), toneColor(card.tone).color(), frame);
    amount->setObjectName(name + QStringLiteral("_amount"));
    amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(amount);
    m_page->column()->addWidget(frame);
}

void TdsReportScreen::addSection(const TaxReports::TdsSection &section)
{
    auto *card = new QFrame(m_page);
    card->setObjectName(QStringLiteral("tdsSection"));
    Kit::asCard(card, Kit::Panel::large);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    // Made without a parent; addLayout below hands it to the column, which then owns it.
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new Kit::Badge(section.code, Kit::Words::onColour, Hue::pink, Hue::pink, card));
    auto *description = Kit::shownLabel(section.description, Kit::bodyType(10.5, QFont::DemiBold), Ink::title(), card);
    description->setWordWrap(true);
    head->addWidget(description, 1);
    column->addLayout(head);
    column->addWidget(dividerLine(card));
    auto *pills = new QHBoxLayout;
    pills->setSpacing(10);
    // Two colours come in: `tone` is for the amount and turns grey at zero, `colour` is for the
    // caption and the tinted box and stays.
    const auto pill = [&](const QString &caption, const QString &amount, TaxReports::Tone tone, Kit::Tone colour) {
        auto *box = new QFrame(card);
        box->setObjectName(QStringLiteral("amountPill"));
        Kit::ground(box, Kit::Panel::chip, colour.faded(18));
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(12, 6, 12, 6);
        layout->setSpacing(2);
        layout->addWidget(Kit::shownLabel(caption, Kit::bodyType(8.5, QFont::Bold), colour.color(), box));
        layout->addWidget(Kit::shownLabel(amount, Kit::bodyType(11, QFont::Bold), toneColor(tone).color(), box));
        // Equal stretch lets the two pills share the row's width evenly.
        pills->addWidget(box, 1);
    };
    pill(QStringLiteral("DEDUCTED"), section.deducted, section.deductedTone, Kit::Tone(Kit::Role::negative));
    pill(QStringLiteral("RECEIVABLE"), section.receivable, section.receivableTone,
         Kit::Tone(Kit::Role::positive, Kit::Shade::deep));
    column->addLayout(pills);
    // Without entries the card ends at the pills, with no divider hanging below them.
    if (!section.entries.isEmpty()) {
        column->addWidget(dividerLine(card));
        for (const TaxReports::TdsEntry &entry : section.entries) {
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            auto *name = Kit::shownLabel(entry.name, Kit::bodyType(10.5), Ink::title(), card);
            name->setWordWrap(true);
            row->addWidget(name, 1);
            auto *figures = new QVBoxLayout;
            figures->setSpacing(0);
            auto *amount = Kit::shownLabel(entry.amount, Kit::bodyType(10.5, QFont::DemiBold), Ink::title(), card);
            amount->setAlignment(Qt::AlignRight);
            figures->addWidget(amount);
            auto *tds = Kit::shownLabel(entry.tds, Kit::bodyType(9), Kit::Tone(Kit::Role::negative).color(), card);
            tds->setAlignment(Qt::AlignRight);
            figures->addWidget(tds);
            row->addLayout(figures);
            column->addLayout(row);
            // tds marks the final entry, so three entries get two dividers and none lies at the
            // card's foot.
            if (!entry.last)
                column->addWidget(dividerLine(card));
        }
    }
    m_page->column()->addWidget(card);
}

void TdsReportScreen::addEmptyCard()
{
    auto *card = new QFrame(m_page);
    card->setObjectName(QStringLiteral("tdsEmpty"));
    Kit::asCard(card, Kit::Panel::large);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(6);
    column->addWidget(iconLabel(Icons::receiptLong, 40, Ink::faint(), card), 0, Qt::AlignHCenter);
    auto *title = Kit::shownLabel(QStringLiteral("No TDS entries found"), Kit::bodyType(12, QFont::Bold), Ink::title(), card);
    title->setObjectName(QStringLiteral("tdsEmptyTitle"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *line = Kit::shownLabel(QStringLiteral("No deductions or receivables recorded for this period."),
                                 Kit::bodyType(10), Ink::muted(), card);
    line->setWordWrap(true);
    // The line is centred by its own text alignment and not by the layout, so it keeps the card's
    // full width to wrap in; the icon and title are centred by the layout instead.
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);
    m_page->column()->addWidget(card);
}
