#pragma once
#include <QString>

enum class HttpMethod { get, post, put, delete_, patch };

// "get", "post", ... as the metric names use them.
QString httpMethodName(HttpMethod method);
// "GET", "POST", ...
QString httpMethodUpper(HttpMethod method);
