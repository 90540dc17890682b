#pragma once
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QColor>

// The customers' and suppliers' colours, named for their use, from the theme's tokens.
namespace PartyColors {
inline QColor credit() { return Tones::negative().ink; }       // a supplier balance we owe (" Cr")
inline QColor debit() { return Tones::positive().ink; }        // owed to us (" Dr"); customer amounts
inline QColor settled() { return Ink::muted(); }    // a balance of 0
} // namespace PartyColors
