#pragma once
#include "ui/theme/app_theme.h"

namespace Kit {
// What a part stands for (neutral, accent, info, positive, negative, warning); it takes its colours
// from the palette by it (AppTheme::roleColors).
using Role = AppTheme::Role;
} // namespace Kit
