#pragma once
#include <QList>

class QTableView;

// Keeps a table's columns at `shares` of its width, the table's own width or its viewport's
// as it is resized or shown; a `trailingWidth` above 0 is one more column of that many pixels
// (a chevron's) after them.
void keepColumnShares(QTableView *table, QList<int> shares, int trailingWidth = 0);
// Fits the columns once, as keepColumnShares does on each resize.
void fitColumnShares(QTableView *table, const QList<int> &shares, int trailingWidth = 0);
