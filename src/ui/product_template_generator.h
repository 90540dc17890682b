#pragma once
#include "core/json.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// Opens the AI template generator (ScreenNames::AiProductTemplateGenerator) as a bottom sheet over
// `context`, starting from `initialText`, and answers the published template (a map, "combinations"
// and the other keys of the generated template kept); none when it was closed without one.
QCoro::Task<std::optional<Json>> generateProductTemplate(QWidget *context, QString storeId, QString initialText);
