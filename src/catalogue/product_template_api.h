#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// Product templates the back-end's AI writes from a short description, and their publishing.
namespace ProductTemplateApi {
inline const QString kGeneratePath = QStringLiteral("/create-product-template-from-ai/");
inline const QString kPublishPath = QStringLiteral("/update-product-template/");
// The words a failed request goes under where a screen shows the whole failure.
inline const QString kGenerateFailurePrefix = QStringLiteral("Failed to generate product from AI: ");
inline const QString kPublishFailurePrefix = QStringLiteral("Failed to update product template: ");

Json generateBody(const QString &description, const QString &storeId);
// The template id goes as given (a text or a number).
Json publishBody(const Json &templateId, const QString &storeId, const Json &editables);

// A template written from `description`; accepted on status 200/201 with the template under
// "response". A failed request raises the request road's ApiException, or with `failurePrefix`
// a GeneralException under it (kind kept).
QCoro::Task<ApiCall::Outcome<Json>> generate(QString description, QString storeId, QString failurePrefix = {});
// The reviewed fields as the template's final values. A refusal carries the back-end's "message"
// alone (worded), for a screen to show; failures as generate.
QCoro::Task<ApiCall::Outcome<Json>> publish(const WritePass &pass, Json templateId, QString storeId, Json editables,
                                           QString failurePrefix = {});
} // namespace ProductTemplateApi
