/*
 * Divides a table's viewport width among its leading columns in proportion to integer shares. An
 * event filter owned by the table repeats the fit whenever the table is resized or shown, so
 * callers set it up once and keep no handle to it.
 */
#include "ui/kit/table_columns.h"
#include <QEvent>
#include <QTableView>

namespace {
class ColumnSharesKeeper : public QObject
{
public:
    ColumnSharesKeeper(QTableView *table, QList<int> shares, int trailingWidth)
        : QObject(table), m_table(table), m_shares(std::move(shares)), m_trailing(trailingWidth)
    {
        table->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_table && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            fitColumnShares(m_table, m_shares, m_trailing);
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_table;
    QList<int> m_shares;
    int m_trailing;
};
} // namespace

void fitColumnShares(QTableView *table, const QList<int> &shares, int trailingWidth)
{
    int total = 0;
    for (int share : shares)
        total += share;
    const int width = table->viewport()->width() - trailingWidth;
    // Leaves the widths as they are when no room remains beside the trailing column, and keeps a
    // zero total from becoming a divisor.
    if (total <= 0 || width <= 0)
        return;
    // Division rounds down, so the columns never exceed the width: 301 pixels at shares 1, 1, 1
    // give 100 each and leave one pixel over.
    for (int column = 0; column < shares.size(); ++column)
        table->setColumnWidth(column, width * shares[column] / total);
    if (trailingWidth > 0)
        table->setColumnWidth(int(shares.size()), trailingWidth);
}

void keepColumnShares(QTableView *table, QList<int> shares, int trailingWidth)
{
    new ColumnSharesKeeper(table, std::move(shares), trailingWidth);
}
