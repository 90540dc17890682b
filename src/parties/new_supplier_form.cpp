#include "parties/new_supplier_form.h"
#include "core/api_call.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
#include "core/write_once.h"
#include "purchases/partner_store_form.h"

namespace {
const QString kRequired = QStringLiteral("Required");
constexpr int kGstinLength = 15;
} // namespace

const QStringList &NewSupplierForm::registrationTypes()
{
    static const QStringList types = {QStringLiteral("Regular"), QStringLiteral("Composition")};
    return types;
}

NewSupplierForm::NewSupplierForm(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_write(new WriteOnce(QStringLiteral("supplier"), this))
{
    connect(m_write, &WriteOnce::changed, this, &NewSupplierForm::changed);
}

bool NewSupplierForm::isSubmitting() const { return m_write->isBusy(); }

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
    if (!m_write->isOpen())
        co_return Outcome{Outcome::Kind::Busy, {}};
    if (!problems().isEmpty())
        co_return Outcome{Outcome::Kind::Invalid, {}};
    const auto trimmed = [this](Field field) { return text(field).trimmed(); };
    const QString name = trimmed(Name);
    const QString state = trimmed(State);
    const QString area = trimmed(Area);
    const QString city = trimmed(City);
    const QString gstIn = m_gst ? trimmed(GstIn) : QString();
    const QString type = m_registrationType.toLower();
    const bool gst = m_gst;
    const qint64 pin = trimmed(Pincode).toLongLong();
    const QString storeId = m_storeId;
    const QString email = trimmed(Email);
    const QString phone = trimmed(Phone);
    const auto send = [=] {
        return StoreOwnerApiService::registerStore(area, city, gstIn, state, type, gst, name, pin, state, storeId, name,
                                                   email, phone);
    };
    // Awaited to the end even when the form is gone: the caller still learns whether it was made.
    const WriteResult<Json> result = co_await m_write->run<Json>(send);
    switch (result.end) {
    case WriteEnd::Saved:
        if (StoreOwnerApiService::writeAccepted(*result.value))
            co_return Outcome{Outcome::Kind::Added, {}};
        co_return Outcome{Outcome::Kind::Refused,
                          ApiCall::refusalText(*result.value, {.words = ApiCall::Words::MessageOnly,
                                                               .fallback = QStringLiteral("Failed to add supplier")})};
    case WriteEnd::MaybeSaved:
        co_return Outcome{Outcome::Kind::MaybeSaved, result.text};
    case WriteEnd::Refused:
    case WriteEnd::NotSent:
        co_return Outcome{Outcome::Kind::Refused, result.text};
    case WriteEnd::Ignored:
        break;
    }
    co_return Outcome{Outcome::Kind::Busy, {}};
}
