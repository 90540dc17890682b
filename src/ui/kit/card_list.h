#pragma once
#include <QColor>

class QListView;

// The set-up every list of painted cards shares: no frame, no selection or editing, scrolled by the
// pixel without a sideways bar, the pointer tracked for hover looks, and the given background
// (an invalid colour: transparent).
void setUpCardList(QListView *view, const QColor &background = {});
