#pragma once
#include "core/log_text.h"
#include <QString>
#include <exception>

// The raw text form of a failure, for core alone: the messages core composes for its own failures,
// the crash report and the performance metrics. Outside core a failure's text is a LogText.
QString failureTextForm(std::exception_ptr error);

namespace ApiCall {
// The text of a failure after a call's prefix: a refusal's message alone, else the failure's text form.
QString failureTextOf(std::exception_ptr failure);
}

struct LogTextReader
{
    static const QString &text(const LogText &text) { return text.m_text; }
};
