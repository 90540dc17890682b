#include "catalogue/manufacturing_dialogs.h"
#include "catalogue/manufacturing_dialog_parts.h"
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/manufacturing_forms.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/fitting_scroll_area.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/theme/tones.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using ManufacturingDialogParts::kProduceWidth;
using ManufacturingDialogParts::titleRow;
using ManufacturingDialogParts::wrapped;
using ManufacturingDialogParts::chosen;

// ---- production ----

// A class of its own: a second press opens no second one over the page.
class ProduceDialog : public QWidget
{
    Q_OBJECT
public:
    ProduceDialog(const QString &bomId, const QString &storeId) : m_form(new ProduceForm(bomId, storeId, this))
    {
        setObjectName(QStringLiteral("produceDialog"));
        setMaximumWidth(kProduceWidth);
        auto *column = new QVBoxLayout(this);
        m_close = titleRow(column, QStringLiteral("Execute Production"), this);
        column->addWidget(roleLabel(QStringLiteral("Quantity Multiplier"), TextRole::FieldLabel, this));
        m_quantity = new QLineEdit(m_form->quantity(), this);
        m_quantity->setObjectName(QStringLiteral("produceQuantity"));
        connect(m_quantity, &QLineEdit::textChanged, this, [this](const QString &text) { m_form->setQuantity(text); });
        column->addWidget(m_quantity);
        column->addWidget(roleLabel(QStringLiteral("Scales all component requirements proportionally."), TextRole::Hint, this));
        column->addWidget(roleLabel(QStringLiteral("Select Godown"), TextRole::FieldLabel, this));
        auto *godowns = new StatePanel(this, QStringLiteral("produceGodowns"));
        godowns->setFitted(true);
        godowns->follow(m_form->godownsState());
        m_godowns = new QComboBox(godowns);
        m_godowns->setObjectName(QStringLiteral("produceGodown"));
        prepareDropdown(m_godowns);
        m_godowns->setPlaceholderText(QStringLiteral("Select Godown"));
        m_godowns->setEnabled(false);
        godowns->setContent(m_godowns);
        column->addWidget(godowns);
        column->addWidget(roleLabel(QStringLiteral("Where production output will be stored."), TextRole::Hint, this));
        column->addWidget(roleLabel(QStringLiteral("Select Rack"), TextRole::FieldLabel, this));
        // The chosen godown's racks: a spinner while they load, their failure with Retry.
        auto *racks = new StatePanel(this, QStringLiteral("produceRacks"));
        racks->setFitted(true);
        racks->follow(m_form->racksState());
        m_racks = new QComboBox(racks);
        m_racks->setObjectName(QStringLiteral("produceRack"));
        prepareDropdown(m_racks);
        racks->setContent(m_racks);
        column->addWidget(racks);
        column->addWidget(roleLabel(QStringLiteral("Select a godown first."), TextRole::Hint, this));
        m_error = wrapped(QString(), TextRole::Error, this, "produceError");
        column->addWidget(m_error);
        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        m_cancel = new QPushButton(QStringLiteral("CANCEL"), this);
        m_cancel->setObjectName(QStringLiteral("produceCancelButton"));
        m_cancel->setProperty("variant", QStringLiteral("chip"));
        connect(m_cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
        buttons->addWidget(m_cancel);
        m_produce = new BusyButton(QStringLiteral("PRODUCE"), this);
        m_produce->setObjectName(QStringLiteral("produceButton"));
        m_produce->setIcon(svgIconPixmap(Icons::settings, 18, Ground::surface()));
        connect(m_produce, &QPushButton::clicked, this, [this] { spawn(produce()); });
        bindWriteButton(m_form->write(), m_produce);
        buttons->addWidget(m_produce);
        column->addLayout(buttons);
        connect(m_godowns, &QComboBox::activated, this, [this] { m_form->selectGodown(chosen(m_godowns)); });
        connect(m_racks, &QComboBox::activated, this, [this] { m_form->selectRack(chosen(m_racks)); });
        connect(m_form, &ProduceForm::changed, this, [this] { sync(); });
        sync();
        setFocusPolicy(Qt::TabFocus);
        setFocusProxy(m_quantity);
        m_quantity->selectAll();
        spawn(m_form->loadGodowns());
    }

private:
    QCoro::Task<> produce()
    {
        QPointer<ProduceDialog> self(this);
        const auto result = co_await m_form->produce();
        if (!self)
            co_return;
        if (result.end == WriteEnd::MaybeSaved) {
            // The run may have been recorded: its result shows as unknown, over the reloaded stock.
            OverlayHost::close(this, QVariantMap{{QStringLiteral("unknown"), true},
                                                 {QStringLiteral("message"), produceUnknownText()}});
            co_return;
        }
        // A refusal shows inside (the form's error).
        if (!result.saved())
            co_return;
        const ProduceForm::Outcome &outcome = *result.value;
        QStringList rows;
        for (const auto &row : outcome.rows)
            rows << row.first + QStringLiteral(": ") + row.second;
        OverlayHost::close(this, QVariantMap{{QStringLiteral("success"), outcome.success},
                                             {QStringLiteral("message"), outcome.message},
                                             {QStringLiteral("rows"), rows}});
    }

    void sync()
    {
        if (m_form->godownsState()->hasContent() && !m_godowns->isEnabled()) {
            for (const Json &g : m_form->godowns())
                m_godowns->addItem(FeasibilityForm::valueText(g, "name"), g.contains("id") ? jsonText(g["id"]) : QString());
            m_godowns->setCurrentIndex(-1);
            m_godowns->setEnabled(true);
        }
        // The racks follow the chosen godown.
        const QList<Json> &racks = m_form->racks();
        if (m_racks->count() != racks.size() || m_shownRacksLoading != m_form->isLoadingRacks()) {
            m_racks->clear();
            for (const Json &r : racks)
                m_racks->addItem(FeasibilityForm::valueText(r, "name"), r.contains("id") ? jsonText(r["id"]) : QString());
            m_racks->setCurrentIndex(-1);
            m_shownRacksLoading = m_form->isLoadingRacks();
        }
        m_racks->setPlaceholderText(m_form->rackHint());
        m_racks->setEnabled(m_form->godownId().has_value() && !m_form->isLoadingRacks());
        const bool busy = m_form->isBusy();
        m_cancel->setEnabled(!busy);
        m_close->setEnabled(!busy);
        m_error->setText(m_form->error());
        m_error->setVisible(!m_form->error().isEmpty());
    }

    ProduceForm *m_form;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_godowns = nullptr;
    QComboBox *m_racks = nullptr;
    bool m_shownRacksLoading = false;
    QLabel *m_error = nullptr;
    QToolButton *m_close = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_produce = nullptr;
};

// The production's result, over the page; a tap outside closes it.
QWidget *produceResult(const QVariantMap &result)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("produceResultDialog"));
    auto *column = new QVBoxLayout(box);
    const bool success = result.value(QStringLiteral("success")).toBool();
    const bool unknown = result.value(QStringLiteral("unknown")).toBool();
    const QStringView icon = success ? Icons::check : unknown ? Icons::info : Icons::errorOutline;
    const QColor tone = success ? Tones::positive().bright : unknown ? Tones::warning().ink : Tones::negative().bright;
    column->addWidget(iconLabel(icon, 40, tone, box), 0, Qt::AlignHCenter);
    const QString heading = success   ? QStringLiteral("Production Recorded Successfully")
                            : unknown ? QStringLiteral("Result unknown")
                                      : QStringLiteral("Production Failed");
    auto *title = roleLabel(heading, success || unknown ? TextRole::Headline : TextRole::Error, box);
    title->setObjectName(QStringLiteral("produceResultTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *message = wrapped(result.value(QStringLiteral("message")).toString(), TextRole::Secondary, box,
                            "produceResultMessage");
    message->setAlignment(Qt::AlignCenter);
    column->addWidget(message);
    for (const QString &row : result.value(QStringLiteral("rows")).toStringList())
        column->addWidget(roleLabel(row, TextRole::Prompt, box));
    auto *close = new QPushButton(QStringLiteral("CLOSE"), box);
    close->setObjectName(QStringLiteral("produceResultClose"));
    close->setAutoDefault(true);
    QObject::connect(close, &QPushButton::clicked, box, [box] { OverlayHost::close(box); });
    column->addWidget(close, 0, Qt::AlignRight);
    return box;
}

} // namespace

QString produceUnknownText()
{
    return QStringLiteral("No answer that could be read came back: the production run may have been recorded. "
                          "Check the stock on the Inventory tab, reloaded now, before producing again.");
}

QCoro::Task<> openProduce(QWidget *over, QString bomId, QString storeId, std::function<void(ProduceEnd)> ended)
{
    QPointer<QWidget> page(over);
    // Named before the await (GCC 12 frees a braced temporary in it twice).
    const DialogOptions modal{.barrierDismissible = false};
    const auto result =
        co_await OverlayHost::of(over)->showDialog(new ProduceDialog(bomId, storeId), modal);
    if (!page || !result || !result->canConvert<QVariantMap>())
        co_return;
    const QVariantMap shown = result->toMap();
    // The page hears first, so its stock is on its way while the result shows.
    if (ended && shown.value(QStringLiteral("unknown")).toBool())
        ended(ProduceEnd::Unknown);
    else if (ended && shown.value(QStringLiteral("success")).toBool())
        ended(ProduceEnd::Recorded);
    if (!page)
        co_return;
    co_await OverlayHost::of(page)->showDialog(produceResult(shown));
}

#include "produce_dialog.moc"
