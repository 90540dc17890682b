#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class OverlayHost;
class PosOrderMethods;
namespace PosChoiceSheet { class ChoiceRow; }

// "Select Order Type": one row per order method of the store, the chosen one tinted with a check
// mark. A tap on any row (a disabled method too) chooses it, closes the sheet and validates the
// cart again; a tap outside closes it without a change.
class PosOrderMethodsSheet : public QWidget
{
    Q_OBJECT
public:
    explicit PosOrderMethodsSheet(PosOrderMethods *orderMethods, QWidget *parent = nullptr);
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosOrderMethods *orderMethods);

    QList<PosChoiceSheet::ChoiceRow *> rows() const { return m_rows; }

private:
    QPointer<PosOrderMethods> m_orderMethods;
    QList<PosChoiceSheet::ChoiceRow *> m_rows;
};
