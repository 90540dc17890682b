/*
 * Lays out an icon and its words in one row, all in the constructor. Only the text label is kept,
 * so later changes to the words go through textLabel().
 */
#include "ui/kit/note_box.h"
#include "ui/private/named_looks.h"
#include "ui/kit/shown_label.h"
#include "ui/private/looks.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>

namespace Kit {

NoteBox::NoteBox(const QString &objectName, const QString &text, Role tone, QStringView icon, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    Look::statBox(this, tone);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(iconLabel(icon, 18, Tones::of(tone).bright, this), 0, Qt::AlignTop);
    m_text = shownLabel(text, bodyType(10), Ink::title(), this);
    m_text->setObjectName(objectName + QStringLiteral("Text"));
    m_text->setWordWrap(true);
    // Stretch 1 against the icon's 0 gives the words the spare width, and AlignTop keeps the icon
    // at the top when they wrap.
    row->addWidget(m_text, 1);
}

} // namespace Kit
