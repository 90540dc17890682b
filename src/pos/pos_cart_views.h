#pragma once

class PosCart;
class PosCatalogue;
class QWidget;

// The counter's cart half with its widgets: builds a PosCart, installs it into the
// catalogue and shows what it opens over `screen` (snack bars at the counter's foot, the
// removal question, the variant sheet, the line-edit and discount dialogs).
namespace PosCartViews {
PosCart *install(PosCatalogue *catalogue, QWidget *screen);
} // namespace PosCartViews
