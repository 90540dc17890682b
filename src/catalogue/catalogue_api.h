#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The store's own product combinations (the listing and the server search), and the shared
// catalogue of templates that products are added from.
namespace CatalogueApi {
inline const QString kListPath = QStringLiteral("/show-my-store-products-combinations/");
inline const QString kSearchPath = QStringLiteral("/search-product-combinations/");
inline constexpr int kListPageSize = 10;

Json listBody(const QString &storeId, int page);
// The search names no page size: the back-end's default applies.
Json searchBody(const QString &storeId, const QString &query, int page);

// One page of the store's combinations; none when the accepted envelope holds no records (its
// "nothing here", told apart from an empty page). A refusal raises ApiRefusal; an answer that is no
// envelope, has no numeric status or holds records that are no list raises MalformedAnswer, a failed
// request (an HTTP error among them) the request road's ApiException.
QCoro::Task<std::optional<Page>> listProducts(QString storeId, int page);
// One page of the combinations matching query (trimmed here); the same rules.
QCoro::Task<std::optional<Page>> searchProducts(QString storeId, QString query, int page);

inline const QString kTemplateSearchPath = QStringLiteral("/product-combinations-templates/");
inline const QString kFromTemplatePath = QStringLiteral("/create-from-template/");

// The query goes as given (the caller trims it); the page counts from 1.
Json templateSearchBody(const QString &storeId, const QString &query, int page);
// templateId as the template's "id" came (text or number).
Json fromTemplateBody(const QString &storeId, const Json &templateId);

// One page of the templates matching query. A refusal or a failed request raises, its text after
// "Failed to search products: ".
QCoro::Task<Page> searchTemplates(QString storeId, QString query, int page);

// One page of a product's reviews; a refusal raises, every failure under "Failed to fetch product reviews: ".
inline const QString kReviewsPath = QStringLiteral("/product-reviews/");
QCoro::Task<Page> reviewsPage(int page, QString productId, QString storeId);
// Adds a template's product to the store: accepted on status 200 or 201; a failed request raises,
// its text after "Failed to create product from template: ".
QCoro::Task<ApiCall::Outcome<Json>> addFromTemplate(const WritePass &pass, QString storeId, Json templateId);
} // namespace CatalogueApi

// One combination of the store, and the updates of its prices and switches.
namespace CatalogueApi {
inline const QString kUpdatePath = QStringLiteral("/product-combinations/");

Json detailBody(const QString &storeId, const QString &combinationId);
// `data` holds only the keys that change.
Json updateBody(const QString &storeId, const QString &combinationId, Json data);

// How the load of one combination was answered.
struct DetailAnswer
{
    enum class Outcome
    {
        Found,      // record holds the first record of the answer
        NotFound,   // the envelope refused or held no record
        NoData,     // the answer had no body
    };
    Outcome outcome = Outcome::NoData;
    Json record;
};
// The combination `combinationId` as the back-end holds it now. A failed request raises.
QCoro::Task<DetailAnswer> fetchProduct(QString storeId, QString combinationId);
// Changes the keys of `data`; accepted also when the envelope's status is the text "success".
QCoro::Task<ApiCall::WriteOutcome> updateProduct(const WritePass &pass, QString storeId, QString combinationId, Json data);
} // namespace CatalogueApi

// A product's bills of materials.
namespace CatalogueApi {
inline const QString kBomPath = QStringLiteral("/bom-operations/");

Json bomListBody(const QString &storeId, const QString &combinationId);
// The "response" of the product's active BOMs (null when absent). A refusal raises ApiRefusal, a
// failed request the request road's ApiException.
QCoro::Task<Json> bomList(QString storeId, QString combinationId);
Json bomDetailsBody(const QString &bomId);
// The "response" of one BOM's details (null when absent). A refusal raises ApiRefusal, a failed
// request the request road's ApiException.
QCoro::Task<Json> bomDetails(QString bomId);
} // namespace CatalogueApi

// Making a BOM and producing from it, and the lists their forms offer.
namespace CatalogueApi {
inline const QString kValidatePath = QStringLiteral("/validate-production-possibility/");
inline const QString kRacksPath = QStringLiteral("/racks/");
inline const QString kOrderMethodsPath = QStringLiteral("/order-method/");

// The first ten of the store's combinations matching query (a component's raw material). A refusal
// raises ApiRefusal, a list that is no list of records MalformedAnswer; every failure under
// "Failed to search combinations: ".
Json combinationSearchBody(const QString &storeId, const QString &query);
QCoro::Task<QList<Json>> searchCombinations(QString storeId, QString query);

// A new BOM: the components as the form built them; no order method is a universal recipe. Ids go
// as texts.
struct BomDraft
{
    Json components = Json::array();
    QString finishedCombinationId;
    std::optional<QString> orderMethodId;
    QString outputUnitId;
    double outputQuantity = 0;
};
Json saveBomBody(const QString &storeId, const BomDraft &draft);
// The BOM back-end's words are the "message" inside its answer, not the one beside it.
inline const ApiCall::Rules kBomRules{.words = ApiCall::Words::ItsMessage};
// How a save was answered: created with the back-end's message, or not with the text to show.
struct BomSaved
{
    bool created = false;
    QString message;
};
// A save refused without words names the status it came with.
inline const ApiCall::Rules kBomSaveRules{.words = ApiCall::Words::ItsMessage,
                                          .fallback = QStringLiteral("Failed to create BOM (status %1).")};
BomSaved bomSavedOf(const ApiCall::WriteOutcome &written, const Parts &answer);
// A 2xx without a body raises MalformedAnswer (the BOM may have been made); a failed request raises,
// its text after "Failed to save BOM: ".
QCoro::Task<BomSaved> saveBom(const WritePass &pass, QString storeId, BomDraft draft);

// Whether stock covers quantity of the BOM's output, in one godown or all: the report's map. A
// refusal raises ApiRefusal, a report that is no map MalformedAnswer ("Unexpected response format.");
// every failure under "Failed to validate production: ".
Json feasibilityBody(const QString &storeId, const QString &bomId, const std::optional<QString> &godownId,
                     double quantity);
QCoro::Task<Json> feasibility(QString storeId, QString bomId, std::optional<QString> godownId, double quantity);

// A production run; no rack (or an empty one) leaves it out.
struct ProductionRun
{
    QString bomId;
    QString date;
    QString godownId;
    qint64 multiplier = 1;
    std::optional<QString> rackId;
};
Json productionBody(const QString &storeId, const ProductionRun &run);
// What the result dialog shows.
struct ProductionOutcome
{
    bool success = false;
    QString message;
    QList<QPair<QString, QString>> rows;   // label, value; only on success
};
// None for an answer the dialog cannot read (a response that is no map); a status that is no whole
// number is one the write's judging raises as MalformedAnswer.
std::optional<ProductionOutcome> productionOf(const ApiCall::WriteOutcome &written, const Parts &answer);
// An answer it cannot read raises MalformedAnswer (the run may have been recorded); a failed request
// raises, its text after "Failed to execute production: ".
QCoro::Task<ProductionOutcome> produce(const WritePass &pass, QString storeId, ProductionRun run);

// The active racks of one godown. A refusal raises ApiRefusal; every failure under "Failed to fetch racks: ".
Json godownRacksBody(const QString &storeId, const QString &godownId);
QCoro::Task<QList<Json>> godownRacks(QString storeId, QString godownId);

// The store's order methods as maps of "id" and "name" texts, entries without either left out. A
// refusal raises ApiRefusal, an answer whose "response" is no list (or has no readable entry)
// MalformedAnswer; every failure under "Failed to fetch order methods: ". None is a store without
// methods, never a failed read.
Json orderMethodsBody(const QString &storeId);
QCoro::Task<QList<Json>> orderMethods(QString storeId);
} // namespace CatalogueApi
