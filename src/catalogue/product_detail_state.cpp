/*
 * Keeps one working copy of the record, m_product, from which prices, switches, stock batches and
 * the product id for reviews are read. A load replaces that copy. A save sends its request through
 * a WriteOnce, reports the outcome by signal, and reloads the record unless the change was not
 * saved. Switches alter the copy before the request and put it back on failure, while prices enter
 * it only after a save. The price editor holds its own texts, which a load leaves alone while the
 * editor is open.
 */
#include "catalogue/product_detail_state.h"
#include "catalogue/catalogue_api.h"
#include "catalogue/product_detail_format.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/failure_words.h"
#include "core/format.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include <QPointer>
#include <cmath>

namespace {
// The order follows PriceField: one index picks the JSON key here, the text in m_priceTexts and
// the label. Swapping two entries would show and save one price under another's label.
constexpr std::array<const char *, ProductDetailState::kPriceFields> kPriceKeys{"sale_price", "mrp", "cost_price",
                                                                                "max_discount_percent"};
} // namespace

const QList<ProductDetailState::Toggle> &ProductDetailState::toggles()
{
    static const QList<Toggle> list{
        {"is_accessible_online", QStringLiteral("Web Store Sync"), QStringLiteral("Available for online ordering"),
         QStringLiteral("Online Access")},
        {"is_accessible_pos", QStringLiteral("POS Sync"), QStringLiteral("Available at physical terminals"),
         QStringLiteral("POS Access")},
        {"auto_produce", QStringLiteral("Auto-Replenish"), QStringLiteral("Trigger production automatically"),
         QStringLiteral("Auto Produce")},
        {"is_inventory_management_required", QStringLiteral("Stock Tracking"),
         QStringLiteral("Enforce inventory strict limits"), QStringLiteral("Inventory Management")},
    };
    return list;
}

ProductDetailState::ProductDetailState(QString storeId, QString combinationId, Json product, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_combinationId(std::move(combinationId)),
      m_detail(new Loadable<Json>(this)), m_prices(new WriteOnce(QStringLiteral("prices"), this))
{
    m_detail->setFailureSubject({.prefix = QStringLiteral("Error: ")});
    m_detail->setRetry([this] { spawn(fetchDetail()); });
    connect(m_detail, &LoadState::changed, this, &ProductDetailState::changed);
    connect(m_prices, &WriteOnce::changed, this, &ProductDetailState::changed);
    if (product.is_object()) {
        m_product = product;
        m_detail->show(std::move(product));
    }
    syncPriceControllers();

    // The callback reads m_reviewsProductId at the moment a page is asked for, so fetchReviews()
    // must set it before asking.
    m_reviewPages = new PageLoader(
        [this](int page) { return CatalogueApi::reviewsPage(page, m_reviewsProductId, m_storeId); }, this);
    connect(m_reviewPages, &PageLoader::firstPageLoaded, this, [this](const Json &records) {
        m_reviews = records;
        m_reviewsLoaded = true;
        Q_EMIT changed();
    });
    connect(m_reviewPages, &PageLoader::pageLoaded, this, [this](const Json &records) {
        m_reviews.insert(m_reviews.end(), records.begin(), records.end());
        Q_EMIT changed();
    });
    connect(m_reviewPages, &PageLoader::loadingChanged, this, &ProductDetailState::changed);
    m_reviewsLoad = new Loadable<bool>(this);
    m_reviewsLoad->setEmptyWhen([this](bool) { return m_reviews.empty(); });
    m_reviewsLoad->setRetry([this] { spawn(fetchReviews()); });
    connect(m_reviewsLoad, &LoadState::changed, this, &ProductDetailState::changed);
}

ProductDetailState::~ProductDetailState() = default;

void ProductDetailState::start() { spawn(fetchDetail()); }

// ---- the record ----

QCoro::Task<> ProductDetailState::fetchDetail()
{
    // What was shown stays after a failure; the words show only while no record is.
    auto ask = [storeId = m_storeId, combinationId = m_combinationId]() -> QCoro::Task<Json> {
        using Outcome = CatalogueApi::DetailAnswer::Outcome;
        CatalogueApi::DetailAnswer answer = co_await CatalogueApi::fetchProduct(storeId, combinationId);
        if (answer.outcome == Outcome::NotFound)
            throw LoadFailure(FailureKind::Refusal, QStringLiteral("Product not found."));
        if (answer.outcome == Outcome::NoData)
            throw LoadFailure(FailureKind::Malformed, QStringLiteral("Failed to load product details."));
        co_return std::move(answer.record);
    };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &record) {
        m_product = record;
        // An open editor keeps what was typed (a switch's reload must not drop it).
        if (!m_isEditingPrices)
            syncPriceControllers();
    };
    co_await m_detail->load(std::move(ask), QString(), std::move(ends));
}

// Entries that are not objects are dropped, so callers can read fields from each batch without
// checking: [{...}, null, 7] gives one batch. A missing or non-array inventory gives an empty
// array.
Json ProductDetailState::inventory() const
{
    const Json &list = ProductDetailFormat::valueOf(m_product, "inventory");
    Json batches = Json::array();
    if (list.is_array())
        for (const Json &batch : list)
            if (batch.is_object())
                batches.push_back(batch);
    return batches;
}

// ---- tabs ----

void ProductDetailState::onTabChanged(int index)
{
    if (index == m_tabIndex)
        return;
    m_tabIndex = index;
    Q_EMIT changed();
    // A first page that failed leaves m_reviewsLoaded false, so coming back to the tab asks again,
    // which ensureReviews() would not do. A page already on its way is caught in fetchReviews().
    if (index == ReviewsTab && !m_reviewsLoaded)
        spawn(fetchReviews());
}

// ---- prices ----

QString ProductDetailState::priceInput(const QString &text)
{
    // Only ASCII digits and points pass, so "-1,299.50" becomes "1299.50" and digits of other
    // scripts are dropped. Points are not counted here: "1.2.3" passes and is stopped later by
    // priceProblem().
    QString kept;
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
            kept += c;
    return kept;
}

void ProductDetailState::setPriceText(PriceField field, const QString &text)
{
    const QString kept = priceInput(text);
    if (m_priceTexts[size_t(field)] == kept)
        return;
    m_priceTexts[size_t(field)] = kept;
    Q_EMIT changed();
}

QString ProductDetailState::priceLabel(PriceField field)
{
    switch (field) {
    case SalePrice:
        return QStringLiteral("Sale Price");
    case Mrp:
        return QStringLiteral("MRP");
    case CostPrice:
        return QStringLiteral("Cost Price");
    case MaxDiscount:
        break;
    }
    return QStringLiteral("Max Discount");
}

void ProductDetailState::syncPriceControllers()
{
    if (!hasProduct())
        return;
    for (size_t i = 0; i < kPriceKeys.size(); ++i) {
        const Json &value = ProductDetailFormat::valueOf(m_product, kPriceKeys[i]);
        // 99.5 becomes "99.50". updatePrices() sends these same texts, so a field nobody touched
        // goes back at two decimals.
        m_priceTexts[i] = Format::fixed(ProductDetailFormat::parsed(value), 2);
    }
}

void ProductDetailState::toggleEditing()
{
    syncPriceControllers();
    m_isEditingPrices = !m_isEditingPrices;
    // An editor opened again starts from the record as loaded: a save that may have been kept was
    // settled by that load.
    if (m_isEditingPrices)
        m_prices->reset();
    Q_EMIT changed();
}

bool ProductDetailState::isSavingPrices() const { return m_prices->isBusy(); }

QString ProductDetailState::priceProblem() const
{
    for (int i = 0; i < kPriceFields; ++i) {
        bool ok = false;
        const double value = m_priceTexts[size_t(i)].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return QStringLiteral("Enter a valid %1.").arg(priceLabel(PriceField(i)));
        // Only the discount has a range, both ends included: 100 passes, 100.01 does not. Typing
        // cannot produce a minus sign, but a negative value in the record can arrive through
        // syncPriceControllers().
        if (i == MaxDiscount && (value < 0 || value > 100))
            return QStringLiteral("Max Discount must be between 0 and 100.");
    }
    return {};
}

QCoro::Task<> ProductDetailState::updatePrices()
{
    if (!m_prices->isOpen())
        co_return;
    if (const QString problem = priceProblem(); !problem.isEmpty()) {
        Q_EMIT notice(problem, false);
        co_return;
    }
    // All four prices go into each request, changed or not. The parse needs no check here, since
    // priceProblem() has just passed the same trimmed texts.
    Json data = Json::object();
    for (size_t i = 0; i < kPriceKeys.size(); ++i)
        data[kPriceKeys[i]] = m_priceTexts[i].trimmed().toDouble();

    // This object may be destroyed while the request is out. The locals live on in the coroutine's
    // frame, but members may be touched only after this pointer is checked.
    QPointer<ProductDetailState> self(this);
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    const auto send = [storeId = m_storeId, combinationId = m_combinationId, data](const WritePass &pass) {
        return CatalogueApi::updateProduct(pass, storeId, combinationId, data);
    };
    const auto result = co_await m_prices->run<ApiCall::WriteOutcome>(send);
    if (!self)
        co_return;
    // A refusal in the back-end's answer: its own words are not shown here.
    const QString refused = result.value ? QStringLiteral("Failed to update prices. Please try again.") : QString();
    const auto unsaved = [this, refused](const QString &text) {
        Q_EMIT notice(refused.isEmpty() ? text : refused, false);
    };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    // False means the prices were not saved: the editor stays open with the typed texts for
    // another try.
    if (!settleWrite(result, {.unsaved = unsaved, .maybeSaved = maybe}))
        co_return;
    // Saved, or maybe: the editor closes; the record shows the prices as they now stand.
    if (result.saved())
        for (auto it = data.begin(); it != data.end(); ++it)
            m_product[it.key()] = it.value();
    // Must come before fetchDetail(), whose handler refills the price texts only while the editor
    // is closed. After a save m_product already holds the new prices, so the old ones do not show
    // during the reload.
    m_isEditingPrices = false;
    Q_EMIT changed();
    if (result.saved())
        Q_EMIT notice(QStringLiteral("Prices updated successfully"), true);
    co_await fetchDetail();
}

// ---- switches ----

bool ProductDetailState::toggleValue(const char *key) const
{
    const Json &value = ProductDetailFormat::valueOf(m_product, key);
    // Only a JSON true counts as on; a missing key, null, 1 or "true" shows the switch off.
    return value.is_boolean() && value.get<bool>();
}

bool ProductDetailState::isToggleBusy(const char *key) const
{
    // Also while a change that may have been kept waits for the record's reload.
    const WriteOnce *write = m_toggleWrites.value(QLatin1String(key));
    return write && !write->isOpen();
}

// Puts the new value into the record first and lets the outcome decide: not saved restores the old
// value, saved or uncertain reloads the record. Each key has its own WriteOnce, so a slow request
// on one switch does not block another.
QCoro::Task<> ProductDetailState::updateToggle(QString key, bool value)
{
    QString name = key;
    for (const Toggle &toggle : toggles())
        if (key == QLatin1String(toggle.key))
            name = toggle.noticeName;
    // operator[] adds a null entry on a key's first change; the WriteOnce made for it belongs to
    // this object and is reused afterwards.
    WriteOnce *&write = m_toggleWrites[key];
    if (!write) {
        write = new WriteOnce(name + QStringLiteral(" setting"), this);
        connect(write, &WriteOnce::changed, this, &ProductDetailState::changed);
    }
    if (!hasProduct() || !write->isOpen())
        co_return;
    const std::string k = toStd(key);
    // Must be a copy, taken before the next line overwrites the value; putBack needs it after the
    // wait.
    const Json before = ProductDetailFormat::valueOf(m_product, k.c_str());
    m_product[k] = value;
    Json data = Json::object();
    data[k] = value;

    QPointer<ProductDetailState> self(this);
    // A pointer of its own for use after the wait: `write` is a reference into m_toggleWrites, and
    // another switch's first change may insert there meanwhile and move the entries.
    QPointer<WriteOnce> setting(write);
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    const auto send = [storeId = m_storeId, combinationId = m_combinationId, data](const WritePass &pass) {
        return CatalogueApi::updateProduct(pass, storeId, combinationId, data);
    };
    const auto result = co_await write->run<ApiCall::WriteOutcome>(send);
    if (!self)
        co_return;
    const QString refused = result.value ? QStringLiteral("Update failed. Please try again.") : QString();
    const auto putBack = [this, &k, &before, refused](const QString &text) {
        // Put back what the switch showed before; a reload may have replaced the record meanwhile.
        if (hasProduct()) {
            // A key that was absent before the change is removed again instead of being left
            // behind as null.
            if (before.is_null())
                m_product.erase(k);
            else
                m_product[k] = before;
        }
        Q_EMIT changed();
        Q_EMIT notice(refused.isEmpty() ? text : refused, false);
    };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    if (!settleWrite(result, {.unsaved = putBack, .maybeSaved = maybe}))
        co_return;
    if (result.saved())
        Q_EMIT notice(name + (value ? QStringLiteral(" enabled") : QStringLiteral(" disabled")), true);
    // The object can also go away during this second wait, so self and setting are tested again
    // before the reset below.
    co_await fetchDetail();
    // One that may have been kept: the switch shows what the back-end kept once the record reloaded;
    // then it takes changes again (setting a value twice leaves the same record).
    if (result.maybeSaved() && self && setting)
        setting->reset();
}

// ---- reviews ----

QString ProductDetailState::productId() const { return ProductDetailFormat::text(ProductDetailFormat::valueOf(m_product, "product_id")); }

bool ProductDetailState::isLoadingReviews() const { return m_reviewPages->isLoading(); }

bool ProductDetailState::hasMoreReviews() const { return m_reviewsLoaded && m_reviewPages->hasNext(); }

// nextPage() is taken as one past the last page loaded, so 4 gives 3. A value of 1 would give 0,
// which is raised to 1.
int ProductDetailState::reviewsPage() const { return std::max(1, m_reviewPages->nextPage() - 1); }

void ProductDetailState::ensureReviews()
{
    // After a failure this asks nothing more and leaves the next try to Retry or a new visit to
    // the tab. A caller running on every changed() would otherwise ask again after each failure.
    if (!m_reviewsLoaded && !isLoadingReviews() && !m_reviewsLoad->hasFailed())
        spawn(fetchReviews());
}

QCoro::Task<> ProductDetailState::fetchReviews(bool loadMore)
{
    if (isLoadingReviews())
        co_return;
    const QString id = productId();
    // Without a product id nothing is asked and m_reviewsLoaded stays as it was, so a later call
    // can still load once the record has one.
    if (id.isEmpty())
        co_return;
    m_reviewsProductId = id;
    QPointer<ProductDetailState> self(this);
    if (loadMore) {
        Q_EMIT changed();
        co_await m_reviewPages->loadMore();
        if (!self)
            co_return;
        // A further page that failed leaves the list as it was and is told; "Load More" asks that page again.
        Q_EMIT changed();
        if (m_reviewPages->error())
            Q_EMIT notice(furtherPageText(QStringLiteral("reviews"), m_reviewPages->error()), false);
        co_return;
    }
    m_reviews = Json::array();
    co_await m_reviewsLoad->load(m_reviewPages->firstPage());
}
