#pragma once
#include "purchases/purchase_wizard_state.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include <QScrollArea>
#include <QStringView>
#include <QWidget>

class LoadState;
class QLabel;
class QPushButton;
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
// A search's results in a panel that follows its load: a failure with Retry takes their place.
QWidget *searchPanel(const QString &prefix, QWidget *results, LoadState *search, QWidget *parent);
// A tappable result of a search: the initial in a square, the title, a line under it and a chip.
QPushButton *resultRow(const QString &objectName, const QString &initial, const QString &title,
                       const QString &subtitle, const QString &chip, QWidget *parent);

// One step of the entry: a page over the wizard's state, shown anew by refresh().
class StepPage : public QWidget
{
public:
    StepPage(PurchaseWizardState *state, const QString &objectName, QWidget *parent);
    virtual void refresh() = 0;
    // Where the keyboard goes as the step opens; none leaves it to the screen.
    virtual QWidget *firstField() const { return nullptr; }

protected:
    PurchaseWizardState *m_state;
};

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
