/*
 * Runs a four-step form that registers a supplier store. Text and choices go into a
 * PartnerStoreForm, which decides whether a step may be left; the dialog mirrors it in refresh(),
 * run on each change signalled by the form or by the running write. The confirm button leads to
 * prepareSave(), which stays, moves on, or on the last step sends the registration and emits
 * registered() before success is reported. The pages, the step tabs and the table of first fields
 * share the same step numbers, so they have to keep one order.
 */
#include "purchases/create_store_dialog.h"
#include "core/indian_states.h"
#include "core/write_once.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/note_box.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/write_button.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Field = PartnerStoreForm::Field;
// For warnings alone; the other kinds stay for the ordinary kSnackMessageDuration.
constexpr std::chrono::milliseconds kStepMessageDuration{2000};

// Error leaves the switch instead of returning inside it, so a value not listed also ends as an
// error rather than leaving the function without a result.
SnackKind snackKind(PartnerStoreForm::MessageKind kind)
{
    switch (kind) {
    case PartnerStoreForm::MessageKind::Warning:
        return SnackKind::Warning;
    case PartnerStoreForm::MessageKind::Success:
        return SnackKind::Success;
    case PartnerStoreForm::MessageKind::Error:
        break;
    }
    return SnackKind::Error;
}

} // namespace

// Builds the pages first and connects the form afterwards, ending with refresh(), which reads the
// fields, tabs and choices that the build functions have created. The form is a child of the
// dialog and is deleted with it.
CreateStoreDialog::CreateStoreDialog(QString storeId, QWidget *parent)
    : FormDialog(Shape::Dialog, QStringLiteral("createStore"), QStringLiteral("Add New Supplier"), QStringLiteral("Next"),
                 {.saveInHeader = true, .subtitle = QStringLiteral("Register a new store partner"), .closeButton = true,
                  .errorInSnack = true},
                 parent),
      m_form(new PartnerStoreForm(std::move(storeId), this))
{
    setObjectName(QStringLiteral("createStoreDialog"));
    setThing(QStringLiteral("supplier"));
    setMaximumSize(kMaxWidth, kMaxHeight);
    setMinimumWidth(qMin(kMaxWidth, 420));
    // In the header's right: back (from the second step on), "Next" or "Finish", close.
    m_back = new Kit::BackButton(Kit::Stand::bar, this);
    m_back->setObjectName(QStringLiteral("createStoreBackButton"));
    // A hidden back button keeps its room, so the header does not shift when it appears on the
    // second step.
    QSizePolicy keep = m_back->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_back->setSizePolicy(keep);
    connect(m_back, &QToolButton::clicked, m_form, &PartnerStoreForm::back);
    addHeaderAction(m_back);
    fixedLayout()->addWidget(buildStepBar());
    // Pages are shown by step number, so they are added in the order of the form's steps, each
    // with the label its confirm button carries.
    addPage(QStringLiteral("Next"), Icons::arrowForward)->addWidget(buildBasicInfo());
    addPage(QStringLiteral("Next"), Icons::arrowForward)->addWidget(buildLocation());
    addPage(QStringLiteral("Next"), Icons::arrowForward)->addWidget(buildBusiness());
    addPage(QStringLiteral("Finish"), Icons::check)->addWidget(buildGst());

    connect(m_form, &PartnerStoreForm::changed, this, &CreateStoreDialog::refresh);
    // The write has its own signal: when sending starts or ends, refresh() locks or frees the tabs
    // and the back button.
    connect(write(), &WriteOnce::changed, this, &CreateStoreDialog::refresh);
    connect(m_form, &PartnerStoreForm::message, this, [this](const QString &text, PartnerStoreForm::MessageKind kind) {
        showSnackMessage(this, text, snackKind(kind),
                         kind == PartnerStoreForm::MessageKind::Warning ? kStepMessageDuration : kSnackMessageDuration);
    });
    refresh();
}

void CreateStoreDialog::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    // The keyboard goes to the dialog, not to what it covers.
    QTimer::singleShot(0, this, [this] {
        // Queued with a zero delay so that it runs after the show event is done. On a later step
        // the focus is left alone.
        if (m_form->currentStep() == PartnerStoreForm::BasicInfo)
            m_fields[Field::StoreName].edit->setFocus();
    });
}

// A press on a tab is a request to the form, not a jump: the page changes when refresh() sees the
// new step. Which tabs can be pressed is decided there too.
QWidget *CreateStoreDialog::buildStepBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 8);
    row->setSpacing(4);
    for (int i = 0; i < PartnerStoreForm::kStepCount; ++i) {
        auto *tab = new QPushButton(PartnerStoreForm::stepTitles().at(i), bar);
        tab->setObjectName(QStringLiteral("createStoreStep%1").arg(i));
        tab->setFlat(true);
        connect(tab, &QPushButton::clicked, this, [this, i] { m_form->goToStep(i); });
        m_stepTabs.append(tab);
        row->addWidget(tab, 1);
    }
    return bar;
}

// Makes a labelled field, files it in m_fields under its form field and connects it to the form.
// refresh(), showFieldProblems() and the focus handling find it there by that key.
void CreateStoreDialog::addField(Field which, QVBoxLayout *layout, QWidget *page, const QString &label,
                                 QStringView icon, const QString &hint, const QString &objectName, bool required)
{
    m_fields[which] = Kit::lineField(label, icon, hint, QString(), objectName, page,
                                     required ? Kit::Need::required : Kit::Need::optional);
    layout->addWidget(m_fields[which].box);
    QLineEdit *edit = m_fields[which].edit;
    connect(edit, &QLineEdit::textChanged, this, [this, which](const QString &text) {
        m_fields[which].setError(QString());
        m_form->setText(which, text);
    });
    // Return goes through Next as a press would: "Finish" just shown takes no held or second Return.
    saveOnReturn(edit);
}

QWidget *CreateStoreDialog::buildBasicInfo()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(16);
    addField(Field::StoreName, layout, page, QStringLiteral("Store Name"), Icons::store,
             QStringLiteral("Enter store name"), QStringLiteral("storeNameField"), true);
    layout->addWidget(new Kit::NoteBox(QStringLiteral("infoNote"),
                                       QStringLiteral("This name will be displayed to your customers and suppliers."),
                                       Kit::Role::info, Icons::info, page));
    layout->addStretch();
    return page;
}

QWidget *CreateStoreDialog::buildLocation()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(14);
    auto *pinRow = new QHBoxLayout;
    auto *pinColumn = new QVBoxLayout;
    pinColumn->setContentsMargins(0, 0, 0, 0);
    addField(Field::Pin, pinColumn, page, QStringLiteral("PIN Code"), Icons::locationPin, QStringLiteral("123456"),
             QStringLiteral("pinField"), true);
    // The hint asks an on-screen keyboard for digits but does not stop other characters; the
    // length is what the field itself limits, to 6.
    m_fields[Field::Pin].edit->setInputMethodHints(Qt::ImhDigitsOnly);
    m_fields[Field::Pin].edit->setMaxLength(6);
    pinRow->addLayout(pinColumn, 1);
    m_pinSpinner = new Spinner(20, Kit::Tone(Kit::Role::accent).color(), page);
    m_pinSpinner->setObjectName(QStringLiteral("pinLookupSpinner"));
    QSizePolicy keep = m_pinSpinner->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_pinSpinner->setSizePolicy(keep);
    pinRow->addWidget(m_pinSpinner, 0, Qt::AlignVCenter);
    layout->addLayout(pinRow);
    addField(Field::City, layout, page, QStringLiteral("City"), Icons::business, QStringLiteral("City name"),
             QStringLiteral("cityField"), true);
    addField(Field::Area, layout, page, QStringLiteral("Area / Locality"), Icons::map, QStringLiteral("Enter area"),
             QStringLiteral("areaField"), false);
    m_state = new QComboBox;
    m_state->setObjectName(QStringLiteral("stateChoice"));
    m_state->setPlaceholderText(QStringLiteral("Select State"));
    m_state->addItems(indianStates());
    m_state->setCurrentIndex(-1);
    // activated comes from the user's choice and not from setCurrentIndex(), so refresh() can set
    // the selection without writing it back to the form.
    connect(m_state, &QComboBox::activated, this, [this](int index) {
        m_form->setSelectedState(m_state->itemText(index));
    });
    layout->addWidget(Kit::labelledDropdown(QStringLiteral("State"), m_state, page, Icons::map));
    layout->addStretch();
    return page;
}

QWidget *CreateStoreDialog::buildBusiness()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(14);
    addField(Field::Phone, layout, page, QStringLiteral("Phone Number"), Icons::phone, QStringLiteral("9876543210"),
             QStringLiteral("phoneField"), false);
    QLineEdit *phone = m_fields[Field::Phone].edit;
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // The "+91" is a label laid over the field, not part of its text, so the form receives the
    // number without it. The left margin of 36 keeps typed digits clear of the label, which starts
    // at 14.
    phone->setTextMargins(36, 0, 0, 0);
    auto *prefix = roleLabel(QStringLiteral("+91"), TextRole::Secondary, phone);
    prefix->setObjectName(QStringLiteral("phonePrefix"));
    prefix->move(14, 0);
    prefix->setFixedHeight(phone->sizeHint().height());
    addField(Field::Email, layout, page, QStringLiteral("Email Address"), Icons::email,
             QStringLiteral("supplier@example.com"), QStringLiteral("emailField"), false);
    m_fields[Field::Email].edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    addField(Field::LegalName, layout, page, QStringLiteral("Legal Business Name"), Icons::business,
             QStringLiteral("Registered business name"), QStringLiteral("legalNameField"), false);
    addField(Field::Website, layout, page, QStringLiteral("Website"), Icons::link,
             QStringLiteral("https://www.example.com"), QStringLiteral("websiteField"), false);
    layout->addStretch();
    return page;
}

QWidget *CreateStoreDialog::buildGst()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(14);
    m_gstPanel = new QPushButton(page);
    m_gstPanel->setObjectName(QStringLiteral("gstPanel"));
    m_gstPanel->setCheckable(true);
    m_gstPanel->setAccessibleName(QStringLiteral("Yes, this business is GST registered"));
    setStyleProperty(m_gstPanel, "variant", QStringLiteral("bare"));
    m_gstPanel->setMinimumHeight(64);
    auto *panelRow = new QHBoxLayout(m_gstPanel);
    panelRow->setContentsMargins(14, 10, 14, 10);
    auto *panelText = new QVBoxLayout;
    auto *panelTitle = new QLabel(QStringLiteral("Yes, this business is GST registered"), m_gstPanel);
    panelTitle->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    panelText->addWidget(panelTitle);
    m_gstPanelNote = roleLabel(QStringLiteral("Enter your GST details below"), TextRole::Muted, m_gstPanel);
    panelText->addWidget(m_gstPanelNote);
    panelRow->addLayout(panelText, 1);
    m_gstCheck = new QLabel(m_gstPanel);
    m_gstCheck->setFixedSize(24, 24);
    panelRow->addWidget(m_gstCheck);
    // Qt flips the button's check on a click by itself, while the form keeps the real answer;
    // refresh() sets the button from the form afterwards.
    connect(m_gstPanel, &QPushButton::clicked, m_form, &PartnerStoreForm::toggleGst);
    layout->addWidget(m_gstPanel);

    m_gstInputs = new QWidget(page);
    auto *inputs = new QVBoxLayout(m_gstInputs);
    inputs->setContentsMargins(0, 0, 0, 0);
    inputs->setSpacing(14);
    addField(Field::GstIn, inputs, m_gstInputs, QStringLiteral("GSTIN"), Icons::receipt,
             QStringLiteral("22AAAAA0000A1Z5"), QStringLiteral("gstInField"), true);
    m_registeredState = new QComboBox;
    m_registeredState->setObjectName(QStringLiteral("registeredStateChoice"));
    m_registeredState->setPlaceholderText(QStringLiteral("Select State"));
    m_registeredState->addItems(indianStates());
    m_registeredState->setCurrentIndex(-1);
    connect(m_registeredState, &QComboBox::activated, this, [this](int index) {
        m_form->setRegisteredState(m_registeredState->itemText(index));
    });
    inputs->addWidget(Kit::labelledDropdown(QStringLiteral("Registered State"), m_registeredState, m_gstInputs,
                                           Icons::map));
    m_registrationType = new QComboBox;
    m_registrationType->setObjectName(QStringLiteral("registrationTypeChoice"));
    m_registrationType->setPlaceholderText(QStringLiteral("Select Type"));
    m_registrationType->addItems(PartnerStoreForm::registrationTypes());
    connect(m_registrationType, &QComboBox::activated, this, [this](int index) {
        m_form->setRegistrationType(m_registrationType->itemText(index));
    });
    inputs->addWidget(Kit::labelledDropdown(QStringLiteral("Registration Type"), m_registrationType, m_gstInputs,
                                           Icons::badge));
    layout->addWidget(m_gstInputs);
    layout->addStretch();
    return page;
}

// Marks each problem of the current step at its field and moves the keyboard to the first one.
// With no problems it does nothing; errors from earlier calls are cleared by editing the field,
// not here.
void CreateStoreDialog::showFieldProblems()
{
    const auto problems = m_form->fieldProblems(m_form->currentStep());
    for (const auto &[which, message] : problems)
        m_fields[which].setError(message);
    if (!problems.isEmpty())
        m_fields[problems.front().first].edit->setFocus();
}

// Decides what a press of the confirm button does by asking the form to go on. An empty string
// means that there is nothing to send and nothing more to say; a Saving is the request for the
// dialog to run.
std::variant<QString, FormDialog::Saving> CreateStoreDialog::prepareSave()
{
    switch (m_form->next()) {
    case PartnerStoreForm::Outcome::FieldProblems:
        showFieldProblems();
        return QString();
    case PartnerStoreForm::Outcome::Moved:
    case PartnerStoreForm::Outcome::Refused:
        // On to the next step, or the form said why not: nothing is sent.
        return QString();
    case PartnerStoreForm::Outcome::Submit:
        break;
    }
    QPointer<CreateStoreDialog> self(this);
    // The registration is read when the coroutine is made, so what is sent does not depend on
    // later changes in the form. The dialog is held through a QPointer, as it can be gone when the
    // answer comes.
    return Saving([self, fields = m_form->registration()](const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
        const ApiCall::Outcome<Parts> answer = co_await PurchasesApi::registerStore(pass, fields);
        if (!answer.accepted)
            co_return answer.message;
        if (self) {
            // Accepted without a store id it is still made: offering it again would make it twice.
            const Json data = answer.record ? answer.record->at("/data") : Json::object();
            // When the form finds no store in the answer an empty object goes out, which tells the
            // receiver that the store was made but its details are unknown.
            Q_EMIT self->registered(self->m_form->resultOf(data).value_or(Json::object()));
            // The notice outlives the dialog: it goes to the frame's snack bar.
            showSnackMessage(self, QStringLiteral("Store created successfully!"), SnackKind::Success);
        }
        co_return std::nullopt;
    });
}

// Brings pages, tabs, fields and choices in line with the form. The page comes first, because
// focus can go only to a field on the page being shown.
void CreateStoreDialog::refresh()
{
    const int step = m_form->currentStep();
    // Page and focus are handled on a real change of step alone; refresh() can also run while
    // someone types, and must not pull the keyboard away then.
    if (currentPage() != step) {
        // "Finish" takes the place of "Next": the second press of a double-click does not register.
        if (m_form->isLastStep())
            armConfirmButton(saveButton());
        showPage(step);
        // The step's first field takes the keyboard.
        static const Field firstFields[] = {Field::StoreName, Field::Pin, Field::Phone, Field::GstIn};
        // The table is indexed by step, so step 1 gives the PIN field. On the GST step the GSTIN
        // field is hidden while GST is off, and the panel takes the keyboard instead.
        // isVisibleTo() asks about visibility within the dialog, so it also works before the
        // dialog is on screen.
        QLineEdit *first = m_fields[firstFields[step]].edit;
        if (first && first->isVisibleTo(this))
            first->setFocus();
        else if (step == PartnerStoreForm::Gst)
            m_gstPanel->setFocus();
    }
    // The steps stay put while the registration runs.
    const bool saving = isSaving();
    m_back->setVisible(step > 0);
    m_back->setEnabled(!saving);
    for (int i = 0; i < m_stepTabs.size(); ++i) {
        QPushButton *tab = m_stepTabs.at(i);
        const bool current = i == step;
        // Tabs lead back, not ahead: on step 2 tabs 0 to 2 can be pressed and tab 3 cannot. During
        // a save none can.
        tab->setEnabled(i <= step && !saving);
        Kit::asRuledTab(tab, current);
    }
    m_pinSpinner->setVisible(m_form->isLookingUpPin());
    // Fields the lookup fills: only when they differ, so the caret of a field being typed in stays.
    for (int f = 0; f < PartnerStoreForm::kFieldCount; ++f) {
        QLineEdit *edit = m_fields[f].edit;
        const QString text = m_form->text(Field(f));
        if (edit && edit->text() != text) {
            // Blocked signals keep the form's own text from being sent back to it through
            // textChanged.
            const QSignalBlocker block(edit);
            edit->setText(text);
        }
    }
    // findText() gives -1 when the form holds no listed value, and the choice then shows its
    // placeholder.
    m_state->setCurrentIndex(m_state->findText(m_form->selectedState()));
    m_registeredState->setCurrentIndex(m_registeredState->findText(m_form->registeredState()));
    m_registrationType->setCurrentIndex(m_registrationType->findText(m_form->registrationType()));
    const bool gst = m_form->isGstEnabled();
    {
        const QSignalBlocker block(m_gstPanel);
        m_gstPanel->setChecked(gst);
    }
    Kit::outline(m_gstPanel, Kit::Panel::tile, gst ? Kit::Fill::page : Kit::Fill::surface);
    m_gstPanelNote->setVisible(gst);
    m_gstCheck->setPixmap(svgIconPixmap(gst ? Icons::checkCircle : Icons::circle, 24,
                                        (gst ? Kit::Tone(Kit::Role::accent) : Kit::Tone(Kit::Words::hint)).color(),
                                        devicePixelRatioF()));
    m_gstInputs->setVisible(gst);
}
