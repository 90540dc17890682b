/*
 * Walks a store registration through its four steps and turns the typed texts into what is sent.
 * Edits land in one array indexed by field, and changed() tells the showing widget to read the
 * getters again. next() is the gate: it runs fieldProblems() on the current step, then the step's
 * own rule, and on the last step answers Submit without sending anything. The caller then takes
 * registration() and passes the reply to resultOf(). A PIN lookup runs beside this as a coroutine
 * and can fill the city and state after the user has moved on.
 */
#include "purchases/partner_store_form.h"
#include "core/indian_states.h"
#include "core/spawn.h"
#include <QPointer>
#include <QRegularExpression>

namespace {
bool blank(const QString &text) { return text.trimmed().isEmpty(); }

bool digits(const QString &text, int count)
{
    // Nothing is trimmed: "110001 " with its trailing space has seven characters and fails a count
    // of 6.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+$"));
    return text.size() == count && pattern.match(text).hasMatch();
}

const QString kRequired = QStringLiteral("This field is required");
} // namespace

const QStringList &PartnerStoreForm::stepTitles()
{
    static const QStringList titles{QStringLiteral("Basic Info"), QStringLiteral("Location"),
                                    QStringLiteral("Business"), QStringLiteral("GST")};
    return titles;
}

const QStringList &PartnerStoreForm::registrationTypes()
{
    static const QStringList types{QStringLiteral("Regular"), QStringLiteral("Composition")};
    return types;
}

PartnerStoreForm::PartnerStoreForm(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId))
{
}

void PartnerStoreForm::setText(Field field, const QString &text)
{
    // Setting the same text again ends here, so it neither emits changed() nor starts a second
    // lookup for the same PIN.
    if (m_texts[field] == text)
        return;
    m_texts[field] = text;
    if (field == Pin && isSixDigits(text))
        spawn(lookUp(text));
    Q_EMIT changed();
}

void PartnerStoreForm::setSelectedState(const QString &state)
{
    m_state = state;
    Q_EMIT changed();
}

void PartnerStoreForm::setRegisteredState(const QString &state)
{
    m_registeredState = state;
    Q_EMIT changed();
}

void PartnerStoreForm::setRegistrationType(const QString &type)
{
    m_registrationType = type;
    Q_EMIT changed();
}

void PartnerStoreForm::toggleGst()
{
    m_gstEnabled = !m_gstEnabled;
    // Turning GST off clears nothing: the number and registered state are still there when it is
    // turned on again.
    if (m_gstEnabled && m_registeredState.isEmpty())
        m_registeredState = m_state;
    Q_EMIT changed();
}

void PartnerStoreForm::back()
{
    if (m_currentStep > 0) {
        --m_currentStep;
        Q_EMIT changed();
    }
}

void PartnerStoreForm::goToStep(int step)
{
    if (step >= 0 && step <= m_currentStep && step != m_currentStep) {
        m_currentStep = step;
        Q_EMIT changed();
    }
}

QList<QPair<PartnerStoreForm::Field, QString>> PartnerStoreForm::fieldProblems(int step) const
{
    // Takes the step as an argument because next() also runs it on earlier steps. A step outside
    // the four has no problems.
    QList<QPair<Field, QString>> problems;
    switch (step) {
    case BasicInfo:
        if (blank(m_texts[StoreName]))
            problems.append({StoreName, QStringLiteral("Store name is required")});
        break;
    case Location:
        if (blank(m_texts[Pin]))
            problems.append({Pin, kRequired});
        else if (!isSixDigits(m_texts[Pin]))
            problems.append({Pin, QStringLiteral("Enter a valid 6-digit PIN code")});
        if (blank(m_texts[City]))
            problems.append({City, kRequired});
        break;
    case Business:
        // The phone is optional, but isEmpty() is stricter than blank(): a phone made of spaces is
        // reported.
        if (!m_texts[Phone].isEmpty() && !digits(m_texts[Phone], 10))
            problems.append({Phone, QStringLiteral("Enter valid 10-digit number")});
        break;
    case Gst:
        if (m_gstEnabled && blank(m_texts[GstIn]))
            problems.append({GstIn, kRequired});
        break;
    default:
        break;
    }
    return problems;
}

PartnerStoreForm::Outcome PartnerStoreForm::next()
{
    if (!fieldProblems(m_currentStep).isEmpty())
        return Outcome::FieldProblems;
    // The state is a choice and not a Field, so fieldProblems() cannot report it; a warning
    // message does instead.
    if (m_currentStep == Location && (blank(m_texts[City]) || m_state.isEmpty())) {
        Q_EMIT message(QStringLiteral("Location details are incomplete"), MessageKind::Warning);
        return Outcome::Refused;
    }
    if (m_currentStep == Gst && m_gstEnabled && (blank(m_texts[GstIn]) || m_registeredState.isEmpty())) {
        Q_EMIT message(QStringLiteral("Please fill all GST details"), MessageKind::Warning);
        return Outcome::Refused;
    }
    if (isLastStep()) {
        // Stops at the first earlier step that fails and shows it. The state is tested here again
        // because fieldProblems() leaves it out.
        for (int step = BasicInfo; step < Gst; ++step) {
            const bool locationIncomplete = step == Location && (blank(m_texts[City]) || m_state.isEmpty());
            if (!fieldProblems(step).isEmpty() || locationIncomplete) {
                m_currentStep = step;
                Q_EMIT changed();
                return Outcome::FieldProblems;
            }
        }
        return Outcome::Submit;
    }
    ++m_currentStep;
    Q_EMIT changed();
    return Outcome::Moved;
}

bool PartnerStoreForm::isSixDigits(const QString &pin) { return digits(pin, 6); }

QCoro::Task<> PartnerStoreForm::lookUp(QString pin)
{
    // The form may be destroyed during the wait, so no member is touched after it until this
    // pointer is checked.
    QPointer<PartnerStoreForm> self(this);
    // A count and not a flag: when a second PIN is typed before the first answer, the form stays
    // busy until both have ended.
    ++m_lookups;
    Q_EMIT changed();
    const std::optional<PurchasesApi::PinPlace> place = co_await PurchasesApi::lookUpPincode(pin);
    if (!self)
        co_return;
    --m_lookups;
    if (place)
        applyPlace(pin, *place);
    Q_EMIT changed();
}

void PartnerStoreForm::applyPlace(const QString &pin, const PurchasesApi::PinPlace &place)
{
    // An answer for a PIN the field no longer holds is old news.
    if (m_texts[Pin] != pin)
        return;
    m_texts[City] = place.district;
    const QString state = matchIndianState(place.state);
    // The city is replaced in any case, but a state name that finds no match leaves the earlier
    // choice standing.
    if (!state.isEmpty()) {
        m_state = state;
        if (m_gstEnabled && m_registeredState.isEmpty())
            m_registeredState = state;
    }
    Q_EMIT changed();
}

PurchasesApi::Registration PartnerStoreForm::registration() const
{
    PurchasesApi::Registration r;
    r.storeId = m_storeId;
    r.storeName = m_texts[StoreName];
    r.legalName = m_texts[LegalName].isEmpty() ? m_texts[StoreName] : m_texts[LegalName];
    r.city = m_texts[City];
    r.area = m_texts[Area];
    r.state = m_state;
    // Text that is no number would become 0 here, so call this after next() has answered Submit.
    r.pin = m_texts[Pin].toLongLong();
    r.gstEnabled = m_gstEnabled;
    r.gstIn = m_texts[GstIn];
    r.gstRegisteredState = m_registeredState;
    r.gstRegistrationType = m_registrationType;
    r.phoneNumber = m_texts[Phone];
    r.email = m_texts[Email];
    r.websiteUrl = m_texts[Website];
    return r;
}

std::optional<Json> PartnerStoreForm::resultOf(const Json &data) const
{
    if (!data.is_object() || !data.contains("store_id") || data["store_id"].is_null())
        return std::nullopt;
    // The reply's own value wins; the typed text stands in when the key is absent or null.
    const auto textOr = [&data](const char *key, const QString &fallback) -> Json {
        if (data.contains(key) && !data[key].is_null())
            return toStd(jsonText(data[key]));
        return toStd(fallback);
    };
    // Stays null when the reply has no number and GST is off, even if a number was typed earlier.
    Json gstIn = nullptr;
    if (data.contains("gst_in") && !data["gst_in"].is_null())
        gstIn = toStd(jsonText(data["gst_in"]));
    else if (m_gstEnabled)
        gstIn = toStd(m_texts[GstIn]);
    return Json::object({{"id", toStd(jsonText(data["store_id"]))},
                         {"name", textOr("store_name", m_texts[StoreName])},
                         {"gst_in", gstIn},
                         {"city", textOr("city", m_texts[City])}});
}
