#pragma once
#include <QString>

class QWidget;
class Screen;

// The invoice-scan road's header and step strip.
namespace PurchaseWidgets {

// The invoice-scan road's page header: a back arrow that closes `page`, the title, a step tag and
// a caption.
QWidget *roadHeader(Screen *page, const QString &title, const QString &stepTag, const QString &caption);
// The road's step strip, "Upload", "Supplier", "Products", "Payment", "Review": those before
// `current` (counted from 1) done, `current` active, the rest to come.
QWidget *stepStrip(int current, QWidget *parent);

} // namespace PurchaseWidgets
