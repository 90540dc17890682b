/*
 * Builds the JSON bodies for the store's catalogue, BOM and production requests, sends them
 * through ApiCall and turns the replies into what the callers work with. Simple reads hand
 * ApiCall's task straight on, while calls that must judge the reply are coroutines. saveBom() and
 * produce() pass their reply to bomSavedOf() and productionOf(), which do no I/O. For these two a
 * refusal comes back as a value to show, while a reply that cannot be read raises MalformedAnswer.
 * No state is kept between calls.
 */
#include "catalogue/catalogue_api.h"
#include "core/store_lists_api.h"

namespace {
// Text of the MalformedAnswer raised here when a request went through but its reply cannot be
// used.
const QString kMalformed = QStringLiteral("Unexpected response format.");

// An answer without a numeric status, or whose records are no list, could not be read: it is no
// "nothing here".
const ApiCall::Options kReadOptions{.rules = {.wholeEnvelope = true}};
// With this shape an accepted reply without records is no error; it comes back as a Page whose
// listed flag is false.
const ApiCall::PageShape kListed{.absentIsNothingFound = true};

// Keeps two empty cases apart: a page with listed set and no records is returned as it is, while
// listed unset becomes nullopt.
std::optional<Page> listed(Page page)
{
    if (!page.listed)
        return std::nullopt;
    return page;
}

// Path and body are taken by value and moved on: a coroutine keeps its parameters in its frame
// across the wait, where a reference could dangle.
QCoro::Task<std::optional<Page>> listedPage(QString path, Json body)
{
    Page page = co_await ApiCall::page(ApiCall::ReadVerb::Post, std::move(path), std::move(body), kReadOptions, kListed);
    co_return listed(std::move(page));
}
} // namespace

Json CatalogueApi::listBody(const QString &storeId, int page)
{
    return Json::object(
        {{"store_id", toStd(storeId)}, {"store_access", true}, {"page", page}, {"limit", kListPageSize}});
}

// Trims here, so "  rice " is searched as "rice" and callers may pass the text as typed.
Json CatalogueApi::searchBody(const QString &storeId, const QString &query, int page)
{
    return Json::object(
        {{"store_id", toStd(storeId)}, {"store_access", true}, {"query", toStd(query.trimmed())}, {"page", page}});
}

// Not a coroutine itself: the body is built from the arguments first and the task of listedPage()
// is handed on, so nothing local has to survive the wait.
QCoro::Task<std::optional<Page>> CatalogueApi::listProducts(QString storeId, int page)
{
    return listedPage(kListPath, listBody(storeId, page));
}

QCoro::Task<std::optional<Page>> CatalogueApi::searchProducts(QString storeId, QString query, int page)
{
    return listedPage(kSearchPath, searchBody(storeId, query, page));
}

Json CatalogueApi::templateSearchBody(const QString &storeId, const QString &query, int page)
{
    return Json::object({{"query", toStd(query)},
                         {"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"page", page},
                         {"lat", 0},
                         {"lng", 0},
                         {"is_store", false},
                         {"customer_user_id", ""}});
}

// The template id keeps its JSON type: 42 goes as the number 42 and "42" as text, whereas the
// other ids built here go through toStd() as text.
Json CatalogueApi::fromTemplateBody(const QString &storeId, const Json &templateId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"product_combination_template_id", templateId},
                         {"is_inventory_management_required", false}});
}

// Uses the default rules and page shape, not kReadOptions and kListed, and returns the Page
// itself, so the caller gets no separate none for a missing list.
QCoro::Task<Page> CatalogueApi::searchTemplates(QString storeId, QString query, int page)
{
    Json body = templateSearchBody(storeId, query, page);
    return ApiCall::page(ApiCall::ReadVerb::Post, kTemplateSearchPath, std::move(body),
                         {.prefix = QStringLiteral("Failed to search products: ")});
}

// The product id is a filter inside the nested query object; the store id and the page stand
// beside it at the top level.
QCoro::Task<Page> CatalogueApi::reviewsPage(int page, QString productId, QString storeId)
{
    Json body = Json::object({{"page", page}, {"query", Json::object({{"product_id", toStd(productId)}})},
                              {"store_access", true}, {"store_id", toStd(storeId)}});
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch product reviews: ")};
    return ApiCall::page(ApiCall::ReadVerb::Post, kReviewsPath, std::move(body), options);
}

QCoro::Task<ApiCall::Outcome<Json>> CatalogueApi::addFromTemplate(const WritePass &pass, QString storeId, Json templateId)
{
    Json body = fromTemplateBody(storeId, templateId);
    return ApiCall::writeRecord(pass, ApiCall::WriteVerb::Post, kFromTemplatePath, std::move(body),
                          {.prefix = QStringLiteral("Failed to create product from template: ")});
}

// One product is read through the listing's path: the same kind of request as a list page,
// narrowed by an id in query. The page is fixed at 1, since a filter on one id leaves nothing to
// page through.
Json CatalogueApi::detailBody(const QString &storeId, const QString &combinationId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"query", Json::object({{"id", toStd(combinationId)}})},
                         {"page", 1},
                         {"limit", kListPageSize},
                         {"store_access", true}});
}

// The changed keys travel under "data", apart from the ids that name the product, so they cannot
// collide with products_combinations_id or store_id.
Json CatalogueApi::updateBody(const QString &storeId, const QString &combinationId, Json data)
{
    return Json::object({{"products_combinations_id", toStd(combinationId)},
                         {"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"data", std::move(data)}});
}

// Sorts the reply into Found, NotFound or NoData and does not raise for a refusal. A malformed
// reply counts as NoData; other exceptions, such as a failed request, pass through to the caller.
QCoro::Task<CatalogueApi::DetailAnswer> CatalogueApi::fetchProduct(QString storeId, QString combinationId)
{
    using Outcome = DetailAnswer::Outcome;
    // Declared outside the try so that the checks below can use it. The catch returns, so past
    // that point it has been assigned.
    ApiCall::Outcome<Parts> answer;
    try {
        const ApiCall::Options options;
        const Places places;   // out of the co_await (GCC 12)
        answer = co_await ApiCall::ask(ApiCall::ReadVerb::Post, kListPath, detailBody(storeId, combinationId), options,
                                       places);
    } catch (const MalformedAnswer &) {
        // An answer that is no envelope at all holds nothing to judge.
        co_return DetailAnswer{Outcome::NoData, {}};
    }
    // Without a body there is nothing to judge either; a refusal, or no list of records, is not found.
    if (!answer.accepted)
        co_return DetailAnswer{answer.record->hasAnswer() ? Outcome::NotFound : Outcome::NoData, {}};
    const Json &records = answer.record->record();
    // The tests run in this order because front() on an empty array is undefined. A null or object
    // response, [] and [5] all give NotFound; [{"id":7},{"id":8}] gives Found with the first
    // record, and the second is ignored.
    if (!records.is_array() || records.empty() || !records.front().is_object())
        co_return DetailAnswer{Outcome::NotFound, {}};
    co_return DetailAnswer{Outcome::Found, records.front()};
}

QCoro::Task<ApiCall::WriteOutcome> CatalogueApi::updateProduct(const WritePass &pass, QString storeId, QString combinationId, Json data)
{
    Json body = updateBody(storeId, combinationId, std::move(data));
    return ApiCall::write(pass, ApiCall::WriteVerb::Put, kUpdatePath, std::move(body),
                          {.rules = {.accept = ApiCall::Accept::OkCreatedOrSuccessWord}});
}

// The BOM path serves several operations, told apart by a flag in the body: "list" here,
// "view_details" in bomDetailsBody(), "create" in saveBomBody() and "produce" in productionBody().
// is_active limits the list to active BOMs.
Json CatalogueApi::bomListBody(const QString &storeId, const QString &combinationId)
{
    return Json::object({{"list", true}, {"store_id", toStd(storeId)}, {"is_active", true},
                         {"product_combination_id", toStd(combinationId)}});
}

// No shape check here, unlike feasibility(): the caller receives the response JSON as it came and
// has to judge it.
QCoro::Task<Json> CatalogueApi::bomList(QString storeId, QString combinationId)
{
    Json body = bomListBody(storeId, combinationId);
    return ApiCall::read(ApiCall::ReadVerb::Post, kBomPath, std::move(body));
}

Json CatalogueApi::bomDetailsBody(const QString &bomId)
{
    return Json::object({{"view_details", true}, {"bom_id", toStd(bomId)}});
}

QCoro::Task<Json> CatalogueApi::bomDetails(QString bomId)
{
    Json body = bomDetailsBody(bomId);
    return ApiCall::read(ApiCall::ReadVerb::Post, kBomPath, std::move(body));
}

// Goes to the same path as searchBody() but differs from it: the query is not trimmed, the page is
// fixed at 1 and a size is given as page_size.
Json CatalogueApi::combinationSearchBody(const QString &storeId, const QString &query)
{
    return Json::object({{"query", toStd(query)}, {"store_access", true}, {"store_id", toStd(storeId)}, {"page", 1},
                         {"page_size", 10}});
}

QCoro::Task<QList<Json>> CatalogueApi::searchCombinations(QString storeId, QString query)
{
    Json body = combinationSearchBody(storeId, query);
    return ApiCall::list(ApiCall::ReadVerb::Post, kSearchPath, std::move(body),
                         {.prefix = QStringLiteral("Failed to search combinations: ")});
}

// order_method_id is added only when the draft has one. Leaving the key out, and not sending null,
// is how a recipe without an order method goes to the back-end.
Json CatalogueApi::saveBomBody(const QString &storeId, const BomDraft &draft)
{
    Json body = Json::object({{"create", true}, {"store_id", toStd(storeId)}, {"store_access", true},
                              {"finished_combination_id", toStd(draft.finishedCombinationId)},
                              {"output_quantity", draft.outputQuantity}, {"output_unit_id", toStd(draft.outputUnitId)},
                              {"components", draft.components}});
    if (draft.orderMethodId)
        body["order_method_id"] = toStd(*draft.orderMethodId);
    return body;
}

// Decides in this order: accepted gives the back-end's message or the default text; refused with
// neither words nor an answer gives the no-response text; another refusal shows written.message.
// An accepted {"message": "Saved"} yields created with "Saved", an accepted {} yields "BOM created
// successfully."
CatalogueApi::BomSaved CatalogueApi::bomSavedOf(const ApiCall::WriteOutcome &written, const Parts &answer)
{
    if (written.accepted) {
        const QString message = jsonString(answer.record(), "message");
        return {true, message.isEmpty() ? QStringLiteral("BOM created successfully.") : message};
    }
    // Refused in the back-end's words, or without them in the save's own, which name the status.
    if (!written.worded && !answer.hasAnswer())
        return {false, QStringLiteral("No response from server. Please try again.")};
    return {false, written.message};
}

// pass stays a reference in the coroutine's frame, so the caller has to keep it alive until the
// task ends. storeId and draft are copies and need no such care.
QCoro::Task<CatalogueApi::BomSaved> CatalogueApi::saveBom(const WritePass &pass, QString storeId, BomDraft draft)
{
    Json body = saveBomBody(storeId, draft);
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to save BOM: "), .rules = kBomSaveRules};
    const Places places;   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> answer =
        co_await ApiCall::write(pass, ApiCall::WriteVerb::Post, kBomPath, std::move(body), options, places);
    // Tested before bomSavedOf(), which would otherwise report an accepted reply without an answer
    // as a success with its default text.
    if (!answer.record->hasAnswer())
        throw MalformedAnswer(kMalformed.toStdString());
    co_return bomSavedOf(answer, *answer.record);
}

// godown_id is left out when no godown is picked, and the check then covers all of them. The
// quantity is sent as given, without a range check here.
Json CatalogueApi::feasibilityBody(const QString &storeId, const QString &bomId, const std::optional<QString> &godownId,
                                   double quantity)
{
    Json body = Json::object({{"bom_id", toStd(bomId)}, {"store_id", toStd(storeId)}, {"quantity_to_produce", quantity}});
    if (godownId)
        body["godown_id"] = toStd(*godownId);
    return body;
}

QCoro::Task<Json> CatalogueApi::feasibility(QString storeId, QString bomId, std::optional<QString> godownId,
                                            double quantity)
{
    Json body = feasibilityBody(storeId, bomId, godownId, quantity);
    // The report is judged by its HTTP status where the back-end gives no envelope status.
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to validate production: "),
                                   .rules = {.statusOptional = true}};
    // A missing response arrives as null and fails the is_object() test below, so a caller that
    // gets a report can read it as a map.
    Json report = co_await ApiCall::read(ApiCall::ReadVerb::Post, kValidatePath, std::move(body), options);
    if (!report.is_object())
        throw MalformedAnswer(kMalformed.toStdString());
    co_return report;
}

// Sends a whole-number multiplier, whereas feasibilityBody() sends a quantity of output that may
// be fractional; the two are not interchangeable.
Json CatalogueApi::productionBody(const QString &storeId, const ProductionRun &run)
{
    Json body = Json::object({{"produce", true}, {"bom_id", toStd(run.bomId)}, {"store_id", toStd(storeId)},
                              {"godown_id", toStd(run.godownId)}, {"quantity_multiplier", run.multiplier},
                              {"date", toStd(run.date)}});
    if (run.rackId && !run.rackId->isEmpty())
        body["rack_id"] = toStd(*run.rackId);
    return body;
}

// The shape test comes first and covers refusals too: a response that is a list or a bare text
// gives none even when the run was refused, while null passes and simply yields no rows.
std::optional<CatalogueApi::ProductionOutcome> CatalogueApi::productionOf(const ApiCall::WriteOutcome &written,
                                                                         const Parts &answer)
{
    const Json &response = answer.record();
    if (!response.is_null() && !response.is_object())
        return std::nullopt;
    ProductionOutcome outcome;
    outcome.success = written.accepted;
    if (!outcome.success) {
        // Only words from the back-end are shown; a refusal without them gets the fixed text in
        // place of written.message.
        outcome.message = written.worded ? written.message : QStringLiteral("Production failed.");
        return outcome;
    }
    outcome.message = jsonString(response, "message");
    // Tells an absent or null message from one that is there but empty. {} and {"message": null}
    // get the default text below; {"message": ""} keeps the empty text, because the back-end did
    // send one.
    const bool worded = response.is_object() && response.contains("message") && !response["message"].is_null();
    if (outcome.message.isEmpty() && !worded)
        outcome.message = QStringLiteral("Production completed successfully.");
    if (response.is_object()) {
        // Appends a row only for a value that is there, so the result has no empty lines, and puts
        // `before` in front of it: a total_cost of "250" becomes "₹250". The rows keep the order
        // of the calls below.
        const auto row = [&](const QString &label, const char *key, const QString &before = {}) {
            const QString value = jsonString(response, key);
            if (!value.isEmpty())
                outcome.rows.append({label, before + value});
        };
        row(QStringLiteral("Voucher"), "voucher_number");
        row(QStringLiteral("Output Item"), "output_item");
        row(QStringLiteral("Output Qty"), "output_quantity");
        row(QStringLiteral("Components Used"), "components_consumed");
        row(QStringLiteral("Total Cost"), "total_cost", QStringLiteral("₹"));
    }
    return outcome;
}

QCoro::Task<CatalogueApi::ProductionOutcome> CatalogueApi::produce(const WritePass &pass, QString storeId, ProductionRun run)
{
    Json body = productionBody(storeId, run);
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to execute production: "), .rules = kBomRules};
    const Places places;   // out of the co_await (GCC 12)
    const ApiCall::Outcome<Parts> answer =
        co_await ApiCall::write(pass, ApiCall::WriteVerb::Post, kBomPath, std::move(body), options, places);
    std::optional<ProductionOutcome> outcome = productionOf(answer, *answer.record);
    if (!outcome)
        throw MalformedAnswer(kMalformed.toStdString());
    // The optional is a local that ends here, so its content is moved out and not copied.
    co_return std::move(*outcome);
}

// The read goes out as a POST, with "create" sent as false beside the filter. The query narrows
// the racks to one godown and to active ones.
Json CatalogueApi::godownRacksBody(const QString &storeId, const QString &godownId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"create", false},
                         {"query", Json::object({{"godown", toStd(godownId)}, {"is_active", true}})}});
}

QCoro::Task<QList<Json>> CatalogueApi::godownRacks(QString storeId, QString godownId)
{
    Json body = godownRacksBody(storeId, godownId);
    return ApiCall::list(ApiCall::ReadVerb::Post, kRacksPath, std::move(body),
                         {.prefix = QStringLiteral("Failed to fetch racks: ")});
}

Json CatalogueApi::orderMethodsBody(const QString &storeId)
{
    return Json::object({{"customer_user_id", ""}, {"store_access", true}, {"store_id", toStd(storeId)},
                         {"query", Json::object()}});
}

// Copies the readable entries into a small uniform shape: {"id": 5, "order_method_name": "Dine
// in"} becomes {"id": "5", "name": "Dine in"}, so the form deals with one set of keys and one
// type.
QCoro::Task<QList<Json>> CatalogueApi::orderMethods(QString storeId)
{
    Json body = orderMethodsBody(storeId);
    // The loop below reads both keys without looking again, so it relies on this check having
    // sorted out entries that lack one or hold null.
    const RecordCheck named = [](const Json &entry) {
        return entry.contains("id") && !entry["id"].is_null() && entry.contains("order_method_name")
               && !entry["order_method_name"].is_null();
    };
    // Named before the await (GCC 12 frees a braced temporary in it twice).
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch order methods: ")};
    const ReadableRecords read =
        co_await ApiCall::records(ApiCall::ReadVerb::Post, kOrderMethodsPath, std::move(body), options, named);
    QList<Json> methods;
    for (const Json &entry : read.records)
        methods.append(Json::object(
            {{"id", toStd(jsonText(entry["id"]))}, {"name", toStd(jsonText(entry["order_method_name"]))}}));
    co_return methods;
}
