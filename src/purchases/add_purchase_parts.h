#pragma once
#include "purchases/purchase_wizard_state.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include <QScrollArea>
#include <QStringView>

class QLabel;
class QVBoxLayout;

// What the steps of the manual purchase entry share.
namespace AddPurchase {
inline constexpr int kContentMaxWidth = 800;
inline constexpr int kStepBarHeight = 56;
inline constexpr int kSupplierListMaxHeight = 250;
inline constexpr int kProductListMaxHeight = 320;
inline constexpr int kWideWindow = 600;

inline const QStringView kStepIcons[] = {Icons::store, Icons::cart, Icons::paymentCard, Icons::receiptLong};

SnackKind snackKind(PurchaseWizardState::MessageKind kind);
// Empties a layout whose widgets are rebuilt; they go once the current event is over.
void clearLayout(QVBoxLayout *layout);
QLabel *strongLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent);
// Rows built after the page keep the keyboard's order: the field, its rows, then what follows.
void chainTabOrder(QWidget *first, QVBoxLayout *rows, QWidget *after);

// A scrolling list at most `maxHeight` high that is as tall as its rows below that.
class BoundedList : public QScrollArea
{
public:
    BoundedList(int maxHeight, QWidget *parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

private:
    int m_maxHeight;
};
} // namespace AddPurchase
