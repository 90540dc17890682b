#pragma once
#include <QDate>

// A span of whole days, both ends included.
struct DateRange
{
    QDate start;
    QDate end;
    bool operator==(const DateRange &other) const { return start == other.start && end == other.end; }
};
