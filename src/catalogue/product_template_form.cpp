/*
 * Turns a generated template's JSON into the seven texts of the form, and the edited texts back
 * into two shapes: the field/value list a publish sends, and a full template with the edits laid
 * over it. The two shapes name some keys differently: "brand" and "product_description" of the
 * template are "brand_name" and "description" in the list. The functions keep no state.
 */
#include "catalogue/product_template_form.h"

TemplateFields TemplateFields::fromTemplate(const Json &generated)
{
    // Filled by position, so the order must stay that of the members: all seven are QStrings, and
    // a swapped pair would still compile.
    return {jsonString(generated, "product_name"),   jsonString(generated, "brand"),
            jsonString(generated, "hsn_code"),       jsonString(generated, "parent_category"),
            jsonString(generated, "child_category"), jsonString(generated, "slug"),
            jsonString(generated, "product_description")};
}

namespace {
Json entry(const char *field, Json value) { return Json::object({{"field", field}, {"value", std::move(value)}}); }

Json metadataOf(const Json &generated)
{
    // Anything but an object, here or under "ai_metadata", becomes an empty object, so the info
    // lines fall back instead of failing.
    if (!generated.is_object())
        return Json::object();
    const auto it = generated.find("ai_metadata");
    return it != generated.end() && it->is_object() ? *it : Json::object();
}
} // namespace

Json ProductTemplateForm::editables(const TemplateFields &fields, const QString &productType, Texts texts)
{
    // Trimming covers the six form texts; the product type is only lowered, "Physical" to
    // "physical".
    const auto text = [texts](const QString &value) {
        return toStd(texts == Texts::Trimmed ? value.trimmed() : value);
    };
    return Json::array({entry("product_name", text(fields.productName)),
                        entry("brand_name", text(fields.brand)),
                        entry("slug", text(fields.slug)),
                        entry("description", text(fields.description)),
                        entry("product_type", toStd(productType.toLower())),
                        entry("parent_category", text(fields.parentCategory)),
                        entry("child_category", text(fields.childCategory)),
                        entry("is_draft", false)});
}

Json ProductTemplateForm::publishedTemplate(const Json &generated, const TemplateFields &fields,
                                            const QString &shownType)
{
    // Setting values by key needs an object. Any other input is replaced by an empty one, and the
    // result then holds just the eight keys set below.
    Json result = generated.is_object() ? generated : Json::object();
    result["product_name"] = toStd(fields.productName);
    result["brand"] = toStd(fields.brand);
    result["hsn_code"] = toStd(fields.hsnCode);
    result["parent_category"] = toStd(fields.parentCategory);
    result["child_category"] = toStd(fields.childCategory);
    result["slug"] = toStd(fields.slug);
    result["product_description"] = toStd(fields.description);
    // Kept in its shown case: "Digital" stays "Digital" here, while editables sends "digital".
    result["product_type"] = toStd(shownType);
    return result;
}

ProductTemplateForm::InfoLines ProductTemplateForm::addProductInfo(const Json &generated)
{
    const Json metadata = metadataOf(generated);
    return {QStringLiteral("Model: ") + jsonString(metadata, "model_used"),
            QStringLiteral("Variations: ") + jsonString(metadata, "variations_found", QStringLiteral("0")),
            QStringLiteral("Combinations: ") + jsonString(generated, "combinations_generated", QStringLiteral("0"))};
}

ProductTemplateForm::InfoLines ProductTemplateForm::generatorInfo(const Json &generated)
{
    // Without metadata these lines read "Variations: 2" and "Combinations: 1", where
    // addProductInfo falls back to 0 for both.
    const Json metadata = metadataOf(generated);
    return {QStringLiteral("Model: ") + jsonString(metadata, "model_used", QStringLiteral("gemini-2.5-flash")),
            QStringLiteral("Variations: ") + jsonString(metadata, "variations_found", QStringLiteral("2")),
            QStringLiteral("Combinations: ") + jsonString(metadata, "total_combinations", QStringLiteral("1"))};
}
