#pragma once
#include "ui/kit/panel.h"
#include "ui/kit/role.h"
#include <Qt>

class QWidget;

// Boxes of an area's own drawn as every one of their kind: the look is the widget's own, whatever its
// name, so boxes inside it keep theirs. (Kit::outline draws a named frame in the divider's line.)
namespace Kit {

// A white card in the cards' thin edge, in its shape's corners.
void asCard(QWidget *widget, Panel shape = Panel::large);
// The same card on another ground: a fill, or a role's pale fill (a preview, a banner that warns).
void asCard(QWidget *widget, Panel shape, Fill ground);
void asCard(QWidget *widget, Panel shape, Role ground);
void asCard(QWidget *widget, Panel shape, Tone ground);
// And inside an edge of another tone (a section outlined in its colour, a total in a stronger grey).
void asCard(QWidget *widget, Panel shape, Tone ground, Tone edge);
// A card that heads a section of a page: the page's pale ground, a panel's corners.
void asSectionCard(QWidget *widget);
// A box in a tone (a figure, a warning told apart by its colour): the tone's pale fill inside its faint
// edge; neutral, white inside the cards' edge. Kit::HueBox is the one in a hue.
void asToneBox(QWidget *widget, Role tone = Role::neutral);
// The line of a note in a form or a page (a warning, a refusal, what is still unknown): the tone's deep
// ink on its fill, a faint edge, room around the words. Kit::NoteBox is the note with an icon.
void asNote(QWidget *label, Role tone);
// A sheet's or dialog's face: rounded on top, on its fill, or on the role's pale fill (a head in the
// accent's).
void asSheet(QWidget *widget, Fill ground = Fill::surface);
void asSheet(QWidget *widget, Role fill);
// A bar across the top of a page or a sheet: its ground with a divider under it.
void asHeaderBar(QWidget *widget, Fill ground = Fill::surface);
// A page's header that runs from one tone into another (a welcome's, from the accent's fill into the
// page), ruled under in the cards' line.
void asFadingHeader(QWidget *widget, Tone from, Tone to);
// A view that shows where the keyboard is by a ring in the accent, its room kept all along so the rows
// inside never move.
void asFocusFrame(QWidget *widget, Fill ground);

// A box filled from one tone to another (a status's banner, a line that fades), across and down unless
// `run` says one way.
void gradient(QWidget *widget, Tone from, Tone to, Panel shape = Panel::band,
              Qt::Orientations run = Qt::Horizontal | Qt::Vertical);
// The coloured head of a dialog: a gradient from one tone to another, rounded on top.
void asGradientHead(QWidget *widget, Tone from, Tone to);
// A mark (initials, an icon) on a pale wash of a tone, its words in the tone: round on a widget whose
// size is fixed, or in a shape's corners (an icon's tinted square).
void asMark(QWidget *label, Tone hue, Panel shape = Panel::round);
// A round mark of a fixed size with a number or a small icon in it (a step, a line's number).
void asNumberDot(QWidget *label, Tone fill, Tone ink);

} // namespace Kit
