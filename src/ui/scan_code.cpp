/*
 * Pushes the scanner page on a navigator and turns what it closes with into a text or nothing.
 */
#include "ui/scan_code.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"

QCoro::Task<std::optional<QString>> scanCode(Navigator *navigator, ScanOptions options)
{
    if (!navigator)
        co_return std::nullopt;
    ScreenArgs args;
    args.scan = std::move(options);
    const std::optional<QVariant> result =
        co_await navigator->push(ScreenRegistry::instance().build(ScreenNames::QrScanner, args));
    // A result of another type than QString counts as no scan.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result->toString();
}
