#pragma once
#include "ui/kit/card.h"
#include <QList>
#include <QScrollArea>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace Kit {

// The scrolling body of a detail page: its cards in one column, or in two once the page is wider than
// the threshold. The cards are made once and moved between the columns, so nothing in them is rebuilt.
// Parts are named from the prefix: "<prefix>Scroll" (the page itself) and "<prefix>Page" (its ground).
class DetailPage : public QScrollArea
{
public:
    struct Shape
    {
        int twoColumnsAbove = 900;
        int leftStretch = 4;
        int rightStretch = 6;
        int columnSpacing = 24;
        int oneColumnWidth = 800;    // widest the single column grows
        int twoColumnsWidth = 1200;  // widest the two columns grow
        int bottomMargin = 32;
    };

    DetailPage(const QString &prefix, const Shape &shape, QWidget *parent = nullptr);

    // A part across the whole width above the columns (a status strip, a warning).
    void addAbove(QWidget *part);
    // The order of the cards in one column and in each of the two; a null card is left out.
    void setCards(const QList<QWidget *> &oneColumn, const QList<QWidget *> &left, const QList<QWidget *> &right);
    bool showsTwoColumns() const { return m_twoColumns; }

    // A card of the page headed by a short accent bar and its title, with `aside` at the right of the
    // title; `content` goes under it.
    static Card *barCard(const QString &title, QWidget *content, const QString &objectName, QWidget *aside = nullptr,
                         int spacing = 12);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool twoColumns);

    Shape m_shape;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_columnsHost = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QList<QWidget *> m_oneColumn;
    QList<QWidget *> m_leftCards;
    QList<QWidget *> m_rightCards;
    bool m_twoColumns = false;
    bool m_arranged = false;
};

} // namespace Kit
