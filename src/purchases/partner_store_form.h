#pragma once
#include "core/json.h"
#include "purchases/purchases_api.h"
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>

// The partner store registration without a window: four steps, what lets the user leave each,
// the PIN-code lookup that fills the city and state, and what the registration sends.
// CreateStoreDialog shows it, forwards input and sends the registration through its write road.
class PartnerStoreForm : public QObject
{
    Q_OBJECT
public:
    enum Step { BasicInfo = 0, Location = 1, Business = 2, Gst = 3 };
    static constexpr int kStepCount = 4;
    // "Basic Info", "Location", "Business", "GST".
    static const QStringList &stepTitles();
    static const QStringList &registrationTypes();   // "Regular", "Composition"

    enum Field { StoreName, City, Area, Pin, Phone, Email, LegalName, Website, GstIn };
    static constexpr int kFieldCount = 9;

    enum class MessageKind { Warning, Error, Success };
    Q_ENUM(MessageKind)

    explicit PartnerStoreForm(QString storeId, QObject *parent = nullptr);

    QString text(Field field) const { return m_texts.at(field); }
    // Typing six digits into the PIN looks it up.
    void setText(Field field, const QString &text);

    QString selectedState() const { return m_state; }
    void setSelectedState(const QString &state);
    QString registeredState() const { return m_registeredState; }
    void setRegisteredState(const QString &state);
    QString registrationType() const { return m_registrationType; }
    void setRegistrationType(const QString &type);
    bool isGstEnabled() const { return m_gstEnabled; }
    // The GST panel: turning it on takes the chosen state as the registered state when none is chosen.
    void toggleGst();

    int currentStep() const { return m_currentStep; }
    bool isLastStep() const { return m_currentStep == kStepCount - 1; }
    void back();
    // The step bar: only the current step or an earlier one.
    void goToStep(int step);

    // The fields of a step that fail, with their messages, in the order shown.
    QList<QPair<Field, QString>> fieldProblems(int step) const;
    // What the Next button came to.
    enum class Outcome { Moved, FieldProblems, Refused, Submit };
    // Checks the current step: its fields, then the step's own rule (a warning); on the last step
    // it answers Submit instead of moving, once the earlier steps pass again (one left by the step
    // bar may have been changed since): a wrong one comes up with FieldProblems.
    Outcome next();

    // The PIN lookup: only for six digits; the answer is applied only while the field still holds
    // that PIN.
    bool isLookingUpPin() const { return m_lookups > 0; }
    static bool isSixDigits(const QString &pin);
    void applyPlace(const QString &pin, const PurchasesApi::PinPlace &place);

    PurchasesApi::Registration registration() const;
    // The new store {"id", "name", "gst_in", "city"} from the registration's answer; none without a
    // "store_id".
    std::optional<Json> resultOf(const Json &data) const;

Q_SIGNALS:
    void changed();
    void message(const QString &text, PartnerStoreForm::MessageKind kind);

private:
    QCoro::Task<> lookUp(QString pin);

    QString m_storeId;
    std::array<QString, kFieldCount> m_texts;
    QString m_state;
    QString m_registeredState;
    QString m_registrationType = QStringLiteral("Regular");
    bool m_gstEnabled = false;
    int m_currentStep = BasicInfo;
    int m_lookups = 0;
};
