/*
 * Takes a supplier invoice as read and turns it into fields for a purchase entry, in three steps
 * that pass one purchase JSON along. The line review copies each line into editable texts, fills
 * in units, godowns and racks, and links lines to product templates. Its texts, ids, suggestions
 * and links are all keyed by the line's index, so the set of lines stays fixed after construction.
 * Edits reach the JSON only through updatedData(), which should follow a clean problem() because
 * unreadable numbers become 0 there. The payment step derives total, due and amount from such
 * JSON, and InvoiceEntry shapes the final fields. Sums are kept in whole paise.
 */
#include "purchases/invoice_road_state.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/loadable.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include "purchases/purchases_api.h"
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace InvoiceRoad {
namespace {

// Only an absent key, a null or a record that is no object counts as missing. An empty string is a
// value, so a caller's value_or fallback does not replace it.
std::optional<QString> textOf(const Json &record, const char *key)
{
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    return jsonText(*it);
}

// An amount that is missing and one that cannot be read both come back as 0; callers that must
// tell them apart look at the field themselves, as InvoiceEntry::item does for the MRP.
double amountOr0(const Json &record, const char *key)
{
    if (!record.is_object() || !record.contains(key))
        return 0;
    return Format::readAmount(record[key]).value_or(0);
}

// A purchase without a product_data array gives an empty list. The elements are not checked to be
// objects, which is why the code that reads them tests is_object() first.
QList<Json> linesOf(const Json &purchase)
{
    QList<Json> lines;
    const Json response = UploadsApi::readingOf(purchase);
    const Json list = response.is_object() ? response.value("product_data", Json()) : Json();
    if (list.is_array())
        for (const Json &line : list)
            lines.append(line);
    return lines;
}

QString lineLabelText(int index, const Json &line)
{
    const QString name = textOf(line, "product_name").value_or(QString());
    return name.isEmpty() ? QStringLiteral("Item %1").arg(index + 1) : name;
}

// Lower is better: 0 for the same name, 1 when the template's name contains the line's, 2
// otherwise. For "rice", "Rice" ranks 0, "Brown Rice" 1 and "Wheat" 2. The caller must pass
// lowerName already in lower case, as only the template's side is lowered here.
int rankFor(const Json &templ, const QString &lowerName)
{
    const QString key = InvoiceLineReview::templateName(templ).toLower();
    if (key == lowerName)
        return 0;
    return key.contains(lowerName) ? 1 : 2;
}

} // namespace
} // namespace InvoiceRoad

// ---- the line review ----

InvoiceLineReview::InvoiceLineReview(Json purchaseData, std::optional<QString> supplierStoreId, QString storeId,
                                     IdSource idSource, QObject *parent)
    : QObject(parent), m_purchase(std::move(purchaseData)), m_supplierStoreId(std::move(supplierStoreId)),
      m_storeId(std::move(storeId)), m_load(new Loadable<Lists>(this))
{
    // The reading's lines are on show from the start; the lists only fill their choices, so a
    // failed list load is said over them with its Retry.
    m_load->show(Lists{});
    // Retry repeats only the lists; smart linking belongs to load() and is not run again.
    m_load->setRetry([this] { spawn(loadLists()); });
    // Without a given source, a generated barcode takes the first eight characters of a fresh UUID
    // in upper case, in the manner of GEN-1A2B3C4D.
    if (!idSource)
        idSource = []() { return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper(); };
    m_lines = InvoiceRoad::linesOf(m_purchase);
    const Json response = UploadsApi::readingOf(m_purchase);
    m_invoiceNumber = InvoiceRoad::textOf(response, "invoice_id").value_or(QString());
    m_invoiceDate = InvoiceRoad::textOf(response, "invoice_date").value_or(QString());
    // Each line appends exactly one set of texts, so m_fields and m_lines share their indexes; the
    // other methods count on it.
    for (int i = 0; i < m_lines.size(); ++i) {
        const Json &line = m_lines.at(i);
        std::array<QString, kFieldCount> f;
        f[Hsn] = InvoiceRoad::textOf(line, "hsn_sac_code").value_or(QString());
        // The quantity as read (1.125 kg stays 1.125): only its whole form is tidied, as the entry sends it.
        const Json quantity = line.is_object() ? line.value("quantity", Json()) : Json();
        // A readable quantity of 2.0 shows as "2". Text that is no number stays as it was read, so
        // that problem() can name it, and only a null or empty one becomes "1".
        f[Quantity] = Format::readAmount(quantity) ? jsonText(InvoiceEntry::quantity(line))
                                                   : fmt(quantity).value_or(QStringLiteral("1"));
        f[Rate] = InvoiceRoad::textOf(line, "rate").value_or(QStringLiteral("0"));
        f[Mrp] = fmt(line.is_object() ? line.value("mrp", Json()) : Json()).value_or(QStringLiteral("0"));
        // A selling price of 0 or less, or one that is no number, gives way to the MRP: selling 0
        // with MRP 50 shows "50".
        const std::optional<QString> selling = InvoiceRoad::textOf(line, "selling_price");
        if (selling && Format::readAmount(*selling).value_or(0) > 0)
            f[SellingPrice] = *selling;
        else
            f[SellingPrice] = InvoiceRoad::textOf(line, "mrp").value_or(QStringLiteral("0"));
        // The argument of value_or is evaluated either way, so idSource is called once for every
        // line, also for those that bring their own barcode.
        f[Barcode] = InvoiceRoad::textOf(line, "barcode").value_or(QStringLiteral("GEN-") + idSource());
        f[MfgDate] = InvoiceRoad::textOf(line, "manufactured_on_date").value_or(QString());
        f[ExpiryDate] = InvoiceRoad::textOf(line, "expiry_date").value_or(QString());
        m_fields.append(f);
        // Ids are stored only when the reading has them: a missing entry is what tells
        // applyDefaults() that it may choose one.
        if (const auto id = InvoiceRoad::textOf(line, "unit_id"))
            m_unitIds.insert(i, *id);
        if (const auto id = InvoiceRoad::textOf(line, "godown_id"))
            m_godownIds.insert(i, *id);
        if (const auto id = InvoiceRoad::textOf(line, "rack_id"))
            m_rackIds.insert(i, *id);
    }
}

QString InvoiceLineReview::lineName(int index) const
{
    return InvoiceRoad::textOf(m_lines.at(index), "product_name").value_or(QString());
}

// A linked line goes by its product's name. If that is empty the name read from the invoice is
// used, and then "Unknown".
QString InvoiceLineReview::lineTitle(int index) const
{
    if (isLinked(index) && !m_linkedNames.value(index).isEmpty())
        return m_linkedNames.value(index);
    const QString name = lineName(index);
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString InvoiceLineReview::field(int index, Field field) const
{
    return index >= 0 && index < m_fields.size() ? m_fields.at(index).at(field) : QString();
}

// Setting the text a field already has emits nothing, so a view that writes back what it was just
// shown does not start another round of updates.
void InvoiceLineReview::setField(int index, Field field, const QString &text)
{
    if (index < 0 || index >= m_fields.size() || m_fields.at(index).at(field) == text)
        return;
    m_fields[index][field] = text;
    Q_EMIT changed();
}

// Whole numbers lose their decimals and others get two: 12.0 gives "12" and 12.5 gives "12.50",
// from a number or from text alike. Text that is no number is returned unchanged. Null and empty
// text give no value, which leaves the default to the caller.
std::optional<QString> InvoiceLineReview::fmt(const Json &value)
{
    const auto decimal = [](double number) {
        QString text = Format::fixed(number, 2);
        if (text.endsWith(QLatin1String(".00")))
            text.chop(3);
        return text;
    };
    if (value.is_null())
        return std::nullopt;
    if (value.is_number_integer())
        return jsonText(value);
    if (value.is_number_float())
        return decimal(value.get<double>());
    if (value.is_string()) {
        const QString text = jsonText(value);
        if (text.isEmpty())
            return std::nullopt;
        if (const std::optional<double> number = Format::readAmount(text))
            return decimal(*number);
        return text;
    }
    return jsonText(value);
}

// ---- units, godowns, racks ----

QCoro::Task<> InvoiceLineReview::load()
{
    // The review can be destroyed while the lists are awaited, so the guard is asked before any
    // member is used again. Linking needs none of the lists; it merely waits until their load has
    // ended.
    QPointer<InvoiceLineReview> self(this);
    co_await loadLists();
    if (!self)
        co_return;
    co_await runSmartLinking();
}

bool InvoiceLineReview::isLoading() const { return m_load->isLoading(); }

QCoro::Task<> InvoiceLineReview::loadLists()
{
    // The request holds its own copy of the store id and collects into a local Lists. The members
    // are set together once all three calls have answered, so a failure at the racks does not
    // leave new units beside old godowns.
    auto ask = [storeId = m_storeId]() -> QCoro::Task<Lists> {
        Lists lists;
        lists.units = co_await StoreListsApi::getUnits(storeId);
        lists.godowns = co_await StoreListsApi::getGodowns(storeId);
        lists.racks = co_await StoreListsApi::getRacks(storeId);
        co_return lists;
    };
    Loadable<Lists>::Ends ends;
    ends.answered = [this](const Lists &lists) {
        m_units = lists.units;
        m_godowns = lists.godowns;
        m_racks = lists.racks;
        applyDefaults();
    };
    ends.failed = [](std::exception_ptr failure) {
        qCDebug(lcConsole).noquote() << QStringLiteral("Error fetching dropdown data: ") + exceptionText(failure);
        return true;
    };
    // An overtaken load leaves the signals to the newer one. Every other end, a failure included,
    // announces itself.
    if (co_await m_load->load(std::move(ask), QString(), std::move(ends)) == LoadEnd::Overtaken)
        co_return;
    Q_EMIT choicesChanged();
    Q_EMIT changed();
}

// Fills gaps only, so a Retry keeps the units and godowns already chosen. The godown has to be
// settled before the rack, because the rack is picked from that godown's own: with godown G2 and a
// read rack of G1, the rack is dropped and the first rack of G2 takes its place.
void InvoiceLineReview::applyDefaults()
{
    const std::optional<QString> unit = defaultUnitId(m_units);
    for (int i = 0; i < m_lines.size(); ++i) {
        if (!m_unitIds.contains(i) && unit)
            m_unitIds.insert(i, *unit);
        if (!m_godownIds.contains(i) && !m_godowns.isEmpty())
            m_godownIds.insert(i, InvoiceRoad::textOf(m_godowns.first(), "id").value_or(QString()));
        // A line without a godown gives an empty id here, and racksOf() matches that to racks that
        // name no godown; the contains() tests below keep such racks from being chosen.
        const QString godown = m_godownIds.value(i);
        const QList<Json> own = racksOf(godown);
        // A read rack that lies in another godown is not offered for this line: it goes.
        if (m_rackIds.contains(i) && m_godownIds.contains(i)
            && std::none_of(own.begin(), own.end(), [&](const Json &rack) {
                   return InvoiceRoad::textOf(rack, "id") == m_rackIds.value(i);
               }))
            m_rackIds.remove(i);
        // A godown with no racks leaves the line without one, and updatedData() then writes null.
        if (!m_rackIds.contains(i) && m_godownIds.contains(i) && !own.isEmpty())
            m_rackIds.insert(i, InvoiceRoad::textOf(own.first(), "id").value_or(QString()));
    }
}

// Keeps the order of the loaded list, so the first rack here is the one applyDefaults() picks.
QList<Json> InvoiceLineReview::racksOf(const QString &godownId) const
{
    QList<Json> racks;
    for (const Json &rack : m_racks)
        if (InvoiceRoad::textOf(rack, "godown").value_or(QString()) == godownId)
            racks.append(rack);
    return racks;
}

// The first unit in list order that looks like pieces wins, by its exact code or by a part of its
// name, whatever the case. If none does, the first unit is taken; only an empty list gives no
// value.
std::optional<QString> InvoiceLineReview::defaultUnitId(const QList<Json> &units)
{
    if (units.isEmpty())
        return std::nullopt;
    for (const Json &unit : units) {
        const QString code = InvoiceRoad::textOf(unit, "code").value_or(QString()).toUpper();
        const QString name = InvoiceRoad::textOf(unit, "name").value_or(QString()).toUpper();
        if (code == QLatin1String("PCS") || code == QLatin1String("NOS") || name.contains(QLatin1String("PCS"))
            || name.contains(QLatin1String("PIECES")))
            return InvoiceRoad::textOf(unit, "id").value_or(QString());
    }
    return InvoiceRoad::textOf(units.first(), "id").value_or(QString());
}

void InvoiceLineReview::setUnit(int index, const QString &id)
{
    m_unitIds.insert(index, id);
    Q_EMIT changed();
}

// The old rack lies in the old godown, so it goes with it. No new one is picked here: the line has
// no rack until setRack() or the next applyDefaults(). The racks on offer change as well, hence
// both signals.
void InvoiceLineReview::setGodown(int index, const QString &id)
{
    m_godownIds.insert(index, id);
    m_rackIds.remove(index);
    Q_EMIT choicesChanged();
    Q_EMIT changed();
}

void InvoiceLineReview::setRack(int index, const QString &id)
{
    m_rackIds.insert(index, id);
    Q_EMIT changed();
}

// ---- smart linking ----

QString InvoiceLineReview::templateName(const Json &record)
{
    // A product_name that is present wins even when empty; the template name is asked only when it
    // is missing or null.
    if (const auto name = InvoiceRoad::textOf(record, "product_name"))
        return *name;
    return InvoiceRoad::textOf(record, "product_combination_template_name").value_or(QString());
}

// Gives a published product the keys that link() and templateName() read, so it can be linked like
// a search result. The first combination stands for the product when there are several. The record
// passed in must be a JSON object.
Json InvoiceLineReview::templateFromPublished(const Json &published)
{
    const Json combinations = published.value("combinations", Json());
    const bool hasCombinations = combinations.is_array() && !combinations.empty();
    const Json first = hasCombinations && combinations.front().is_object() ? combinations.front() : Json::object();
    Json id;
    if (hasCombinations)
        id = first.value("combination_id", Json());
    else
        id = published.value("product_template_id", Json());
    // The plain id is a fallback only for a product without combinations. A combination lacking
    // its own id keeps null, so the product's id is never passed off as a combination's.
    if (!hasCombinations && id.is_null())
        id = published.value("id", Json());
    Json name = hasCombinations ? first.value("combination_name", Json()) : Json();
    if (name.is_null())
        name = published.value("product_name", Json());
    Json category = published.value("child_category", Json());
    if (category.is_null())
        category = published.value("parent_category", Json());
    return Json::object({{"id", id},
                         {"product_id", id},
                         {"products_combination_template_id", id},
                         {"product_name", name},
                         {"product_combination_template_name", name},
                         {"category_name", category},
                         {"gst_data", Json::object({{"hsn_code", published.value("hsn_code", Json())}})}});
}

// The sort is stable, so templates of equal rank stay in the order the search gave them. For
// "rice", the list Brown Rice, Wheat, Rice becomes Rice, Brown Rice, Wheat. hasCloseMatch(),
// quickLink() and linkAll() rely on the best one being first.
QList<Json> InvoiceLineReview::ranked(const QList<Json> &templates, const QString &lineName)
{
    const QString lower = lineName.toLower();
    QList<Json> sorted = templates;
    std::stable_sort(sorted.begin(), sorted.end(), [&lower](const Json &a, const Json &b) {
        return InvoiceRoad::rankFor(a, lower) < InvoiceRoad::rankFor(b, lower);
    });
    return sorted;
}

QCoro::Task<> InvoiceLineReview::runSmartLinking()
{
    if (m_lines.isEmpty())
        co_return;
    // Every search suspends, and the review may be gone when it returns; the guard is checked
    // before the loop touches a member again.
    QPointer<InvoiceLineReview> self(this);
    const QString storeId = m_storeId;
    m_smartLinking = true;
    Q_EMIT changed();
    // The lines are searched one after another, and each result is announced as it comes, so
    // suggestions appear while later lines are still waiting.
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = lineName(i);
        if (name.isEmpty())
            continue;
        // A failed search ends the whole run: the lines after it get no suggestions, while those
        // already found stay.
        try {
            auto search = PurchasesApi::searchTemplates(name, storeId, 1);
            const std::optional<QList<Json>> found = co_await std::move(search);
            if (!self)
                co_return;
            if (found && !found->isEmpty()) {
                m_suggestions.insert(i, ranked(*found, name));
                Q_EMIT changed();
            }
        } catch (...) {
            qCDebug(lcConsole).noquote() << QStringLiteral("Smart linking error: ") +
                                                 exceptionText(std::current_exception());
            break;
        }
    }
    // The catch leaves the loop without asking the guard, so it is asked again before the flag is
    // cleared.
    if (!self)
        co_return;
    m_smartLinking = false;
    Q_EMIT changed();
}

// The list is already ranked, so its first entry decides: if that one is neither equal to the name
// nor contains it, no other does.
bool InvoiceLineReview::hasCloseMatch(int index) const
{
    const QList<Json> list = m_suggestions.value(index);
    return !list.isEmpty() && InvoiceRoad::rankFor(list.first(), lineName(index).toLower()) <= 1;
}

// Uses the same test as linkAll(), so the number shown is the number of lines that button would
// link.
int InvoiceLineReview::bannerCount() const
{
    int count = 0;
    for (int i = 0; i < m_lines.size(); ++i)
        if (!isLinked(i) && hasCloseMatch(i))
            ++count;
    return count;
}

// ---- links ----

bool InvoiceLineReview::allLinked() const
{
    // An invoice without lines counts as all linked; problem() is what stops it.
    for (int i = 0; i < m_lines.size(); ++i)
        if (!isLinked(i))
            return false;
    return true;
}

// Takes the best suggestion even when it is no close match, unlike linkAll().
void InvoiceLineReview::quickLink(int index)
{
    const QList<Json> list = m_suggestions.value(index);
    if (!list.isEmpty())
        link(index, list.first(), LinkKind::Smart);
}

// Lines that are linked already keep their product. The last signal is needed for the hidden
// banner, since link() may not have run at all.
void InvoiceLineReview::linkAll()
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (!isLinked(i) && hasCloseMatch(i))
            link(i, m_suggestions.value(i).first(), LinkKind::Smart);
    m_showBanner = false;
    Q_EMIT changed();
}

// Links the line and overwrites its texts with what the template knows, edits made by hand
// included. Linking again replaces the earlier link.
void InvoiceLineReview::link(int index, const Json &templ, LinkKind kind)
{
    if (index < 0 || index >= m_fields.size())
        return;
    QString id;
    // The first of these keys that has a value gives the id, from the most specific to the
    // plainest.
    for (const char *key : {"products_combination_template_id", "product_id", "id"})
        if (const auto text = InvoiceRoad::textOf(templ, key)) {
            id = *text;
            break;
        }
    m_linkedIds.insert(index, id);
    // "Unknown Product" is only for a template with neither name key. A name that is present but
    // empty is stored as such, and lineTitle() then shows the line's own.
    const bool named = InvoiceRoad::textOf(templ, "product_name") ||
                       InvoiceRoad::textOf(templ, "product_combination_template_name");
    m_linkedNames.insert(index, named ? templateName(templ) : QStringLiteral("Unknown Product"));
    // A product picked by search gets its price as jsonText writes the number; the other kinds get
    // the form of fmt(), such as 12.50.
    const auto write = [kind](double value) {
        return kind == LinkKind::Search ? jsonText(Json(value)) : fmt(Json(value)).value_or(QStringLiteral("0"));
    };
    std::array<QString, kFieldCount> &f = m_fields[index];
    const double mrp = InvoiceRoad::amountOr0(templ, "mrp");
    if (mrp > 0)
        f[Mrp] = write(mrp);
    const double selling = InvoiceRoad::amountOr0(templ, "selling_price");
    // The selling price is always rewritten: from the template's own, else its MRP, else the MRP
    // the line already shows. A template with MRP 60 and no selling price sets both to 60; one
    // with neither, on a line with MRP 55, sets the selling price to 55.
    f[SellingPrice] = write(selling > 0 ? selling : mrp > 0 ? mrp : Format::readAmount(f[Mrp]).value_or(0));
    // Barcode and HSN are replaced only if the template has them, so a generated barcode survives
    // a template without one.
    if (const auto barcode = InvoiceRoad::textOf(templ, "barcode"))
        f[Barcode] = *barcode;
    const Json gst = templ.is_object() ? templ.value("gst_data", Json()) : Json();
    if (const auto hsn = InvoiceRoad::textOf(gst, "hsn_code"))
        f[Hsn] = *hsn;
    Q_EMIT changed();
}

// The texts written by link() stay as they are. The suggestions stay too, so bannerCount() can
// count the line again.
void InvoiceLineReview::unlink(int index)
{
    m_linkedIds.remove(index);
    m_linkedNames.remove(index);
    Q_EMIT changed();
}

QString InvoiceLineReview::unlinkedMessage() const
{
    QStringList names;
    for (int i = 0; i < m_lines.size(); ++i)
        if (!isLinked(i))
            names << InvoiceRoad::lineLabelText(i, m_lines.at(i));
    return QStringLiteral("Please link all products before continuing. Unlinked: ") + names.join(QStringLiteral(", "));
}

// Each line becomes whole paise before it is added, just as in InvoiceEntry::total(), so the
// review and the payment step agree. Two at 12.50 add 2500 paise. A text that is no number counts
// as 0 while it is being typed.
double InvoiceLineReview::total() const
{
    qint64 paise = 0;
    for (const auto &f : m_fields)
        paise += Format::productPaise({Format::readAmount(f[Quantity]).value_or(0), Format::readAmount(f[Rate]).value_or(0)});
    return Format::fromPaise(paise);
}

// ---- the hand-over ----

std::optional<InvoiceLineReview::Problem> InvoiceLineReview::problem() const
{
    if (m_lines.isEmpty())
        return Problem{QStringLiteral("No invoice lines to enter")};
    static const std::array<std::pair<Field, const char *>, 4> numbers{
        {{Quantity, "Quantity"}, {Rate, "Cost Price"}, {Mrp, "MRP"}, {SellingPrice, "Sell Price"}}};
    // Stops at the first bad text, line by line. A nameless second line with the rate "abc" gives
    // "Item 2: Cost Price is not a number".
    for (int i = 0; i < m_lines.size(); ++i)
        for (const auto &[f, label] : numbers)
            if (!Format::readAmount(m_fields.at(i).at(f)))
                return Problem{InvoiceRoad::lineLabelText(i, m_lines.at(i)) + QStringLiteral(": ") +
                               QLatin1String(label) + QStringLiteral(" is not a number")};
    // Any form that readDate() understands passes, not only the one the message names.
    if (!InvoiceEntry::readDate(m_invoiceDate))
        return Problem{QStringLiteral("Please enter the invoice date as yyyy-MM-dd"), true};
    return std::nullopt;
}

// Works on a copy, so m_purchase keeps the reading as it came and the method can be called again
// after further edits.
Json InvoiceLineReview::updatedData() const
{
    Json purchase = m_purchase.is_object() ? m_purchase : Json::object();
    // This reference points into purchase, so writing to it changes the copy that is returned.
    Json &response = UploadsApi::readingIn(purchase);
    response["invoice_id"] = toStd(m_invoiceNumber);
    response["invoice_date"] = toStd(m_invoiceDate);
    Json lines = Json::array();
    // A line with no choice gets an explicit null, which also clears an id from the reading that
    // was dropped since.
    const auto choice = [](const QMap<int, QString> &ids, int i) {
        return ids.contains(i) ? Json(toStd(ids.value(i))) : Json();
    };
    for (int i = 0; i < m_lines.size(); ++i) {
        Json line = m_lines.at(i).is_object() ? m_lines.at(i) : Json::object();
        const auto &f = m_fields.at(i);
        // An unlinked line keeps whatever template id the reading had.
        if (isLinked(i))
            line["products_combination_template_id"] = toStd(m_linkedIds.value(i));
        line["hsn_sac_code"] = toStd(f[Hsn]);
        line["unit_id"] = choice(m_unitIds, i);
        line["godown_id"] = choice(m_godownIds, i);
        line["rack_id"] = choice(m_rackIds, i);
        line["barcode"] = toStd(f[Barcode]);
        // The empty dates have to be filled here: InvoiceEntry::item() has the same two fallbacks,
        // but uses them only for a missing or null date, not for an empty text.
        line["manufactured_on_date"] = toStd(f[MfgDate].isEmpty() ? QStringLiteral("1999-01-01") : f[MfgDate]);
        line["expiry_date"] = toStd(f[ExpiryDate].isEmpty() ? QStringLiteral("2050-01-01") : f[ExpiryDate]);
        line["quantity"] = Format::readAmount(f[Quantity]).value_or(0);
        line["rate"] = Format::readAmount(f[Rate]).value_or(0);
        line["mrp"] = Format::readAmount(f[Mrp]).value_or(0);
        line["selling_price"] = Format::readAmount(f[SellingPrice]).value_or(0);
        lines.push_back(std::move(line));
    }
    response["product_data"] = std::move(lines);
    return purchase;
}

// ---- the payment step ----

const QStringList &PaymentStepValue::statuses()
{
    static const QStringList list{kUnpaid, kPaid, kPartial};
    return list;
}

// The line count and the total are taken once, from the JSON as it is now; later edits to the
// purchase need a new value.
PaymentStepValue::PaymentStepValue(const Json &purchaseData)
    : m_items(int(InvoiceRoad::linesOf(purchaseData).size())), m_total(InvoiceEntry::total(purchaseData))
{
}

// Partial keeps the text that is there. With a total of 500, going from paid to partial leaves
// "500.00", which problem() refuses until it is lowered.
void PaymentStepValue::setStatus(const QString &status)
{
    m_status = status;
    if (status == kPaid)
        m_amountPaidText = Format::fixed(m_total, 2);
    else if (status == kUnpaid)
        m_amountPaidText.clear();
}

// The due is held between 0 and the total: of 100, paying 30 leaves 70 and paying 120 leaves 0,
// not -20. An unreadable amount counts as nothing paid. With a total of -50 and nothing paid the
// due is -50.
double PaymentStepValue::due() const
{
    const qint64 total = Format::paise(m_total);
    qint64 due = total - Format::paise(Format::readMoney(m_amountPaidText).value_or(0));
    // A negative total has no range to hold within: its due stays what the sum gives, at most 0.
    due = std::min(due, std::max<qint64>(total, 0));
    return Format::fromPaise(std::max(due, std::min<qint64>(total, 0)));
}

std::optional<QString> PaymentStepValue::problem() const
{
    if (m_status != kPartial)
        return std::nullopt;
    const std::optional<double> paid = Format::readMoney(m_amountPaidText);
    if (!paid)
        return QStringLiteral("Enter a valid amount paid");
    // Compared in whole paise, so a fraction too small to pay cannot make the full total look
    // partial. For a total of 0 or less no amount passes.
    if (!(Format::paise(*paid) > 0 && Format::paise(*paid) < Format::paise(m_total)))
        return QStringLiteral("A partial payment must be above 0 and below the total");
    return std::nullopt;
}

// Paid sends the total itself and ignores the text. A partial amount that cannot be read would go
// out as 0, so problem() has to be asked first.
double PaymentStepValue::amountToSend() const
{
    if (m_status == kPaid)
        return Format::money(m_total);
    if (m_status == kPartial)
        return Format::readMoney(m_amountPaidText).value_or(0);
    return 0;
}

// ---- the entry ----

std::optional<QDate> InvoiceEntry::readDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // Text of this shape is decided here alone: 2024-02-30 is refused and not tried against the
    // other patterns.
    if (iso.match(text).hasMatch()) {
        const QDate date = Format::parseDate(text);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    // The order settles ambiguous dates, day before month: 03/04/2024 is 3 April. 04/25/2024 has
    // no month 25, so it falls through to the month-first pattern and is 25 April.
    static const QStringList patterns{QStringLiteral("dd-MMM-yyyy"), QStringLiteral("dd/MM/yyyy"),
                                      QStringLiteral("MM/dd/yyyy"),  QStringLiteral("dd-MM-yyyy"),
                                      QStringLiteral("yyyy/MM/dd"),  QStringLiteral("MMM dd, yyyy"),
                                      QStringLiteral("d-MMM-yyyy")};
    // The C locale reads English month names such as Jan, whatever language the system is set to.
    const QLocale c = QLocale::c();
    for (const QString &pattern : patterns) {
        const QDate date = c.toDate(text, pattern);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

// Case does not matter, and any status other than these two counts as unpaid.
QString InvoiceEntry::statusCode(const QString &paymentStatus)
{
    const QString lower = paymentStatus.toLower();
    if (lower == QLatin1String("paid"))
        return QStringLiteral("PAID");
    if (lower == QLatin1String("partially paid"))
        return QStringLiteral("PARTIAL");
    return QStringLiteral("UNPAID");
}

qint64 InvoiceEntry::linePaise(const Json &line)
{
    return Format::productPaise({InvoiceRoad::amountOr0(line, "quantity"), InvoiceRoad::amountOr0(line, "rate")});
}

double InvoiceEntry::total(const Json &purchaseData)
{
    qint64 paise = 0;
    for (const Json &line : InvoiceRoad::linesOf(purchaseData))
        paise += linePaise(line);
    return Format::fromPaise(paise);
}

// Whole quantities go out as integers, 2.0 as 2, while 1.125 stays a fraction. The bound keeps the
// cast within the range of qint64, where a larger double could overflow.
Json InvoiceEntry::quantity(const Json &line)
{
    const double value = InvoiceRoad::amountOr0(line, "quantity");
    if (std::trunc(value) == value && std::abs(value) < 9e15)
        return Json(qint64(value));
    return Json(value);
}

Json InvoiceEntry::item(const Json &line, const QString &date)
{
    const auto text = [&line](const char *key, const QString &fallback = QString()) {
        return toStd(InvoiceRoad::textOf(line, key).value_or(fallback));
    };
    const double rate = InvoiceRoad::amountOr0(line, "rate");
    // A missing or null MRP is sent as 0, but one that is there and cannot be read takes the cost
    // rate instead.
    double mrp = 0;
    if (line.is_object() && line.contains("mrp") && !line["mrp"].is_null())
        mrp = Format::readAmount(line["mrp"]).value_or(rate);
    // A missing selling price takes the MRP worked out above. It is sent as text, unlike the cost
    // and the MRP, which are numbers.
    const Json selling = line.is_object() ? line.value("selling_price", Json()) : Json();
    // An id that is missing or null, as updatedData() writes for an open choice, becomes an empty
    // string here.
    return Json::object({{"products_combination_template_id", text("products_combination_template_id")},
                         {"qty", quantity(line)},
                         {"cost_amount_including_tax", rate},
                         {"mrp", mrp},
                         {"selling_price_including_tax", toStd(jsonText(selling.is_null() ? Json(mrp) : selling))},
                         {"godown_id", text("godown_id")},
                         {"rack_id", text("rack_id")},
                         {"unit_id", text("unit_id")},
                         {"barcode", text("barcode")},
                         {"manufactured_on_date", text("manufactured_on_date", QStringLiteral("1999-01-01"))},
                         {"expiry_date", text("expiry_date", QStringLiteral("2050-01-01"))},
                         {"purchase_date", toStd(date)}});
}

// The date comes from the caller and not from the reading's own text, and the same one is written
// on the entry and on each item. No supplier store gives an empty id.
PurchasesApi::EntryFields InvoiceEntry::fields(const Json &purchaseData, const QString &storeId,
                                               const std::optional<QString> &supplierStoreId,
                                               const QString &paymentStatus, double amountPaid, const QDate &date)
{
    const Json response = UploadsApi::readingOf(purchaseData);
    PurchasesApi::EntryFields fields;
    fields.storeId = storeId;
    fields.supplierStoreId = supplierStoreId.value_or(QString());
    fields.invoiceNumber = InvoiceRoad::textOf(response, "invoice_id").value_or(QString());
    fields.date = Format::date(date);
    fields.items = Json::array();
    for (const Json &line : InvoiceRoad::linesOf(purchaseData))
        fields.items.push_back(item(line, fields.date));
    fields.paymentStatus = statusCode(paymentStatus);
    fields.amountPaid = Format::money(amountPaid);
    return fields;
}
