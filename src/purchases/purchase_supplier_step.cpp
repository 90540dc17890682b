#include "purchases/purchase_supplier_step.h"
#include "core/format.h"
#include "core/spawn.h"
#include "purchases/purchase_wizard_read.h"
#include "purchases/purchases_api.h"
#include <QPointer>

using PurchaseRead::firstText;
using PurchaseRead::presentText;

PurchaseSupplierStep::PurchaseSupplierStep(QObject *parent) : QObject(parent)
{
    setPurchaseDate(QDate::currentDate());
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSearchDelay);
    connect(&m_timer, &QTimer::timeout, this, [this] { spawn(search(m_query)); });
}

void PurchaseSupplierStep::setQuery(const QString &text)
{
    m_query = text;
    m_timer.stop();
    if (text.isEmpty()) {
        m_searches.drop();
        m_results.clear();
        m_searching = false;
    } else {
        m_timer.start();
    }
    Q_EMIT changed();
}

QCoro::Task<> PurchaseSupplierStep::search(QString query)
{
    QPointer<PurchaseSupplierStep> self(this);
    const auto ticket = m_searches.next();
    m_searching = true;
    Q_EMIT changed();
    QList<Json> found;
    try {
        found = co_await PurchasesApi::searchStores(query);
    } catch (...) {
        // A failed search shows no results and no message.
        found.clear();
    }
    if (!self || !ticket.isCurrent())
        co_return;
    m_results = found;
    m_searching = false;
    Q_EMIT changed();
}

void PurchaseSupplierStep::searchAgain()
{
    if (m_query.isEmpty() || m_selectedName)
        return;
    m_timer.stop();
    spawn(search(m_query));
}

bool PurchaseSupplierStep::showsResults() const
{
    return !m_query.isEmpty() && !m_selectedName && (!m_results.isEmpty() || !m_searching);
}

void PurchaseSupplierStep::choose(const Json &store)
{
    m_selectedId = presentText(store, "id");
    const std::optional<QString> name = presentText(store, "name") ? presentText(store, "name")
                                                                   : presentText(store, "store_name");
    m_selectedName = name;
    m_query = name.value_or(QString());
    m_results.clear();
    Q_EMIT changed();
}

void PurchaseSupplierStep::takeRegisteredStore(const Json &store)
{
    m_selectedId = presentText(store, "id");
    const QString name = presentText(store, "name").value_or(QString());
    const QString gstIn = presentText(store, "gst_in").value_or(QString());
    m_query = name;
    m_selectedName = gstIn.isEmpty() ? name : name + QStringLiteral(" (") + gstIn + QStringLiteral(")");
    m_results.clear();
    Q_EMIT changed();
}

void PurchaseSupplierStep::clear()
{
    m_timer.stop();
    m_searches.drop();
    m_query.clear();
    m_results.clear();
    m_searching = false;
    m_selectedId.reset();
    m_selectedName.reset();
    Q_EMIT changed();
}

QString PurchaseSupplierStep::storeName(const Json &store) { return firstText(store, {"name", "store_name"}, QString()); }

QString PurchaseSupplierStep::storeAddressLine(const Json &store)
{
    QStringList parts;
    const QString first = firstText(store, {"address", "locality"}, QString());
    if (!first.isEmpty())
        parts << first;
    const QString city = presentText(store, "city").value_or(QString());
    if (!city.isEmpty())
        parts << city;
    return parts.join(QStringLiteral(", "));
}

void PurchaseSupplierStep::setPurchaseDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_purchaseDate = date;
    m_purchaseDateText = Format::date(date);
    Q_EMIT changed();
}

void PurchaseSupplierStep::setInvoiceFile(const QString &path)
{
    m_invoiceFile = path;
    Q_EMIT changed();
}

QString PurchaseSupplierStep::fileName(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

std::optional<QString> PurchaseSupplierStep::problem() const
{
    if (!m_selectedId)
        return QStringLiteral("Please select a supplier");
    if (m_invoiceNumber.trimmed().isEmpty())
        return QStringLiteral("Please enter an invoice number");
    if (m_purchaseDateText.trimmed().isEmpty())
        return QStringLiteral("Please select a purchase date");
    return std::nullopt;
}
