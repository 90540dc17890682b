/*
 * Builds a scrolling page whose cards sit in one column or two, depending on the width available.
 * The constructor makes a fixed frame: a centred body holding a row of two column widgets.
 * setCards stores the card orders, and each resize picks the mode; both go through arrange, which
 * empties the columns and places the same card widgets again. The arranged flag and the current
 * mode let arrange skip the work when nothing has changed.
 */
#include "ui/kit/detail_page.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace Kit {

DetailPage::DetailPage(const QString &prefix, const Shape &shape, QWidget *parent) : QScrollArea(parent), m_shape(shape)
{
    setObjectName(prefix + QStringLiteral("Scroll"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(prefix + QStringLiteral("Page"));
    page->setStyleSheet(QStringLiteral("#%1 { background: %2; }").arg(page->objectName(), AppTheme::css(Ground::quiet())));
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, m_shape.bottomMargin);
    m_body = new QWidget(page);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(16);
    m_columnsHost = new QWidget(m_body);
    auto *columns = new QHBoxLayout(m_columnsHost);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(m_shape.columnSpacing);
    for (QWidget **column : {&m_left, &m_right}) {
        *column = new QWidget(m_columnsHost);
        auto *columnLayout = new QVBoxLayout(*column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->setSpacing(16);
    }
    columns->addWidget(m_left, m_shape.leftStretch);
    columns->addWidget(m_right, m_shape.rightStretch);
    m_bodyLayout->addWidget(m_columnsHost, 1);
    outer->addStretch();
    // The body's stretch of 100 against 0 at the sides gives it all the width up to its maximum;
    // what is left over is split evenly and centres it. With the default shape and a width of
    // 1400, the margins leave 1368, the body takes 1200 and each side gets 84.
    outer->addWidget(m_body, 100);
    outer->addStretch();
    setWidget(page);
}

void DetailPage::addAbove(QWidget *part)
{
    part->setParent(m_body);
    // Inserting just before the columns keeps several parts in the order they were added.
    m_bodyLayout->insertWidget(m_bodyLayout->indexOf(m_columnsHost), part);
}

void DetailPage::setCards(const QList<QWidget *> &oneColumn, const QList<QWidget *> &left, const QList<QWidget *> &right)
{
    m_oneColumn = oneColumn;
    m_leftCards = left;
    m_rightCards = right;
    // The mode may be unchanged, and arrange would then return early and leave the old cards in
    // place.
    m_arranged = false;
    arrange(m_twoColumns);
}

// The card is made without a parent, so the caller has to place it, for example through setCards.
// It takes over `content`, which must not be null, and `aside`, which may be.
Card *DetailPage::barCard(const QString &title, QWidget *content, const QString &objectName, QWidget *aside, int spacing)
{
    auto *card = new Card(objectName, nullptr, 16);
    card->body()->setContentsMargins(20, 20, 20, 20);
    card->body()->setSpacing(spacing);
    auto *top = new QHBoxLayout;
    auto *bar = new QFrame(card);
    bar->setObjectName(QStringLiteral("detailCardBar"));
    bar->setFixedSize(4, 22);
    bar->setStyleSheet(QStringLiteral("#detailCardBar { background: %1; border-radius: 2px; }").arg(AppTheme::css(Tones::accent().ink)));
    top->addWidget(bar);
    auto *heading = new QLabel(title, card);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setWeight(QFont::Bold);
    heading->setFont(font);
    top->addWidget(heading, 1);
    if (aside) {
        aside->setParent(card);
        top->addWidget(aside);
    }
    card->body()->addLayout(top);
    content->setParent(card);
    card->body()->addWidget(content);
    return card;
}

void DetailPage::arrange(bool twoColumns)
{
    if (m_arranged && twoColumns == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = twoColumns;
    auto *left = static_cast<QVBoxLayout *>(m_left->layout());
    auto *right = static_cast<QVBoxLayout *>(m_right->layout());
    for (QVBoxLayout *column : {left, right})
        while (QLayoutItem *item = column->takeAt(0))
            delete item;   // the cards stay; only their places go
    const auto place = [](QVBoxLayout *column, const QList<QWidget *> &cards) {
        for (QWidget *card : cards)
            if (card)
                column->addWidget(card);
        column->addStretch();
    };
    if (twoColumns) {
        place(left, m_leftCards);
        place(right, m_rightCards);
    } else {
        // One column uses the left widget alone; with the right one hidden below, it gets the
        // whole width.
        place(left, m_oneColumn);
    }
    m_body->setMaximumWidth(twoColumns ? m_shape.twoColumnsWidth : m_shape.oneColumnWidth);
    m_right->setVisible(twoColumns);
}

void DetailPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The threshold itself still counts as narrow: with the default shape, 900 gives one column
    // and 901 gives two.
    arrange(event->size().width() > m_shape.twoColumnsAbove);
}

} // namespace Kit
