#include "core/api_service.h"
#include "core/performance_service.h"

QCoro::Task<ApiResult> ApiService::handleUnauthorized(HttpMetric &metric, Replay replay)
{
    (void)metric;
    (void)replay;
    throw ApiAuthException();
    co_return ApiResult{};
}
