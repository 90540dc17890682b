/*
 * Builds the scroll area that reports are shown in, empties its column between reports and turns
 * reading keys into scrolling.
 */
#include "statements/tax_report_page.h"
#include "statements/statement_view.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

TaxReportPage::TaxReportPage(const QString &name, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(name);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(this);
    body->setObjectName(name + QStringLiteral("Body"));
    body->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(body, Kit::Panel::band, Kit::Fill::page);
    auto *outer = new QHBoxLayout(body);
    outer->setContentsMargins(16, 12, 16, 40);
    outer->addStretch(0);
    auto *inner = new QWidget(body);
    inner->setMaximumWidth(kMaxWidth);
    m_column = new QVBoxLayout(inner);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->setAlignment(Qt::AlignTop);
    // The column takes the width first, and the side stretches share what is left past its
    // maximum: a 1200 wide viewport less 32 of margins leaves 1168, so 920 for the column and 124
    // on each side.
    outer->addWidget(inner, 1);
    outer->addStretch(0);
    setWidget(body);
}

void TaxReportPage::clear(int keep)
{
    while (m_column->count() > keep) {
        // Later items move down after each take, so the index stays at keep: with 5 items and keep
        // 2, index 2 is taken three times.
        QLayoutItem *item = m_column->takeAt(keep);
        delete item->widget();
        delete item;
    }
}

void TaxReportPage::keyPressEvent(QKeyEvent *event)
{
    if (scrollByReadingKey(verticalScrollBar(), event->key()))
        event->accept();
    else
        QScrollArea::keyPressEvent(event);
}
