#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class PosCart;

Q_DECLARE_LOGGING_CATEGORY(lcPosOrderMethods)

// How a counter sale is served, without widgets: the store's order methods with the rule that
// picks the default, and the dine-in tables with the chosen one. The chosen order method itself
// is a cart key and lives in the cart (PosCart::selectedOrderMethod). The views listen to
// changed() (and the cart's cartDetailsChanged() for the method) and open their sheets through
// the hooks PosCartViews installs.
class PosOrderMethods : public QObject
{
    Q_OBJECT
public:
    // What it opens; an unset hook opens nothing and completes at once.
    struct Views
    {
        std::function<QCoro::Task<>()> showOrderMethodSelection;   // "Select Order Type"
        std::function<QCoro::Task<>()> showTableSelectionSheet;    // "Select Table"
    };

    explicit PosOrderMethods(PosCart *cart);

    void setViews(Views views) { m_views = std::move(views); }
    PosCart *cart() const { return m_cart; }

    // The list of the latest load that succeeded; kept while a later one runs or after it failed.
    const Json &orderMethods() const { return m_orderMethods; }
    // The methods' load: only the latest of overlapping loads counts (an older answer is dropped),
    // a refusal is a failure with Retry, and loading ends when the latest answer lands.
    LoadState *orderMethodsLoad() const { return m_methodsLoad; }
    bool isLoadingOrderMethods() const { return m_methodsLoad->isLoading(); }
    // The active tables as loaded once at start.
    const Json &tables() const { return m_tables; }
    bool isLoadingTables() const { return m_tablesLoad->isLoading(); }
    // Their load: a refusal is a failure with Retry, and the list of the last success stays.
    LoadState *tablesLoad() const { return m_tablesLoad; }
    // Null: no table.
    const Json &selectedTable() const { return m_selectedTable; }
    void setSelectedTable(Json table);

    // A row of the order-type sheet: becomes the order method, and the cart is validated again.
    void chooseOrderMethod(Json method);

    // Loads the methods; keeps the choice while it is listed, else applies the default rule.
    QCoro::Task<> fetchOrderMethods();
    // The start-up table list.
    QCoro::Task<> fetchAvailableTables();
    // The store's active tables; a failed or refused request raises GeneralException with
    // kTablesFailedText and the back-end's reason.
    QCoro::Task<Json> fetchTablesForSelection();
    static inline const QString kTablesFailedText = QStringLiteral("Failed to load tables");

    // The choice after a list arrived: the current one while its id is listed, else the first
    // enabled method, else the first; an empty record for an empty list.
    static Json defaultOrderMethod(const Json &methods, const Json &current);
    // Whether a table chip shows as chosen: the two ids are equal, a missing record or id on
    // either side counting as none (so "None" is chosen while no table is).
    static bool tableChipSelected(const Json &selectedTable, const Json &chipTable);
    // "1 Seat", "4 Seats".
    static QString seatText(const Json &seats);
    // A chip's label: the table number as text, "" without one; "None" for no table.
    static QString tableChipLabel(const Json &table);
    // What the option views show for the chosen table: "T" and its number, or "None".
    static QString tableLabel(const Json &table);

    QCoro::Task<> showOrderMethodSelection();
    QCoro::Task<> showTableSelectionSheet();

Q_SIGNALS:
    // The list, the loading flags, the tables or the chosen table.
    void changed();

private:
    PosCart *m_cart;
    Views m_views;
    Json m_orderMethods = Json::array();
    Loadable<Json> *m_methodsLoad;
    Json m_tables = Json::array();
    Loadable<Json> *m_tablesLoad;
    Json m_selectedTable;
};
