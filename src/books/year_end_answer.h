#pragma once
#include "core/json.h"
#include <QString>

// How the year-end writes read their answers: the status and the refusal in the dialog's words.
namespace YearEndAnswer {
QString tryAgain();
// An envelope whose status is no whole number cannot be read: the write may have been carried out.
qint64 status(const Json &envelope);
// A refusal of a year-end write, in the words the dialog shows.
[[noreturn]] void refuse(const QString &words, const Json &envelope);
} // namespace YearEndAnswer
