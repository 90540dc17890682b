/*
 * Builds the JSON bodies of the two template requests and hands them to ApiCall, generating as a
 * POST that asks for a record and publishing as a PUT that writes one. Neither function is itself
 * a coroutine: the body is made at the call, and ApiCall's task is returned as it is.
 */
#include "catalogue/product_template_api.h"

Json ProductTemplateApi::generateBody(const QString &description, const QString &storeId)
{
    return Json::object({{"product_string", toStd(description)}, {"store_access", true}, {"store_id", toStd(storeId)}});
}

Json ProductTemplateApi::publishBody(const Json &templateId, const QString &storeId, const Json &editables)
{
    // The id and the editables go in as the Json they are, so a numeric id stays a number.
    return Json::object({{"product_template_id", templateId},
                         {"store_access", true},
                         {"store_id", toStd(storeId)},
                         {"editables", editables}});
}

QCoro::Task<ApiCall::Outcome<Json>> ProductTemplateApi::generate(QString description, QString storeId,
                                                                QString failurePrefix)
{
    // A draft to review: nothing is kept until it is published.
    Json body = generateBody(description, storeId);
    return ApiCall::askRecord(ApiCall::ReadVerb::Post, kGeneratePath, std::move(body),
                              {.prefix = std::move(failurePrefix)});
}

QCoro::Task<ApiCall::Outcome<Json>> ProductTemplateApi::publish(const WritePass &pass, Json templateId, QString storeId, Json editables,
                                                               QString failurePrefix)
{
    Json body = publishBody(templateId, storeId, editables);
    // MessageOnly is set for this write alone; generate leaves the rules at their defaults.
    return ApiCall::writeRecord(pass, ApiCall::WriteVerb::Put, kPublishPath, std::move(body),
                          {.prefix = std::move(failurePrefix), .rules = {.words = ApiCall::Words::MessageOnly}});
}
