#pragma once
#include "core/api_service.h"
#include "core/json.h"
#include <QString>

// The print data of one placed order: what is asked for and where the payload sits in the answer.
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
        RequestFailed,  // not a 200 (or 201) answer with data
        NoPayload,      // the answer has no print data in either place
        Malformed,      // the print data, or the answer around it, has the wrong shape
    };
    struct Extraction
    {
        Outcome outcome = Outcome::NoPayload;
        Json payload;
        QString failure;   // what went wrong, for the log
    };

    // The payload is "data"."body"."data" when present, else "data"."data" when it is an object.
    // HTTP 201 counts as 200, as everywhere an answer is tested for success.
    static Extraction extractPayload(const ApiResult &result);
    // The answer as one line of text: its status code and data.
    static QString resultText(const ApiResult &result);
};
