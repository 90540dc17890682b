#pragma once
#include "ui/kit/tone.h"
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The look the group list and a group's detail share: plain cells, outlined cards, rows that can be tapped.
namespace GroupLook {
QLabel *cell(const QString &text, QWidget *parent, Kit::Tone tone = {});
QFrame *card(const QString &name, QWidget *parent);
// A row that can be tapped and reached by Tab; its cells go into the answered layout.
QPushButton *rowButton(const QString &accessible, QWidget *parent, QHBoxLayout **cells);
QLabel *chipLabel(const QString &text, Kit::Tone ink, Kit::Tone fill, QWidget *parent);
} // namespace GroupLook
