/*
 * Collects a phone number and makes its customer, or a guest, the current one. Continue runs
 * through the form's save: prepareSave() first starts lookUp(), which is a read, and returns no
 * write. If the lookup asks for a registration, lookUp() keeps the number in m_unknownNumber and
 * calls save() again, and this second pass returns the write. A lookup and the form's saving
 * together make isBusy(), which holds the buttons. The sheet can be destroyed while a coroutine
 * waits, so each checks a QPointer before it touches the sheet again.
 */
#include "pos/pos_customer_phone_sheet.h"
#include "ui/kit/country_code_picker.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_customer_capture.h"
#include "ui/theme/icons.h"
#include "ui/scan_code.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/write_button.h"
#include "ui/navigation/navigator.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/box_look.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace {
// The same path data as kPersonOff in pos_customer_dialogs.cpp. Each file has its own copy, so a
// change to the icon has to be made in both.
constexpr QStringView kPersonOff =
    u"M8.65 5.82C9.36 4.72 10.6 4 12 4c2.21 0 4 1.79 4 4 0 1.4-.72 2.64-1.82 3.35L8.65 5.82zM20 17.17c-.02-1.1-.63-2.11-"
    u"1.61-2.62-.54-.28-1.13-.54-1.77-.76L20 17.17zm1.19 4.02L2.81 2.81 1.39 4.22l8.89 8.89c-1.81.23-3.39.79-4.67 1.45"
    u"C4.61 15.07 4 16.1 4 17.22V20h13.17l2.61 2.61 1.41-1.42z";
constexpr int kAvatarSize = 56;

} // namespace

PosCustomerPhoneSheet::PosCustomerPhoneSheet(PosCustomerCapture *capture, const QString &workflow,
                                             bool useOnscreenKeyboard, QWidget *parent)
    : FormDialog(Shape::Bare, QStringLiteral("customer"), QStringLiteral("Customer Details"), QStringLiteral("Continue"),
                 parent),
      m_capture(capture)
{
    setObjectName(QStringLiteral("customerPhoneSheet"));
    // After a registration that may have gone, the counter looks the number up again.
    write()->setSubject({.lead = QStringLiteral("Error: "),
                         .check = QStringLiteral("The number is looked up again: its customer is set if it was "
                                                 "registered.")});
    QVBoxLayout *layout = formLayout();
    layout->setContentsMargins(24, 12, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);

    auto *avatar = new QLabel(this);
    avatar->setFixedSize(kAvatarSize, kAvatarSize);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(svgIconPixmap(Icons::person, 30, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF()));
    Kit::ground(avatar, Kit::Panel::round, Kit::Role::accent);
    layout->addWidget(avatar, 0, Qt::AlignHCenter);
    TranslatedText *title = PosChoiceSheet::translatedLabel(QStringLiteral("Customer Details"),
                                                            int(AppTheme::TextStyle::TitleLarge), Kit::Words::text, this,
                                                            QStringLiteral("customerSheetTitle"), true);
    TranslatedText *subtitle = PosChoiceSheet::translatedLabel(PosCustomerCapture::phoneSheetSubtitle(workflow),
                                                               int(AppTheme::TextStyle::BodyMedium),
                                                               Kit::Words::muted, this,
                                                               QStringLiteral("customerSheetSubtitle"));
    for (TranslatedText *text : {title, subtitle}) {
        text->setAlignment(Qt::AlignHCenter);
        layout->addWidget(text);
    }

    // The input row: dial code | phone | scan.
    auto *row = new QFrame(this);
    row->setObjectName(QStringLiteral("customerPhoneRow"));
    Kit::asCard(row, Kit::Panel::panel);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 2, 4, 2);
    m_picker = new CountryCodePicker({}, QStringLiteral("Search"), row);
    rowLayout->addWidget(m_picker);
    auto *divider = separatorLine(true, row);
    divider->setFixedWidth(1);
    rowLayout->addWidget(divider);
    m_phone = new OnscreenKeyboardAwareField(useOnscreenKeyboard, row);
    m_phone->setObjectName(QStringLiteral("customerPhoneField"));
    m_phone->setAccessibleName(QStringLiteral("Phone number"));
    m_phone->setPlaceholderText(QStringLiteral("Phone number"));
    // The hint asks an input method for a dialling layout; it does not validate the text, so
    // lookUp() must still cope with blank or odd input.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phone->setFrame(false);
    m_phone->setProperty("variant", QStringLiteral("bare"));
    rowLayout->addWidget(m_phone, 1);
    m_scan = new QToolButton(row);
    m_scan->setObjectName(QStringLiteral("customerScanButton"));
    m_scan->setAccessibleName(QStringLiteral("Scan"));
    m_scan->setToolTip(QStringLiteral("Scan"));
    m_scan->setAutoRaise(true);
    m_scan->setCursor(Qt::PointingHandCursor);
    m_scan->setIcon(QIcon(svgIconPixmap(Icons::qrCodeScanner, 22, Kit::Tone(Kit::Role::accent).color())));
    m_scan->setIconSize(QSize(22, 22));
    rowLayout->addWidget(m_scan);
    layout->addWidget(row);
    // The sheet covers the counter's foot, where snack bars show: its failures show here as well.
    m_error = PosChoiceSheet::label(QString(), int(AppTheme::TextStyle::BodySmall),
                                   Kit::Tone(Kit::Role::negative, Kit::Shade::deep), this,
                                   QStringLiteral("customerSheetError"));
    m_error->setWordWrap(true);
    // Hidden until showLine() gets a text, so the empty line takes no room in the layout.
    m_error->hide();
    layout->addWidget(m_error);

    m_continue = new BusyButton(QStringLiteral("Continue"), this);
    m_continue->setObjectName(QStringLiteral("customerContinueButton"));
    m_continue->setAccessibleName(QStringLiteral("Continue"));
    m_continue->setIcon(QIcon(svgIconPixmap(Icons::arrowForward, 18, Ground::surface())));
    m_continue->setLayoutDirection(Qt::RightToLeft);   // the arrow after the label
    layout->addWidget(m_continue);
    m_guest = new QPushButton(QStringLiteral("Continue as Guest"), this);
    m_guest->setObjectName(QStringLiteral("customerGuestButton"));
    m_guest->setAccessibleName(QStringLiteral("Continue as Guest"));
    m_guest->setProperty("variant", QStringLiteral("text"));
    m_guest->setCursor(Qt::PointingHandCursor);
    m_guest->setIcon(QIcon(svgIconPixmap(kPersonOff, 18, Ink::muted())));
    layout->addWidget(m_guest);

    // The lookups' failures come as the counter's messages.
    connect(m_capture->cart(), &PosCart::messageRequested, this, [this](const QString &text, SnackKind kind) {
        // Only errors reach the sheet's line; other messages leave it as it is. The sheet is the
        // connection's context object, so the connection ends with the sheet although the cart may
        // live on.
        if (kind == SnackKind::Error)
            showLine(text);
    });
    connect(m_scan, &QToolButton::clicked, this, &PosCustomerPhoneSheet::openScanner);
    // Return in the phone field presses the same button the form saves from, so keyboard and
    // pointer both arrive in prepareSave().
    saveFrom(m_continue);
    pressOnReturn(m_phone, m_continue);
    connect(m_guest, &QPushButton::clicked, this, [this] { spawn(onGuest()); });
    // The guest button is the sheet's own, so it follows the write's state here. Asking isBusy()
    // instead of the write alone keeps it off if the write changes while a lookup is still
    // running.
    connect(write(), &WriteOnce::changed, this, [this] { m_guest->setEnabled(!isBusy()); });
}

void PosCustomerPhoneSheet::showLine(const QString &text)
{
    // An empty text both clears and hides the line, which is how a new press removes the last
    // refusal.
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// The road's refusals: in the sheet's line and a red snack bar. The line is cleared as a press
// begins; the road's clearing after a lookup started would hide what the lookup says.
void PosCustomerPhoneSheet::showError(const QString &text)
{
    if (text.isEmpty())
        return;
    FormDialog::showError(text);
    showLine(text);
}

// While a lookup runs both buttons are off and Continue turns, as while the registration runs.
void PosCustomerPhoneSheet::setLookingUp(bool lookingUp)
{
    // The flag has to be set before the buttons are updated, because isBusy() reads it.
    m_lookingUp = lookingUp;
    m_continue->setBusy(isBusy());
    // The end of a lookup is not enough to turn Continue on again: the write must be open as well.
    // The guest button has no such condition.
    m_continue->setEnabled(!isBusy() && write()->isOpen());
    m_guest->setEnabled(!isBusy());
}

// Decides what a press of Continue does. An unknown number passes through here twice: first to
// start the lookup, then, called from lookUp(), to return the registration. An empty text means
// there is no write for now and nothing to report.
std::variant<QString, FormDialog::Saving> PosCustomerPhoneSheet::prepareSave()
{
    // Return can arrive while a lookup runs; a second lookup must not start beside the first.
    if (!m_capture || m_lookingUp)
        return QString();
    // The number was looked up without a record: registering it is the sheet's write.
    if (std::optional<QString> number = std::exchange(m_unknownNumber, std::nullopt)) {
        // The exchange has already emptied m_unknownNumber, so a number found unknown is used for
        // one attempt only. If that attempt is held back here, the next press looks up whatever
        // the field then contains.
        if (!m_capture->mayRegister()) {
            // Held behind the lookup of a registration that may have been made: it waits, and says so.
            showLine(PosCustomerCapture::registrationWaitsText());
            return QString();
        }
        // The write carries the capture and the number instead of the sheet, so it reads no member
        // of this object. The capture goes in as a plain pointer and has to outlive the write.
        return Saving([capture = m_capture.data(), number = *std::move(number)](const WritePass &pass) {
            return capture->registerCustomer(pass, number);
        });
    }
    // First the lookup, a read: when it finds no record the sheet saves again.
    showLine(QString());
    // The dial code and the text are passed by value, so editing the field during the lookup does
    // not change the number being looked up.
    spawn(lookUp(m_picker->dialCode(), m_phone->text()));
    return QString();
}

QCoro::Task<> PosCustomerPhoneSheet::lookUp(QString dialCode, QString typed)
{
    // Taken before the first await, while the sheet is known to exist.
    QPointer<PosCustomerPhoneSheet> self(this);
    // A blank text is refused before the sheet turns busy.
    if (!typed.trimmed().isEmpty())
        setLookingUp(true);
    // m_capture was tested in prepareSave() just before. A blank text is sent through as well: the
    // capture decides what to answer, and only the busy look is skipped.
    const PosCustomerCapture::PhoneStep step = co_await m_capture->continueWithPhone(dialCode, typed);
    if (!self)
        co_return;
    // This must come before save(): prepareSave() returns at once while m_lookingUp is set, and
    // the registration would never start.
    setLookingUp(false);
    // With a result that is neither Close nor Register the sheet stays open, ready for another
    // try.
    if (step.next == PosCustomerCapture::PhoneStep::Close) {
        OverlayHost::close(this);
    } else if (step.next == PosCustomerCapture::PhoneStep::Register) {
        // Stored before save(), because prepareSave() tells the second pass from the first by this
        // value.
        m_unknownNumber = step.number;
        save();
    }
}

QCoro::Task<> PosCustomerPhoneSheet::onGuest()
{
    QPointer<PosCustomerPhoneSheet> self(this);
    // isBusy() covers the lookup and the registration, so a guest cannot be set while either may
    // still set a customer.
    if (!m_capture || isBusy())
        co_return;
    showLine(QString());
    setLookingUp(true);
    // A false result keeps the sheet open, with its buttons released below.
    const bool close = co_await m_capture->continueAsGuest();
    if (!self)
        co_return;
    setLookingUp(false);
    if (close)
        OverlayHost::close(this);
}

void PosCustomerPhoneSheet::takeScannedText(const QString &text) { m_phone->setText(text); }

void PosCustomerPhoneSheet::openScanner()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The sheet and the navigator are passed as parameters and not captured. Parameters are copied
    // into the coroutine's frame, while captures would live in the lambda object, which is gone at
    // the end of this statement, long before a scan completes.
    spawn([](QPointer<PosCustomerPhoneSheet> self, Navigator *navigator) -> QCoro::Task<> {
        const std::optional<QString> code = co_await scanCode(navigator);
        // No code leaves the typed text untouched, and a sheet closed in the meantime is skipped.
        if (self && code)
            self->takeScannedText(*code);
    }(this, navigator));
}

QCoro::Task<> PosCustomerPhoneSheet::open(QPointer<OverlayHost> host, PosCustomerCapture *capture)
{
    if (!host || !capture)
        co_return;
    // The sheet may stay open for long, so the capture is watched across the await and tested
    // again before it is used.
    QPointer<PosCustomerCapture> guard(capture);
    BottomSheetOptions options;
    options.isDismissible = false;
    options.maxHeightFraction = 1.0;
    options.maxWidth = 520;
    options.objectName = QStringLiteral("customerPhoneSheet");
    // The workflow and the keyboard setting are read once, so a change to them does not reach a
    // sheet that is already open.
    auto *sheet = new PosCustomerPhoneSheet(capture, capture->catalogue()->state().customerWorkflow,
                                            capture->catalogue()->state().useOnscreenKeyboard);
    const std::optional<QVariant> written = co_await host->showBottomSheet(sheet, options);
    // A registration saved, or that may have been: its customer is current before the opener goes on
    // (the order review reads it).
    if (written && guard)
        co_await guard->afterRegistration();
}
