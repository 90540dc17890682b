#pragma once
#include "core/json.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// How the generator ended: the published template (a map, "combinations" and the other keys of the
// generated template kept); or none, when it was closed without one, or when the publish got no answer
// that could be read: then the template may have been published, and the opener searches again.
struct GeneratedTemplate
{
    std::optional<Json> published;
    bool maybePublished = false;
};
// Opens the AI template generator (ScreenNames::AiProductTemplateGenerator) as a bottom sheet over
// `context`, starting from `initialText`.
QCoro::Task<GeneratedTemplate> generateProductTemplate(QWidget *context, QString storeId, QString initialText);
