#pragma once
#include <QColor>
#include <functional>

class QAbstractItemView;
class QListView;
class QModelIndex;

// The set-up every list of painted cards shares: no frame, no selection or editing, scrolled by the
// pixel without a sideways bar, the pointer tracked for hover looks, and the given background
// (an invalid colour: transparent).
void setUpCardList(QListView *view, const QColor &background = {});

// A row opens its page once: on a click, or by Return or Enter on the current row. Not on
// `activated`, which a desktop set to open items with a single click sends for that same click, and
// others for the second press of a double click.
void onRowOpened(QAbstractItemView *view, std::function<void(const QModelIndex &)> open);
