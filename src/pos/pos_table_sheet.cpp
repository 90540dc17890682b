/*
 * Shows the tables as a grid of chips and writes the tapped one back as the current selection.
 * open() hands a new PosTableSheet to the overlay host; its constructor starts the load, and
 * showTables() rebuilds the chips whenever the load state changes. A click on a chip goes to
 * choose(), which updates PosOrderMethods and closes the sheet. The selection itself lives in
 * PosOrderMethods, so the sheet reads it afresh at each rebuild and keeps no copy.
 */
#include "pos/pos_table_sheet.h"
#include "core/api_exception.h"
#include "core/loadable.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_order_methods.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/control_look.h"
#include "ui/kit/tone.h"
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kChipsPerRow = 4;
constexpr int kChipWidth = 96;
} // namespace

PosTableChip::PosTableChip(const Json &table, bool chosen, const QString &objectName, QWidget *parent)
    : QPushButton(parent), m_table(table), m_chosen(chosen)
{
    setObjectName(objectName);
    const QString label = PosOrderMethods::tableChipLabel(table);
    // Each lookup falls back to null, so the "None" chip (a null table) and a table without
    // additional data or seats end up with no seat line.
    const Json additional = table.is_object() ? table.value("additional_data", Json()) : Json();
    const Json seats = additional.is_object() ? additional.value("seats", Json()) : Json();
    if (!seats.is_null())
        m_seatLine = PosOrderMethods::seatText(seats);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(kChipWidth);
    setAccessibleName(m_seatLine.isEmpty() ? label : label + QStringLiteral(", ") + m_seatLine);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(0);
    const Kit::Tone accent(Kit::Role::accent);
    QLabel *title = PosChoiceSheet::label(label, int(AppTheme::TextStyle::TitleSmall),
                                          chosen ? accent : Kit::Words::text, this,
                                          QStringLiteral("tableChipLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    if (!m_seatLine.isEmpty()) {
        QLabel *seatsLabel = PosChoiceSheet::label(m_seatLine, int(AppTheme::TextStyle::LabelSmall),
                                                   chosen ? accent : Kit::Words::muted, this,
                                                   QStringLiteral("tableChipSeats"));
        seatsLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(seatsLabel);
    }
    // A push button sizes itself from its own text and icon, not from a layout inside it. This one
    // has no text of its own, so without a minimum height the labels could be cut off.
    setMinimumHeight(layout->sizeHint().height());
    Kit::asChip(this, AppTheme::Role::accent, chosen);
}

PosTableSheet::PosTableSheet(PosOrderMethods *orderMethods, QWidget *parent)
    : QWidget(parent), m_orderMethods(orderMethods)
{
    setObjectName(QStringLiteral("tableSheet"));
    QVBoxLayout *layout = PosChoiceSheet::sheetLayout(this, QStringLiteral("Select Table"),
                                                      QStringLiteral("tableSheetTitle"), QStringLiteral("tableSheetClose"));

    // The list, "no tables", or the failure with Retry: never "no tables" for a list that did not come.
    m_tables = new Loadable<Json>(this);
    // A null or an object counts as empty just as [] does.
    m_tables->setEmptyWhen([](const Json &tables) { return !tables.is_array() || tables.empty(); });
    m_panel = new StatePanel(this, QStringLiteral("tableSheet"));
    m_panel->setFitted(true);
    EmptyState none;
    none.title = kNoTablesText;
    none.objectName = QStringLiteral("tableSheetEmpty");
    m_panel->setEmptyState(none);
    m_chipArea = new QWidget(m_panel);
    m_grid = new QGridLayout(m_chipArea);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);
    m_panel->setContent(m_chipArea);
    m_panel->follow(m_tables);
    layout->addWidget(m_panel);
    layout->addStretch();
    connect(m_tables, &LoadState::changed, this, &PosTableSheet::showTables);
    // Started after the panel follows the state and changed is connected, so neither misses the
    // first change. The captured QPointer is tested when the task runs; a null one throws, which
    // makes it a failure with its text and not an empty list.
    m_tables->start([orderMethods = m_orderMethods]() -> QCoro::Task<Json> {
        if (!orderMethods)
            throw GeneralException(PosOrderMethods::kTablesFailedText);
        co_return co_await orderMethods->fetchTablesForSelection();
    });
}

bool PosTableSheet::isLoading() const { return m_tables->isLoading(); }

void PosTableSheet::showTables()
{
    // Deleting a chip also takes it out of the grid. This comes before the phase check, so a
    // reload or a failure leaves no old chips behind.
    qDeleteAll(m_chips);
    m_chips.clear();
    if (m_tables->phase() != LoadState::Phase::Loaded || !m_orderMethods)
        return;
    const Json selected = m_orderMethods->selectedTable();
    // The leading null entry becomes the "None" chip, which shifts the tables by one: entry i is
    // table i - 1.
    QList<Json> entries{Json()};
    for (const Json &table : *m_tables->value())
        entries.append(table);
    for (int i = 0; i < entries.size(); ++i) {
        const bool chosen = PosOrderMethods::tableChipSelected(selected, entries[i]);
        auto *chip = new PosTableChip(entries[i], chosen,
                                      i == 0 ? QStringLiteral("tableChipNone") : QStringLiteral("tableChip_%1").arg(i - 1),
                                      m_chipArea);
        connect(chip, &QPushButton::clicked, this, [this, chip] { choose(chip); });
        // With four chips to a row, i = 5 lands in row 1, column 1 and is named tableChip_4.
        m_grid->addWidget(chip, i / kChipsPerRow, i % kChipsPerRow);
        m_chips.append(chip);
    }
}

void PosTableSheet::choose(const PosTableChip *chip)
{
    // The "None" chip carries a null table, so it clears the selection whether or not it was
    // already chosen.
    if (m_orderMethods)
        m_orderMethods->setSelectedTable(chip->isChosen() ? Json() : chip->table());
    OverlayHost::close(this);
}

QCoro::Task<> PosTableSheet::open(QPointer<OverlayHost> host, PosOrderMethods *orderMethods)
{
    if (!host || !orderMethods)
        co_return;
    BottomSheetOptions options;
    options.maxHeightFraction = 1.0;
    options.objectName = QStringLiteral("tableSheet");
    co_await host->showBottomSheet(new PosTableSheet(orderMethods), options);
}
