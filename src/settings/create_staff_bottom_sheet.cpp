/*
 * Builds a sheet of three pages and shows on them what the flow holds. A save press reaches
 * prepareSave(), which hands the current page's fields to the flow and gives the form the write to
 * run; pageSaved() then closes the sheet or moves the flow on. The flow answers with changed(),
 * and sync() redraws the widgets and turns the page. The pages carry the same numbers as the
 * flow's steps, so they must be added in that order. Fields still being typed live in their
 * widgets, while the code, the role and the step live in the flow.
 */
#include "settings/create_staff_bottom_sheet.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "settings/add_staff_flow.h"
#include "settings/staff_roster.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/otp_input_section.h"
#include "ui/kit/panel.h"
#include "ui/kit/spinner.h"
#include "ui/kit/tone.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/control_look.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A required field's label ends in a red " *".
void markRequired(QWidget *labelledField, const QString &label)
{
    // Takes the first label found inside the box, so the box must hold its title label ahead of
    // any other.
    auto *title = labelledField->findChild<QLabel *>();
    title->setTextFormat(Qt::RichText);
    // The label is now read as rich text, so it is escaped first: a "<" or "&" in it would
    // otherwise be taken as markup.
    title->setText(label.toHtmlEscaped()
                   + QStringLiteral(" <span style=\"color:%1\">*</span>").arg(Kit::Tone(Kit::Role::negative, Kit::Shade::deep).color().name()));
}

QPushButton *darkButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    Kit::asButton(button, Kit::ButtonKind::primary);
    return button;
}

// Names what the step's write makes. The code step makes an account; the first and last steps both
// end in a staff member.
QString thingOf(int step)
{
    return step == AddStaffFlow::Code ? QStringLiteral("new member's account") : QStringLiteral("staff member");
}

// A failed sign-up or registration leads with "Error: "; a number's add that fails says only why. An
// account that may have been made has no list to show it: the number's add takes it at once.
WriteSubject subjectOf(int step)
{
    if (step == AddStaffFlow::Contact)
        return {};
    if (step == AddStaffFlow::Code)
        return {.lead = QStringLiteral("Error: "),
                .check = QStringLiteral("Add the number again: an account that was made is added at once.")};
    return {.lead = QStringLiteral("Error: ")};
}
} // namespace

// The flow is a child of the sheet and takes the store id, while the roles stay here for the
// tiles. The pages are built before the flow is connected, because sync() touches widgets on all
// three.
CreateStaffBottomSheet::CreateStaffBottomSheet(QString storeId, QList<Json> roles, QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("staff"), QStringLiteral("Add Staff Member"), QStringLiteral("Add"),
                 {.saveInHeader = true, .darkSave = true}, parent),
      m_flow(new AddStaffFlow(std::move(storeId), this)), m_roles(std::move(roles))
{
    setObjectName(QStringLiteral("createStaffSheet"));
    setMinimumWidth(360);
    // sync() sets this only when the step changes, so the first step's wording has to be given
    // here.
    setThing(thingOf(AddStaffFlow::Contact));

    m_progressRow = new QWidget(this);
    m_progressRow->setObjectName(QStringLiteral("staffStepProgress"));
    m_progressRow->setFixedHeight(4);
    m_progressRow->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(m_progressRow, Kit::Panel::band, Kit::Fill::hover);
    // Not in a layout: sync() sets its width by hand to show how far the steps have come.
    m_progressFill = new QWidget(m_progressRow);
    m_progressFill->setObjectName(QStringLiteral("staffStepFill"));
    m_progressFill->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(m_progressFill, Kit::Panel::band, Kit::Role::accent, Kit::Shade::ink);
    formLayout()->addWidget(m_progressRow);

    // The order gives the pages the numbers 0, 1 and 2 of Contact, Code and Details. sync() passes
    // the step straight to showPage(), so a page added in between would shift the ones after it.
    buildContactStep(addPage(QStringLiteral("Add")));
    buildCodeStep(addPage(QStringLiteral("Verify & Continue")));
    buildDetailsStep(addPage(QStringLiteral("Finish Registration")));
    // Focus given to the sheet goes to the phone field, which exists only once the contact step is
    // built.
    setFocusProxy(m_phone);

    connect(m_flow, &AddStaffFlow::changed, this, &CreateStaffBottomSheet::sync);
    connect(m_flow, &AddStaffFlow::message, this,
            [this](const QString &text, SnackKind kind) { showSnackMessage(this, text, kind); });
    // The first pass hides what has no content yet, such as the refusal box and the phone error,
    // and fills in the preview's placeholder words.
    sync();
}

// Puts the cursor in the phone field the first time the sheet appears. A later show event leaves
// the focus alone, so work on another field or step is not interrupted.
void CreateStaffBottomSheet::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        // The zero timer waits until the event loop runs again, after the current show event has
        // been handled. The guarded pointer covers a field destroyed before then.
        QTimer::singleShot(0, m_phone, [phone = QPointer<QLineEdit>(m_phone)] {
            if (phone)
                phone->setFocus(Qt::OtherFocusReason);
        });
    }
}

// Lays out the preview card above two tabs. The preview's phone and role labels stay empty here;
// sync() writes them from the typed number and the chosen role.
void CreateStaffBottomSheet::buildContactStep(QVBoxLayout *column)
{
    QWidget *page = column->parentWidget();
    auto *preview = new QFrame(page);
    preview->setObjectName(QStringLiteral("staffPreview"));
    Kit::outline(preview, Kit::Panel::card, Kit::Fill::quiet);
    auto *previewRow = new QHBoxLayout(preview);
    previewRow->setContentsMargins(14, 12, 14, 12);
    previewRow->setSpacing(12);
    previewRow->addWidget(iconLabel(Icons::person, 28, Kit::Tone(Kit::Role::accent).color(), preview));
    auto *previewText = new QVBoxLayout;
    previewText->setSpacing(4);
    m_previewPhone = new QLabel(preview);
    m_previewPhone->setObjectName(QStringLiteral("previewPhone"));
    QFont bold = m_previewPhone->font();
    bold.setBold(true);
    m_previewPhone->setFont(bold);
    previewText->addWidget(m_previewPhone);
    m_previewRole = new QLabel(preview);
    m_previewRole->setObjectName(QStringLiteral("previewRole"));
    Kit::asBadge(m_previewRole, Kit::Role::accent);
    previewText->addWidget(m_previewRole, 0, Qt::AlignLeft);
    previewRow->addLayout(previewText, 1);
    auto *pending = new QLabel(QStringLiteral("PENDING"), preview);
    Kit::asBadge(pending, Kit::Role::warning);
    previewRow->addWidget(pending);
    column->addWidget(preview);

    m_tabs = new QTabBar(page);
    m_tabs->setObjectName(QStringLiteral("staffSheetTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(QIcon(svgIconPixmap(Icons::badge, 18, Ink::muted(), 2.0)), QStringLiteral("Account"));
    m_tabs->addTab(QIcon(svgIconPixmap(Icons::shieldTick, 18, Ink::muted(), 2.0)), QStringLiteral("Role && Access"));   // "&&": a single "&" would be a mnemonic
    column->addWidget(m_tabs);
    // Pages and tabs are paired by index: 0 is the account, 1 the role. prepareSave() and sync()
    // switch tabs by these numbers, so the order must stay the same in both.
    auto *tabPages = new QStackedWidget(page);
    tabPages->addWidget(buildAccountTab());
    tabPages->addWidget(buildRoleTab());
    connect(m_tabs, &QTabBar::currentChanged, tabPages, &QStackedWidget::setCurrentIndex);
    column->addWidget(tabPages, 1);
}

QWidget *CreateStaffBottomSheet::buildAccountTab()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Staff Contact"), page));
    const Kit::LineField phone = Kit::lineField(QStringLiteral("Phone Number"), Icons::phone,
                                                QStringLiteral("e.g. 9876543210"), QString(),
                                                QStringLiteral("staffPhoneField"), page);
    // The edit and its error label are kept; sync() writes the flow's complaint into the label and
    // hides it when there is none.
    m_phone = phone.edit;
    m_phoneError = phone.error;
    column->addWidget(phone.box);
    // Only digits can be typed, but their count is left open. A number that is too short or too
    // long can therefore reach the flow, which words what is wrong with it.
    m_phone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_phone));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    // Fires for the user's edits, not for setText(). sync() is called directly because the preview
    // shows the text in the field, which the flow does not hold while it is being typed.
    connect(m_phone, &QLineEdit::textEdited, this, [this] {
        m_flow->clearRefusal();
        sync();
    });
    saveOnReturn(m_phone);

    // Shown by sync() only while the flow has a refusal, so the offer to register a number follows
    // an add that was turned down.
    m_refusalBox = new QFrame(page);
    m_refusalBox->setObjectName(QStringLiteral("staffRefusal"));
    Kit::outline(m_refusalBox, Kit::Panel::panel, Kit::Role::warning);
    auto *refusalColumn = new QVBoxLayout(m_refusalBox);
    refusalColumn->setContentsMargins(14, 12, 14, 12);
    m_refusal = new QLabel(m_refusalBox);
    m_refusal->setObjectName(QStringLiteral("staffRefusalText"));
    m_refusal->setWordWrap(true);
    refusalColumn->addWidget(m_refusal);
    auto *refusalHint = roleLabel(QStringLiteral("If this number has no account yet, a code can be sent to register it."),
                                  TextRole::Muted, m_refusalBox);
    refusalHint->setWordWrap(true);
    refusalColumn->addWidget(refusalHint);
    m_sendCode = darkButton(QStringLiteral("Send OTP to register"), QStringLiteral("sendOtpToRegisterButton"), m_refusalBox);
    // Ignored while a save is running: sending the code moves the flow to the next step, and the
    // form must stay on its page until its write is answered.
    connect(m_sendCode, &QPushButton::clicked, this, [this] {
        if (!isSaving())
            spawn(m_flow->sendOtpToRegister());
    });
    refusalColumn->addWidget(m_sendCode, 0, Qt::AlignLeft);
    column->addWidget(m_refusalBox);

    auto *info = new QFrame(page);
    info->setObjectName(QStringLiteral("staffInfoBox"));
    Kit::outline(info, Kit::Panel::panel, Kit::Fill::page);
    auto *infoColumn = new QVBoxLayout(info);
    infoColumn->setContentsMargins(14, 12, 14, 12);
    auto *infoTitle = new QLabel(QStringLiteral("How it works"), info);
    QFont bold = infoTitle->font();
    bold.setBold(true);
    infoTitle->setFont(bold);
    infoColumn->addWidget(infoTitle);
    auto *infoText = roleLabel(QStringLiteral("If the number is already registered, the staff member is added directly. "
                                              "Otherwise, an OTP will be sent for verification, and you'll enter their "
                                              "name to register them."),
                               TextRole::Muted, info);
    infoText->setWordWrap(true);
    infoColumn->addWidget(infoText);
    column->addWidget(info);
    column->addStretch();
    return page;
}

// Makes one tile per role, in the order of m_roles. Pressing a tile only tells the flow; the check
// mark and the highlight are set by sync() from the flow's chosen role.
QWidget *CreateStaffBottomSheet::buildRoleTab()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Assign Permissions"), page));
    // With no roles the loop below makes no tiles, and this line explains the empty tab.
    if (m_roles.isEmpty())
        column->addWidget(roleLabel(QStringLiteral("No roles available"), TextRole::Muted, page));
    for (const Json &role : m_roles) {
        auto *tile = new QPushButton(page);
        tile->setObjectName(QStringLiteral("roleTile"));
        tile->setCheckable(true);
        tile->setCursor(Qt::PointingHandCursor);
        // A role without a usable name still gets a tile, under the fallback words.
        const QString name = StaffRoster::roleName(role, QStringLiteral("Unknown Role"));
        const QString description = StaffRoster::roleDescription(role);
        // The name is shown by a label inside the tile and the button has no text of its own, so
        // it is named here for screen readers.
        tile->setAccessibleName(name);
        tile->setProperty("variant", QStringLiteral("bare"));
        auto *row = new QHBoxLayout(tile);
        row->setContentsMargins(14, 10, 14, 10);
        row->setSpacing(12);
        row->addWidget(iconLabel(Icons::shieldTick, 22, Kit::Tone(Kit::Role::accent).color(), tile));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *title = new QLabel(name, tile);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        texts->addWidget(title);
        if (!description.isEmpty()) {
            auto *line = roleLabel(description, TextRole::Muted, tile);
            line->setWordWrap(true);
            texts->addWidget(line);
        }
        row->addLayout(texts, 1);
        auto *tick = iconLabel(Icons::checkCircle, 22, Kit::Tone(Kit::Role::accent).color(), tile);
        // sync() finds the tick by this name inside the tile, so the two strings must match.
        tick->setObjectName(QStringLiteral("roleTick"));
        row->addWidget(tick);
        // The button does not take its height from the layout inside it. A tile with only a name
        // gets 52 pixels; a description line raises that to 68.
        tile->setMinimumHeight(description.isEmpty() ? 52 : 68);
        // The role is captured by value, so each tile keeps its own copy after the loop has moved
        // on.
        connect(tile, &QPushButton::clicked, this, [this, role] { m_flow->selectRole(role); });
        // Appended once per role, which lets sync() pair tile i with role i.
        m_roleTiles.append(tile);
        column->addWidget(tile);
    }
    column->addStretch();
    return page;
}

// Builds the page for the one-time code. The number, the spinner, the digits and the resend row
// are all filled by sync(), so the page can be built before a number is known.
void CreateStaffBottomSheet::buildCodeStep(QVBoxLayout *column)
{
    QWidget *page = column->parentWidget();
    auto *card = new QFrame(page);
    card->setObjectName(QStringLiteral("codeTargetCard"));
    Kit::outline(card, Kit::Panel::card, Kit::Fill::quiet);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(14, 12, 14, 12);
    cardRow->addWidget(iconLabel(Icons::phone, 24, Kit::Tone(Kit::Role::accent).color(), card));
    auto *cardText = new QVBoxLayout;
    cardText->addWidget(roleLabel(QStringLiteral("Verification code sent to"), TextRole::Muted, card));
    m_codeTarget = new QLabel(card);
    m_codeTarget->setObjectName(QStringLiteral("codeTarget"));
    QFont bold = m_codeTarget->font();
    bold.setBold(true);
    m_codeTarget->setFont(bold);
    cardText->addWidget(m_codeTarget);
    cardRow->addLayout(cardText, 1);
    m_sendingSpinner = new Spinner(18, Kit::Tone(Kit::Role::accent).color(), card);
    cardRow->addWidget(m_sendingSpinner);
    column->addWidget(card);

    column->addWidget(Kit::sectionTitle(QStringLiteral("Enter code"), page));
    column->addWidget(roleLabel(QStringLiteral("Ask the staff member for the 4-digit OTP"), TextRole::Muted, page));
    m_code = new OTPInputSection(QString(), Qt::AlignHCenter, page);
    // The fourth digit verifies at once, through the same road as "Verify & Continue".
    connect(m_code, &OTPInputSection::otpChanged, this, [this](const QString &text) {
        // The code goes into the flow before save() is called, since prepareSignUp() takes no
        // argument and works from the code the flow holds. Three digits are only stored; the
        // fourth also starts the save.
        m_flow->setCode(text);
        if (m_flow->code().size() == OTPInputSection::kLength)
            save();
    });
    column->addWidget(m_code);
    m_verify = stepButton(QStringLiteral("Verify & Continue"), Icons::check, QStringLiteral("verifyCodeButton"), page);
    column->addWidget(m_verify);

    auto *resendRow = new QHBoxLayout;
    resendRow->addStretch();
    resendRow->addWidget(roleLabel(QStringLiteral("Didn't receive the code? "), TextRole::Prompt, page));
    // This button and the waiting text beside it take turns: sync() shows one or the other by
    // canResend().
    m_resend = new QPushButton(QStringLiteral("Resend"), page);
    m_resend->setObjectName(QStringLiteral("resendCodeButton"));
    m_resend->setFlat(true);
    connect(m_resend, &QPushButton::clicked, this, [this] { spawn(m_flow->sendOtp()); });
    resendRow->addWidget(m_resend);
    m_wait = roleLabel(QString(), TextRole::Hint, page);
    m_wait->setObjectName(QStringLiteral("resendWait"));
    resendRow->addWidget(m_wait);
    resendRow->addStretch();
    column->addLayout(resendRow);

    m_changePhone = new QPushButton(QStringLiteral("Change phone number"), page);
    m_changePhone->setObjectName(QStringLiteral("changePhoneButton"));
    m_changePhone->setFlat(true);
    // Not while the code is being checked: the form stays on its page until the answer.
    connect(m_changePhone, &QPushButton::clicked, this, [this] {
        if (!isSaving())
            m_flow->changePhoneNumber();
    });
    column->addWidget(m_changePhone, 0, Qt::AlignHCenter);
    column->addStretch();
}

// Builds the page for the new member's profile. Its fields are read only in prepareSave(), so
// nothing typed here reaches the flow before the button or Return is pressed.
void CreateStaffBottomSheet::buildDetailsStep(QVBoxLayout *column)
{
    QWidget *page = column->parentWidget();
    auto *strip = new QFrame(page);
    strip->setObjectName(QStringLiteral("verifiedStrip"));
    Kit::outline(strip, Kit::Panel::panel, Kit::Role::positive);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(12, 10, 12, 10);
    stripRow->addWidget(iconLabel(Icons::checkCircle, 20, Kit::Tone(Kit::Role::positive, Kit::Shade::dark).color(), strip));
    stripRow->addWidget(new QLabel(QStringLiteral("Phone Verified:"), strip));
    m_verifiedPhone = new QLabel(strip);
    m_verifiedPhone->setObjectName(QStringLiteral("verifiedPhone"));
    QFont bold = m_verifiedPhone->font();
    bold.setBold(true);
    m_verifiedPhone->setFont(bold);
    stripRow->addWidget(m_verifiedPhone, 1);
    column->addWidget(strip);

    column->addWidget(Kit::sectionTitle(QStringLiteral("Staff Information"), page));
    column->addWidget(roleLabel(QStringLiteral("Complete the profile to register and add this member."), TextRole::Muted, page));
    // The call fills m_name through the pointer, as the calls below do for the other fields; the
    // loop at the end needs all five to be set.
    QWidget *name = Kit::labelledLine(QStringLiteral("Full Name"), Icons::person, QStringLiteral("e.g. First and last name"),
                                      &m_name, QStringLiteral("staffNameField"), page);
    markRequired(name, QStringLiteral("Full Name"));
    column->addWidget(name);
    auto *divider = new QHBoxLayout;
    divider->addWidget(dividerLine(page), 1);
    divider->addWidget(roleLabel(QStringLiteral("OPTIONAL DETAILS"), TextRole::Hint, page));
    divider->addWidget(dividerLine(page), 1);
    column->addLayout(divider);
    column->addWidget(Kit::labelledLine(QStringLiteral("Address"), Icons::locationPin, QStringLiteral("Street address or locality"),
                                        &m_address, QStringLiteral("staffAddressField"), page));
    auto *pair = new QHBoxLayout;
    pair->setSpacing(12);
    pair->addWidget(Kit::labelledLine(QStringLiteral("City"), Icons::business, QStringLiteral("e.g. Mumbai"), &m_city,
                                      QStringLiteral("staffCityField"), page));
    pair->addWidget(Kit::labelledLine(QStringLiteral("State"), Icons::map, QStringLiteral("e.g. MH"), &m_state,
                                      QStringLiteral("staffStateField"), page));
    column->addLayout(pair);
    column->addWidget(Kit::labelledLine(QStringLiteral("Pincode"), Icons::tag, QStringLiteral("6-digit pincode"), &m_pincode,
                                        QStringLiteral("staffPincodeField"), page));
    // The pattern also matches an empty text, because the pincode is one of the optional details.
    m_pincode->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_pincode));
    m_pincode->setMaxLength(6);
    m_pincode->setInputMethodHints(Qt::ImhDigitsOnly);
    // The empty icon view makes stepButton() leave the icon out.
    m_finish = stepButton(QStringLiteral("Finish Registration"), {}, QStringLiteral("finishRegistrationButton"), page);
    column->addWidget(m_finish);
    // Return in any of the five fields presses the finishing button, so it has to be created
    // before this loop.
    for (QLineEdit *field : {m_name, m_address, m_city, m_state, m_pincode})
        pressOnReturn(field, m_finish);
    column->addStretch();
}

// Gives the form either the write to run or the words for what is wrong. It goes by the page on
// screen, so the fields that are read are those the user has just filled in.
std::variant<QString, FormDialog::Saving> CreateStaffBottomSheet::prepareSave()
{
    switch (currentPage()) {
    case AddStaffFlow::Contact:
        // The role is on the other tab: show it when it is what is missing.
        if (AddStaffFlow::phoneError(m_phone->text()).isEmpty() && !m_flow->selectedRoleId())
            m_tabs->setCurrentIndex(1);
        // Asked even when the tab has just been turned, because the flow makes the checks and
        // decides what is said about a missing role.
        return m_flow->prepareAdd(m_phone->text());
    case AddStaffFlow::Code:
        return m_flow->prepareSignUp();
    default:
        // The texts are handed over as typed; the flow receives the profile whole and prepares
        // both the registration and the add from it.
        return m_flow->prepareRegistration({.fullName = m_name->text(),
                                            .address = m_address->text(),
                                            .city = m_city->text(),
                                            .state = m_state->text(),
                                            .pincode = m_pincode->text()});
    }
}

// The full-width button of a step that saves it, as "Add" does for the first.
BusyButton *CreateStaffBottomSheet::stepButton(const QString &text, QStringView icon, const QString &objectName,
                                               QWidget *page)
{
    auto *button = new BusyButton(text, page);
    button->setObjectName(objectName);
    // The icon is drawn in the surface colour at twice its size, so that it stays sharp on dense
    // screens.
    if (!icon.isEmpty())
        button->setIcon(svgIconPixmap(icon, 18, Ground::surface(), 2.0));
    // Ties the button to the form's own save, so a press takes the same way through prepareSave()
    // as the header's "Add".
    saveFrom(button);
    return button;
}

// Answers with the button that saves the flow's current step. It has to agree with sync(), which
// hides the header and its "Add" on the later steps.
QAbstractButton *CreateStaffBottomSheet::primaryButton() const
{
    switch (m_flow->step()) {
    case AddStaffFlow::Code:
        return m_verify;
    case AddStaffFlow::Details:
        return m_finish;
    default:
        return saveButton();
    }
}

// Runs after a page's write has succeeded. The page is not turned here: codeVerified() moves the
// flow to the details, and sync() follows the new step.
void CreateStaffBottomSheet::pageSaved(int page)
{
    // A number added at once needs no code: the sheet is done.
    if (page == AddStaffFlow::Contact)
        OverlayHost::close(this, true);
    else
        m_flow->codeVerified();
}

// Brings the widgets in line with the flow. It runs on each changed() and on each edit of the
// phone number, so it may be called at any time; the parts that would disturb the user, such as
// moving the focus, are held back unless something is new.
void CreateStaffBottomSheet::sync()
{
    const int step = m_flow->step();
    // Worked out before showPage(), after which page and step are equal, and kept for the focus at
    // the end.
    const bool stepChanged = currentPage() != step;
    if (stepChanged) {
        // The page, the name of the thing being saved and the wording of a failure change
        // together. Otherwise a failed sign-up would be reported in the words of the add.
        showPage(step);
        setThing(thingOf(step));
        write()->setSubject(subjectOf(step));
    }
    // The code and details steps show their own buttons in place of the header and its "Add".
    headerLayout()->parentWidget()->setVisible(step == AddStaffFlow::Contact);
    m_progressRow->setVisible(step != AddStaffFlow::Contact);
    // Half full on the code step and full on the details: a row 400 pixels wide gives 200, then
    // 400. The half worked out on the first step is not seen, as the row is hidden there.
    m_progressFill->setGeometry(0, 0, step == AddStaffFlow::Details ? m_progressRow->width() : m_progressRow->width() / 2, 4);

    // An empty field shows the placeholder words, so the preview card keeps its shape.
    m_previewPhone->setText(m_phone->text().isEmpty() ? QStringLiteral("Phone Number") : m_phone->text());
    m_previewRole->setText(m_flow->selectedRoleId() ? m_flow->selectedRoleName() : QStringLiteral("No Role Selected"));
    m_phoneError->setText(m_flow->phoneFieldError());
    m_phoneError->setVisible(!m_flow->phoneFieldError().isEmpty());
    // Compared with the label before the next line overwrites it; swapped round, no refusal would
    // ever count as new. A refusal already on show gives false, so later passes do not pull the
    // user back to it.
    const bool newRefusal = m_refusal->text() != m_flow->refusal() && !m_flow->refusal().isEmpty();
    m_refusal->setText(m_flow->refusal());
    m_refusalBox->setVisible(!m_flow->refusal().isEmpty());
    // Both messages stand on the account tab, which may be behind the role tab when the answer
    // arrives.
    if (!m_flow->phoneFieldError().isEmpty() || newRefusal)
        m_tabs->setCurrentIndex(0);
    // Comes after the box is made visible, as a hidden button cannot take the focus at once.
    if (newRefusal)
        m_sendCode->setFocus();
    for (int i = 0; i < m_roleTiles.size(); ++i) {
        const Json &role = m_roles[i];
        // The id is looked for before it is read, since reading a missing key of a const object is
        // not allowed. A role without an id is never shown as selected. The ids are compared as
        // JSON values, so the number 5 and the text "5" are different.
        const bool selected = m_flow->selectedRoleId() && role.is_object() && role.contains("id")
                              && role["id"] == *m_flow->selectedRoleId();
        QPushButton *tile = m_roleTiles[i];
        tile->setChecked(selected);
        Kit::asChip(tile, Kit::Role::accent, selected);
        // The tile holds several labels, so the tick is looked up by its object name.
        if (auto *tick = tile->findChild<QLabel *>(QStringLiteral("roleTick")))
            tick->setVisible(selected);
    }

    // The number in use already starts with the country code: 9876543210 is shown as
    // +919876543210. Before "Add" was pressed it is empty, but the two pages that show it are not
    // open then.
    const QString shownPhone = QStringLiteral("+") + m_flow->phoneInUse();
    m_codeTarget->setText(shownPhone);
    m_verifiedPhone->setText(shownPhone);
    m_sendingSpinner->setVisible(m_flow->isSending());
    // Written back from the flow so that the boxes empty when it clears the code, as after a
    // change of phone number.
    m_code->setOtp(m_flow->code());
    m_resend->setVisible(m_flow->canResend());
    // While a code is being sent the button may still be visible, but it cannot be pressed again.
    m_resend->setEnabled(!m_flow->isSending());
    m_wait->setVisible(!m_flow->canResend());
    // With 12 seconds left this reads "Wait 12s"; the text is set even while the label is hidden.
    m_wait->setText(QStringLiteral("Wait %1s").arg(m_flow->secondsLeft()));
    // The focus moves only when the step has changed, because this method also runs on each typed
    // digit of the phone number. It comes last, when the new page is on show and its fields are
    // filled.
    if (stepChanged) {
        if (step == AddStaffFlow::Code)
            m_code->hiddenField()->setFocus();
        else if (step == AddStaffFlow::Details)
            m_name->setFocus();
        else
            m_phone->setFocus();
    }
}
