#pragma once
#include "core/json.h"
#include <QString>

// The seven texts a person reviews of a template the AI wrote.
struct TemplateFields
{
    QString productName;
    QString brand;
    QString hsnCode;
    QString parentCategory;
    QString childCategory;
    QString slug;
    QString description;

    // Each key's value in its text form (a number as its digits); empty when absent or null.
    static TemplateFields fromTemplate(const Json &generated);
};

namespace ProductTemplateForm {
enum class Texts { Trimmed, AsTyped };

inline constexpr char kPhysical[] = "Physical";
inline constexpr char kDigital[] = "Digital";

// The eight {"field", "value"} maps of a publish, in the back-end's order; the product type goes in
// lower case and "is_draft" as the boolean false. The HSN code is not among them.
Json editables(const TemplateFields &fields, const QString &productType, Texts texts);

// What a published template hands back: a copy of the generated template (every key kept, among
// them "combinations") with the form's keys set, "product_type" as shown.
Json publishedTemplate(const Json &generated, const TemplateFields &fields, const QString &shownType);

// The three lines of the "AI Generation Info" box, each value with the fallback its sheet shows.
struct InfoLines
{
    QString model;
    QString variations;
    QString combinations;
};
// The add-product sheet reads the combinations beside "ai_metadata"; the generator sheet inside it.
InfoLines addProductInfo(const Json &generated);
InfoLines generatorInfo(const Json &generated);
} // namespace ProductTemplateForm
