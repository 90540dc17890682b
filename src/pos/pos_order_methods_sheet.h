#pragma once
#include "core/json.h"
#include "pos/pos_choice_sheet.h"
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class OverlayHost;
class PosOrderMethods;

// "Select Order Type": one row per order method of the store, the chosen one tinted with a check
// mark. A tap on any row (a disabled method too) chooses it, closes the sheet and validates the
// cart again; a tap outside closes it without a change. While the methods load, or after their
// load failed, the sheet says so (with Retry) in the rows' place; a new list replaces the rows.
class PosOrderMethodsSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PosOrderMethodsSheet(PosOrderMethods *orderMethods, QWidget *parent = nullptr);
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosOrderMethods *orderMethods);

    QList<PosChoiceSheet::ChoiceRow *> rows() const { return m_rows; }

private:
    void showRows();

    QPointer<PosOrderMethods> m_orderMethods;
    PosChoiceSheet::ScrollingList m_scroll;
    Json m_shown;   // the list the rows show
    QList<PosChoiceSheet::ChoiceRow *> m_rows;
};
