/*
 * Keeps the product lines of a purchase entry as JSON objects and works out their total and the
 * first thing wrong with them. Lines come from a search result or a generated template, both
 * through appendLine(), and are then edited by index through the setters. A second list,
 * m_lineInputs, runs parallel to m_items and holds number text that could not be parsed, so the
 * two must grow and shrink together. itemsChanged reports lines added or removed, changed reports
 * most other edits. Units and racks are read through m_lists on later calls, so those lists must
 * stay alive.
 */
#include "purchases/purchase_products_step.h"
#include "core/loadable.h"
#include "core/format.h"
#include "core/spawn.h"
#include "purchases/purchase_wizard_read.h"
#include "purchases/purchases_api.h"
#include <QPointer>
#include <QUuid>

using PurchaseRead::firstText;
using PurchaseRead::parsesAsNumber;
using PurchaseRead::presentText;

namespace {
// The first eight characters of a UUID's text are plain hex digits; the first dash comes after
// them.
QString randomHex8() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper(); }
} // namespace

// Maps a field to its key in the line's JSON. The array is indexed by the enum value, so its order
// must follow LineField, and a new field needs an entry both here and in lineLabel().
const char *PurchaseProductsStep::lineKey(LineField field)
{
    static constexpr const char *keys[] = {"quantity", "mrp", "cost_price", "selling_price"};
    return keys[field];
}

QString PurchaseProductsStep::lineLabel(LineField field)
{
    static const QStringList labels{QStringLiteral("Quantity"), QStringLiteral("MRP"), QStringLiteral("Cost"),
                                    QStringLiteral("Selling")};
    return labels.at(field);
}

PurchaseProductsStep::PurchaseProductsStep(QString storeId, const PurchaseStartLists *lists, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_lists(lists), m_idSource(randomHex8)
{
    m_search = new PurchaseSearch(
        kSearchDelay,
        [storeId = m_storeId](QString query) -> QCoro::Task<QList<Json>> {
            const std::optional<QList<Json>> answer = co_await PurchasesApi::searchTemplates(query, storeId, 1);
            co_return answer.value_or(QList<Json>());
        },
        this);
    connect(m_search, &PurchaseSearch::changed, this, &PurchaseProductsStep::changed);
}

// A finished search that found nothing still counts as showing results, so an empty list can be
// told from a search that is running or has failed.
bool PurchaseProductsStep::showsResults() const
{
    return !query().isEmpty() && !isSearching() && !searchState()->hasFailed();
}

QString PurchaseProductsStep::resultName(const Json &record)
{
    return firstText(record, {"product_combination_template_name", "product_name", "name", "title"},
                     QStringLiteral("Unknown Item"));
}

// Cuts and upper-cases again, so whatever m_idSource returns keeps the same form: "1a2b3c4d5e"
// becomes "AG-1A2B3C4D".
QString PurchaseProductsStep::newBarcode() const { return QStringLiteral("AG-") + m_idSource().left(8).toUpper(); }

// Adds one line without any signal, so callers can add several and announce them once. The record
// is copied whole before the line's own fields are set, which keeps extra fields such as gst_data
// for linePaise().
void PurchaseProductsStep::appendLine(const Json &record)
{
    Json line = record.is_object() ? record : Json::object();
    line["product_name"] =
        toStd(firstText(record, {"product_combination_template_name", "product_name", "name"},
                        QStringLiteral("Product Name")));
    line["quantity"] = 1.0;
    // The default unit wins, then the first unit if it has an id; otherwise the line starts
    // without a unit.
    if (m_lists->defaultUnitId)
        line["unit_id"] = toStd(*m_lists->defaultUnitId);
    else if (!m_lists->units.isEmpty() && presentText(m_lists->units.front(), "id"))
        line["unit_id"] = toStd(*presentText(m_lists->units.front(), "id"));
    else
        line["unit_id"] = nullptr;
    const double mrp = jsonDouble(record, "mrp");
    const double selling = jsonDouble(record, "selling_price");
    line["mrp"] = mrp;
    line["cost_price"] = jsonDouble(record, "cost_price");
    // A record without a positive selling price sells at MRP: MRP 120 and selling 0 give 120.
    line["selling_price"] = selling > 0 ? selling : mrp;
    line["tax_inclusive"] = false;
    line["mfg_date"] = nullptr;
    line["expiry_date"] = nullptr;
    line["godown_id"] = nullptr;
    line["rack_id"] = nullptr;
    line["barcode"] = toStd(presentText(record, "barcode").value_or(newBarcode()));
    line["is_expanded"] = true;
    m_items.append(line);
    // Keeps the parallel list in step; without it, the setters and problem() would look up this
    // line's input past the end.
    m_lineInputs.append(LineInput{});
}

// Adding the same record again makes a second line; quantities are not merged. Clearing the query
// closes the result list.
void PurchaseProductsStep::addProduct(const Json &record)
{
    appendLine(record);
    setQuery(QString());
    Q_EMIT itemsChanged();
}

// Adds one line for each combination of the template, or a single line for the template itself
// when it has none. Anything but an object is ignored and leaves the search as it is.
void PurchaseProductsStep::addGeneratedTemplate(const Json &published)
{
    if (!published.is_object())
        return;
    const Json productName = published.value("product_name", Json());
    Json category = Json("Category");
    // The child category is preferred as the more specific one; the loop stops at the first that
    // is present and not null.
    for (const char *key : {"child_category", "parent_category"})
        if (published.contains(key) && !published[key].is_null()) {
            category = published[key];
            break;
        }
    const Json combinations = published.value("combinations", Json());
    if (combinations.is_array() && !combinations.empty()) {
        for (const Json &combination : combinations) {
            const Json id = combination.is_object() ? combination.value("combination_id", Json()) : Json();
            Json name = combination.is_object() ? combination.value("combination_name", Json()) : Json();
            if (name.is_null())
                name = productName;
            // appendLine() prefers the combination template name over product_name, so lines of
            // one product are told apart by their combination.
            appendLine(Json::object({{"id", id},
                                     {"product_combination_template_id", id},
                                     {"product_combination_template_name", name},
                                     {"product_name", productName},
                                     {"category_name", category},
                                     {"product_image", nullptr}}));
        }
    } else {
        Json id = published.value("product_template_id", Json());
        if (id.is_null())
            id = published.value("id", Json());
        appendLine(Json::object({{"id", id},
                                 {"product_combination_template_id", id},
                                 {"product_combination_template_name", productName},
                                 {"product_name", productName},
                                 {"category_name", category},
                                 {"product_image", nullptr}}));
    }
    setQuery(QString());
    Q_EMIT itemsChanged();
}

// Later lines move down by one, so an index held from before the call may now mean another line.
void PurchaseProductsStep::removeProduct(int index)
{
    if (!validIndex(index))
        return;
    m_items.removeAt(index);
    // Must go with the item, or the unparsed text of later lines would belong to the wrong line.
    m_lineInputs.removeAt(index);
    Q_EMIT itemsChanged();
    Q_EMIT changed();
}

void PurchaseProductsStep::setLineNumber(int index, LineField field, const QString &text)
{
    if (!validIndex(index))
        return;
    double value = 0;
    QString &unparsed = m_lineInputs[index].unparsed[field];
    unparsed.clear();
    // Typing "12a" stores 0 as the value and keeps "12a" aside, so the field can show it and
    // problem() can name it. Blank text is no error: it stores 0 with nothing kept aside.
    if (!text.trimmed().isEmpty() && !parsesAsNumber(text, &value)) {
        unparsed = text;
        value = 0;
    }
    m_items[index][lineKey(field)] = value;
    Q_EMIT changed();
}

// Unparsed text comes back as typed. A zero reads as empty text, so an untouched price field does
// not show a 0 to be deleted first.
QString PurchaseProductsStep::lineNumberText(int index, LineField field) const
{
    if (!validIndex(index))
        return {};
    const QString &unparsed = m_lineInputs.at(index).unparsed.at(field);
    if (!unparsed.isEmpty())
        return unparsed;
    const Json &value = m_items.at(index).value(lineKey(field), Json());
    if (value.is_null() || jsonDouble(m_items.at(index), lineKey(field)) == 0)
        return {};
    return jsonText(value);
}

void PurchaseProductsStep::setLineUnit(int index, const QString &unitId)
{
    if (!validIndex(index))
        return;
    m_items[index]["unit_id"] = toStd(unitId);
    Q_EMIT changed();
}

void PurchaseProductsStep::setLineGodown(int index, const QString &godownId)
{
    if (!validIndex(index))
        return;
    m_items[index]["godown_id"] = toStd(godownId);
    // A rack belongs to one godown, so the earlier choice cannot stand once the godown is set.
    m_items[index]["rack_id"] = nullptr;
    Q_EMIT changed();
}

void PurchaseProductsStep::setLineRack(int index, const QString &rackId)
{
    if (!validIndex(index))
        return;
    m_items[index]["rack_id"] = toStd(rackId);
    Q_EMIT changed();
}

void PurchaseProductsStep::setLineTaxInclusive(int index, bool inclusive)
{
    if (!validIndex(index))
        return;
    m_items[index]["tax_inclusive"] = inclusive;
    Q_EMIT changed();
}

// Emits no changed(), unlike the other line setters; neither total() nor problem() depends on the
// barcode.
void PurchaseProductsStep::setLineBarcode(int index, const QString &barcode)
{
    if (!validIndex(index))
        return;
    m_items[index]["barcode"] = toStd(barcode);
}

QString PurchaseProductsStep::renewBarcode(int index)
{
    const QString code = newBarcode();
    setLineBarcode(index, code);
    return code;
}

// An invalid date, which includes a null QDate, is ignored, so this cannot clear a date already
// set. The expiry setter works the same way.
void PurchaseProductsStep::setLineMfgDate(int index, const QDate &date)
{
    if (!validIndex(index) || !date.isValid())
        return;
    m_items[index]["mfg_date"] = toStd(Format::date(date));
    Q_EMIT changed();
}

void PurchaseProductsStep::setLineExpiryDate(int index, const QDate &date)
{
    if (!validIndex(index) || !date.isValid())
        return;
    m_items[index]["expiry_date"] = toStd(Format::date(date));
    Q_EMIT changed();
}

void PurchaseProductsStep::setLineExpanded(int index, bool expanded)
{
    if (!validIndex(index))
        return;
    m_items[index]["is_expanded"] = expanded;
    Q_EMIT changed();
}

// A line with no godown yet gets no racks at all, not the full list.
QList<Json> PurchaseProductsStep::racksOf(const QString &godownId) const
{
    QList<Json> racks;
    if (godownId.isEmpty())
        return racks;
    for (const Json &rack : m_lists->racks)
        if (presentText(rack, "godown") == godownId)
            racks.append(rack);
    return racks;
}

QString PurchaseProductsStep::unitLabel(const Json &unit)
{
    return firstText(unit, {"code", "description", "name"}, QStringLiteral("Unit"));
}

// Gives the unit's full name, where unitLabel() prefers the code. Empty when the line has no unit
// or its id is not in the list.
QString PurchaseProductsStep::unitName(const Json &item) const
{
    const std::optional<QString> unitId = presentText(item, "unit_id");
    if (!unitId)
        return {};
    for (const Json &unit : m_lists->units)
        if (presentText(unit, "id") == unitId)
            return presentText(unit, "name").value_or(QString());
    return {};
}

double PurchaseProductsStep::lineTotal(const Json &item) { return Format::fromPaise(linePaise(item)); }

// A tax-inclusive line is cost times quantity. Otherwise the tax is added on top: cost 100,
// quantity 2 and rate 18 give 200 × 118 / 100 = 236.00, or 23600 paise. The rate comes from
// gst_data when that is an object, else from the line's gst_rate.
qint64 PurchaseProductsStep::linePaise(const Json &item)
{
    const double cost = jsonDouble(item, "cost_price");
    const double quantity = jsonDouble(item, "quantity");
    if (item.value("tax_inclusive", Json(false)) == Json(true))
        return Format::productPaise({cost, quantity});
    const Json gst = item.value("gst_data", Json());
    const double rate = gst.is_object() ? jsonDouble(gst, "igst_percent") : jsonDouble(item, "gst_rate");
    return Format::productPaise({cost, quantity, 100 + rate}, 1);
}

// Adds whole paise, so the total equals the sum of the line totals as shown and no floating-point
// error builds up.
double PurchaseProductsStep::total() const
{
    qint64 paise = 0;
    for (const Json &item : m_items)
        paise += linePaise(item);
    return Format::fromPaise(paise);
}

// Reports the first problem found, going through the lines in order, so the user fixes one thing
// at a time. MRP must be a number but may be 0.
std::optional<QString> PurchaseProductsStep::problem() const
{
    if (m_items.isEmpty())
        return QStringLiteral("Please add at least one product");
    for (int i = 0; i < m_items.size(); ++i) {
        const Json &item = m_items.at(i);
        const QString name = presentText(item, "product_name").value_or(QStringLiteral("Product %1").arg(i + 1));
        // Comes before the value checks because unparsed text is stored as 0: a cost of "12a"
        // should be called not a number, not missing.
        for (int f = 0; f < kLineFieldCount; ++f)
            if (!m_lineInputs.at(i).unparsed.at(f).isEmpty())
                return name + QStringLiteral(": ") + lineLabel(LineField(f)) + QStringLiteral(" is not a number");
        // Written as "not above 0" so that a NaN, for which every comparison is false, is refused
        // as well.
        if (!(jsonDouble(item, "quantity") > 0))
            return name + QStringLiteral(": Quantity must be greater than 0");
        if (!(jsonDouble(item, "cost_price") > 0))
            return name + QStringLiteral(": Cost price is required");
        if (!(jsonDouble(item, "selling_price") > 0))
            return name + QStringLiteral(": Selling price is required");
        if (!presentText(item, "godown_id"))
            return name + QStringLiteral(": Please select a godown");
    }
    return std::nullopt;
}
