#pragma once

class PosCart;
class QWidget;

// Installs the widgets of who the sale is for, how it is served and how it is paid (the phone
// sheet, the profile and workflow dialogs, the order-type and table sheets, the payment sheet
// and the split dialog) into the cart's customer capture, order methods and payment, shown over
// `screen`.
namespace PosSaleViews {
void install(PosCart *cart, QWidget *screen);
} // namespace PosSaleViews
