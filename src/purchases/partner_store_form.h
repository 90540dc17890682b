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

class WriteOnce;

// The partner store registration without a window: four steps, what lets the user leave each,
// the PIN-code lookup that fills the city and state, and the registration sent. CreateStoreDialog
// shows it and forwards input.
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
    // it answers Submit instead of moving.
    Outcome next();

    // The PIN lookup: only for six digits; the answer is applied only while the field still holds
    // that PIN.
    bool isLookingUpPin() const { return m_lookups > 0; }
    static bool isSixDigits(const QString &pin);
    void applyPlace(const QString &pin, const PurchasesApi::PinPlace &place);

    PurchasesApi::Registration registration() const;
    bool isSubmitting() const;
    // The registration's write: locked once no answer came in time (the store may have been registered).
    WriteOnce *write() const { return m_write; }
    // Registers the store: the dialog's result {"id", "name", "gst_in", "city"} once it is
    // registered; an empty map when it was registered without an id or may have been (the opener
    // searches again); none when it was refused or failed (the message says which), or when a
    // step's fields are wrong (the form goes to that step).
    QCoro::Task<std::optional<Json>> submit();
    // The dialog's result from the registration's answer; none without a "store_id".
    std::optional<Json> resultOf(const Json &data) const;

Q_SIGNALS:
    void changed();
    void message(const QString &text, PartnerStoreForm::MessageKind kind);
    // What became of a write that may have been carried out (the screen shows it with showMaybeSaved).
    void maybeSaved(const QString &text);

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
    WriteOnce *m_write = nullptr;
};
