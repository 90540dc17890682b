/*
 * Shows a BOM's details, a feasibility report and a production run as dialogs over a page, opened
 * by the three coroutines at the bottom. Each dialog owns a form as a child object: what the user
 * enters goes into the form, the form emits changed, and the dialog redraws from the form's state.
 * The constructors build the widgets, connect changed and only then start the first load.
 * ProduceDialog alone closes with a result, a map with the keys success, message and rows, which
 * openProduce() passes to produceResult() for a second dialog.
 */
#include "catalogue/manufacturing_dialogs.h"
#include "catalogue/manufacturing_forms.h"
#include "core/spawn.h"
#include "ui/app_theme.h"
#include "ui/busy_button.h"
#include "ui/icons.h"
#include "ui/overlay_host.h"
#include "ui/spinner.h"
#include "ui/svg_icon.h"
#include "ui/widgets.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Upper limits in pixels for setMaximumWidth(): a dialog may be laid out narrower than its limit
// but not wider. The report is the widest and sets three figures side by side for each component.
constexpr int kDetailsWidth = 560;
constexpr int kReportWidth = 680;
constexpr int kProduceWidth = 520;

// The title row with its close icon; the icon closes the dialog with no result.
QToolButton *titleRow(QVBoxLayout *column, const QString &title, QWidget *dialog)
{
    // The row has no parent until addLayout() below hands it to the column; the heading and the
    // button belong to the dialog from the start.
    auto *row = new QHBoxLayout;
    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(QStringLiteral("manufacturingDialogTitle"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setBold(true);
    heading->setFont(font);
    row->addWidget(heading, 1);
    auto *close = new QToolButton(dialog);
    close->setObjectName(QStringLiteral("manufacturingDialogClose"));
    // The button has an icon and no text, so this name is what a screen reader can announce.
    close->setAccessibleName(QStringLiteral("Close"));
    close->setIcon(svgIconPixmap(Icons::close, 20, AppTheme::productColors().slate));
    // The dialog is also the context object, so Qt drops the connection when the dialog is
    // destroyed and the captured pointer is not used after that. No result is passed, so
    // openProduce() has nothing more to show after a close from here.
    QObject::connect(close, &QToolButton::clicked, dialog, [dialog] { OverlayHost::close(dialog); });
    row->addWidget(close);
    column->addLayout(row);
    column->addWidget(dividerLine(dialog));
    // ProduceDialog keeps the button to disable it during a run; the other two dialogs ignore it.
    return close;
}

QLabel *wrapped(const QString &text, TextRole role, QWidget *parent, const char *name = nullptr)
{
    auto *l = roleLabel(text, role, parent);
    // Without wrapping, a long message would ask for its full width on a single line.
    l->setWordWrap(true);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

std::optional<QString> chosen(const QComboBox *box)
{
    // Reads the entry's data, not its visible text. With no current entry (index -1) the data is
    // an invalid QVariant, and the "All Godowns (Global)" entry is added with one on purpose; both
    // come back as no choice. An entry whose data is "7" comes back as "7".
    const QVariant value = box->currentData();
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// ---- details ----

class BomDetailsDialog : public QWidget
{
public:
    // The QWidget base is complete before m_form is initialised, so the dialog can already be the
    // form's parent, and the form is deleted along with it.
    BomDetailsDialog(const QString &bomId) : m_form(new BomDetailsForm(bomId, this))
    {
        setObjectName(QStringLiteral("bomDetailsDialog"));
        setMaximumWidth(kDetailsWidth);
        auto *column = new QVBoxLayout(this);
        titleRow(column, QStringLiteral("BOM Details"), this);
        // What show() adds goes into this inner layout, while the title above and the CLOSE button
        // below are built once. The stretch of 1 gives it the spare height.
        m_body = new QVBoxLayout;
        column->addLayout(m_body, 1);
        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *close = new QPushButton(QStringLiteral("CLOSE"), this);
        close->setObjectName(QStringLiteral("bomDetailsCloseButton"));
        connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
        buttons->addWidget(close);
        column->addLayout(buttons);
        // Connected before the load is spawned, so a change signalled while the load starts is not
        // missed. The spinner added next stands in the body until the first such signal.
        connect(m_form, &BomDetailsForm::changed, this, [this] { show(); });
        m_body->addWidget(new Spinner(28, AppTheme::colors().primary, this), 0, Qt::AlignCenter);
        spawn(m_form->load());
    }

private:
    // Hides QWidget::show() inside this class. That one is not virtual, so a call through a
    // QWidget pointer still makes the dialog visible and does not come here.
    void show()
    {
        while (QLayoutItem *item = m_body->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        // Either an error text or a missing BOM ends the redraw here, because the code below
        // dereferences m_form->bom().
        if (!m_form->error().isEmpty() || !m_form->bom()) {
            m_body->addWidget(wrapped(m_form->error(), TextRole::Error, this, "bomDetailsError"));
            return;
        }
        const Json &bom = *m_form->bom();
        using D = BomDetailsForm;
        m_body->addWidget(roleLabel(QStringLiteral("FINISHED ITEM"), TextRole::Muted, this));
        // The key is tested before it is read, since [] on a const Json needs the key to be there.
        // A missing or null item shows as a dash.
        auto *item = wrapped(bom.contains("finished_item") && !bom["finished_item"].is_null()
                                 ? jsonText(bom["finished_item"])
                                 : QStringLiteral("—"),
                             TextRole::Headline, this, "bomFinishedItem");
        m_body->addWidget(item);
        // The form's static helpers turn the raw JSON into finished text with their own fallbacks,
        // so nothing needs testing here.
        auto *chips = new QHBoxLayout;
        chips->addWidget(roleLabel(D::versionChip(bom), TextRole::Secondary, this));
        chips->addWidget(roleLabel(D::outputChip(bom), TextRole::Secondary, this));
        chips->addWidget(roleLabel(D::statusText(bom), TextRole::Secondary, this));
        chips->addStretch();
        m_body->addLayout(chips);
        m_body->addWidget(roleLabel(D::componentsLabel(bom), TextRole::Muted, this));
        const QList<Json> components = D::components(bom);
        // With no components the label above reads "RAW MATERIALS (0)", this note is added, and
        // the loop below has nothing to go through.
        if (components.isEmpty())
            m_body->addWidget(wrapped(QStringLiteral("No components defined for this BOM."), TextRole::Muted, this,
                                      "bomNoComponents"));
        for (const Json &component : components) {
            auto *row = new QHBoxLayout;
            auto *names = new QVBoxLayout;
            QString name = D::componentName(component);
            if (D::isOptional(component))
                name += QStringLiteral("  (Optional)");
            names->addWidget(roleLabel(name, TextRole::FieldLabel, this));
            // Empty when the scrap is zero, missing or not a number; then no label is made, so the
            // names column has no blank line.
            const QString scrap = D::scrapLine(component);
            if (!scrap.isEmpty())
                names->addWidget(wrapped(scrap, TextRole::Error, this, "bomScrapLine"));
            // The stretch gives the names the spare width and keeps the quantity at the right
            // edge.
            row->addLayout(names, 1);
            row->addWidget(roleLabel(D::quantityPill(component), TextRole::Secondary, this));
            m_body->addLayout(row);
        }
    }

    BomDetailsForm *m_form;
    QVBoxLayout *m_body = nullptr;
};

// ---- feasibility ----

class FeasibilityReportDialog : public QWidget
{
public:
    // The store comes before the BOM here, while ProduceDialog takes the BOM first. Both are
    // QStrings, so a call with the two swapped would still compile.
    FeasibilityReportDialog(const QString &storeId, const QString &bomId, const QString &outputQuantity)
        : m_form(new FeasibilityForm(storeId, bomId, outputQuantity, this))
    {
        setObjectName(QStringLiteral("feasibilityDialog"));
        setMaximumWidth(kReportWidth);
        auto *column = new QVBoxLayout(this);
        titleRow(column, QStringLiteral("Feasibility Report"), this);
        column->addWidget(roleLabel(QStringLiteral("Quantity to Produce"), TextRole::FieldLabel, this));
        // Starts from the form's quantity and not from the argument, because the form puts "1" in
        // place of an empty one.
        m_quantity = new QLineEdit(m_form->quantity(), this);
        m_quantity->setObjectName(QStringLiteral("feasibilityQuantity"));
        connect(m_quantity, &QLineEdit::textChanged, this, [this](const QString &text) { m_form->setQuantity(text); });
        column->addWidget(m_quantity);
        column->addWidget(roleLabel(QStringLiteral("Enter target output quantity."), TextRole::Hint, this));
        column->addWidget(roleLabel(QStringLiteral("Godown (Optional)"), TextRole::FieldLabel, this));
        m_godowns = new QComboBox(this);
        m_godowns->setObjectName(QStringLiteral("feasibilityGodown"));
        // Being disabled also marks the list as not yet filled; sync() tests for it.
        m_godowns->setEnabled(false);
        column->addWidget(m_godowns);
        column->addWidget(roleLabel(QStringLiteral("Filter by stock in specific godown."), TextRole::Hint, this));
        m_generate = new BusyButton(QStringLiteral("GENERATE REPORT"), this);
        m_generate->setObjectName(QStringLiteral("generateReportButton"));
        // A click handler cannot await, so the coroutine goes to spawn(). An invalid quantity ends
        // it before any request, and the message arrives through changed like any other state.
        connect(m_generate, &QPushButton::clicked, this, [this] { spawn(m_form->generate()); });
        column->addWidget(m_generate);
        m_error = wrapped(QString(), TextRole::Error, this, "feasibilityError");
        column->addWidget(m_error);
        // Keeps the report apart from the inputs: sync() redraws this layout on every change,
        // while the quantity field and the godown box stay in place with what the user entered.
        m_result = new QVBoxLayout;
        column->addLayout(m_result);
        column->addStretch();
        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *close = new QPushButton(QStringLiteral("CLOSE"), this);
        close->setObjectName(QStringLiteral("feasibilityCloseButton"));
        connect(close, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
        buttons->addWidget(close);
        column->addLayout(buttons);
        connect(m_form, &FeasibilityForm::changed, this, [this] { sync(); });
        // Puts the widgets into the form's starting state, such as hiding the empty error label,
        // before the godowns are asked for.
        sync();
        spawn(m_form->loadGodowns());
    }

private:
    void sync()
    {
        // Once the box is enabled this branch is not entered again, so the entries are not added
        // twice and the connect below is not repeated.
        if (!m_form->isLoadingGodowns() && !m_godowns->isEnabled()) {
            // The invalid QVariant makes chosen() return no value, so picking this entry clears
            // the form's godown instead of setting an id.
            m_godowns->addItem(QStringLiteral("All Godowns (Global)"), QVariant());
            for (const Json &g : m_form->godowns())
                m_godowns->addItem(g.contains("name") ? jsonText(g["name"]) : QStringLiteral("—"),
                                   g.contains("id") ? jsonText(g["id"]) : QString());
            m_godowns->setEnabled(true);
            // Connected only after the entries are in: the first addItem() on an empty box makes
            // that entry current, which would otherwise reach the form from inside sync() as a
            // choice the user did not make.
            connect(m_godowns, &QComboBox::currentIndexChanged, this,
                    [this] { m_form->setGodownId(chosen(m_godowns)); });
        }
        m_generate->setBusy(m_form->isGenerating());
        m_generate->setEnabled(!m_form->isGenerating());
        m_error->setText(m_form->error());
        // A hidden label takes no room in the layout, so an empty error leaves no gap above the
        // report.
        m_error->setVisible(!m_form->error().isEmpty());
        while (QLayoutItem *item = m_result->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (!m_form->report())
            return;
        using F = FeasibilityForm;
        const Json &report = *m_form->report();
        auto *head = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        names->addWidget(roleLabel(QStringLiteral("OUTPUT ITEM"), TextRole::Muted, this));
        names->addWidget(roleLabel(F::valueText(report, "output_item"), TextRole::Headline, this));
        head->addLayout(names, 1);
        // Text and style both follow isFeasible(), which accepts only a JSON true. A missing or
        // non-boolean value therefore reads "Not Feasible" in the error style.
        auto *badge = roleLabel(F::feasibilityText(report), F::isFeasible(report) ? TextRole::Secondary : TextRole::Error, this);
        badge->setObjectName(QStringLiteral("feasibilityBadge"));
        head->addWidget(badge);
        m_result->addLayout(head);
        auto *stats = new QHBoxLayout;
        // Adds one caption with its value beneath to the stats row. The equal stretch factors
        // divide the row evenly among the three calls below.
        const auto stat = [&](const QString &name, const QString &value) {
            auto *box = new QVBoxLayout;
            box->addWidget(roleLabel(name, TextRole::Muted, this));
            box->addWidget(roleLabel(value, TextRole::FieldLabel, this));
            stats->addLayout(box, 1);
        };
        stat(QStringLiteral("Estimate"), QStringLiteral("₹") + F::valueText(report, "total_cost_estimate"));
        stat(QStringLiteral("Requested"), F::valueText(report, "output_quantity"));
        stat(QStringLiteral("Max Possible"), F::maxPossible(report));
        m_result->addLayout(stats);
        const QStringList warnings = F::warnings(report);
        if (!warnings.isEmpty()) {
            m_result->addWidget(roleLabel(QStringLiteral("WARNINGS"), TextRole::Muted, this));
            for (const QString &warning : warnings)
                m_result->addWidget(wrapped(warning, TextRole::Prompt, this));
        }
        const QList<Json> components = F::components(report);
        if (!components.isEmpty())
            m_result->addWidget(roleLabel(QStringLiteral("COMPONENTS BREAKDOWN"), TextRole::Muted, this));
        for (const Json &component : components) {
            auto *row = new QHBoxLayout;
            row->addWidget(roleLabel(F::valueText(component, "raw_item"), TextRole::FieldLabel, this), 1);
            row->addWidget(roleLabel(F::sufficiencyText(component),
                                     F::isSufficient(component) ? TextRole::Secondary : TextRole::Error, this));
            m_result->addLayout(row);
            // A second line under the component's name, again split evenly. A figure the report
            // lacks shows as a dash, so a missing cost reads "Est. Cost: ₹—".
            auto *figures = new QHBoxLayout;
            figures->addWidget(roleLabel(QStringLiteral("Required: ") + F::quantityWithUnit(component, "required_quantity"),
                                         TextRole::Muted, this), 1);
            figures->addWidget(roleLabel(QStringLiteral("Available: ") + F::quantityWithUnit(component, "available_quantity"),
                                         TextRole::Muted, this), 1);
            figures->addWidget(roleLabel(QStringLiteral("Est. Cost: ₹") + F::valueText(component, "total_cost"),
                                         TextRole::Muted, this), 1);
            m_result->addLayout(figures);
        }
    }

    FeasibilityForm *m_form;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_godowns = nullptr;
    BusyButton *m_generate = nullptr;
    QLabel *m_error = nullptr;
    QVBoxLayout *m_result = nullptr;
};

// ---- production ----

class ProduceDialog : public QWidget
{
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
        m_godowns = new QComboBox(this);
        m_godowns->setObjectName(QStringLiteral("produceGodown"));
        m_godowns->setPlaceholderText(QStringLiteral("Select Godown"));
        m_godowns->setEnabled(false);
        column->addWidget(m_godowns);
        column->addWidget(roleLabel(QStringLiteral("Where production output will be stored."), TextRole::Hint, this));
        column->addWidget(roleLabel(QStringLiteral("Select Rack"), TextRole::FieldLabel, this));
        m_racks = new QComboBox(this);
        m_racks->setObjectName(QStringLiteral("produceRack"));
        column->addWidget(m_racks);
        column->addWidget(roleLabel(QStringLiteral("Select a godown first."), TextRole::Hint, this));
        m_error = wrapped(QString(), TextRole::Error, this, "produceError");
        column->addWidget(m_error);
        column->addWidget(dividerLine(this));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        m_cancel = new QPushButton(QStringLiteral("CANCEL"), this);
        m_cancel->setObjectName(QStringLiteral("produceCancelButton"));
        connect(m_cancel, &QPushButton::clicked, this, [this] { OverlayHost::close(this); });
        buttons->addWidget(m_cancel);
        m_produce = new BusyButton(QStringLiteral("PRODUCE"), this);
        m_produce->setObjectName(QStringLiteral("produceButton"));
        m_produce->setIcon(svgIconPixmap(Icons::settings, 18, AppTheme::productColors().card));
        // This is the dialog's own produce(), which awaits the form's method of the same name and
        // then closes the dialog.
        connect(m_produce, &QPushButton::clicked, this, [this] { spawn(produce()); });
        buttons->addWidget(m_produce);
        column->addLayout(buttons);
        // activated fires only for the user's own picks. sync() clears and refills the racks and
        // sets the index to -1; with currentIndexChanged those steps would come back as selections
        // and, through selectRack(), start another sync().
        connect(m_godowns, &QComboBox::activated, this, [this] { m_form->selectGodown(chosen(m_godowns)); });
        connect(m_racks, &QComboBox::activated, this, [this] { m_form->selectRack(chosen(m_racks)); });
        connect(m_form, &ProduceForm::changed, this, [this] { sync(); });
        sync();
        spawn(m_form->loadGodowns());
    }

private:
    QCoro::Task<> produce()
    {
        // The dialog can be destroyed while the run is awaited. The pointer then turns null, and
        // the test after the await has to come before any use of a member.
        QPointer<ProduceDialog> self(this);
        const auto outcome = co_await m_form->produce();
        // Without an outcome the dialog stays open, and sync() shows whatever error the form
        // holds.
        if (!self || !outcome)
            co_return;
        // Each pair becomes one line of text, so a pair of "Output" and "5" is shown as "Output:
        // 5".
        QStringList rows;
        for (const auto &row : outcome->rows)
            rows << row.first + QStringLiteral(": ") + row.second;
        // produceResult() reads these same three keys by name, so a key renamed here must be
        // renamed there too.
        OverlayHost::close(this, QVariantMap{{QStringLiteral("success"), outcome->success},
                                             {QStringLiteral("message"), outcome->message},
                                             {QStringLiteral("rows"), rows}});
    }

    void sync()
    {
        if (!m_form->isLoadingGodowns() && !m_godowns->isEnabled()) {
            for (const Json &g : m_form->godowns())
                m_godowns->addItem(g.contains("name") ? jsonText(g["name"]) : QStringLiteral("—"),
                                   g.contains("id") ? jsonText(g["id"]) : QString());
            // Qt makes the first entry current as it is added. Setting -1 undoes that, so the
            // placeholder shows and no godown looks chosen while the form has none.
            m_godowns->setCurrentIndex(-1);
            m_godowns->setEnabled(true);
        }
        // The racks follow the chosen godown.
        const QList<Json> &racks = m_form->racks();
        // Refills only when the list can have changed, because a refill drops the rack the user
        // has picked. The count alone is not enough: going from a godown with three racks to
        // another with three leaves it equal, but the loading flag turns on and off in between and
        // forces the refill.
        if (m_racks->count() != racks.size() || m_shownRacksLoading != m_form->isLoadingRacks()) {
            m_racks->clear();
            for (const Json &r : racks)
                m_racks->addItem(r.contains("name") ? jsonText(r["name"]) : QStringLiteral("—"),
                                 r.contains("id") ? jsonText(r["id"]) : QString());
            m_racks->setCurrentIndex(-1);
            m_shownRacksLoading = m_form->isLoadingRacks();
        }
        m_racks->setPlaceholderText(m_form->rackHint());
        // Racks can be picked only once a godown is chosen and its racks are no longer loading.
        m_racks->setEnabled(m_form->godownId().has_value() && !m_form->isLoadingRacks());
        // During a run PRODUCE, CANCEL and the title's close icon are all disabled, so a second
        // click cannot start another run and none of the buttons can close the dialog before the
        // outcome is in.
        const bool busy = m_form->isBusy();
        m_produce->setBusy(busy);
        m_produce->setEnabled(!busy);
        m_cancel->setEnabled(!busy);
        m_close->setEnabled(!busy);
        m_error->setText(m_form->error());
        m_error->setVisible(!m_form->error().isEmpty());
    }

    ProduceForm *m_form;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_godowns = nullptr;
    QComboBox *m_racks = nullptr;
    // The loading state at the last refill of the racks box, compared in sync() to notice that a
    // load has started or ended.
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
    // A key the map lacks gives an invalid QVariant, which reads as false here, as an empty
    // message and as no rows further down.
    const bool success = result.value(QStringLiteral("success")).toBool();
    const auto &c = AppTheme::productColors();
    column->addWidget(iconLabel(success ? Icons::check : Icons::errorOutline, 40, success ? c.emerald : c.red, box),
                      0, Qt::AlignHCenter);
    auto *title = roleLabel(success ? QStringLiteral("Production Recorded Successfully") : QStringLiteral("Production Failed"),
                            success ? TextRole::Headline : TextRole::Error, box);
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
    QObject::connect(close, &QPushButton::clicked, box, [box] { OverlayHost::close(box); });
    column->addWidget(close, 0, Qt::AlignRight);
    return box;
}

} // namespace

QCoro::Task<> openBomDetails(QWidget *over, QString bomId)
{
    // The id is taken by value, so the coroutine has its own copy for as long as the dialog is
    // open.
    co_await OverlayHost::of(over)->showDialog(new BomDetailsDialog(bomId), {.barrierDismissible = false});
}

QCoro::Task<> openFeasibilityReport(QWidget *over, QString storeId, QString bomId, QString outputQuantity)
{
    co_await OverlayHost::of(over)->showDialog(new FeasibilityReportDialog(storeId, bomId, outputQuantity),
                                               {.barrierDismissible = false});
}

QCoro::Task<> openProduce(QWidget *over, QString bomId, QString storeId)
{
    // The page may be destroyed while the dialog is open, so it is tracked here and tested before
    // the result dialog is put over it.
    QPointer<QWidget> page(over);
    const auto result =
        co_await OverlayHost::of(over)->showDialog(new ProduceDialog(bomId, storeId), {.barrierDismissible = false});
    // Covers a dialog closed by CANCEL or the close icon, which passes no result, as well as a
    // page that has gone. Only a finished run brings a map.
    if (!page || !result || !result->canConvert<QVariantMap>())
        co_return;
    // Shown with the default options, unlike the dialogs above, so a tap outside closes it.
    co_await OverlayHost::of(page)->showDialog(produceResult(result->toMap()));
}
