#pragma once
#include "ui/kit/panel.h"
#include "ui/kit/role.h"
#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringView>

class QColor;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Kit {

// A white card with a thin border and round corners; its parts go into body(). The look is ruled
// by the card's object name, so cards and frames inside it keep their own.
class Card : public QFrame
{
public:
    explicit Card(const QString &objectName, QWidget *parent = nullptr, Kit::Panel shape = Kit::Panel::card);
    // Corners by number, for the report cards that still name theirs.
    Card(const QString &objectName, QWidget *parent, int radius);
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
    // The title's row: badges added here stand right after the title.
    QHBoxLayout *titleRow() const { return m_titleRow; }
    // A muted line under the title, wrapping.
    QLabel *setSubtitle(const QString &text);
    // The icon larger, on a square tinted with `hue`, beside the title and its subtitle.
    void setEmblem(const QColor &hue);
    // A card told apart by a colour (a role's bright ink, or a hue): a bar of it along the top and a dot
    // of it before the title, or the icon in it.
    void setAccent(Role role);
    void setAccent(Hue::Name hue);

private:
    void accentBy(const QColor &color);

    QLabel *m_title = nullptr;
    QHBoxLayout *m_head = nullptr;
    QHBoxLayout *m_titleRow = nullptr;
    QVBoxLayout *m_texts = nullptr;
    QLabel *m_icon = nullptr;
    QFrame *m_dot = nullptr;
    QString m_iconPath;
};

} // namespace Kit
