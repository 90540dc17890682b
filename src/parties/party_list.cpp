#include "parties/party_list.h"
#include "core/api_exception.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/store_owner_api_service.h"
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
      m_sortOrder(kind == Kind::Customers ? QStringLiteral("asc") : QStringLiteral("desc")),
      m_arrived(std::make_shared<Arrived>())
{
    m_loader = new PageLoader(
        [this, arrived = m_arrived](int page) -> QCoro::Task<Page> {
            // Read before the request: the list may be gone or asking anew when the answer comes.
            const bool customers = m_kind == Kind::Customers;
            const QString store = m_storeId;
            const QString query = m_pageQuery;
            PartyListOptions options;
            options.sortBy = m_sortBy;
            options.sortOrder = m_sortOrder;
            const Json envelope = co_await StoreOwnerApiService::getParties(
                store, customers ? QStringLiteral("customers") : QStringLiteral("suppliers"), page, query, options);
            // The list lives under "body": an answer without one is not a list of no parties.
            const Json body = envelope.value("body", Json());
            if (!body.is_object())
                throw MalformedAnswer("FormatException: the party list's body is not a JSON object");
            const ReadableRecords parties = readableRecords(body.value("parties", Json::array()), isParty);
            Page result;
            result.records = parties.records;
            arrived->skipped = parties.skipped;
            const Json pagination = body.value("pagination", Json::object());
            result.hasNext = pagination.is_object() && pagination.value("has_next", Json()) == Json(true);
            const Json count = body.value("count", Json());
            // The customer list reads both counts from their text; the supplier list takes a whole number.
            if (customers) {
                arrived->count = PartyFields::wholeNumberFromText(count);
                arrived->returned = PartyFields::wholeNumberFromText(body.value("returned", Json()));
            } else {
                arrived->count = count.is_number_integer() ? count.get<qint64>() : 0;
                arrived->returned = qint64(result.records.size());
            }
            co_return result;
        },
        this);
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this](const Json &records) { take(records, true); });
    connect(m_loader, &PageLoader::pageLoaded, this, [this](const Json &records) { take(records, false); });
}

PartyList::~PartyList() = default;

bool PartyList::isParty(const Json &record)
{
    // A name that is there must be a text (a number is read as one); without a name an id must do.
    const Json name = record.value("name", Json());
    if (!name.is_null())
        return name.is_string() || name.is_number();
    return holdsTextOrNumber(record, "id");
}

void PartyList::setSort(const QString &sortBy, const QString &sortOrder)
{
    m_sortBy = sortBy;
    m_sortOrder = sortOrder;
}

void PartyList::setChip(Chip chip)
{
    m_chip = chip;
    m_shown.clear();
    for (size_t i = 0; i < m_loaded.size(); ++i)
        if (passes(m_loaded[i], m_chip))
            m_shown.push_back(int(i));
    Q_EMIT rowsReplaced();
}

QCoro::Task<> PartyList::reload()
{
    if (!hasStore())
        co_return;
    m_pageQuery = m_search;
    co_await m_loader->reload();
}

bool PartyList::passes(const Json &record, Chip chip)
{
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
    m_count = m_arrived->count;
    m_returned = m_arrived->returned;
    if (firstPage) {
        m_loaded = Json::array();
        m_shown.clear();
        m_skipped = 0;
    }
    m_skipped += m_arrived->skipped;
    const int shownBefore = rowCount();
    for (const Json &record : records) {
        m_loaded.push_back(record);
        if (passes(record, m_chip))
            m_shown.push_back(int(m_loaded.size()) - 1);
    }
    m_totalOutstanding = 0;
    for (const Json &record : m_loaded)
        m_totalOutstanding += PartyFields::amount(record, "total_outstanding");
    if (firstPage)
        Q_EMIT rowsReplaced();
    else
        Q_EMIT rowsAppended(shownBefore, rowCount() - shownBefore);
}
