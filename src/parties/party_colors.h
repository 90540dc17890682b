#pragma once
#include "ui/theme/app_theme.h"
#include <QColor>

// The customers' and suppliers' colours, named for their use, from the theme's tokens.
namespace PartyColors {
inline QColor credit() { return AppTheme::palette().negative; }       // a supplier balance we owe (" Cr")
inline QColor debit() { return AppTheme::palette().positive; }        // owed to us (" Dr"); customer amounts
inline QColor settled() { return AppTheme::palette().muted; }    // a balance of 0
} // namespace PartyColors
