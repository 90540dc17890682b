#pragma once
#include "ui/kit/role.h"
#include <QString>
#include <QToolButton>

namespace Kit {

// Where a round button stands. Its size, its disc and its ink follow from it: a page names the place,
// never a size or a colour.
enum class Stand {
    bar,      // anything white (a bar, a header, a sheet, a card, the window): a quiet grey disc
    page,     // the grey ground behind the cards (a header or banner in it): a white disc
    banner,   // a tall tinted banner, beside its large round actions: a larger white disc
    picture,  // over a picture or a map: the largest white disc, lifted by a shadow
    head,     // the coloured head of a dialog: a white mark on a faint white disc
    field,    // inside a field or a search pill: the mark alone
};

// The round back arrow, named "Back" for assistive technology and its tool tip, and "backButton" until
// the page names it otherwise. The page says what going back does (connects clicked).
class BackButton : public QToolButton
{
    Q_OBJECT
public:
    BackButton(Stand stand, QWidget *parent);
};

// What a round button does: the kind picks its mark, and whether it is filled or tinted. On a bar the
// small controls (close, clear, edit, remove) are drawn smaller and quieter than its actions.
enum class RoundKind {
    close,    // a cross that closes a sheet, a dialog or a search
    clear,    // a small cross that empties the field beside it
    add,      // a plus, filled in its role (the accent unless another is named)
    refresh,  // reads again what the page shows
    search,   // opens a search
    edit,     // a pencil
    remove,   // a bin, tinted in the negative tone
    send,     // sends what was typed, filled in the warning's light
};

// A round button of `kind` where it stands, named `name` for assistive technology and its tool tip.
// A role other than neutral tints a plain kind (its ink on its wash) and fills an add in its ink.
QToolButton *roundButton(RoundKind kind, Stand stand, const QString &name, const QString &objectName,
                         QWidget *parent, Role role = Role::neutral);
// Shows another kind's mark on a round button, in the ink it was made with (a search that turns into a
// close while its field is open).
void setRoundKind(QToolButton *button, RoundKind kind);

} // namespace Kit
