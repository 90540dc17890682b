#pragma once

class OrderDetailsModel;
class QVBoxLayout;

// The order detail's products: a spinner while they load, the failure (or "No products found"),
// else each line with its picture, price, quantity and a collapsed tax summary.
namespace OrderProductsCard {
void build(QVBoxLayout *into, OrderDetailsModel &model);
}
