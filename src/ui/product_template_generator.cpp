#include "ui/product_template_generator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"

QCoro::Task<GeneratedTemplate> generateProductTemplate(QWidget *context, QString storeId, QString initialText)
{
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return GeneratedTemplate{};
    ScreenArgs args;
    args.storeId = std::move(storeId);
    args.initialText = std::move(initialText);
    BottomSheetOptions options;
    // Only its close button or a publish ends it: a stray tap must not lose a generated template.
    options.isDismissible = false;
    options.maxHeightFraction = 0.9;
    options.maxWidth = 720;
    options.objectName = QStringLiteral("aiTemplateGeneratorBottomSheet");
    const std::optional<QVariant> result =
        co_await host->showBottomSheet(ScreenRegistry::instance().build(ScreenNames::AiProductTemplateGenerator, args),
                                       options);
    GeneratedTemplate ended;
    if (result && result->metaType() == QMetaType::fromType<Json>())
        ended.published = result->value<Json>();
    else if (result && result->toBool())   // a form that may have written closes with true
        ended.maybePublished = true;
    co_return ended;
}
