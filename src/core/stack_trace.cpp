/*
 * Lists the caller's stack through execinfo.h where that header exists, with the caller as #0 and
 * at most 63 lines, and answers an empty string elsewhere.
 */
#include "core/stack_trace.h"
#include <QStringList>
#include <cstdlib>
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define DORMEK_HAS_EXECINFO 1
#endif

QString currentStackTrace()
{
#ifdef DORMEK_HAS_EXECINFO
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    // The first frame is this function.
    for (int i = 1; i < count; ++i)
        lines.append(QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i])));
    // The array and its strings are one allocation, so a single free releases both.
    free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return {};
#endif
}
