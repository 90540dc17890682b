/*
 * Holds the supplier part of a manual purchase entry and judges whether it may be left. Typing
 * runs through the delayed search; picking a result or a newly registered store fixes an id and a
 * name and puts the name in the search without asking. The search's changes are passed on as this
 * object's own signal, so the selection methods emit nothing themselves and rely on the search's
 * reset to announce them.
 */
#include "purchases/purchase_supplier_step.h"
#include "core/format.h"
#include "core/loadable.h"
#include "core/spawn.h"
#include "purchases/purchase_wizard_read.h"
#include "purchases/purchases_api.h"
#include <QPointer>

using PurchaseRead::firstText;
using PurchaseRead::presentText;

PurchaseSupplierStep::PurchaseSupplierStep(QObject *parent) : QObject(parent)
{
    // Goes through the setter so that the date and its text start out in step.
    setPurchaseDate(QDate::currentDate());
    m_search = new PurchaseSearch(
        kSearchDelay, [](QString query) { return PurchasesApi::searchStores(std::move(query)); }, this);
    connect(m_search, &PurchaseSearch::changed, this, &PurchaseSupplierStep::changed);
}

void PurchaseSupplierStep::searchAgain()
{
    if (query().isEmpty() || m_selectedName)
        return;
    m_search->searchNow();
}

bool PurchaseSupplierStep::showsResults() const
{
    // An empty list counts as a result only when no load is running.
    return !query().isEmpty() && !m_selectedName && !searchState()->hasFailed() && (!results().isEmpty() || !isSearching());
}

void PurchaseSupplierStep::choose(const Json &store)
{
    m_selectedId = presentText(store, "id");
    const std::optional<QString> name = presentText(store, "name") ? presentText(store, "name")
                                                                   : presentText(store, "store_name");
    m_selectedName = name;
    // Comes last: reset emits changed, and listeners then read the selection set above.
    m_search->reset(name.value_or(QString()));
}

void PurchaseSupplierStep::takeRegisteredStore(const Json &store)
{
    m_selectedId = presentText(store, "id");
    const QString name = presentText(store, "name").value_or(QString());
    const QString gstIn = presentText(store, "gst_in").value_or(QString());
    // The search text gets the bare name, while the selection shows "City Store (GST1)".
    m_selectedName = gstIn.isEmpty() ? name : name + QStringLiteral(" (") + gstIn + QStringLiteral(")");
    m_search->reset(name);
}

void PurchaseSupplierStep::clear()
{
    m_selectedId.reset();
    m_selectedName.reset();
    m_search->reset();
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
    // Takes both separators: "C:\bills\may.pdf" cuts at 8 and gives "may.pdf", while a bare name
    // gives -1 and stays whole.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

std::optional<QString> PurchaseSupplierStep::problem() const
{
    if (!m_selectedId)
        return QStringLiteral("Please select a supplier");
    // Spaces alone do not count as a number.
    if (m_invoiceNumber.trimmed().isEmpty())
        return QStringLiteral("Please enter an invoice number");
    if (m_purchaseDateText.trimmed().isEmpty())
        return QStringLiteral("Please select a purchase date");
    return std::nullopt;
}
