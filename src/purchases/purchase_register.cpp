/*
 * Keeps the purchase vouchers loaded page by page and turns them into what the register's table
 * and cards display. PurchaseRegister joins a PageLoader to a PurchaseTableModel: a first page
 * replaces the model's rows, a later one is appended, and changed() follows once rows and count
 * are both up to date. The model holds the vouchers in m_rows and the indexes of those passing the
 * payment filter in m_shown, so a new filter needs no request. A new date range only changes the
 * loader's query; callers start the load themselves, as PurchaseScreen does with refresh().
 */
#include "purchases/purchase_register.h"
#include "core/api_exception.h"
#include "purchases/purchases_api.h"
#include "ui/kit/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/tone.h"
#include <cmath>

// ---- the table model ----

void PurchaseTableModel::replaceRecords(const Json &rows)
{
    // The reset spans both m_rows and m_shown because m_shown holds indexes into m_rows: a view
    // reading between the two steps could look up positions that no longer exist.
    beginResetModel();
    m_rows = Json::array();
    m_skipped = 0;
    for (const Json &row : rows) {
        if (row.is_object())
            m_rows.push_back(row);
        else
            ++m_skipped;
    }
    // The filter in force is applied to the new rows, so a reload keeps the chosen chip.
    m_shown.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (passes(m_rows[i]))
            m_shown.push_back(i);
    endResetModel();
}

// Adds a further page behind the rows already held. The matching indexes are gathered in `added`
// first, because beginInsertRows() must announce the exact range before rowCount() grows.
void PurchaseTableModel::appendRecords(const Json &rows)
{
    std::vector<size_t> added;
    for (const Json &row : rows) {
        if (!row.is_object()) {
            ++m_skipped;
            continue;
        }
        m_rows.push_back(row);
        if (passes(row))
            added.push_back(m_rows.size() - 1);
    }
    // A page without a match still extends m_rows, but Qt has no notion of inserting an empty
    // range, so nothing is announced.
    if (added.empty())
        return;
    // With 30 rows shown and 5 added, the announced range is 30 to 34. m_rows has grown by now,
    // which views do not notice, as rowCount() and record() go through m_shown.
    beginInsertRows({}, rowCount(), rowCount() + int(added.size()) - 1);
    m_shown.insert(m_shown.end(), added.begin(), added.end());
    endInsertRows();
}

// The status must arrive in upper case: passes() raises only the voucher's side, so "paid" here
// would match nothing.
void PurchaseTableModel::setPaymentFilter(const QString &status)
{
    if (status == m_filter)
        return;
    m_filter = status;
    refilter();
}

// Rebuilds m_shown from the loaded rows as a model reset, which also clears the selection in
// attached views.
void PurchaseTableModel::refilter()
{
    beginResetModel();
    m_shown.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (passes(m_rows[i]))
            m_shown.push_back(i);
    endResetModel();
}

bool PurchaseTableModel::passes(const Json &row) const
{
    if (m_filter.isEmpty())
        return true;
    const Json info = row.value("payment_info", Json());
    return jsonString(info, "payment_status").toUpper() == m_filter;
}

int PurchaseTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_shown.size()); }
int PurchaseTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PurchaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // One title per Column value, in the enum's order. The range check below trusts ColumnCount,
    // so a new column needs its title here or the lookup would run past the array.
    static const char *const titles[] = {"DATE", "VOUCHER", "SUPPLIER", "AMOUNT", "PAYMENT", "VERIFICATION", ""};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

// Serves the table and the cards from the same voucher. Display, foreground and emphasis depend on
// the column; the badge, card and accessible-text roles describe the whole row, whichever column
// is asked.
QVariant PurchaseTableModel::data(const QModelIndex &index, int role) const
{
    // record() does not check its row, so this test has to come first.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Json &row = record(index.row());
    const QString date = jsonString(row, "date");
    const QString voucher = QStringLiteral("#") + PurchaseRegister::voucherNumber(row);
    const QString supplier = PurchaseRegister::supplierName(row);
    const QString status = PurchaseRegister::paymentStatusText(row);
    const auto mark = PurchaseRegister::verificationMark(row);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Date:
            return date;
        case Voucher:
            return voucher;
        case Supplier:
            return supplier;
        case Amount:
            return PurchaseRegister::money(row);
        case Payment:
            return status;
        case Verification:
            return mark ? mark->text : QString();
        default:
            return {};
        }
    case Qt::ForegroundRole:
        if (index.column() == Verification && mark)
            return mark->tone.color();
        return {};
    case Qt::AccessibleTextRole:
        // The five-argument arg() fills the markers in one pass, so a "%1" inside a supplier's
        // name stays plain text.
        return QStringLiteral("%1, %2, %3, %4, %5").arg(voucher, supplier, date, PurchaseRegister::money(row), status);
    case RegisterRoles::Emphasis:
        return index.column() == Voucher;
    case RegisterRoles::BadgeText:
        return status;
    case RegisterRoles::BadgeColor:
        return PurchaseRegister::paymentColor(status).color();
    case RegisterRoles::CardTitle:
        return supplier;
    case RegisterRoles::CardLines:
        return QStringList{voucher + QStringLiteral("   ") + date,
                           mark ? mark->text : QString()};
    case RegisterRoles::CardAmount:
        return PurchaseRegister::money(row);
    default:
        return {};
    }
}

// ---- the register ----

PurchaseRegister::PurchaseRegister(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId))
{
    m_model = new PurchaseTableModel(this);
    m_loader = new PageLoader(
        [storeId = m_storeId](int page, const Json &filters) {
            // The loader counts pages, the back-end offsets: the first page gives 0, the second
            // 200, the third 400.
            const qint64 offset = qint64(page - PageLoader::kFirstPage) * kPageSize;
            return PurchasesApi::registerPage(storeId, filters, offset);
        },
        this);
    m_loader->setQuery(filtersFor(m_range));
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this](const Json &rows) {
        m_model->replaceRecords(rows);
        // Set before changed() is emitted, so that listeners read rows and count from the same
        // page. A page without a total counts as 0.
        m_totalCount = m_loader->total().value_or(0);
        Q_EMIT changed();
    });
    connect(m_loader, &PageLoader::pageLoaded, this, [this](const Json &rows) {
        m_model->appendRecords(rows);
        m_totalCount = m_loader->total().value_or(0);
        Q_EMIT changed();
    });
}

PurchaseRegister::~PurchaseRegister() = default;

bool PurchaseRegister::setRange(std::optional<DateRange> range)
{
    if (range == m_range)
        return false;
    m_range = range;
    m_loader->setQuery(filtersFor(m_range));
    return true;
}

int PurchaseRegister::countOf(const QString &status) const
{
    int n = 0;
    for (const Json &row : m_model->allRecords())
        if (jsonString(row.value("payment_info", Json()), "payment_status").toUpper() == status)
            ++n;
    return n;
}

Json PurchaseRegister::filtersFor(const std::optional<DateRange> &range)
{
    if (!range)
        return Json::object();
    return Json::object({{"start_date", toStd(range->start.toString(QStringLiteral("yyyy-MM-dd")))},
                         {"end_date", toStd(range->end.toString(QStringLiteral("yyyy-MM-dd")))}});
}

// Text that is no number, or a number up to 999, comes back unchanged. The limits are tested from
// the largest down: 25000 fails both million tests and gives "25k", while 2500 falls through to
// the last line and gives "2.5k".
QString PurchaseRegister::shortCount(const QString &value)
{
    bool ok = false;
    const double n = value.toDouble(&ok);
    if (!ok || n <= 999)
        return value;
    const auto shortened = [](double v, int decimals, const char *suffix) {
        return QString::number(v, 'f', decimals) + QLatin1String(suffix);
    };
    if (n >= 10'000'000)
        return shortened(n / 1'000'000, 0, "M");
    if (n >= 1'000'000)
        return shortened(n / 1'000'000, 1, "M");
    if (n >= 10'000)
        return shortened(n / 1'000, 0, "k");
    return shortened(n / 1'000, 1, "k");
}

QString PurchaseRegister::paymentStatusText(const Json &voucher)
{
    return jsonString(voucher.value("payment_info", Json()), "payment_status", QStringLiteral("UNKNOWN"));
}

QString PurchaseRegister::supplierName(const Json &voucher)
{
    return jsonString(voucher.value("supplier", Json()), "name", QStringLiteral("Unknown Supplier"));
}

QString PurchaseRegister::voucherNumber(const Json &voucher)
{
    return jsonString(voucher, "voucher_number", QStringLiteral("N/A"));
}

QString PurchaseRegister::money(const Json &voucher)
{
    return QStringLiteral("₹") + jsonString(voucher, "grand_total", QStringLiteral("0"));
}

Kit::Tone PurchaseRegister::paymentColor(const QString &status)
{
    // Case is ignored here, so the status can be passed as the voucher carries it. A status
    // outside the four below gets the hint tone.
    const QString upper = status.toUpper();
    if (upper == QLatin1String("PAID"))
        return Kit::Tone(Kit::Role::positive, Kit::Shade::light);
    if (upper == QLatin1String("PENDING"))
        return Kit::Tone(Kit::Role::warning, Kit::Shade::light);
    if (upper == QLatin1String("PARTIAL"))
        return Kit::Tone(Kit::Role::info, Kit::Shade::light);
    if (upper == QLatin1String("CREDIT"))
        return Kit::Tone(Kit::Role::negative, Kit::Shade::light);
    return Kit::Words::hint;
}

std::optional<PurchaseRegister::Mark> PurchaseRegister::verificationMark(const Json &voucher)
{
    // A voucher that is not an object is treated like one without a status and gets no mark.
    const Json status = voucher.is_object() ? voucher.value("status", Json()) : Json();
    if (status == Json("PENDING"))
        return Mark{Icons::timer, QStringLiteral("Pending"), Kit::Tone(Kit::Role::warning, Kit::Shade::light)};
    if (status == Json("VERIFIED"))
        return Mark{Icons::shieldTick, QStringLiteral("Verified"), Kit::Tone(Kit::Role::positive, Kit::Shade::light)};
    if (status == Json("REJECTED"))
        return Mark{Icons::crossedCircle, QStringLiteral("Rejected"), Kit::Tone(Kit::Role::negative, Kit::Shade::light)};
    return std::nullopt;
}
