#include "demo/product_templates.h"
#include "demo/demo_common.h"
#include <QStringList>
#include <map>
#include <memory>

namespace {
FakeResponse refused(const char *message)
{
    return FakeResponse::json(200, Json{{"status", 400}, {"message", message}});
}

// The description's words with capitals, as a name.
QString titleOf(const QString &description)
{
    QStringList words = description.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

Json templateFor(const std::string &id, const QString &description)
{
    const QString name = titleOf(description);
    const std::string slug = toStd(name.toLower().replace(QLatin1Char(' '), QLatin1Char('-')));
    return Json{{"product_template_id", id},
                {"product_name", toStd(name)},
                {"brand", "Dormek Foods"},
                {"hsn_code", "0902"},
                {"parent_category", "Grocery"},
                {"child_category", "Staples"},
                {"slug", slug},
                {"product_description", toStd(name + QStringLiteral(", written by the demo store's AI."))},
                {"combinations_generated", 1},
                {"ai_metadata", Json{{"model_used", "demo-ai"}, {"variations_found", 1}, {"total_combinations", 1}}},
                {"combinations", Json::array({Json{{"combination_id", id + "-c1"}, {"combination_name", toStd(name)}}})}};
}
} // namespace

void installDemoProductTemplates(FakeBackend &backend)
{
    const auto templates = std::make_shared<std::map<std::string, Json>>();

    onSignedIn(backend, "POST", QStringLiteral("/create-product-template-from-ai/"),
               [templates](const RecordedRequest &request) {
                   const Json text = demoField(request, "product_string");
                   const QString description = text.is_string() ? jsonText(text).trimmed() : QString();
                   if (description.isEmpty())
                       return refused("product_string is required");
                   const std::string id = "ai-tpl-" + std::to_string(templates->size() + 1);
                   Json generated = templateFor(id, description);
                   (*templates)[id] = generated;
                   return FakeResponse::envelope(200, generated, QStringLiteral("Template generated"));
               });

    onSignedIn(backend, "PUT", QStringLiteral("/update-product-template/"), [templates](const RecordedRequest &request) {
        const Json id = demoField(request, "product_template_id");
        const auto found = id.is_string() ? templates->find(id.get<std::string>()) : templates->end();
        if (found == templates->end())
            return refused("Product template not found");
        const Json editables = demoField(request, "editables");
        if (editables.is_array())
            for (const Json &entry : editables)
                if (entry.is_object() && entry.value("field", std::string()) == "product_name")
                    found->second["product_name"] = entry.value("value", Json());
        Json answer = found->second;
        answer["is_draft"] = false;
        return FakeResponse::envelope(200, answer, QStringLiteral("Template published"));
    });
}
