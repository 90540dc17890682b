#pragma once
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
