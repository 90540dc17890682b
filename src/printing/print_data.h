#pragma once
#include "core/json.h"
#include <QString>

// The print data of one placed order: what is asked for and what came of it (read by PrintingApi).
class PrintData
{
public:
    PrintData() = delete;

    static constexpr const char *kPath = "/generate-custom-invoice-data/";

    // {"order_id", "width_in_mm"}; the width always goes as a decimal (80.0).
    static Json requestBody(const QString &orderId, double widthInMm);

    enum class Outcome {
        Payload,        // payload holds the print data
        Raised,         // the request failed (network, a non-2xx answer): failure is its text
        RequestFailed,  // the back-end did not accept the request (not a 200 or 201 answer)
        NoPayload,      // the answer has no print data in either place
        Malformed,      // the print data, or the answer around it, has the wrong shape
    };
    struct Extraction
    {
        Outcome outcome = Outcome::NoPayload;
        Json payload;
        QString failure;   // what went wrong, for the log
    };
};
