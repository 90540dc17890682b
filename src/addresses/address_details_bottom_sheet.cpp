#include "addresses/address_details_bottom_sheet.h"
#include "ui/theme/icons.h"
#include "addresses/addresses_api.h"
#include "addresses/chosen_address.h"
#include "addresses/location_picker_model.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/looks.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace AddressDetailsForm;

namespace {

} // namespace

AddressDetailsBottomSheet::AddressDetailsBottomSheet(QString displayName, QString fullAddress, double latitude,
                                                     double longitude, Json addressComponents, bool forStoreCreation,
                                                     bool enteredByHand, QWidget *parent)
    : QWidget(parent), m_displayName(std::move(displayName)), m_fullAddress(std::move(fullAddress)),
      m_latitude(latitude), m_longitude(longitude), m_addressComponents(std::move(addressComponents)),
      m_forStoreCreation(forStoreCreation),
      m_mode(forStoreCreation ? Mode::Store : (enteredByHand ? Mode::UserByHand : Mode::User))
{
    setObjectName(QStringLiteral("addressDetailsSheet"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 12, 20, 20);
    outer->setSpacing(12);

    // Header: back (no result) and the title.
    auto *header = new QHBoxLayout;
    auto *back = roundIconButton(Icons::arrowBack, 40, 22, Ink::text(), Ground::quiet(), this);
    back->setObjectName(QStringLiteral("sheetBackButton"));
    back->setAccessibleName(QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    header->addWidget(back);
    auto *title = new QLabel(m_forStoreCreation ? QStringLiteral("Setup Store Address") : QStringLiteral("Confirm Address"), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    header->addWidget(title, 1);
    outer->addLayout(header);

    // The pinned place.
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("placeCard"));
    Look::panel(card, Ground::page(), Corner::medium);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(12, 12, 12, 12);
    cardRow->addWidget(iconLabel(Icons::locationPin, 24, Tones::accent().ink, card), 0, Qt::AlignTop);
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
    outer->addWidget(card);

    // The form scrolls under the header.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("addressForm"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(6);
    auto *note = new TranslatedText(QStringLiteral("Providing a detailed address helps customers find your store easily."), form);
    note->setObjectName(QStringLiteral("addressNote"));
    column->addWidget(note);
    column->addSpacing(6);
    m_house = addField(column, QStringLiteral("SHOP NO. / BUILDING NAME"), QStringLiteral("houseField"), true, false,
                       QStringLiteral("e.g. Shop 12, Sunrise Plaza"));
    m_street = addField(column, QStringLiteral("STREET / COLONY / AREA"), QStringLiteral("streetField"), true);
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
        m_country->setText(parsed.country.isEmpty() ? QStringLiteral("India") : parsed.country);
    }
    column->addStretch();
    scroll->setWidget(form);
    outer->addWidget(scroll, 1);

    m_saveButton = new BusyButton(m_forStoreCreation ? QStringLiteral("CONFIRM LOCATION") : QStringLiteral("SAVE ADDRESS DETAILS"), this);
    m_saveButton->setObjectName(QStringLiteral("saveAddressButton"));
    m_saveButton->setMinimumHeight(50);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { spawn(save()); });
    m_write = new WriteOnce(QStringLiteral("address"), this);
    bindWriteButton(m_write, m_saveButton);
    outer->addWidget(m_saveButton);
}

AddressDetailsBottomSheet::~AddressDetailsBottomSheet() = default;

QLineEdit *AddressDetailsBottomSheet::addField(QVBoxLayout *column, const QString &label, const QString &objectName,
                                               bool translated, bool isNumber, const QString &hint)
{
    if (!label.isEmpty()) {
        // The two lines' labels are in the display language; the six reviewed fields' as they are.
        QWidget *caption = translated ? static_cast<QWidget *>(new TranslatedText(label.toUpper(), column->parentWidget()))
                                      : new QLabel(label.toUpper(), column->parentWidget());
        caption->setObjectName(objectName + QStringLiteral("Label"));
        QPalette palette = caption->palette();
        palette.setColor(QPalette::WindowText, Ink::body());
        caption->setPalette(palette);
        caption->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelMedium));
        column->addWidget(caption);
    }
    auto *field = new QLineEdit(column->parentWidget());
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setPlaceholderText(hint);
    field->setMinimumHeight(44);
    if (isNumber) {
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        field->setMaxLength(6);
    }
    column->addWidget(field);
    auto *error = new QLabel(column->parentWidget());
    error->setObjectName(objectName + QStringLiteral("Error"));
    setTextRole(error, TextRole::Error);
    error->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    error->setWordWrap(true);
    error->hide();
    column->addWidget(error);
    column->addSpacing(6);
    m_errorLabels.insert(field, error);
    return field;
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
    const QList<QPair<QLineEdit *, std::optional<QString>>> all{
        {m_house, errors.house},       {m_street, errors.street}, {m_locality, errors.locality},
        {m_city, errors.city},         {m_district, errors.district}, {m_state, errors.state},
        {m_pincode, errors.pincode},   {m_country, errors.country}};
    for (const auto &[field, message] : all) {
        QLabel *label = field ? m_errorLabels.value(field) : nullptr;
        if (!label)
            continue;
        label->setText(message.value_or(QString()));
        label->setVisible(message.has_value());
    }
}

bool AddressDetailsBottomSheet::validateFields()
{
    const Errors errors = validate(fields(), m_mode);
    showErrors(errors);
    return !errors.any();
}

bool AddressDetailsBottomSheet::isLoading() const { return m_write->isBusy(); }

QCoro::Task<std::optional<Json>> AddressDetailsBottomSheet::show(QWidget *context, const AddressSheetInput &input)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto *sheet = new AddressDetailsBottomSheet(input.displayName, input.fullAddress, input.latitude, input.longitude,
                                                input.addressComponents, input.forStoreCreation, input.enteredByHand);
    BottomSheetOptions options;
    options.maxHeightFraction = kHeightFraction;
    options.maxWidth = kMaxWidth;
    options.objectName = QStringLiteral("addressDetailsBottomSheet");
    const std::optional<QVariant> result = co_await host->showBottomSheet(sheet, options);
    if (!result || !result->canConvert<Json>())
        co_return std::nullopt;
    co_return result->value<Json>();
}

QCoro::Task<> AddressDetailsBottomSheet::save()
{
    if (!m_write->isOpen() || !validateFields())
        co_return;
    if (m_mode == Mode::Store) {
        OverlayHost::close(this, QVariant::fromValue(storeModeResult(fields(), m_latitude, m_longitude)));
        co_return;
    }
    co_await saveUserAddress();
}

QCoro::Task<> AddressDetailsBottomSheet::saveUserAddress()
{
    QPointer<AddressDetailsBottomSheet> self(this);
    // The sheet counts as shown while it is open: a closed sheet waits only to be deleted.
    const auto shown = [&self] { return self && self->isVisible(); };
    const Signer signer{Preferences::getString(QStringLiteral("phone_number")),
                        Preferences::getString(QStringLiteral("first_name")),
                        Preferences::getString(QStringLiteral("last_name"))};
    const Fields typed = fields();
    const ParsedAddress parsed = m_mode == Mode::UserByHand ? typedAddress(typed)
                                                            : parseAddressComponents(m_fullAddress, m_addressComponents);
    const Json body = userAddressBody(typed, parsed, m_latitude, m_longitude, signer);
    // The body carries the phone number and names: only the saved record's id is logged.
    qCInfo(lcConsole) << "📤 Saving address";
    const auto send = [body](const WritePass &pass) { return AddressesApi::addUserAddress(pass, body); };
    const WriteResult<ApiCall::Outcome<Json>> result = co_await m_write->run<ApiCall::Outcome<Json>>(send);
    const bool answered = result.value.has_value();
    if (result.saved())
        qCInfo(lcConsole).noquote() << "✅ Address saved, id " + jsonString(*result.value->record, "id", QStringLiteral("none"));
    else if (answered)
        qCInfo(lcConsole) << "❌ Address refused";
    if (!shown())
        co_return;
    if (answered && !result.saved()) {
        showSnackMessage(this, QStringLiteral("Failed to save address. Please try again."), SnackKind::Error);
        co_return;
    }
    if (!result.saved()) {
        if (showWriteEnd(this, result,
                         [this](const QString &text) { showSnackMessage(this, text, SnackKind::Error); }))
            OverlayHost::close(this, QVariant::fromValue(Json::object()));
        co_return;
    }
    try {
        ChosenAddress::writeAll(ChosenAddress::fromUserAddressBody(body));
    } catch (...) {
        qCWarning(lcConsole).noquote() << "❌ Error saving the chosen address: " + exceptionText(std::current_exception());
    }
    showSnackMessage(this, QStringLiteral("Address saved successfully!"), SnackKind::Success);
    if (Navigator *navigator = Navigator::of(this)) {
        QWidget *next = ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::StoreSelection));
        (void)navigator->pushAndRemoveUntil(next, Navigator::removeAll());
    }
}
