#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The manufacturing tab's dialogs, each over its form in manufacturing_forms.h. None closes on a
// tap outside. Each opener answers once its dialog (and any result shown after it) has closed.

// How the create-BOM dialog closed: the confirmation's message once a BOM was created; mayExist when
// no answer came in time and one may have been. Either way the list reloads.
struct CreateBomEnd
{
    std::optional<QString> message;
    bool mayExist = false;

    bool reload() const { return message.has_value() || mayExist; }
};

// A new BOM of the finished combination.
// Its order methods and units load when it opens.
QCoro::Task<CreateBomEnd> openCreateBom(QWidget *over, QString storeId, QString combinationId, QString productName);
// "BOM Created!" with the save's message; answers once it was closed.
QCoro::Task<> showBomCreated(QWidget *over, QString message);
// A BOM's materials, read-only.
QCoro::Task<> openBomDetails(QWidget *over, QString bomId);
// Whether stock covers a quantity of the BOM's output.
QCoro::Task<> openFeasibilityReport(QWidget *over, QString storeId, QString bomId, QString outputQuantity);
// How a production run ended, for the page that shows the product's stock.
enum class ProduceEnd
{
    Recorded,   // the back-end recorded it
    Unknown,    // no answer in time, or one that could not be read: it may have been recorded
};
// A production run; its result shows in the dialog in place of its inputs, until its CLOSE. `ended`
// hears of a run that was recorded or may have been just before its result shows.
QCoro::Task<> openProduce(QWidget *over, QString bomId, QString storeId, std::function<void(ProduceEnd)> ended = {});
// What the result says of a run whose result is unknown.
QString produceUnknownText();
