#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The manufacturing tab's dialogs, each over its form in manufacturing_forms.h. None closes on a
// tap outside. Each opener answers once its dialog (and any result shown after it) has closed.

// A new BOM of the finished combination: answers the confirmation's message once one was created,
// none when the dialog closed without one.
QCoro::Task<std::optional<QString>> openCreateBom(QWidget *over, QString storeId, QString combinationId,
                                                  QString productName, QList<Json> orderMethods);
// "BOM Created!" with the save's message; answers once it was closed.
QCoro::Task<> showBomCreated(QWidget *over, QString message);
// A BOM's materials, read-only.
QCoro::Task<> openBomDetails(QWidget *over, QString bomId);
// Whether stock covers a quantity of the BOM's output.
QCoro::Task<> openFeasibilityReport(QWidget *over, QString storeId, QString bomId, QString outputQuantity);
// A production run; its result shows after the dialog closed.
QCoro::Task<> openProduce(QWidget *over, QString bomId, QString storeId);
