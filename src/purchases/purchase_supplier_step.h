#pragma once
#include "core/json.h"
#include "purchases/purchase_search.h"
#include "core/latest_only.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

// The manual purchase entry's supplier step: the store search, the chosen supplier, the invoice
// number, the purchase date and the invoice file.
class PurchaseSupplierStep : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDelay{500};

    explicit PurchaseSupplierStep(QObject *parent = nullptr);
    void setSearchDelay(std::chrono::milliseconds delay) { m_search->setDelay(delay); }

    QString query() const { return m_search->query(); }
    void setQuery(const QString &text) { m_search->setQuery(text); }
    const QList<Json> &results() const { return m_search->results(); }
    bool isSearching() const { return m_search->isSearching(); }
    // The search's load: on its way, or failed with Retry.
    LoadState *searchState() const { return m_search->loadState(); }
    bool showsResults() const;
    std::optional<QString> selectedId() const { return m_selectedId; }
    std::optional<QString> selectedName() const { return m_selectedName; }
    void choose(const Json &store);
    void searchAgain();
    void takeRegisteredStore(const Json &store);
    void clear();
    static QString storeName(const Json &store);
    static QString storeAddressLine(const Json &store);

    QString invoiceNumber() const { return m_invoiceNumber; }
    void setInvoiceNumber(const QString &text) { m_invoiceNumber = text; }
    QDate purchaseDate() const { return m_purchaseDate; }
    QString purchaseDateText() const { return m_purchaseDateText; }
    void setPurchaseDate(const QDate &date);
    QString invoiceFile() const { return m_invoiceFile; }
    void setInvoiceFile(const QString &path);
    static QString fileName(const QString &path);

    // What keeps the step from being left forward; none when it may be.
    std::optional<QString> problem() const;

Q_SIGNALS:
    void changed();

private:
    PurchaseSearch *m_search = nullptr;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_selectedName;
    QString m_invoiceNumber;
    QDate m_purchaseDate;
    QString m_purchaseDateText;
    QString m_invoiceFile;
};
