#pragma once
#include <QColor>
#include <QPushButton>
#include <QString>

namespace Kit {

// A card pressed to choose it among others (one report of a catalogue whose entries each carry a
// colour of their own): checkable, white with a thin edge and a quiet ground under the pointer; while
// chosen, ringed 2 px in its colour. The keyboard's place is a pale wash of the colour in that ring.
// Its parts go into a layout set on it.
class ChoiceCard : public QPushButton
{
public:
    // `colour` is the entry's own, as its record gives it (the card's icon and mark share it).
    ChoiceCard(const QString &objectName, const QColor &colour, QWidget *parent = nullptr);
};

} // namespace Kit
