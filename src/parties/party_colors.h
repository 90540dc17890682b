#pragma once
#include "ui/app_theme.h"
#include <QColor>

// The customers' and suppliers' colours, named for their use, from the theme's tokens.
namespace PartyColors {
inline QColor credit() { return AppTheme::bookColors().locked; }       // a supplier balance we owe (" Cr")
inline QColor debit() { return AppTheme::bookColors().active; }        // owed to us (" Dr"); customer amounts
inline QColor settled() { return AppTheme::productColors().slate; }    // a balance of 0
} // namespace PartyColors
