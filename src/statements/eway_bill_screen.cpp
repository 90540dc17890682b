/*
 * Shows a store's e-way bills as a list of cards under a row of counts by status, filtered by
 * status chips. The widgets are built once, in the constructor; each report then only changes
 * texts, replaces the model's records and picks between the list and the empty card. A chip or a
 * pull on the list calls refresh(), requestBody reads the chosen status for the request, and
 * showReport fills the widgets from the reply. Both of these read m_chips, so the content has to
 * be built before the first refresh().
 */
#include "statements/eway_bill_screen.h"
#include "statements/report_filter_chips.h"
#include "core/readable_records.h"
#include "statements/eway_bill_cards.h"
#include "statements/tax_report_page.h"
#include "ui/kit/shown_label.h"
#include "statements/tax_reports.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_list.h"
#include "ui/theme/icons.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/box_look.h"
#include <optional>
#include "ui/kit/box_look.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>


// The base gets an empty string for the financial year, and the request body is made of the store
// and the status alone. A filter that needs the year would have to bring it in here.
EWayBillScreen::EWayBillScreen(QString storeId, QString label, QWidget *parent)
    : ReportScreen({.path = QString::fromLatin1(StatementsApi::kEWayBillsPath),
                    .fallbackError = QStringLiteral("Failed to load E-Way Bills"),
                    .title = QStringLiteral("E-Way Bill Register"),
                    .errorTitle = QStringLiteral("Failed to load E-Way Bills"),
                    .accent = Hue::orange,
                    .check = TaxReports::requireEWayRegister},
                   std::move(storeId), QString(), std::move(label), parent)
{
    setObjectName(QString::fromLatin1(ScreenNames::EWayBill));
    // Content first, then refresh(): building it sets m_chips, the counts and the list, which are
    // null or empty until then.
    setReportContent(buildContent());
    refresh();
}

QWidget *EWayBillScreen::buildContent()
{
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("ewayContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(content, Kit::Panel::band, Kit::Fill::page);
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(16, 12, 16, 0);
    auto *inner = new QWidget(content);
    // Limits the line length on a wide window; the layout leaves the width beyond the maximum free
    // at the sides.
    inner->setMaximumWidth(TaxReportPage::kMaxWidth);
    outer->addWidget(inner, 1);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *heading = new QVBoxLayout;
    heading->setContentsMargins(4, 0, 4, 0);
    heading->setSpacing(2);
    heading->addWidget(Kit::shownLabel(QStringLiteral("E-Way Bill Register"), Kit::bodyType(16, QFont::Bold), Ink::title(), inner));
    m_countLine = Kit::shownLabel(QString(), Kit::bodyType(10.5), Ink::muted(), inner);
    m_countLine->setObjectName(QStringLiteral("billCount"));
    heading->addWidget(m_countLine);
    // Starts hidden and takes no room in the heading until showReport finds at least one skipped
    // bill.
    m_skipped = Kit::shownLabel(QString(), Kit::bodyType(10), Ink::muted(), inner);
    m_skipped->setObjectName(QStringLiteral("billsSkipped"));
    m_skipped->hide();
    heading->addWidget(m_skipped);
    column->addLayout(heading);

    // The counts by status, four equal chips.
    auto *counts = new QHBoxLayout;
    counts->setSpacing(8);
    // The order of this table is a contract with showReport, which writes total, active, expired
    // and cancelled by position. A chip added, removed or moved here needs the same change in the
    // values array and in the loop's bound of 4 there.
    const struct
    {
        const char *label;
        Kit::Tone colour;
        Kit::Tone ground;
    } countChips[] = {{"TOTAL", Kit::Words::body, Kit::Tone(Hue::slateFill)},
                      {"ACTIVE", Kit::Tone(Kit::Role::positive, Kit::Shade::deep), Kit::Tone(Kit::Role::positive, Kit::Shade::fill)},
                      {"EXPIRED", Kit::Tone(Kit::Role::negative), Kit::Tone(Kit::Role::negative, Kit::Shade::fill)},
                      {"CANCELLED", Kit::Words::faint, Kit::Fill::page}};
    for (const auto &chip : countChips) {
        auto *box = new QFrame(inner);
        // The label also makes the object names: "ACTIVE" gives the box count_ACTIVE and its
        // number count_ACTIVE_value. Rewording a caption therefore renames both widgets for
        // whoever looks them up.
        const QString name = QStringLiteral("count_") + QLatin1String(chip.label);
        box->setObjectName(name);
        // Outlined, so the pale cancelled count stands out from the page.
        Kit::asCard(box, Kit::Panel::panel, chip.ground);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(0);
        auto *number = Kit::shownLabel(QStringLiteral("0"), Kit::bodyType(15, QFont::Bold), chip.colour.color(), box);
        number->setObjectName(name + QStringLiteral("_value"));
        number->setAlignment(Qt::AlignCenter);
        layout->addWidget(number);
        auto *caption = Kit::shownLabel(QLatin1String(chip.label), Kit::bodyType(8, QFont::Bold), chip.colour.color(), box);
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption);
        counts->addWidget(box, 1);
        // Kept in chip order, so m_counts[0] is the total and m_counts[3] the cancelled count. The
        // numbers read 0 until the first report arrives.
        m_counts.append(number);
    }
    column->addLayout(counts);

    // The status chips, scrolling sideways when the window is narrow.
    auto *chipScroll = new QScrollArea(inner);
    chipScroll->setObjectName(QStringLiteral("statusChips"));
    chipScroll->setFrameShape(QFrame::NoFrame);
    // The chip row grows to fill a wide area but is not squeezed below its minimum size, which is
    // what brings the sideways scrolling on a narrow one.
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The callback reloads rather than filtering the bills already held, so the counts, the list
    // and the empty text all come from the new reply.
    m_chips = new ReportFilterChips(TaxReports::eWayStatuses(), QStringLiteral("statusChip_"),
                                    QString::fromLatin1(TaxReports::kAll), shape().accent, QMargins(0, 2, 0, 2),
                                    [this] { refresh(); }, chipScroll);
    // The page shows through the area and the row it scrolls.
    Kit::bare(chipScroll);
    Kit::bare(m_chips);
    chipScroll->setWidget(m_chips);
    // Fixed to the row's own height plus 4, since a scroll area would otherwise claim spare height
    // that belongs to the list below.
    chipScroll->setFixedHeight(m_chips->sizeHint().height() + 4);
    column->addWidget(chipScroll);

    // The bills, or the empty card in their place.
    m_listPlace = new QStackedWidget(inner);
    m_listPlace->setObjectName(QStringLiteral("ewayListPlace"));
    m_bills = new EWayBillModel(this);
    m_list = new QListView(m_listPlace);
    m_list->setObjectName(QStringLiteral("ewayBills"));
    m_list->setAccessibleName(QStringLiteral("E-Way bills"));
    setUpCardList(m_list, Ground::page());
    // A view takes ownership of neither its delegate nor its model, so each has a parent that
    // deletes it: the list for the delegate, the screen for the model.
    m_list->setItemDelegate(new EWayBillDelegate(m_list));
    m_list->setModel(m_bills);
    // The first callback is true only while no load is running; the second starts a new one.
    PullToRefresh::install(
        m_list, [this] { return !isLoading(); }, [this] { refresh(); });
    m_listPlace->addWidget(m_list);

    auto *emptyHolder = new QWidget(m_listPlace);
    auto *emptyColumn = new QVBoxLayout(emptyHolder);
    emptyColumn->setContentsMargins(0, 6, 0, 0);
    auto *empty = new QFrame(emptyHolder);
    empty->setObjectName(QStringLiteral("ewayEmpty"));
    Kit::asCard(empty, Kit::Panel::large);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(16, 28, 16, 28);
    emptyLayout->setSpacing(6);
    emptyLayout->addWidget(iconLabel(Icons::truck, 44, Ink::faint(), empty), 0, Qt::AlignHCenter);
    emptyLayout->addWidget(Kit::shownLabel(QStringLiteral("No E-Way Bills found"), Kit::bodyType(12, QFont::Bold), Ink::title(), empty),
                           0, Qt::AlignHCenter);
    m_emptyText = Kit::shownLabel(QString(), Kit::bodyType(10), Ink::muted(), empty);
    m_emptyText->setObjectName(QStringLiteral("ewayEmptyText"));
    m_emptyText->setWordWrap(true);
    m_emptyText->setAlignment(Qt::AlignHCenter);
    emptyLayout->addWidget(m_emptyText);
    emptyColumn->addWidget(empty);
    // Takes up the height left over, so the empty card keeps its own height at the top instead of
    // filling the whole list area.
    emptyColumn->addStretch();
    // The order of adding sets the stack's indexes: 0 is the list and 1 this empty card, as
    // showReport expects.
    m_listPlace->addWidget(emptyHolder);
    column->addWidget(m_listPlace, 1);
    column->addSpacing(16);
    return content;
}

QString EWayBillScreen::chosenStatus() const { return m_chips->value(); }

// Read afresh for each request, so a pull to refresh keeps the chosen status.
Json EWayBillScreen::requestBody() const { return StatementsApi::eWayBillsBody(storeId(), m_chips->value()); }

// Writes one reply into the standing widgets. Nothing is created here, so it can run any number of
// times, and every text is set again so none is left over from the previous status.
void EWayBillScreen::showReport(const Json &report)
{
    const int skipped = TaxReports::skippedBills(report);
    m_skipped->setText(skippedText(skipped));
    // Set both ways on each report: 2 skipped bills show the line, and a later report with 0 hides
    // it again.
    m_skipped->setVisible(skipped > 0);
    m_countLine->setText(TaxReports::countLine(TaxReports::member(report, "total")));
    const TaxReports::Counts counts = TaxReports::counts(report);
    // Same order as the chips in buildContent; the pairing is by index only.
    const QString values[] = {counts.total, counts.active, counts.expired, counts.cancelled};
    for (int i = 0; i < 4; ++i)
        m_counts[i]->setText(values[i]);
    m_bills->replaceRecords(TaxReports::bills(report));
    m_emptyText->setText(TaxReports::emptyText(m_chips->value()));
    // Asks the model after its records are replaced, so the page matches what the list holds: 3
    // rows give index 0, the list, and no rows give index 1, the empty card.
    m_listPlace->setCurrentIndex(m_bills->rowCount() > 0 ? 0 : 1);
    m_chips->reportShown();
}
