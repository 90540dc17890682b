#pragma once
#include "core/json.h"
#include "core/page_loader.h"
#include <QList>
#include <QString>

namespace Gst {

// One row of the back-end's read-only rate master. Wrongly typed fields read as their defaults
// (a number under a text key as its text) rather than failing the whole page.
struct GstRate
{
    QString hsnCode;
    QString hsnDescription;
    QString cgstPercent = QStringLiteral("0.00");
    QString sgstPercent = QStringLiteral("0.00");
    QString igstPercent = QStringLiteral("0.00");
    QString cessPercent = QStringLiteral("0.00");
    QString effectiveFrom;
    QString effectiveTo;
    bool isActive = false;

    static GstRate fromJson(const Json &row);
    // The first of `keys` present with a value, as its text ("9", "2.5", "2.50" as sent); "0.00" without one.
    static QString _parseRate(const Json &row, std::initializer_list<const char *> keys);
};

// One page of the rate master as the back-end sends it (its status is judged by core's read).
struct GstResponse
{
    QList<GstRate> rows;
    Json rawRows = Json::array();   // the rows as sent, for the page loader
    int skipped = 0;                // entries that were no row map
    int count = 0;
    int limit = 50;
    int offset = 0;

    // The page as the rates call read it, with its counts beside the rows.
    static GstResponse fromPage(const Page &read);
};

} // namespace Gst
