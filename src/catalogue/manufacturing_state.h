#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include <QList>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The product detail's "Manufacturing" tab without a window: the product's active bills of
// materials, the store's order methods, the order-method filter and the load that fills them.
// Named after the tab's documented members (fetchManufacturing, selectedMethod).
class ManufacturingState : public QObject
{
    Q_OBJECT
public:
    static inline const QString kAllMethods = QStringLiteral("__all__");

    ManufacturingState(QString storeId, QString combinationId, QObject *parent = nullptr);

    const QList<Json> &boms() const { return m_boms; }
    const QList<Json> &orderMethods() const { return m_orderMethods; }
    // The list's load: a refused or failed list is a failure with Retry, never "No BOMs found".
    LoadState *loadState() const { return m_load; }
    bool isLoading() const { return m_load->isLoading(); }
    bool isLoaded() const { return m_load->hasContent() || m_load->isEmpty(); }
    QString error() const { return m_load->failureText(); }

    // Loads the BOMs and the order methods together and shows both at once. Does nothing while a
    // load runs. A failure keeps what was loaded, as stale.
    QCoro::Task<> fetchManufacturing();
    // The tab came into view: loads once, unless a load succeeded, runs, or failed (then "Retry").
    void ensureLoaded();
    // The create-BOM dialog closed: a created BOM, or one that may have been, reloads the list.
    void createDialogClosed(bool created);

    // A production run may have been recorded (its result is unknown): no further run is offered
    // until the product's stock was read again.
    bool isProductionHeld() const { return m_productionHeld; }
    void setProductionHeld(bool held);

    const QString &selectedMethod() const { return m_selectedMethod; }
    void setSelectedMethod(const QString &method);
    // The filter button's face.
    QString methodLabel() const;
    // The BOMs the filter lets through, in the order received.
    QList<Json> shownBoms() const;
    // "1 active BOM" / "3 active BOMs" over all loaded; empty without BOMs.
    QString countText() const;
    // The body's text when no card shows.
    QString emptyText() const;
    bool showsErrorPanel() const { return m_load->hasFailed() && !m_load->hasContent(); }

    // The list an answer's "response" holds: the list itself or its "boms"; anything else is no BOMs.
    // Raises MalformedAnswer for "boms" that is not a list or an entry that is not a map.
    static QList<Json> bomsFrom(const Json &response);

    // A card's texts.
    static QString bomId(const Json &bom);
    static QString versionLine(const Json &bom);   // "V2 • RETAIL"
    static bool isActive(const Json &bom);
    static QString statusText(const Json &bom);   // "Active" / "Inactive"
    static QString title(const Json &bom);
    static QString outputQuantity(const Json &bom);
    static QString outputUnit(const Json &bom);
    static qint64 componentsCount(const Json &bom);

Q_SIGNALS:
    void changed();

private:
    // One load's answer: the BOMs, and the order methods when their read did not fail.
    struct Read
    {
        QList<Json> boms;
        std::optional<QList<Json>> methods;
    };

    QString m_storeId;
    QString m_combinationId;
    QList<Json> m_boms;
    QList<Json> m_orderMethods;
    Loadable<Read> *m_load = nullptr;
    QString m_selectedMethod = kAllMethods;
    bool m_productionHeld = false;
};
