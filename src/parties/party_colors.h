#pragma once
#include "ui/kit/tone.h"

// The customers' and suppliers' colours, named for their use, from the theme's tokens.
namespace PartyColors {
constexpr Kit::Tone credit() { return Kit::Tone(Kit::Role::negative); }   // a supplier balance we owe (" Cr")
constexpr Kit::Tone debit() { return Kit::Tone(Kit::Role::positive); }    // owed to us (" Dr"); customer amounts
constexpr Kit::Tone settled() { return Kit::Words::muted; }               // a balance of 0
} // namespace PartyColors
