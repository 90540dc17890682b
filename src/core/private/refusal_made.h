#pragma once
#include "core/api_call.h"

// A refusal as the answer rule makes it, with the status the envelope named; core's alone (areas raise
// theirs without one, and ask only whether one came).
struct RefusalMade
{
    static ApiRefusal make(QString message, Json status, bool worded = true)
    {
        return ApiRefusal(std::move(message), std::move(status), worded);
    }
    static const Json &status(const ApiRefusal &refusal) { return refusal.m_status; }
};
