#pragma once
#include "ui/kit/role.h"
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringView>

class QLabel;
class QVBoxLayout;

namespace Kit {

// A white card with a thin border and round corners; its parts go into body(). The look is ruled
// by the card's object name, so cards and frames inside it keep their own.
class Card : public QFrame
{
public:
    explicit Card(const QString &objectName, QWidget *parent = nullptr, int radius = 14);
    QVBoxLayout *body() const { return m_body; }
    // A bar of `color` along the top, inside the round corners (a card told apart by its hue).
    void setTopBar(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_body = nullptr;
    int m_radius = 14;
    QColor m_topBar;
};

// A card headed by its title, with a small icon in the role's ink when one is given.
class SectionCard : public Card
{
public:
    SectionCard(const QString &title, const QString &objectName, QWidget *parent = nullptr, QStringView icon = {},
                Role role = Role::accent);
    QLabel *titleLabel() const { return m_title; }

private:
    QLabel *m_title = nullptr;
};

} // namespace Kit
