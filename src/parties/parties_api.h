#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include "core/page_loader.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// Named options of the party list.
struct PartyListOptions
{
    std::optional<QString> asOfDate;
    bool includeAgingReport = false;
    bool includeLedgerReport = false;
    std::optional<QString> ledgerEndDate;
    std::optional<QString> ledgerStartDate;
    int pageSize = 25;
    QString sortBy = QStringLiteral("name");
    QString sortOrder = QStringLiteral("desc");
};

// The store's customers and suppliers, a page at a time.
namespace PartiesApi {
inline const QString kListPath = QStringLiteral("/party-list/");

// filter: "customers" or "suppliers"; an empty search stays out of the body.
Json listBody(const QString &storeId, const QString &filter, int page, const std::optional<QString> &search,
              const PartyListOptions &options);
// One page: the parties under "body" (an answer without its "body" map could not be read), whether
// more follow ("body"."pagination"."has_next") and the back-end's "count", which the customer list
// writes as text (countAsText). Entries `readable` refuses are skipped and counted. Failures are
// raised under "Failed to fetch parties: ".
QCoro::Task<Page> listPage(QString storeId, QString filter, int page, std::optional<QString> search,
                           PartyListOptions options = {}, bool countAsText = false, RecordCheck readable = {});
} // namespace PartiesApi
