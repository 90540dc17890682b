#pragma once
#include <QString>

// Text taken as it is (the back-end's names: an order method, a supplier, a category) for a button,
// tab, chip, menu entry or action: there a lone "&" marks a keyboard shortcut and vanishes, so it is
// doubled and shows itself ("Dal & Rice" reads "Dal & Rice", with no shortcut on "R").
QString shortcutFree(const QString &text);
