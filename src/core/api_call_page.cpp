// The pages: where a list, its counts and whether more follow lie in an accepted answer (PageShape).
#include "core/api_call.h"
#include "core/private/answer_rule.h"
#include "core/private/envelope.h"
#include <QStringList>

using ApiCall::Inner::acceptedEnvelope;
using ApiCall::Inner::malformed;
using ApiCall::Inner::member;
using ApiCall::Inner::stepsOf;

namespace {

// Returns no value when the shape names no place (an empty pointer) or member() finds nothing
// there; a value that is present has to be a whole number of zero or more.
std::optional<qint64> countAt(const Json &envelope, const std::string &pointer, bool asText)
{
    const Json *total = pointer.empty() ? nullptr : member(envelope, pointer);
    if (!total)
        return std::nullopt;
    std::optional<qint64> count;
    if (total->is_number_integer()) {
        count = total->get<qint64>();
    } else if (total->is_string() && asText) {
        // Text is read only for shapes that allow it. " 42 " is trimmed and gives 42, while "4.5"
        // or an empty text leaves ok false and count unset, so the check below reports it.
        bool ok = false;
        const qint64 value = fromStd(total->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            count = value;
    }
    // Everything present but unusable meets here: a fraction such as 12.5, a text when asText is
    // off, or -1.
    if (!count || *count < 0)
        malformed("FormatException: the answer's total is not a whole number");
    return count;
}

// Under Rules::wholeEnvelope the payload the list lies in ("response", "body") must be there, and
// every map on the way to the list a map; the list itself may be absent (no records).
void requirePayload(const Json &envelope, const std::string &pointer)
{
    const QStringList steps = stepsOf(pointer);
    const Json *node = &envelope;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const auto it = node->find(steps[i].toStdString());
        // A null counts as absent. With "/response/vouchers", an answer without "response" is
        // malformed, but {"response": {}} returns quietly, since only the first step is mandatory.
        if (it == node->end() || it->is_null()) {
            if (i == 0)
                throw MalformedAnswer("FormatException: the answer has no " + steps[i].toStdString());
            return;
        }
        node = &*it;
        // find() on a value that is not an object reports nothing found, so without this check a
        // text in place of a map would pass as a missing list. The last step is left out because
        // readPage tests the list itself.
        if (i + 1 < steps.size() && !node->is_object())
            throw MalformedAnswer("FormatException: the answer's " + steps[i].toStdString() + " is not a JSON object");
    }
}

} // namespace

namespace ApiCall {

const Json *memberAt(const Json &answer, const std::string &place) { return member(answer, place); }

Page readPage(const Json &envelope, const PageShape &shape, const Rules &rules)
{
    Page page;
    // Only the first step of the records pointer is tested here, so a list missing deeper inside
    // an existing payload is no refusal.
    if (const QStringList steps = stepsOf(shape.records); rules.absentIsRefusal && !steps.isEmpty()) {
        const std::string payloadName = steps.first().toStdString();
        const Json *payload = member(envelope, "/" + payloadName);
        if (!payload)
            Inner::refuseWithoutPayload(envelope, rules);
        // Reads through payload, so it relies on refuseWithoutPayload not returning. With a
        // one-step pointer the payload is the list itself, and the array check further down covers
        // it.
        if (steps.size() > 1 && !payload->is_object())
            throw MalformedAnswer("FormatException: the answer's " + payloadName + " is not a JSON object");
    }
    // absentIsNothingFound outweighs both the rule and listRequired: a missing payload then yields
    // a page without records.
    if ((rules.wholeEnvelope || shape.listRequired) && !shape.absentIsNothingFound)
        requirePayload(envelope, shape.records);
    const Json *records = member(envelope, shape.records);
    if (records && !records->is_array()) {
        // Named as the back-end names the list ("response", "vouchers").
        const std::string name = shape.records.substr(shape.records.rfind('/') + 1);
        throw MalformedAnswer("FormatException: the answer's " + name + " is not a list");
    }
    // With a readable check the records go through readableRecords and the number left out is kept
    // in skipped; without one the list is copied as it stands.
    if (records && shape.readable) {
        ReadableRecords read = readableRecords(*records, shape.readable);
        page.records = std::move(read.records);
        page.skipped = read.skipped;
    } else if (records) {
        page.records = *records;
    }
    // Lets callers tell an answer without the list from one whose list is empty.
    page.listed = records != nullptr;
    if (const Json *pagination = member(envelope, "/pagination"); pagination && !pagination->is_object())
        malformed("FormatException: the answer's pagination is not a JSON object");
    if (shape.hasNext.empty()) {
        page.hasNext = Envelope(envelope).hasNext();
    } else {
        // Only a JSON true means more pages follow. A missing flag, the text "true" or the number
        // 1 all end the paging.
        const Json *flag = member(envelope, shape.hasNext);
        page.hasNext = flag && flag->is_boolean() && flag->get<bool>();
    }
    page.total = countAt(envelope, shape.total, shape.totalAsText);
    page.pages = countAt(envelope, shape.pages, shape.totalAsText);
    page.current = countAt(envelope, shape.current, shape.totalAsText);
    // The results are dropped on purpose: the call is made for its check, so a bad count is
    // reported even though the page does not carry it.
    for (const std::string &count : shape.otherCounts)
        countAt(envelope, count, shape.totalAsText);
    if (!shape.beside.empty())
        page.beside = partsOf(envelope, shape.beside);
    // Runs last, so the hook is handed a page whose records, counts and parts beside the list are
    // already filled in.
    if (shape.typing)
        shape.typing(page);
    return page;
}

Page pageOf(const Parts &answer, const PageShape &shape, const Rules &rules)
{
    // Puts the parts back at their places, so that readPage applies the same checks as to a fresh
    // answer. Assigning through a JSON pointer creates the maps on the way: "/response/vouchers"
    // first makes "response". A place the parts do not hold reads as absent.
    Json rebuilt = Json::object();
    for (const auto &[place, member] : answer.members())
        rebuilt[Json::json_pointer(place)] = member;
    return readPage(rebuilt, shape, rules);
}

QCoro::Task<Page> page(ReadVerb verb, QString path, std::optional<Json> body, Options options, PageShape shape)
{
    // The shape is moved into the reader because the reader may run after this function has
    // returned.
    return Inner::exchange<Page>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                                 [shape = std::move(shape)](const ApiResult &result, const Rules &rules) {
                                     return readPage(acceptedEnvelope(result, rules), shape, rules);
                                 });
}

} // namespace ApiCall
