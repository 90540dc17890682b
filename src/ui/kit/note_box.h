#pragma once
#include "ui/kit/role.h"
#include <QFrame>
#include <QString>
#include <QStringView>

class QLabel;

namespace Kit {

// A note that stands apart under a report or a form (a disclaimer, a check still to make): the tone's
// box with an icon in its bright ink at the left and the words beside it, wrapping. Its words are
// named after the box ("<objectName>Text"). Kit::asNote is the plain line of a note in a form.
class NoteBox : public QFrame
{
public:
    NoteBox(const QString &objectName, const QString &text, Role tone, QStringView icon, QWidget *parent = nullptr);
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_text = nullptr;
};

} // namespace Kit
