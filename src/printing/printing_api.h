#pragma once
#include "core/answer_parts.h"
#include "printing/print_data.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The printing area's back-end calls.
class PrintingApi
{
public:
    PrintingApi() = delete;

    // POST /generate-custom-invoice-data/ with the bearer token: the print data of one placed order.
    // Never raises: a failed request comes back as Outcome::Raised with the failure's text.
    static QCoro::Task<PrintData::Extraction> getPrintData(QString orderId, double widthInMm);

    // The payload of an accepted answer: "body"."data" when present, else "data"."data" when it is
    // an object.
    static PrintData::Extraction printDataOf(const Parts &answer);
    // Where the print data lies in the answer: "/body" (its "data") or "/data".
    static const Places &printDataPlaces();
};
