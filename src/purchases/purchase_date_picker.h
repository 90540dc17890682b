#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// A calendar in a dialog over `context`: the picked date, or none when cancelled.
QCoro::Task<std::optional<QDate>> pickPurchaseDate(QWidget *context, QDate initial, QDate first, QDate last);
