#include "catalogue/manufacturing_dialogs.h"
#include "catalogue/manufacturing_dialog_parts.h"
#include "catalogue/ai_sheet_parts.h"
#include "catalogue/catalogue_api.h"
#include "catalogue/manufacturing_forms.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/overlays/form_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/fitting_scroll_area.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/tone.h"
#include "ui/kit/box_look.h"
#include "ui/kit/widgets.h"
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
using ManufacturingDialogParts::formTitleRow;
using ManufacturingDialogParts::wrapped;
using ManufacturingDialogParts::chosen;

// ---- production ----

// A class of its own: a second press opens no second one over the page. A form of its own frame on
// two pages: the run's inputs with CANCEL and PRODUCE, then its result in place of the form. A
// refusal, or a request that never left, keeps the inputs with the error under them; a run answered
// (recorded or not) or one that may have been recorded ends on the result, closed by its CLOSE.
class ProduceDialog : public FormDialog
{
    Q_OBJECT
public:
    ProduceDialog(const QString &bomId, const QString &storeId)
        : FormDialog(Shape::Bare, QStringLiteral("produce"), QStringLiteral("Execute Production"),
                     QStringLiteral("PRODUCE")),
          m_storeId(storeId), m_form(new ProduceForm(bomId, storeId, this))
    {
        setObjectName(QStringLiteral("produceDialog"));
        setThing(QStringLiteral("production run"));
        setMaximumWidth(kProduceWidth);
        keepUnsavedOnPage();
        // The style's margins and spacing, as a dialog's own column has them.
        formLayout()->unsetContentsMargins();
        formLayout()->setSpacing(-1);
        // Made before the page: showing it clears what went wrong.
        m_error = wrapped(QString(), TextRole::Error, this, "produceError");
        m_error->hide();
        QVBoxLayout *column = addPage(QStringLiteral("PRODUCE"));
        m_inputs = column->parentWidget();
        m_close = formTitleRow(column, QStringLiteral("Execute Production"), this);
        cancelFrom(m_close);
        column->addWidget(roleLabel(QStringLiteral("Quantity Multiplier"), TextRole::FieldLabel, this));
        m_quantity = new QLineEdit(m_form->quantity(), this);
        m_quantity->setObjectName(QStringLiteral("produceQuantity"));
        // The multiplier sent stays the one shown while the run is under way.
        connect(write(), &WriteOnce::changed, m_quantity, [this] { m_quantity->setReadOnly(isSaving()); });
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
        column->addWidget(m_error);
        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        m_cancel = new QPushButton(QStringLiteral("CANCEL"), this);
        m_cancel->setObjectName(QStringLiteral("produceCancelButton"));
        m_cancel->setProperty("variant", QStringLiteral("chip"));
        cancelFrom(m_cancel);
        buttons->addWidget(m_cancel);
        m_produce = new BusyButton(QStringLiteral("PRODUCE"), this);
        m_produce->setObjectName(QStringLiteral("produceButton"));
        m_produce->setIcon(svgIconPixmap(Icons::settings, 18, Ground::surface()));
        saveFrom(m_produce);
        buttons->addWidget(m_produce);
        column->addLayout(buttons);
        m_result = addEndPage();
        m_result->parentWidget()->setObjectName(QStringLiteral("produceResult"));
        connect(m_godowns, &QComboBox::activated, this, [this] { m_form->selectGodown(chosen(m_godowns)); });
        connect(m_racks, &QComboBox::activated, this, [this] { m_form->selectRack(chosen(m_racks)); });
        connect(m_form, &ProduceForm::changed, this, [this] { sync(); });
        sync();
        setFocusPolicy(Qt::TabFocus);
        setFocusProxy(m_quantity);
        m_quantity->selectAll();
        spawn(m_form->loadGodowns());
    }

Q_SIGNALS:
    // The run was recorded, or may have been: said as its result shows.
    void ended(ProduceEnd end);

protected:
    std::variant<QString, Saving> prepareSave() override
    {
        const QString wrong = m_form->problem();
        if (!wrong.isEmpty())
            return wrong;
        QPointer<ProduceDialog> self(this);
        return Saving([self, storeId = m_storeId, run = m_form->run()](
                          const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
            const ProduceForm::Outcome outcome = co_await CatalogueApi::produce(pass, storeId, run);
            if (self)
                self->m_outcome = outcome;
            // A run the back-end did not record is a result too: "Production Failed" with its words.
            co_return outcome.success ? std::nullopt : std::optional<QString>(outcome.message);
        });
    }

    void showError(const QString &text) override
    {
        m_error->setText(text);
        m_error->setVisible(!text.isEmpty());
    }

    void showEnd(const WriteResult<std::optional<QString>> &result) override
    {
        // The result alone sizes the dialog now; a tap beside it closes it, as CLOSE does.
        m_inputs->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_ended = true;
        setProperty(OverlayHost::kDismissible, true);
        // The page hears first, so its stock is on its way while the result shows. A run answered,
        // recorded or refused in the back-end's words, shows its result.
        if (result.value && m_outcome) {
            if (m_outcome->success)
                Q_EMIT ended(ProduceEnd::Recorded);
            QStringList rows;
            for (const auto &row : m_outcome->rows)
                rows << row.first + QStringLiteral(": ") + row.second;
            showResult(m_outcome->success ? Result::Recorded : Result::Failed, m_outcome->message, rows);
            return;
        }
        // What was refused, or never left, stays on the inputs' page (keepUnsavedOnPage).
        settleWrite(result, {.maybeSaved = [this](const QString &) {
                                 Q_EMIT ended(ProduceEnd::Unknown);
                                 showResult(Result::Unknown, produceUnknownText(), {});
                             }});
    }

    // Escape closes the result, as it closes a dialog that only tells something.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_ended && event->key() == Qt::Key_Escape) {
            closeEnded();
            return;
        }
        FormDialog::keyPressEvent(event);
    }

private:
    enum class Result { Recorded, Failed, Unknown };

    // The run's result in place of its inputs: a badge, the title, the message, the run's figures
    // and CLOSE, which takes the keyboard.
    void showResult(Result result, const QString &message, const QStringList &rows)
    {
        QWidget *box = m_result->parentWidget();
        const bool recorded = result == Result::Recorded;
        const bool unknown = result == Result::Unknown;
        const QStringView icon = recorded ? Icons::check : unknown ? Icons::info : Icons::errorOutline;
        const Kit::Tone tone = recorded  ? Kit::Tone(Kit::Role::positive, Kit::Shade::bright)
                               : unknown ? Kit::Tone(Kit::Role::warning)
                                         : Kit::Tone(Kit::Role::negative, Kit::Shade::bright);
        // The mark in a pale circle of its colour.
        QLabel *mark = iconLabel(icon, 40, tone.color(), box, false);
        mark->setFixedSize(72, 72);
        mark->setAlignment(Qt::AlignCenter);
        Kit::asMark(mark, tone);
        m_result->addWidget(mark, 0, Qt::AlignHCenter);
        const QString heading = recorded  ? QStringLiteral("Production Recorded Successfully")
                                : unknown ? QStringLiteral("Result unknown")
                                          : QStringLiteral("Production Failed");
        auto *title = roleLabel(heading, recorded || unknown ? TextRole::Headline : TextRole::Error, box);
        title->setObjectName(QStringLiteral("produceResultTitle"));
        if (recorded)
            Kit::words(title, Kit::Tone(Kit::Role::positive, Kit::Shade::dark));
        title->setAlignment(Qt::AlignCenter);
        m_result->addWidget(title);
        auto *text = wrapped(message, TextRole::Secondary, box, "produceResultMessage");
        text->setAlignment(Qt::AlignCenter);
        m_result->addWidget(text);
        for (const QString &row : rows)
            m_result->addWidget(roleLabel(row, TextRole::Prompt, box));
        auto *close = new QPushButton(QStringLiteral("CLOSE"), box);
        close->setObjectName(QStringLiteral("produceResultClose"));
        close->setAutoDefault(true);   // Return on the focused button closes it
        connect(close, &QPushButton::clicked, this, &ProduceDialog::closeEnded);
        m_result->addWidget(close, 0, Qt::AlignRight);
        close->setFocus();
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
    }

    QString m_storeId;
    ProduceForm *m_form;
    std::optional<ProduceForm::Outcome> m_outcome;   // the back-end's answer to the run
    bool m_ended = false;
    QWidget *m_inputs = nullptr;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_godowns = nullptr;
    QComboBox *m_racks = nullptr;
    bool m_shownRacksLoading = false;
    QLabel *m_error = nullptr;
    QToolButton *m_close = nullptr;
    QPushButton *m_cancel = nullptr;
    BusyButton *m_produce = nullptr;
    QVBoxLayout *m_result = nullptr;
};

} // namespace

QString produceUnknownText()
{
    return QStringLiteral("No answer that could be read came back: the production run may have been recorded. "
                          "Check the stock on the Inventory tab, reloaded now, before producing again.");
}

QCoro::Task<> openProduce(QWidget *over, QString bomId, QString storeId, std::function<void(ProduceEnd)> ended)
{
    auto *dialog = new ProduceDialog(bomId, storeId);
    if (ended)
        QObject::connect(dialog, &ProduceDialog::ended, dialog, std::move(ended));
    // Named before the await (GCC 12 frees a braced temporary in it twice).
    const DialogOptions modal{.barrierDismissible = false};
    co_await OverlayHost::of(over)->showDialog(dialog, modal);
}

#include "produce_dialog.moc"
