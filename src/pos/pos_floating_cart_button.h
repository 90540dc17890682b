#pragma once
#include <QAbstractButton>
#include <chrono>

class QVariantAnimation;

// The narrow counter's cart button: a green pill with a cart icon and "N Items  •  ₹T",
// over which a lighter band sweeps once every 2.2 seconds while it is shown.
class PosFloatingCartButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 45;
    static constexpr int kMargin = 16;   // from the screen's bottom and right edges
    static constexpr std::chrono::milliseconds kShimmerPeriod{2200};

    explicit PosFloatingCartButton(QWidget *parent = nullptr);

    // "3 Items  •  ₹120.50".
    static QString label(int totalProductsInCart, double grandTotal);
    void setCart(int totalProductsInCart, double grandTotal);

    // The band's position, from -1 to 2 across the pill.
    double shimmerValue() const { return m_shimmer; }
    bool isShimmering() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QVariantAnimation *m_shimmerController;
    double m_shimmer = -1;
};
