/*
 * Holds what the user types for a new supplier, checks it and packs it into a function that
 * registers the supplier. Setters emit changed() on a real change, problems() judges the current
 * texts, and registration() freezes them into a Send for a caller to run later.
 */
#include "parties/new_supplier_form.h"
#include "purchases/partner_store_form.h"   // the PIN check and, through it, the registration

namespace {
const QString kRequired = QStringLiteral("Required");
constexpr int kGstinLength = 15;

// The pass is held by reference across the co_await, so it must live until the task ends. A
// refusal comes back as its message, acceptance as nullopt.
QCoro::Task<std::optional<QString>> registerSupplier(const WritePass &pass, PurchasesApi::Registration fields)
{
    const ApiCall::Outcome<Parts> outcome =
        co_await PurchasesApi::registerSupplier(pass, std::move(fields), true, QStringLiteral("Failed to add supplier"));
    if (!outcome.accepted)
        co_return outcome.message;
    co_return std::nullopt;
}
} // namespace

const QStringList &NewSupplierForm::registrationTypes()
{
    static const QStringList types = {QStringLiteral("Regular"), QStringLiteral("Composition")};
    return types;
}

NewSupplierForm::NewSupplierForm(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId))
{
}

void NewSupplierForm::setText(Field field, const QString &text)
{
    if (m_texts[size_t(field)] == text)
        return;
    m_texts[size_t(field)] = text;
    Q_EMIT changed();
}

void NewSupplierForm::setGstRegistered(bool on)
{
    if (m_gst == on)
        return;
    m_gst = on;
    Q_EMIT changed();
}

void NewSupplierForm::setRegistrationType(const QString &type)
{
    // A type outside the list is dropped without a signal; the match is by exact case.
    if (!registrationTypes().contains(type) || type == m_registrationType)
        return;
    m_registrationType = type;
    Q_EMIT changed();
}

bool NewSupplierForm::isRequired(Field field, bool gst)
{
    return field == Name || field == City || field == State || field == Pincode || (field == GstIn && gst);
}

QMap<NewSupplierForm::Field, QString> NewSupplierForm::problems() const
{
    QMap<Field, QString> found;
    for (int i = 0; i < kFieldCount; ++i) {
        const Field field = Field(i);
        if (isRequired(field, m_gst) && text(field).trimmed().isEmpty())
            found.insert(field, kRequired);
    }
    const QString pin = text(Pincode).trimmed();
    if (!pin.isEmpty() && !PartnerStoreForm::isSixDigits(pin))
        found.insert(Pincode, QStringLiteral("Enter a valid 6-digit PIN code"));
    const QString gstin = text(GstIn).trimmed();
    // Only the length is checked, so 14 characters fail. With GST off the text is ignored here, as
    // registration() leaves it out too.
    if (m_gst && !gstin.isEmpty() && gstin.size() != kGstinLength)
        found.insert(GstIn, QStringLiteral("Enter a 15-character GSTIN"));
    return found;
}

NewSupplierForm::Send NewSupplierForm::registration() const
{
    const auto trimmed = [this](Field field) { return text(field).trimmed(); };
    PurchasesApi::Registration fields;
    fields.storeId = m_storeId;
    fields.storeName = trimmed(Name);
    fields.legalName = fields.storeName;
    fields.city = trimmed(City);
    fields.area = trimmed(Area);
    fields.state = trimmed(State);
    // A text that is no number would become 0, so check problems() before sending.
    fields.pin = trimmed(Pincode).toLongLong();
    fields.gstEnabled = m_gst;
    fields.gstIn = m_gst ? trimmed(GstIn) : QString();
    fields.gstRegisteredState = fields.state;
    fields.gstRegistrationType = m_registrationType.toLower();
    fields.phoneNumber = trimmed(Phone);
    fields.email = trimmed(Email);
    // The fields are captured by copy and copied again into the task, so later edits do not reach
    // a registration under way, and one Send can be run more than once.
    return [fields](const WritePass &pass) { return registerSupplier(pass, fields); };
}
