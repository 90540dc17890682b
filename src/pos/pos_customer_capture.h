#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "ui/kit/tone.h"
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class PosCart;
class PosCatalogue;
class WriteOnce;
class WritePass;

Q_DECLARE_LOGGING_CATEGORY(lcPosCustomer)

// Who a counter sale is for, without widgets: the customer found by phone number (or
// registered on the spot), the store's walk-in customer, the customer's address (a default one
// is made for a customer who has none), the customer workflow, and the counter's first load.
//
// The customer id, guest session and workflow are in the catalogue's shared state; the address
// id is a cart key in the cart. A new customer replaces the previous one's address id in the
// same step, so no request ever pairs one customer with another's address. Lookups and
// registrations overlap (the walk-in customer loading while a number is typed): only the latest
// one's answer decides the customer. Messages go out through the cart's messageRequested. The
// registration is the phone sheet's write: its form sends it and says how it ended; the capture keeps
// what the answer made and applies it once the sheet closed.
class PosCustomerCapture : public QObject
{
    Q_OBJECT
public:
    // The walk-in customer's phone number: country code 91 and ten digits.
    static inline const QString kWalkInCustomerPhone = QStringLiteral("910000000018");
    // A first fix that does not come within this leaves the position at what it was.
    static constexpr std::chrono::milliseconds kFirstFixTimeLimit{5000};
    static constexpr std::chrono::milliseconds kEmptyPhoneMessageDuration{4000};

    // What it opens; an unset hook opens nothing (the phone sheet's completes at once).
    struct Views
    {
        std::function<QCoro::Task<>()> showPhoneSheet;   // completes when the sheet has closed
        std::function<void()> showProfileDialog;
        std::function<void()> showWorkflowDialog;
    };

    // The profile dialog's values, read once from the customer record.
    struct Profile
    {
        QString initial;     // the first name's first letter, upper case; "G" without one
        QString fullName;    // first ("Guest" when absent) and last name, trimmed
        QString phone;       // "+" and the number, or "N/A"
        struct Score
        {
            QString label;   // "Credit", "Loyalty", "Behavior"
            QString text;    // the value as it stands; "0" when absent
            double value = 0;
        };
        QList<Score> scores;
    };

    explicit PosCustomerCapture(PosCart *cart);

    void setViews(Views views) { m_views = std::move(views); }
    PosCatalogue *catalogue() const;
    PosCart *cart() const { return m_cart; }

    // ---- the customer ----
    // The record as the back-end sent it; null without a customer.
    const Json &customerData() const { return m_customerData; }
    bool hasCustomer() const;
    // Makes a customer current: record, id, and the address id cleared, in one step.
    void setCustomer(std::optional<QString> customerUserId, Json record);
    // No customer: id, record and address id, in one step; no lookup under way may set one after.
    void clearCustomer();

    // How a lookup ended; Overtaken: a newer lookup or registration was asked (or the customer
    // cleared) before the answer came, and the answer was dropped.
    enum class Lookup { Found, NotFound, Overtaken };
    // Looks a number up; Found when a record was found and made current. Raises when the number
    // is not a whole number or the request fails (unless overtaken).
    QCoro::Task<Lookup> fetchCustomerData(QString phoneNumber, bool silent = false);

    // ---- the registration (the phone sheet's write) ----
    // The send of a number's registration as a store customer, run by the phone sheet's form with its
    // pass: answers the refusal's words (the sheet stays with the number), or none when it was
    // answered (the sheet closes). A failed request raises for the road to judge. An answer that
    // comes after a newer lookup was asked changes nothing.
    QCoro::Task<std::optional<QString>> registerCustomer(const WritePass &pass, QString phoneNumber);
    // Once the sheet closed on a registration that was saved, or may have been: the customer it made
    // becomes current with its follow-up; one that got no answer has its number looked up again.
    QCoro::Task<> afterRegistration();
    // False while a registration that may have been made is not looked up yet: none goes meanwhile.
    bool mayRegister() const { return !m_settlingRegistration; }
    // What a registration asked for meanwhile is told: it waits for that lookup.
    static QString registrationWaitsText()
    {
        return QStringLiteral("The last registration is still being checked: press Continue again in a moment.");
    }
    // The walk-in customer, silently; raises when the lookup fails.
    QCoro::Task<> loadWalkInCustomer();
    // The same, not awaited; a failure is only logged.
    void loadWalkInCustomerInBackground();

    // ---- addresses and the first load ----
    // The current customer's first address becomes the address id; a customer without one gets a
    // default address once. Never raises; the id is not cleared here.
    QCoro::Task<> fetchUserAddresses();
    // True when the back-end made an empty default address for the current customer.
    QCoro::Task<bool> createStoreDefaultAddress();
    // Position, order methods, addresses, then the cart's validation (not awaited). Never raises.
    QCoro::Task<> initLocationAndCart();
    // One position fix into the shared state; raises when the fix fails.
    QCoro::Task<> getCurrentLocation();

    // ---- the phone sheet ----
    // The number the sheet sends: the dial code without "+" ("91" without one), then the text.
    static QString composePhoneNumber(const QString &dialCode, const QString &typed);
    // A phone text as a whole number; raises std::invalid_argument for anything else.
    static qint64 parsePhoneNumber(const QString &text);
    // The subtitle under "Customer Details" for a workflow.
    static QString phoneSheetSubtitle(const QString &workflow);
    // What "Continue" comes to once the number was looked up: the sheet stays (a blank text or a
    // failed lookup, said; an overtaken one), closes (the customer was found), or registers the number.
    struct PhoneStep
    {
        enum Next { Stay, Close, Register };
        Next next = Stay;
        QString number;   // the dial code and the digits, as looked up
    };
    QCoro::Task<PhoneStep> continueWithPhone(QString dialCode, QString typed);
    // "Continue as Guest": true when the sheet closes (also without a walk-in record).
    QCoro::Task<bool> continueAsGuest();

    // ---- dialogs and the workflow ----
    QCoro::Task<> showCustomerPhoneDialog();
    // The profile dialog, or the phone sheet without a customer record; returns at once.
    void showCustomerProfileDialog();
    void showCustomerWorkflowDialog();
    static Profile profileOf(const Json &record);
    // A score's colour: good from 80, fair from 50, else low.
    static Kit::Tone scoreColor(double score);

    // A row of the workflow dialog: the workflow becomes `value` and is stored; "ask_first"
    // without a customer opens the phone sheet, "skip" loads the walk-in customer.
    QCoro::Task<> chooseWorkflow(QString value);
    // After the counter's first frame: the phone sheet for "ask_first", the walk-in customer for "skip".
    void afterFirstFrame(const QString &workflow);

private:
    QCoro::Task<> fetchUserAddressesOnce(bool mayCreateDefault);
    // Order methods, then addresses; false when the counter went meanwhile.
    QCoro::Task<bool> reloadOrderMethodsAndAddresses();
    QCoro::Task<> refetchForCustomer();
    QCoro::Task<> settleUnansweredRegistration(QString phoneNumber);
    void showMessage(const QString &text, bool success,
                     std::optional<std::chrono::milliseconds> duration = std::nullopt);

    PosCart *m_cart;
    Views m_views;
    Json m_customerData;
    QSet<QString> m_defaultAddressMadeFor;   // customers the counter already made an address for
    LatestOnly m_lookups;                    // lookups and registrations: the latest one's answer counts
    // The last registration sent: its number and ticket, and what its answer made.
    struct Registration
    {
        QString number;
        LatestOnly::Ticket ticket;
        bool answered = false;
        std::optional<QString> customerId;
        Json record;
    };
    std::optional<Registration> m_registration;
    bool m_settlingRegistration = false;
    WriteOnce *m_defaultAddress;             // a customer's default address; one per customer is kept by
                                             // m_defaultAddressMadeFor, so its lock is lifted after each
};
