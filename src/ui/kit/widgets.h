#pragma once
#include <QColor>
#include <QString>

class QComboBox;
class QScrollBar;
class QWheelEvent;
class QFrame;
class QLabel;
class QWidget;

// Widgets in the looks of the application style sheet (AppTheme::styleSheet()), so
// that a screen does not write its own style sheet for them.

// A label's colour from the style sheet's text roles.
enum class TextRole {
    Muted,      // explanations under a heading, captions of rows
    Hint,       // countdowns, fine print
    Prompt,     // text beside a link or button
    Secondary,  // subtitles
    Headline,   // the big headings of the sign-in pages
    FieldLabel, // a form field's label
    Error,      // a field's or form's error
};

// Sets a style property (role, variant) and styles the widget again when it already was.
void setStyleProperty(QWidget *widget, const char *name, const QString &value);
void setTextRole(QLabel *label, TextRole role);
QLabel *roleLabel(const QString &text, TextRole role, QWidget *parent = nullptr);
// A filled line of one pixel in the divider colour, across its layout.
QFrame *dividerLine(QWidget *parent = nullptr);
// A drawn vertical or horizontal line (QFrame::VLine / HLine) in the divider colour.
QFrame *separatorLine(bool vertical, QWidget *parent = nullptr);
// The small bar a sheet is dragged by.
QFrame *sheetGrip(QWidget *parent = nullptr);

// A drop-down whose entries open in a plain list under the field, each one whole.
void prepareDropdown(QComboBox *combo);

// What a list says of the entries it left out because they were not records of it (no id, no name):
// "1 entry could not be read." / "<n> entries could not be read."
QString unreadEntriesText(int count);
// That line over a list, in the notice colour; hidden while there are none (showUnreadEntries).
QLabel *unreadEntriesNote(const QString &objectName, QWidget *parent);
void showUnreadEntries(QLabel *note, int count);

// A strip too low for a scroll bar (a row of chips) moved sideways by the wheel, whichever way it turns.
void scrollSideways(QScrollBar *bar, const QWheelEvent *wheel);
