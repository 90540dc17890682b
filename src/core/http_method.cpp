/*
 * Names HTTP methods in lower case through one switch and derives the upper-case form from that
 * result, so a new method needs one more case here.
 */
#include "core/http_method.h"

QString httpMethodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::get: return QStringLiteral("get");
    case HttpMethod::post: return QStringLiteral("post");
    case HttpMethod::put: return QStringLiteral("put");
    case HttpMethod::delete_: return QStringLiteral("delete");
    case HttpMethod::patch: return QStringLiteral("patch");
    }
    return QStringLiteral("get");
}

QString httpMethodUpper(HttpMethod method) { return httpMethodName(method).toUpper(); }
