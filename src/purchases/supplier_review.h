#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class WriteOnce;

// The supplier step of the invoice-scan road without a window: what the reading says of the supplier,
// the GSTIN lookup among the back-end's stores, and the supplier's registration as a store.
class SupplierReview : public QObject
{
    Q_OBJECT
public:
    // What the page's status card says; Unchecked: the lookup failed, so whether the supplier exists is
    // unknown and nothing is offered until it is tried again.
    enum class Status { Checking, Found, New, Unchecked };
    // What the bottom button offers.
    enum class Action { Busy, ContinueToProducts, CreateSupplier };

    // How a registration ended. MaybeSaved: no answer in time (or none that could be read); the
    // registration is not offered again and the store is looked up by its GSTIN instead.
    struct Outcome
    {
        enum Kind { Ignored, Closed, NoId, Refused, MaybeSaved } kind = Ignored;
        QString text;   // the snack bar's text, or the new store id for Closed
    };

    // The registration's values, read from the reading.
    struct Registration
    {
        QString storeName;
        QString legalName;
        QString city;
        QString area;
        QString state;
        qint64 pin = 0;
        bool gstEnabled = false;
        QString gstIn;
        QString gstRegistrationType;
    };

    SupplierReview(Json purchaseData, QString storeId, QObject *parent = nullptr);

    // absent false; a bool itself; a text true when "true" in any case; a whole number when not 0.
    static bool parseBool(const Json &value);
    // The first of store_id, id, supplier_store_id, new_store_id, registered_store_id with a
    // non-empty text; none when no key gives one.
    static std::optional<QString> extractStoreId(const Json &record);
    static Registration registrationOf(const Json &purchaseData);

    // The reading's texts as the page shows them.
    const Json &details() const { return m_details; }
    QString shown(const char *key, const QString &absent) const;
    QString address() const;
    QString accountNumber() const;
    QString ifsc() const;
    QString invoiceText(const char *key) const;
    // The back-end's note when the reading did not reconcile; none otherwise.
    std::optional<QString> reconciliationWarning() const;

    bool shouldLookUp() const;
    bool isSearching() const;
    // The lookup's load: loading, its failure with Retry (which looks up again), or done.
    LoadState *lookupState() const { return m_lookup; }
    bool isCreating() const;
    WriteOnce *write() const { return m_write; }
    bool supplierCreated() const { return m_created; }
    QString supplierStoreId() const { return m_storeIdFound; }
    bool isIdentified() const { return !m_storeIdFound.isEmpty(); }
    Status status() const;
    Action action() const;
    // Nothing while a lookup or the registration runs; the registration not again once it may have
    // been made.
    bool actionEnabled() const;

    // The lookup by GSTIN: the first store whose gst_in equals it ignoring case gives the id.
    QCoro::Task<> lookUp();
    QCoro::Task<Outcome> createSupplier();

Q_SIGNALS:
    void changed();

private:
    Json m_data;
    Json m_details;
    QString m_storeId;
    QString m_storeIdFound;
    Loadable<std::optional<QString>> *m_lookup = nullptr;
    bool m_created = false;
    WriteOnce *m_write = nullptr;
};
