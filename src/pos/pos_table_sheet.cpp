#include "pos/pos_table_sheet.h"
#include "core/api_exception.h"
#include "core/spawn.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_order_methods.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/theme/look.h"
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
    const QColor accent = AppTheme::palette().accent;
    QLabel *title = PosChoiceSheet::label(label, int(AppTheme::TextStyle::TitleSmall),
                                          chosen ? accent : AppTheme::palette().ink, this,
                                          QStringLiteral("tableChipLabel"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    if (!m_seatLine.isEmpty()) {
        QLabel *seatsLabel = PosChoiceSheet::label(m_seatLine, int(AppTheme::TextStyle::LabelSmall),
                                                   chosen ? accent : AppTheme::palette().muted, this,
                                                   QStringLiteral("tableChipSeats"));
        seatsLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(seatsLabel);
    }
    setMinimumHeight(layout->sizeHint().height());
    Look::box(this, {.fill = chosen ? AppTheme::withAlpha(accent, 26) : AppTheme::palette().surface, .radius = 10,
                     .border = chosen ? accent : AppTheme::palette().lineStrong, .borderWidth = chosen ? 2 : 1});
}

PosTableSheet::PosTableSheet(PosOrderMethods *orderMethods, QWidget *parent)
    : QWidget(parent), m_orderMethods(orderMethods)
{
    setObjectName(QStringLiteral("tableSheet"));
    QVBoxLayout *layout = PosChoiceSheet::sheetLayout(this, QStringLiteral("Select Table"),
                                                      QStringLiteral("tableSheetTitle"), QStringLiteral("tableSheetClose"));

    m_spinner = new Spinner(28, AppTheme::palette().accent, this);
    m_spinner->setObjectName(QStringLiteral("tableSheetSpinner"));
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_empty = PosChoiceSheet::label(kNoTablesText, int(AppTheme::TextStyle::BodyMedium),
                                    AppTheme::palette().muted, this, QStringLiteral("tableSheetEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->hide();
    layout->addWidget(m_empty);
    m_chipArea = new QWidget(this);
    m_grid = new QGridLayout(m_chipArea);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(8);
    m_chipArea->hide();
    layout->addWidget(m_chipArea);
    layout->addStretch();
    spawn(load());
}

QCoro::Task<> PosTableSheet::load()
{
    QPointer<PosTableSheet> self(this);
    QPointer<PosOrderMethods> orderMethods = m_orderMethods;
    if (!orderMethods)
        co_return;
    std::optional<Json> tables;
    QString failure;
    try {
        tables = co_await orderMethods->fetchTablesForSelection();
    } catch (const GeneralException &error) {
        failure = error.message();
    } catch (...) {
        failure = PosOrderMethods::kTablesFailedText;
    }
    if (!self)
        co_return;
    if (tables)
        showTables(*tables);
    else
        showFailure(failure);
}

void PosTableSheet::showFailure(const QString &text)
{
    showTables(Json::array());
    m_empty->setText(text);
}

void PosTableSheet::showTables(const Json &tables)
{
    m_loading = false;
    m_spinner->hide();
    qDeleteAll(m_chips);
    m_chips.clear();
    const bool none = !tables.is_array() || tables.empty();
    m_empty->setText(kNoTablesText);
    m_empty->setVisible(none);
    m_chipArea->setVisible(!none);
    if (none || !m_orderMethods)
        return;
    const Json selected = m_orderMethods->selectedTable();
    QList<Json> entries{Json()};
    for (const Json &table : tables)
        entries.append(table);
    for (int i = 0; i < entries.size(); ++i) {
        const bool chosen = PosOrderMethods::tableChipSelected(selected, entries[i]);
        auto *chip = new PosTableChip(entries[i], chosen,
                                      i == 0 ? QStringLiteral("tableChipNone") : QStringLiteral("tableChip_%1").arg(i - 1),
                                      m_chipArea);
        connect(chip, &QPushButton::clicked, this, [this, chip] { choose(chip); });
        m_grid->addWidget(chip, i / kChipsPerRow, i % kChipsPerRow);
        m_chips.append(chip);
    }
}

void PosTableSheet::choose(const PosTableChip *chip)
{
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
