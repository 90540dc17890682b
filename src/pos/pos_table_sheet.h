#pragma once
#include "core/loadable.h"
#include "core/json.h"
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <qcoro/qcorotask.h>

class OverlayHost;
class PosOrderMethods;
class QGridLayout;
class StatePanel;
template<typename T>
class Loadable;

// One chip of the table sheet: the table number in bold and, when the table has seats, the seat
// count under it; tinted with the accent colour and a thicker border while chosen.
class PosTableChip : public QPushButton
{
    Q_OBJECT
public:
    // `table` null: the "None" chip.
    PosTableChip(const Json &table, bool chosen, const QString &objectName, QWidget *parent = nullptr);
    const Json &table() const { return m_table; }
    bool isChosen() const { return m_chosen; }
    QString seatLine() const { return m_seatLine; }

private:
    Json m_table;
    bool m_chosen;
    QString m_seatLine;
};

// "Select Table": loads the store's active tables each time it opens, then shows "None" and one
// chip per table, "no tables", or why the tables could not be loaded with Retry. A tap on the chosen
// chip clears the table, on another chooses it, and the sheet closes; its close icon or a tap outside
// leave the table as it was.
class PosTableSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PosTableSheet(PosOrderMethods *orderMethods, QWidget *parent = nullptr);
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosOrderMethods *orderMethods);

    static inline const QString kNoTablesText = QStringLiteral("No active tables found");

    QList<PosTableChip *> chips() const { return m_chips; }
    bool isLoading() const;
    StatePanel *statePanel() const { return m_panel; }

private:
    // Shows the loaded list (the sheet's own, not the start-up one).
    void showTables();
    void choose(const PosTableChip *chip);

    QPointer<PosOrderMethods> m_orderMethods;
    Loadable<Json> *m_tables = nullptr;
    StatePanel *m_panel = nullptr;
    QWidget *m_chipArea = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<PosTableChip *> m_chips;
};
