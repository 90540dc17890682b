#pragma once
#include "core/api_service.h"

// The request road's inner steps, shared by its files (requests, uploads, the token's repair).
namespace ApiService {

QCoro::Task<ApiResult> handleUnauthorized(HttpMetric &metric, Replay replay);
QCoro::Task<ApiResult> attempt(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                      bool useBearerToken, std::optional<Json> body, bool isReplay,
                                      std::unique_ptr<HttpMetric> &metric);
QCoro::Task<ApiResult> replayRequest(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                            bool useBearerToken, std::optional<Json> body);
QCoro::Task<ApiResult> sendMultipart(QString endpoint, QByteArray verb, HttpMethod method, FormFields fields,
                                            FormFiles files, bool isReplay, HttpMetric &metric);
QCoro::Task<ApiResult> multipartRoad(QString endpoint, QByteArray verb, HttpMethod method,
                                            FormFields fields, FormFiles files);
QCoro::Task<ApiResult> sendInvoice(FormFields fields, QString filePath, bool isReplay, HttpMetric &metric);
QCoro::Task<ApiResult> sendJson(QString endpoint, std::optional<HttpHeaders> headers, HttpMethod method,
                                       bool useBearerToken, std::optional<Json> body, bool isReplay,
                                       HttpMetric &metric);

} // namespace ApiService
