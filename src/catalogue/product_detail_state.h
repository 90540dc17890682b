#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include <QList>
#include <QObject>
#include <QHash>
#include <QString>
#include <array>
#include <qcoro/qcorotask.h>

class PageLoader;
class WriteOnce;

// What the product detail shows and changes, without a window: the record (the opener's copy at
// once, then the loaded one), its four prices and their editor, the channel switches, the reviews
// page by page, and which tab is chosen. The screen shows this state and forwards input.
//
// Named after the detail's documented members (fetchDetail, syncPriceControllers, updatePrices,
// updateToggle, fetchReviews, onTabChanged), also known as the detail's start-up with
// `initialProduct`: the record given here is that initial product.
class ProductDetailState : public QObject
{
    Q_OBJECT
public:
    enum Tab { InventoryTab = 0, ReviewsTab = 1, ManufacturingTab = 2 };
    enum PriceField { SalePrice = 0, Mrp, CostPrice, MaxDiscount };
    static constexpr int kPriceFields = 4;

    // One switch of "Access & Controls".
    struct Toggle
    {
        const char *key;
        QString title;
        QString subtitle;
        QString noticeName;   // "POS Access disabled"
    };
    static const QList<Toggle> &toggles();

    // Shows `product` at once; the load of the fresh record starts with start().
    ProductDetailState(QString storeId, QString combinationId, Json product, QObject *parent = nullptr);
    ~ProductDetailState() override;

    // The start-up's reload of the record, not awaited.
    void start();

    const QString &storeId() const { return m_storeId; }
    const QString &combinationId() const { return m_combinationId; }

    // ---- the record ----
    const Json &product() const { return m_product; }
    bool hasProduct() const { return m_product.is_object(); }
    // The record's load: loading, its failure with Retry (the record shown before stays), or the record.
    LoadState *detailState() const { return m_detail; }
    bool isLoading() const { return m_detail->isLoading(); }
    // The last load's failure; shown only while no record is (the error panel with "Retry").
    QString error() const { return m_detail->failureText(); }
    bool showsSpinner() const { return isLoading() && !hasProduct(); }
    bool showsErrorPanel() const { return m_detail->hasFailed() && !hasProduct(); }
    // Loads the record again; the latest request wins.
    QCoro::Task<> fetchDetail();
    // The stock batches the record carries.
    Json inventory() const;

    // ---- tabs ----
    int tabIndex() const { return m_tabIndex; }
    // The tab chosen: arriving at "Reviews" before any page loaded loads the first one.
    void onTabChanged(int index);

    // ---- prices ----
    bool isEditingPrices() const { return m_isEditingPrices; }
    bool isSavingPrices() const;
    // The editor's write: one save at a time, none after one that may have been kept until the
    // editor is opened again (on the reloaded record).
    WriteOnce *pricesWrite() const { return m_prices; }
    const QString &priceText(PriceField field) const { return m_priceTexts[size_t(field)]; }
    // What the field keeps of `text`: only digits and points.
    static QString priceInput(const QString &text);
    void setPriceText(PriceField field, const QString &text);
    static QString priceLabel(PriceField field);
    // The record's four prices, two decimals each, into the editor.
    void syncPriceControllers();
    // "Edit" / "Cancel": the record's prices again, then the editor opens or closes.
    void toggleEditing();
    // What stands in the way of saving the typed prices; empty when they may be saved.
    QString priceProblem() const;
    // Saves the typed prices. Without an answer in time the editor closes and the record reloads.
    QCoro::Task<> updatePrices();

    // ---- switches ----
    bool toggleValue(const char *key) const;
    // A switch waits for its own request; it takes no new change meanwhile.
    bool isToggleBusy(const char *key) const;
    // Without an answer in time the record reloads to show what was kept, and the switch takes
    // changes again once it did.
    QCoro::Task<> updateToggle(QString key, bool value);

    // ---- reviews ----
    const Json &reviews() const { return m_reviews; }
    bool isLoadingReviews() const;
    bool hasMoreReviews() const;
    int reviewsPage() const;   // the last page loaded
    QString reviewsError() const { return m_reviewsLoad->failureText(); }
    bool reviewsLoaded() const { return m_reviewsLoaded; }
    // The first page's load: loading, its failure with Retry, or what it found.
    LoadState *reviewsLoadState() const { return m_reviewsLoad; }
    // The first page, once: not while one loads, after one loaded or after a failure.
    void ensureReviews();
    // Page 1 (replacing the list) or, with loadMore, the page after the last one loaded.
    QCoro::Task<> fetchReviews(bool loadMore = false);

Q_SIGNALS:
    // Anything shown changed.
    void changed();
    // A short message for the person: success (green) or failure (red).
    void notice(const QString &text, bool success);
    // A change got no answer in time (or one that could not be read): it may have been kept.
    void maybeSaved(const QString &text);

private:
    QString productId() const;

    QString m_storeId;
    QString m_combinationId;
    Json m_product;
    Loadable<Json> *m_detail;

    int m_tabIndex = InventoryTab;

    bool m_isEditingPrices = false;
    WriteOnce *m_prices;
    std::array<QString, kPriceFields> m_priceTexts;

    QHash<QString, WriteOnce *> m_toggleWrites;

    PageLoader *m_reviewPages = nullptr;
    QString m_reviewsProductId;
    Json m_reviews = Json::array();
    Loadable<bool> *m_reviewsLoad = nullptr;
    bool m_reviewsLoaded = false;
};
