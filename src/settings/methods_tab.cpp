/*
 * Shows a store's order methods or payment methods as cards and provides the two sheets that add
 * or edit one. The tab, the card list and the sheets share one model, a child of the tab: its
 * changed signal refreshes the cards through showState, and a press on a card comes back through
 * onControl as a flipped switch or an opened sheet. openSheet fetches the templates first, builds
 * the sheet for the model's kind and reads the list again when the sheet closes with true. On
 * save, a sheet's prepareSave either stops with a text or returns a callable that sends the
 * finished body through sendMethod.
 */
#include "settings/methods_tab.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "core/api_call.h"
#include "settings/method_list_view.h"
#include "settings/method_settings_model.h"
#include "settings/settings_card_panel.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using SettingsApi::MethodKind;

namespace {
constexpr int kSheetWidth = 560;

// A drop-down of templates by name ("Unknown" without one), each with its id's text as value.
QComboBox *templateCombo(const QList<Json> &templates, const char *nameKey, const QString &hint, const QString &chosen,
                         const QString &objectName)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setPlaceholderText(hint);
    for (const Json &entry : templates) {
        const auto name = entry.find(nameKey);
        combo->addItem(name == entry.end() || name->is_null() ? QStringLiteral("Unknown") : jsonText(*name),
                       jsonText(entry.value("id", Json())));
    }
    // An id that is not among the templates gives -1 from findData, the same as no choice at all:
    // the hint shows, though the caller still holds the id it passed in.
    combo->setCurrentIndex(chosen.isEmpty() ? -1 : combo->findData(chosen));
    return combo;
}

// A method's save: the refusal's words, or none once saved. A failed request raises: the sheet's
// write road tells a refusal from an answer that never came.
QCoro::Task<std::optional<QString>> sendMethod(const WritePass &pass, MethodKind kind, bool create, Json body)
{
    const ApiCall::WriteOutcome outcome = co_await SettingsApi::saveMethod(pass, kind, create, std::move(body));
    // The refusal's own message goes back as the result; only an accepted outcome reaches the
    // nullopt below, which stands for saved.
    if (!outcome.accepted)
        co_return outcome.message;
    co_return std::nullopt;
}

// A sheet's save button in the settings' dark look.
void paintSaveButton(FormDialog *sheet, const QString &objectName)
{
    sheet->saveButton()->setObjectName(objectName);
    Kit::asButton(sheet->saveButton(), Kit::ButtonKind::primary);
}
} // namespace

MethodsTab::MethodsTab(MethodKind kind, QString storeId, QWidget *parent) : SettingsTab(parent)
{
    const bool orders = kind == MethodKind::Order;
    setObjectName(orders ? QStringLiteral("ordersTab") : QStringLiteral("paymentsTab"));
    const QString prefix = orders ? QStringLiteral("orderMethods") : QStringLiteral("paymentMethods");
    // Made before the list model and the panel, since both take it or its load state in their
    // constructors.
    m_model = new MethodSettingsModel(kind, std::move(storeId), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_list = new MethodListModel(m_model, this);
    m_view = new MethodCardView;
    m_panel = new SettingsCardPanel(
        {.prefix = prefix,
         .title = orders ? QStringLiteral("Order Methods") : QStringLiteral("Payment Gateways"),
         .addText = orders ? QStringLiteral("New Method") : QStringLiteral("Add Gateway"),
         .emptyText = orders ? QStringLiteral("No order methods configured.") : QStringLiteral("No payment methods configured."),
         .listName = orders ? QStringLiteral("Order methods") : QStringLiteral("Payment gateways")},
        m_model->loadState(), m_view, m_list, this);
    outer->addWidget(m_panel);
    // No record means a new method; the card's edit button opens the same sheet with one.
    connect(m_panel->addButton(), &QPushButton::clicked, this, [this] { spawn(openSheet(std::nullopt)); });
    m_view->setItemDelegate(new MethodCardDelegate(orders ? Icons::truck : Icons::rupee, m_view));
    connect(m_view, &CardGridView::controlTriggered, this, &MethodsTab::onControl);

    connect(m_model, &MethodSettingsModel::changed, this, &MethodsTab::showState);
    connect(m_model, &MethodSettingsModel::message, this,
            [this](const QString &text, SnackKind kind) { showSnackMessage(this, text, kind); });
    connect(m_model, &MethodSettingsModel::maybeSaved, this, [this](const QString &text) { showMaybeSaved(this, text); });
    // The connection above reports only later changes, so the first state is shown by hand.
    showState();
}

QPushButton *MethodsTab::addButton() const { return m_panel->addButton(); }

void MethodsTab::startFetch() { spawn(m_model->fetch()); }

bool MethodsTab::isLoading() const { return m_model->isLoading(); }

void MethodsTab::onControl(const QModelIndex &index, int action)
{
    const Json *shown = RecordListModel::recordAt(index);
    if (!shown)
        return;
    // The id is copied out because flipping the switch refreshes the list model, and the record
    // behind the pointer may not outlive that.
    const Json id = shown->value("id", Json());
    // The record as it now stands: a switch may have moved since the card was painted.
    for (const Json &current : m_model->records()) {
        if (current.value("id", Json()) != id)
            continue;
        // The new value is the opposite of the current record's, not of the painted card's. A
        // record whose "is_enabled" is true asks for false; one where it is missing or not a
        // boolean counts as off and asks for true.
        if (action == MethodCardDelegate::Switch)
            spawn(m_model->setEnabled(id, !MethodSettingsModel::isOn(current)));
        else if (action == MethodCardDelegate::Edit)
            spawn(openSheet(current));
        // Leaves at once: the call above may have changed the model's records, so the loop must
        // not go on over them. Only the first record with the id is acted on.
        return;
    }
}

void MethodsTab::showState()
{
    if (m_model->isLoading()) {
        m_panel->keepFocus();
        // A switch flipped while the list reads again moves at once over the rows still shown.
        if (m_model->loadState()->hasContent())
            m_list->show(m_model->records());
        return;
    }
    // The error text stands in place of the tab, so the rows and the count of skipped entries are
    // left as they were.
    if (!m_model->errorText().isEmpty())
        return;
    const QList<Json> &records = m_model->records();
    // A switch flipped or a list loaded again as it was: the rows stay, so the view's place does too.
    m_list->show(records);
    m_panel->showList(int(records.size()), m_model->skipped());
}

QCoro::Task<> MethodsTab::openSheet(std::optional<Json> record)
{
    // The tab can be destroyed while this coroutine is suspended, so self is checked after each
    // wait before a member is touched.
    QPointer<MethodsTab> self(this);
    // The sheets fill their drop-down once, in the constructor, so the templates must be there
    // before the sheet is built. Once they are held this returns without a request; after a
    // failure the drop-down is simply empty.
    co_await m_model->fetchTemplates();
    if (!self)
        co_return;
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    QWidget *sheet = nullptr;
    if (m_model->kind() == MethodKind::Order)
        sheet = new OrderMethodSheet(m_model, record ? OrderMethodForm::forMethod(*record) : OrderMethodForm());
    else
        sheet = new PaymentMethodSheet(m_model, record);
    // Named before the co_await: GCC 12 destroys a braced temporary there twice.
    const BottomSheetOptions options{.maxHeightFraction = 0.92, .maxWidth = kSheetWidth,
                                     .objectName = QStringLiteral("methodSheet")};
    // Suspends until the sheet is closed. A close without a value, or with one that is not true,
    // leaves the list unread.
    const std::optional<QVariant> closed = co_await host->showBottomSheet(sheet, options);
    // Saved, or it may have been: the list shows which.
    if (self && closed && closed->toBool())
        co_await m_model->fetch();
}

// ---- the order method sheet ----

OrderMethodSheet::OrderMethodSheet(MethodSettingsModel *model, OrderMethodForm form, QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("orderMethod"),
                 form.isEditing() ? QStringLiteral("Edit Order Method") : QStringLiteral("New Order Method"),
                 QStringLiteral("SAVE METHOD"), parent),
      m_model(model), m_form(std::move(form))
{
    setObjectName(QStringLiteral("OrderMethodSheet"));
    setThing(model->thing());
    write()->setSubject({.lead = QStringLiteral("Error: ")});
    titleLabel()->setObjectName(QStringLiteral("sheetTitle"));
    paintSaveButton(this, QStringLiteral("saveMethodButton"));
    QVBoxLayout *body = formLayout();
    // One object name for each field, in the order of OrderMethodForm::Field. The same index picks
    // the label, the text and the entry in m_inputs, so a new field needs its name here at the
    // same position, or the lookup runs past the end.
    static const char *names[] = {"basePrice", "costPerKm", "costPerMin", "minOrder", "maxOrder", "maxRange"};
    for (int f = 0; f < OrderMethodForm::kFieldCount; ++f)
        m_inputs.append(Kit::lineField(OrderMethodForm::labels()[f], {}, QStringLiteral("Enter value"),
                                       m_form.text(OrderMethodForm::Field(f)), QLatin1String(names[f]), this));
    const auto pair = [this, body](int left, int right) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        // Aligned to the top so that two neighbours stay level when an error under one of them
        // makes its box taller.
        row->addWidget(m_inputs[left].box, 1, Qt::AlignTop);
        row->addWidget(m_inputs[right].box, 1, Qt::AlignTop);
        body->addLayout(row);
    };
    body->addWidget(m_inputs[OrderMethodForm::BasePrice].box);
    m_template = templateCombo(model->templates(), "order_method_name", QStringLiteral("Select Template"),
                               m_form.templateId(), QStringLiteral("templateChoice"));
    // activated fires only when the user picks an entry, not when the index is set in code, so a
    // form whose template is not listed keeps its id until another is chosen.
    connect(m_template, &QComboBox::activated, this,
            [this](int index) { m_form.setTemplateId(m_template->itemData(index).toString()); });
    body->addWidget(Kit::labelledDropdown(QStringLiteral("Template"), m_template, this));
    pair(OrderMethodForm::CostPerKm, OrderMethodForm::CostPerMin);
    pair(OrderMethodForm::MinOrder, OrderMethodForm::MaxOrder);
    body->addWidget(m_inputs[OrderMethodForm::MaxRange].box);
    body->addStretch(1);
    for (const Kit::LineField &input : std::as_const(m_inputs))
        saveOnReturn(input.edit);
    setFocusProxy(m_inputs.first().edit);
    setFocusPolicy(Qt::TabFocus);
}

// Copies the inputs into the form and checks them there. An empty string stops the save with
// nothing more to say than the errors under the fields, a text stops it with that message, and a
// Saving lets it go ahead.
std::variant<QString, FormDialog::Saving> OrderMethodSheet::prepareSave()
{
    bool wrong = false;
    for (int f = 0; f < OrderMethodForm::kFieldCount; ++f) {
        const auto field = OrderMethodForm::Field(f);
        // Goes through all the fields even after a wrong one, so that each error shows in one pass
        // and a corrected field gets an empty text that clears its old one.
        m_form.setText(field, m_inputs[f].edit->text());
        const QString error = m_form.fieldError(field);
        m_inputs[f].setError(error);
        wrong = wrong || !error.isEmpty();
    }
    // A wrong amount is told under its field.
    if (wrong)
        return QString();
    if (const QString problem = m_form.problem(); !problem.isEmpty())
        return problem;
    // The body is built now and captured by value, so edits made in the sheet while the write runs
    // do not alter what is sent.
    return Saving([kind = m_model->kind(), create = !m_form.isEditing(), body = m_form.body(m_model->storeId())](const WritePass &pass) {
        return sendMethod(pass, kind, create, body);
    });
}

// ---- the payment method sheet ----

PaymentMethodSheet::PaymentMethodSheet(MethodSettingsModel *model, std::optional<Json> method, QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("paymentMethod"),
                 method ? QStringLiteral("Edit Payment Method") : QStringLiteral("New Payment Method"),
                 QStringLiteral("SAVE CONFIGURATION"), parent),
      m_model(model), m_method(std::move(method))
{
    setObjectName(QStringLiteral("PaymentMethodSheet"));
    setThing(model->thing());
    write()->setSubject({.lead = QStringLiteral("Error: ")});
    titleLabel()->setObjectName(QStringLiteral("sheetTitle"));
    paintSaveButton(this, QStringLiteral("saveConfigurationButton"));
    const bool editing = m_method.has_value();
    if (editing) {
        const auto chosen = m_method->find("payment_method_template_id");
        // Taken through jsonText like the values in templateCombo, so that findData compares the
        // same text form of an id.
        if (chosen != m_method->end() && !chosen->is_null())
            m_providerId = jsonText(*chosen);
    }
    QVBoxLayout *body = formLayout();
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("passChargesBox"));
    Kit::ground(box, Kit::Panel::panel, Kit::Role::accent);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    m_passCharges = new QCheckBox(QStringLiteral("Pass gateway charges to customer"), box);
    m_passCharges->setObjectName(QStringLiteral("passChargesCheck"));
    // A new method starts unticked; an existing one is ticked only if its flag is the boolean
    // true.
    m_passCharges->setChecked(editing && MethodSettingsModel::isOn(*m_method, "levy_payment_gateway_charges_on_customer"));
    boxRow->addWidget(m_passCharges);
    body->addWidget(box);
    m_provider = templateCombo(model->templates(), "payment_method_name", QStringLiteral("Select Provider"), m_providerId,
                               QStringLiteral("providerChoice"));
    // The provider is fixed once the method exists: the update body built in prepareSave does not
    // carry it.
    m_provider->setEnabled(!editing);
    connect(m_provider, &QComboBox::activated, this,
            [this](int index) { m_providerId = m_provider->itemData(index).toString(); });
    body->addWidget(Kit::labelledDropdown(QStringLiteral("Payment Provider"), m_provider, this));
    body->addStretch(1);
    setFocusProxy(m_passCharges);
    setFocusPolicy(Qt::TabFocus);
}

// Needs a provider id before anything is built, then chooses the body by whether the sheet was
// opened with a method.
std::variant<QString, FormDialog::Saving> PaymentMethodSheet::prepareSave()
{
    if (m_providerId.isEmpty())
        return QStringLiteral("Please select a payment provider");
    const QString storeId = m_model->storeId();
    const bool pass = m_passCharges->isChecked();
    // An update names the method by its id, while a create names the provider it is made from;
    // both carry the store and the charges flag.
    Json body = m_method ? SettingsApi::paymentMethodUpdateBody(storeId, m_method->value("id", Json()), pass)
                         : SettingsApi::paymentMethodCreateBody(storeId, pass, m_providerId);
    // Inside the callable, pass is the write's permit and hides the checkbox value of the same
    // name, which is already in the body.
    return Saving([kind = m_model->kind(), create = !m_method, body = std::move(body)](const WritePass &pass) {
        return sendMethod(pass, kind, create, body);
    });
}
