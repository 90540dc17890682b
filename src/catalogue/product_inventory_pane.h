#pragma once
#include "core/json.h"
#include <QWidget>
#include <chrono>

class BatchListModel;
class BatchListView;

// The product detail's "Inventory" tab: a card for each stock batch, or the words for none.
class ProductInventoryPane : public QWidget
{
public:
    static constexpr std::chrono::milliseconds kPrintNoticeDuration{4000};

    explicit ProductInventoryPane(QWidget *parent = nullptr);
    void showBatches(const Json &batches);
    // Fitted, the list is as tall as its cards and the page around it scrolls.
    void setFitted(bool fitted);
    // The batches' figures are sized by the window: they are laid out again as it changes.
    void relayout();

private:
    BatchListModel *m_batches = nullptr;
    BatchListView *m_batchList = nullptr;
    QWidget *m_noBatches = nullptr;
};
