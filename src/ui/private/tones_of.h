#pragma once
#include "ui/theme/tones.h"

// The shades of a role or a hue, as the kit's parts draw them; an area names one by Kit::Tone.

// A role's colours: its ink, a deeper and a darker one (a message that something worked), a brighter
// one, its status light, the pale fill under its words, a stronger wash and a pale edge.
struct ToneColors
{
    QColor ink;
    QColor deep;
    QColor dark;
    QColor bright;
    QColor light;
    QColor fill;
    QColor wash;
    QColor edge;
};

namespace Tones {
const ToneColors &of(AppTheme::Role role);
inline const ToneColors &neutral() { return of(AppTheme::Role::neutral); }
inline const ToneColors &accent() { return of(AppTheme::Role::accent); }
inline const ToneColors &info() { return of(AppTheme::Role::info); }
inline const ToneColors &positive() { return of(AppTheme::Role::positive); }
inline const ToneColors &negative() { return of(AppTheme::Role::negative); }
inline const ToneColors &warning() { return of(AppTheme::Role::warning); }

// A hue's colours as a role's are given, for a part in a page's own hue (a report's teal Retry): the
// hue as its ink, a deeper one, a pale fill, a stronger wash and a faint edge of it.
const ToneColors &of(Hue::Name hue);
} // namespace Tones
