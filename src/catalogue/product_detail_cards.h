#pragma once
#include "ui/kit/banner.h"
#include <QList>
#include <QWidget>
#include <array>

class BusyButton;
class ImageSlot;
class ProductDetailState;
class QLabel;
class QLineEdit;
class QPushButton;
class ToggleSwitch;

// The banner over the product's cards: its thumbnail, status, name and category path.
class ProductHeroBanner : public Kit::BannerWash
{
public:
    explicit ProductHeroBanner(QWidget *parent = nullptr);
    // Shows the state's record.
    void showProduct(const ProductDetailState &state);
    // The name shown: the record's, or "Product Detail" without one.
    QString title() const;

private:
    ImageSlot *m_thumbnail = nullptr;
    QLabel *m_statusChip = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_categoryChip = nullptr;
};

// The product's cards: the inventory summary, the prices with their editor, the specifications
// and the channel switches.
class ProductDetailCards : public QWidget
{
public:
    explicit ProductDetailCards(ProductDetailState *state, QWidget *parent = nullptr);
    // Shows what the state holds now.
    void sync();

private:
    QWidget *buildPricing();
    QWidget *buildAccess();

    ProductDetailState *m_state;
    std::array<QLabel *, 3> m_stats{};
    QPushButton *m_editPrices = nullptr;
    QWidget *m_priceView = nullptr;
    QWidget *m_priceEditor = nullptr;
    std::array<QLabel *, 4> m_priceColumns{};
    std::array<QLineEdit *, 4> m_priceFields{};
    BusyButton *m_savePrices = nullptr;
    std::array<QLabel *, 4> m_detailRows{};
    QList<ToggleSwitch *> m_toggles;
};
