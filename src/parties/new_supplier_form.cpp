#include "parties/new_supplier_form.h"
#include "core/api_call.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
#include "purchases/partner_store_form.h"
#include <QPointer>

namespace {
const QString kRequired = QStringLiteral("Required");
constexpr int kGstinLength = 15;
} // namespace

const QStringList &NewSupplierForm::registrationTypes()
{
    static const QStringList types = {QStringLiteral("Regular"), QStringLiteral("Composition")};
    return types;
}

NewSupplierForm::NewSupplierForm(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId)) {}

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
    if (m_gst && !gstin.isEmpty() && gstin.size() != kGstinLength)
        found.insert(GstIn, QStringLiteral("Enter a 15-character GSTIN"));
    return found;
}

QCoro::Task<NewSupplierForm::Outcome> NewSupplierForm::submit()
{
    if (m_submitting)
        co_return Outcome{Outcome::Kind::Busy, {}};
    if (!problems().isEmpty())
        co_return Outcome{Outcome::Kind::Invalid, {}};
    m_submitting = true;
    Q_EMIT changed();
    const auto trimmed = [this](Field field) { return text(field).trimmed(); };
    const QString name = trimmed(Name);
    const QString state = trimmed(State);
    QPointer<NewSupplierForm> self(this);
    Outcome outcome;
    try {
        // The call is made before it is awaited: GCC frees temporaries of a co_await's own argument
        // list twice.
        QCoro::Task<Json> call = StoreOwnerApiService::registerStore(
            trimmed(Area), trimmed(City), m_gst ? trimmed(GstIn) : QString(), state, m_registrationType.toLower(), m_gst,
            name, trimmed(Pincode).toLongLong(), state, m_storeId, name, trimmed(Email), trimmed(Phone));
        const Json answer = co_await std::move(call);
        if (StoreOwnerApiService::writeAccepted(answer)) {
            outcome.kind = Outcome::Kind::Added;
        } else {
            outcome.kind = Outcome::Kind::Refused;
            outcome.message = ApiCall::refusalText(
                answer, {.words = ApiCall::Words::MessageOnly, .fallback = QStringLiteral("Failed to add supplier")});
        }
    } catch (...) {
        outcome.kind = Outcome::Kind::Failed;
        outcome.message = QStringLiteral("Error: ") + exceptionText(std::current_exception());
    }
    if (self) {
        self->m_submitting = false;
        Q_EMIT self->changed();
    }
    co_return outcome;
}
