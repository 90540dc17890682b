#pragma once
#include "core/date_range.h"
#include <QDate>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The one date picker: a calendar in an in-window dialog over `context`'s frame, opened on
// `initial` (today when invalid) and limited to first..last. Answers the picked date, or none when
// it was cancelled (Cancel, Escape, a tap outside). Enter or a double click picks the date shown.
QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, QDate initial, QDate first, QDate last,
                                           QString title = QStringLiteral("Select date"));

// The range form: a start and an end field, opened on `initial` (today to today when none) and limited
// to first..last. Answers the range with its ends in order, or none when it was cancelled. Works by
// keyboard alone: Tab moves between the fields and buttons, Return saves what is typed, Escape cancels.
QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget *context, std::optional<DateRange> initial, QDate first,
                                                    QDate last, QString title = QStringLiteral("Select date range"));
