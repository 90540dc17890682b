/*
 * Keeps the parties of one store loaded so far and the subset the chosen chip lets through. Search
 * and sort go to the back-end as a new query through askQuery(); the chip filters what is already
 * here. Pages come back through take(), which stores the records, updates the totals and tells
 * listeners whether rows were replaced or appended. m_shown holds positions in m_loaded, so the
 * two must be changed together.
 */
#include "parties/party_list.h"
#include "core/api_exception.h"
#include "core/loadable.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "parties/parties_api.h"
#include "parties/party_fields.h"

const QList<PartyList::SortOption> &PartyList::customerSorts()
{
    static const QList<SortOption> options = {
        {QStringLiteral("Name (A-Z)"), QStringLiteral("name"), QStringLiteral("asc")},
        {QStringLiteral("Name (Z-A)"), QStringLiteral("name"), QStringLiteral("desc")},
        {QStringLiteral("Outstanding (High to Low)"), QStringLiteral("total_outstanding"), QStringLiteral("desc")},
        {QStringLiteral("Outstanding (Low to High)"), QStringLiteral("total_outstanding"), QStringLiteral("asc")},
        {QStringLiteral("Recently Created (Oldest First)"), QStringLiteral("created"), QStringLiteral("asc")},
        {QStringLiteral("Recently Created (Newest First)"), QStringLiteral("created"), QStringLiteral("desc")},
    };
    return options;
}

PartyList::PartyList(Kind kind, QString storeId, QObject *parent)
    : QObject(parent), m_kind(kind), m_storeId(std::move(storeId)),
      m_sortBy(QStringLiteral("name")),
      m_sortOrder(kind == Kind::Customers ? QStringLiteral("asc") : QStringLiteral("desc"))
{
    m_loader = new PageLoader(
        [customers = kind == Kind::Customers, storeId = m_storeId](int page, const Json &query) -> QCoro::Task<Page> {
            // Without a store the list asks nothing.
            if (storeId.isEmpty())
                throw LoadFailure(FailureKind::Other, QStringLiteral("Store ID is required"));
            PartyListOptions options;
            options.sortBy = jsonString(query, "sort_by");
            options.sortOrder = jsonString(query, "sort_order");
            // The customer list writes its count as text; the supplier list as a whole number.
            return PartiesApi::listPage(storeId, customers ? QStringLiteral("customers") : QStringLiteral("suppliers"),
                                        page, jsonString(query, "search"), options, customers, isParty);
        },
        this);
    // Both signals are connected before askQuery(), so no page the first query brings can be
    // missed.
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this](const Json &records) { take(records, true); });
    connect(m_loader, &PageLoader::pageLoaded, this, [this](const Json &records) { take(records, false); });
    askQuery();
}

PartyList::~PartyList() = default;

bool PartyList::isParty(const Json &record)
{
    // A name that is there must be a text (a number is read as one); without a name an id must do.
    const Json name = record.value("name", Json());
    // A name of another kind, such as true or a map, refuses the record even when it has an id.
    if (!name.is_null())
        return name.is_string() || name.is_number();
    return holdsTextOrNumber(record, "id");
}

void PartyList::setSearch(const QString &text)
{
    m_search = text;
    askQuery();
}

void PartyList::setSort(const QString &sortBy, const QString &sortOrder)
{
    m_sortBy = sortBy;
    m_sortOrder = sortOrder;
    askQuery();
}

void PartyList::askQuery()
{
    // Carries all three values each time, so changing the sort keeps the search and the other way
    // round.
    m_loader->setQuery(Json{{"search", toStd(m_search)}, {"sort_by", toStd(m_sortBy)}, {"sort_order", toStd(m_sortOrder)}});
}

void PartyList::setChip(Chip chip)
{
    m_chip = chip;
    m_shown.clear();
    // Sends no request: the chip sees just the pages loaded so far, and take() applies it to later
    // ones.
    for (size_t i = 0; i < m_loaded.size(); ++i)
        if (passes(m_loaded[i], m_chip))
            m_shown.push_back(int(i));
    Q_EMIT rowsReplaced();
}

bool PartyList::passes(const Json &record, Chip chip)
{
    // A balance that is missing or unreadable counts as 0 and so as settled; a negative one is
    // outstanding.
    const double balance = PartyFields::amount(record, "total_outstanding");
    switch (chip) {
    case Chip::Outstanding:
        return balance != 0;
    case Chip::Settled:
        return balance == 0;
    case Chip::All:
        break;
    }
    return true;
}

void PartyList::take(const Json &records, bool firstPage)
{
    m_count = m_loader->total().value_or(0);
    if (firstPage) {
        m_loaded = Json::array();
        m_shown.clear();
        m_skipped = 0;
    }
    m_skipped += m_loader->landed().skipped;
    // Read after a first page has cleared the rows and before new ones are added: with 20 rows
    // shown and 5 of a page's records passing the chip, the signal is rowsAppended(20, 5).
    const int shownBefore = rowCount();
    for (const Json &record : records) {
        m_loaded.push_back(record);
        if (passes(record, m_chip))
            m_shown.push_back(int(m_loaded.size()) - 1);
    }
    // Summed over everything loaded, not just the rows shown, so the chip does not alter it.
    m_totalOutstanding = 0;
    for (const Json &record : m_loaded)
        m_totalOutstanding += PartyFields::amount(record, "total_outstanding");
    // Emitted last, so listeners already find the new rows, count and total.
    if (firstPage)
        Q_EMIT rowsReplaced();
    else
        Q_EMIT rowsAppended(shownBefore, rowCount() - shownBefore);
}
