#pragma once
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringView>

class QLabel;

namespace Kit {

// A stat box: its label in capitals (after its icon, when one is given) over its value; the hero box has a
// tinted border.
class StatBox : public QFrame
{
public:
    StatBox(const QString &label, QStringView icon, const QColor &color, bool hero, const QString &objectName,
            QWidget *parent = nullptr);
    void setValue(const QString &value);
    QLabel *valueLabel() const { return m_value; }
    // A box in a hue of its own (one of several totals told apart by colour): a pale ground and ring
    // in the hue, and the figure in it.
    void setTint(const QColor &hue);

private:
    QLabel *m_value = nullptr;
    bool m_hero = false;
};

} // namespace Kit
