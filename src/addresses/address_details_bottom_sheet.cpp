/*
 * Lets a user complete the address of a chosen place, then either hands it back to the opener or
 * saves it to the back-end. show opens the sheet and waits for its result; prepareSave checks the
 * fields and, by mode, closes the sheet with a map or returns the coroutine that writes. That
 * coroutine and show share the flag m_saved, which tells a confirmed save from one that may have
 * happened. The sheet can be gone before the write ends, so the free functions reach it only
 * through a QPointer.
 */
#include "addresses/address_details_bottom_sheet.h"
#include "ui/theme/icons.h"
#include "addresses/addresses_api.h"
#include "addresses/chosen_address.h"
#include "addresses/location_picker_model.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace AddressDetailsForm;

namespace {
// Keeps the saved address as the chosen one and says so; a closed sheet waits only to be deleted, and
// nothing is kept then.
void keepSaved(const Json &body, const std::shared_ptr<bool> &saved, const QPointer<QWidget> &sheet)
{
    // The pointer is null once the sheet is deleted, and a closed sheet that still exists is not
    // visible. In both cases the flag stays false.
    if (!sheet || !sheet->isVisible())
        return;
    // The address is already on the back-end, so a failure to keep it locally is only logged, and
    // the save still counts as done.
    try {
        ChosenAddress::writeAll(ChosenAddress::fromUserAddressBody(body));
    } catch (...) {
        qCWarning(lcConsole).noquote() << "❌ Error saving the chosen address: " + exceptionText(std::current_exception());
    }
    *saved = true;
    showSnackMessage(sheet, QStringLiteral("Address saved successfully!"), SnackKind::Success);
}

// After a save whose answer was lost, on a page with nothing beneath it (no list of addresses to read
// again): the owner's addresses are read here. One there is the saved one; none, or a read that fails,
// says so, and the form may be sent again only now.
QCoro::Task<std::optional<QString>> checkLostSave(std::exception_ptr lost, Json body, std::shared_ptr<bool> saved,
                                                  QPointer<QWidget> sheet)
{
    const QString what = lostAnswerText(failureKind(lost));
    // The failure is kept past the handler because both the log line and the text for the owner
    // need it.
    std::exception_ptr readFailure;
    Json addresses = Json::array();
    try {
        addresses = co_await AddressesApi::getUserAddresses();
    } catch (...) {
        readFailure = std::current_exception();
    }
    // A failed read proves nothing about the save, so this text says the address may exist, unlike
    // the one below for an empty list.
    if (readFailure) {
        qCWarning(lcConsole).noquote() << "❌ Addresses not read after a lost save: " + exceptionText(readFailure);
        co_return QStringLiteral("%1: your address may have been saved, but it could not be checked. %2 "
                                 "Wait a moment, then save again.")
            .arg(what, ownerText(readFailure, {.what = QStringLiteral("your saved addresses")}));
    }
    if (addresses.empty()) {
        qCInfo(lcConsole) << "❌ No address found after a lost save";
        co_return QStringLiteral("%1, and your address is not among your saved addresses: it was not saved. "
                                 "Please save it again.")
            .arg(what);
    }
    qCInfo(lcConsole).noquote() << "✅ Address found after a lost save, id " + jsonString(addresses.front(), "id", QStringLiteral("none"));
    // What is kept is the body that was sent, not the record just read.
    keepSaved(body, saved, sheet);
    co_return std::nullopt;
}

// The user address, kept as the chosen one once saved. A failed request raises: the form's road
// tells a refusal from an answer that never came. With `checkWhenLost`, an answer that never came is
// checked against the owner's addresses instead.
QCoro::Task<std::optional<QString>> saveUserAddress(const WritePass &pass, Json body, std::shared_ptr<bool> saved,
                                                    QPointer<QWidget> sheet, bool checkWhenLost)
{
    // The body carries the phone number and names: only the saved record's id is logged.
    qCInfo(lcConsole) << "📤 Saving address";
    // Filled only when the request returns. Below the check of lost it has a value, since a
    // failure has either been thrown on or stored in lost.
    std::optional<ApiCall::Outcome<Json>> outcome;
    std::exception_ptr lost;
    try {
        outcome = co_await AddressesApi::addUserAddress(pass, body);
    } catch (...) {
        // A failure goes on to the caller unless this page has to check for itself and the request
        // may have reached the back-end. Only that doubtful case is worth reading the addresses
        // for.
        if (!checkWhenLost || !judgeWriteFailure(std::current_exception(), QStringLiteral("address")).maybeSaved())
            throw;
        lost = std::current_exception();
    }
    // The check is awaited here and not in the handler above, because C++ does not allow co_await
    // inside a catch block.
    if (lost)
        co_return co_await checkLostSave(lost, std::move(body), std::move(saved), std::move(sheet));
    // An answer did arrive and it was a refusal, so nothing needs to be looked up. The returned
    // text is the failure; nullopt means saved.
    if (!outcome->accepted) {
        qCInfo(lcConsole) << "❌ Address refused";
        co_return QStringLiteral("Failed to save address. Please try again.");
    }
    // An accepted answer may come without a record, in which case the log says "none" for the id.
    qCInfo(lcConsole).noquote() << "✅ Address saved, id "
                                       + (outcome->record ? jsonString(*outcome->record, "id", QStringLiteral("none"))
                                                          : QStringLiteral("none"));
    keepSaved(body, saved, sheet);
    co_return std::nullopt;
}
} // namespace

// Store creation takes precedence over entry by hand in the choice of the mode, which later
// decides the checks and where a save goes. The fields are built here once, so the mode has to be
// settled before the body runs.
AddressDetailsBottomSheet::AddressDetailsBottomSheet(QString displayName, QString fullAddress, double latitude,
                                                     double longitude, Json addressComponents, bool forStoreCreation,
                                                     bool enteredByHand, QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("address"),
                 forStoreCreation ? QStringLiteral("Setup Store Address") : QStringLiteral("Confirm Address"),
                 forStoreCreation ? QStringLiteral("CONFIRM LOCATION") : QStringLiteral("SAVE ADDRESS DETAILS"),
                 {.grip = false, .busyWords = QStringLiteral("SAVING...")}, parent),
      m_displayName(std::move(displayName)), m_fullAddress(std::move(fullAddress)), m_latitude(latitude),
      m_longitude(longitude), m_addressComponents(std::move(addressComponents)), m_forStoreCreation(forStoreCreation),
      m_mode(forStoreCreation ? Mode::Store : (enteredByHand ? Mode::UserByHand : Mode::User))
{
    setObjectName(QStringLiteral("addressDetailsSheet"));

    // Header: back (no result) beside the title.
    auto *back = new Kit::BackButton(Kit::Stand::bar, this);
    back->setObjectName(QStringLiteral("sheetBackButton"));
    // Closing without a value makes show return nullopt, which the opener sees as a cancelled
    // sheet.
    connect(back, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    headerLayout()->insertWidget(0, back);

    // The pinned place stays under the header while the fields scroll.
    QVBoxLayout *column = formLayout();
    // The widget this layout belongs to, used as the parent of what scrolls; the place card gets
    // the sheet itself as parent, since it sits in the fixed part.
    QWidget *form = column->parentWidget();
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("placeCard"));
    Kit::ground(card, Kit::Panel::panel, Kit::Fill::page);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(12, 12, 12, 12);
    cardRow->addWidget(iconLabel(Icons::locationPin, 24, Kit::Tone(Kit::Role::accent).color(), card), 0, Qt::AlignTop);
    auto *cardText = new QVBoxLayout;
    auto *name = new QLabel(m_displayName.isEmpty() ? QStringLiteral("Selected Location") : m_displayName, card);
    name->setObjectName(QStringLiteral("placeName"));
    name->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    auto *address = new TranslatedText(m_fullAddress.isEmpty() ? QStringLiteral("Address details not available") : m_fullAddress, card);
    address->setObjectName(QStringLiteral("placeAddress"));
    address->setMaxLines(2);
    address->setOverflow(Qt::ElideRight);
    cardText->addWidget(name);
    cardText->addWidget(address);
    cardRow->addLayout(cardText, 1);
    fixedLayout()->addWidget(card);

    auto *note = new TranslatedText(QStringLiteral("Providing a detailed address helps customers find your store easily."), form);
    note->setObjectName(QStringLiteral("addressNote"));
    column->addWidget(note);
    m_house = addField(column, QStringLiteral("SHOP NO. / BUILDING NAME"), QStringLiteral("houseField"), true, false,
                       QStringLiteral("e.g. Shop 12, Sunrise Plaza"));
    m_street = addField(column, QStringLiteral("STREET / COLONY / AREA"), QStringLiteral("streetField"), true);
    // Without these fields their six pointers stay null, so fields and showErrors must allow for
    // that.
    if (showsAllFields()) {
        m_locality = addField(column, QStringLiteral("Locality"), QStringLiteral("localityField"), false);
        m_city = addField(column, QStringLiteral("City"), QStringLiteral("cityField"), false);
        m_district = addField(column, QStringLiteral("District"), QStringLiteral("districtField"), false);
        m_state = addField(column, QStringLiteral("State"), QStringLiteral("stateField"), false);
        m_pincode = addField(column, QStringLiteral("Pincode"), QStringLiteral("pincodeField"), false, true);
        m_country = addField(column, QStringLiteral("Country"), QStringLiteral("countryField"), false);
        // Store mode reviews what the picked address gives; an address typed by hand starts empty.
        const ParsedAddress parsed = m_mode == Mode::Store && !enteredByHand
                                         ? parseAddressComponents(m_fullAddress, m_addressComponents)
                                         : ParsedAddress();
        m_locality->setText(parsed.locality);
        m_city->setText(parsed.city);
        m_district->setText(parsed.district);
        m_state->setText(parsed.state);
        m_pincode->setText(parsed.pincode);
        // The country is the one field with a default: an empty ParsedAddress leaves the other
        // five blank and puts "India" here.
        m_country->setText(parsed.country.isEmpty() ? QStringLiteral("India") : parsed.country);
    }
    column->addStretch();
    // m_lines is filled by addField, so this loop must come after the last field has been added.
    for (QLineEdit *field : m_lines.keys())
        saveOnReturn(field);
}

AddressDetailsBottomSheet::~AddressDetailsBottomSheet() = default;

// Builds one labelled line, adds it to the column and records it in m_lines, where showErrors
// finds it by its edit to set the message.
QLineEdit *AddressDetailsBottomSheet::addField(QVBoxLayout *column, const QString &label, const QString &objectName,
                                               bool translated, bool isNumber, const QString &hint)
{
    const Kit::LineField line = Kit::lineField(label.toUpper(), QStringView(), hint, QString(), objectName,
                                               column->parentWidget());
    if (translated) {
        // The two lines' labels are in the display language; the six reviewed fields' as they are.
        line.box->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)->hide();
        auto *caption = new TranslatedText(label.toUpper(), line.box);
        caption->setObjectName(objectName + QStringLiteral("Label"));
        caption->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelMedium));
        static_cast<QBoxLayout *>(line.box->layout())->insertWidget(0, caption);
    }
    line.edit->setAccessibleName(label);
    // The hint only guides on-screen keyboards and does not filter typed text, while the length
    // limit of 6 applies to all input.
    if (isNumber) {
        line.edit->setInputMethodHints(Qt::ImhDigitsOnly);
        line.edit->setMaxLength(6);
    }
    column->addWidget(line.box);
    m_lines.insert(line.edit, line);
    return line.edit;
}

QSize AddressDetailsBottomSheet::sizeHint() const
{
    // As tall as the host lets a sheet be.
    return {kMaxWidth, 100000};
}

Fields AddressDetailsBottomSheet::fields() const
{
    Fields f;
    f.house = m_house->text();
    f.street = m_street->text();
    // In a form with only two fields the other six members keep their default values.
    if (showsAllFields()) {
        f.locality = m_locality->text();
        f.city = m_city->text();
        f.district = m_district->text();
        f.state = m_state->text();
        f.pincode = m_pincode->text();
        f.country = m_country->text();
    }
    return f;
}

void AddressDetailsBottomSheet::showErrors(const Errors &errors)
{
    // The list names all eight fields whatever the mode; those not built are null and are skipped.
    // A field without an error gets an empty text, which clears the message of an earlier attempt.
    const QList<QPair<QLineEdit *, std::optional<QString>>> all{
        {m_house, errors.house},       {m_street, errors.street}, {m_locality, errors.locality},
        {m_city, errors.city},         {m_district, errors.district}, {m_state, errors.state},
        {m_pincode, errors.pincode},   {m_country, errors.country}};
    for (const auto &[field, message] : all)
        if (field)
            m_lines.value(field).setError(message.value_or(QString()));
}

// Checks by mode and refreshes the messages under the fields in the same step, so a caller needs
// only the result.
bool AddressDetailsBottomSheet::validateFields()
{
    const Errors errors = validate(fields(), m_mode);
    showErrors(errors);
    return !errors.any();
}

// Returns nullopt when the opener has nothing to do: the sheet was cancelled, could not be shown,
// or the address was saved and the page is being replaced. In store mode it returns the address
// map. An empty object means the save is in doubt and the opener should load its addresses again.
QCoro::Task<std::optional<Json>> AddressDetailsBottomSheet::show(QWidget *context, const AddressSheetInput &input)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    // The page can be destroyed while the sheet is open, so it is looked at again only through
    // this pointer.
    QPointer<QWidget> page(context);
    auto *sheet = new AddressDetailsBottomSheet(input.displayName, input.fullAddress, input.latitude, input.longitude,
                                                input.addressComponents, input.forStoreCreation, input.enteredByHand);
    // Copied before the wait, because the sheet may be deleted by the time the result arrives and
    // its member could not be read then.
    const std::shared_ptr<bool> saved = sheet->m_saved;
    // A page with nothing beneath it has no list to read again after a save whose answer was lost.
    const Navigator *stack = Navigator::of(context);
    // Set before the sheet is shown, since prepareSave copies it into the save.
    sheet->m_checkWhenLost = stack && !stack->canPop();
    BottomSheetOptions options;
    // The sheet's size hint asks for far more height than a window has, so this fraction is what
    // limits it.
    options.maxHeightFraction = kHeightFraction;
    options.maxWidth = kMaxWidth;
    options.objectName = QStringLiteral("addressDetailsBottomSheet");
    const std::optional<QVariant> result = co_await host->showBottomSheet(sheet, options);
    if (!result)
        co_return std::nullopt;
    // Only store mode closes with a map; the saving modes end with a bool, handled next.
    if (result->metaType() == QMetaType::fromType<Json>())
        co_return result->value<Json>();
    if (result->typeId() != QMetaType::Bool || !result->toBool())
        co_return std::nullopt;
    // The address may have been saved: back to the opener, which loads the saved addresses again.
    if (!*saved)
        co_return Json::object();
    // Saved: store selection becomes the only page.
    if (Navigator *navigator = page ? Navigator::of(page) : nullptr) {
        // The next screen is built only when the page still exists and has a navigator; otherwise
        // the saved address stands and nothing is opened.
        QWidget *next = ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::StoreSelection));
        (void)navigator->pushAndRemoveUntil(next, Navigator::removeAll());
    }
    co_return std::nullopt;
}

// Returns either the write for the form to run or a text. An empty text means there is nothing to
// write and nothing more to say.
std::variant<QString, FormDialog::Saving> AddressDetailsBottomSheet::prepareSave()
{
    // Each message shows under its field.
    if (!validateFields())
        return QString();
    if (m_mode == Mode::Store) {
        // Nothing is written here: the map goes back to the store's registration.
        OverlayHost::close(this, QVariant::fromValue(storeModeResult(fields(), m_latitude, m_longitude)));
        // The sheet has been told to close with its map, so no write may follow.
        return QString();
    }
    const Signer signer{Preferences::getString(QStringLiteral("phone_number")),
                        Preferences::getString(QStringLiteral("first_name")),
                        Preferences::getString(QStringLiteral("last_name"))};
    const Fields typed = fields();
    // An address typed by hand is taken from the fields; for a picked one the locality, city and
    // the rest come from the place's components, as the user fills in only the house and street.
    const ParsedAddress parsed = m_mode == Mode::UserByHand ? typedAddress(typed)
                                                            : parseAddressComponents(m_fullAddress, m_addressComponents);
    // Built now from the current text, so later edits in the fields cannot change what is being
    // sent.
    const Json body = userAddressBody(typed, parsed, m_latitude, m_longitude, signer);
    // The captures are copies, and saveUserAddress takes its arguments by value into its own
    // coroutine frame, so the write does not depend on this lambda or the sheet staying alive.
    // Only the pass is held by reference and must last until the write ends.
    return Saving([body, saved = m_saved, sheet = QPointer<QWidget>(this), check = m_checkWhenLost](const WritePass &pass) {
        return saveUserAddress(pass, body, saved, sheet, check);
    });
}
