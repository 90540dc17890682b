#pragma once
#include <QColor>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The look the group list and a group's detail share: plain cells, outlined cards, rows that can be tapped.
namespace GroupLook {
QLabel *cell(const QString &text, QWidget *parent, const QColor &colour = QColor());
QFrame *card(const QString &name, QWidget *parent);
// A row that can be tapped and reached by Tab; its cells go into the answered layout.
QPushButton *rowButton(const QString &accessible, QWidget *parent, QHBoxLayout **cells);
QLabel *chipLabel(const QString &text, const QColor &colour, const QColor &fill, QWidget *parent);
} // namespace GroupLook
