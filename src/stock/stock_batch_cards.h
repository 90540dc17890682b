#pragma once
#include "ui/kit/card_grid_view.h"
#include "ui/record_list_model.h"
#include <functional>
#include <memory>

class PictureCache;
class QLabel;
class Spinner;

// The stock batches shown as cards: the rack's list or the search hits.
class StockBatchModel : public RecordListModel
{
    Q_OBJECT
public:
    // Whether a batch's channel update is under way (its tiles are greyed meanwhile).
    static constexpr int UpdatingRole = Qt::UserRole + 1;

    explicit StockBatchModel(std::function<bool(const Json &)> updating, QObject *parent = nullptr);

    // Follows `records` (the list shown now): a list that only grew gets the new records appended,
    // the same batches in the same order are repainted in place, anything else replaces the rows.
    void show(const Json &records);

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
    QVariant recordData(const Json &record, int role) const override;

private:
    std::function<bool(const Json &)> m_updating;
};

// Paints one batch: picture, name, MRP, the "Web" and "POS" tiles and the stock figures; an
// offline batch (both channels off) is dimmed.
class StockBatchDelegate : public CardDelegate
{
    Q_OBJECT
public:
    enum Action { WebTile = 1, PosTile = 2 };
    static constexpr int kCardHeight = 260;

    explicit StockBatchDelegate(QAbstractItemView *view);
    ~StockBatchDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;

private:
    std::unique_ptr<PictureCache> m_pictures;
};

// The batch cards in 1 to 3 columns by the body's width, with a spinner under them while a further
// page loads.
class StockBatchGrid : public CardGridView
{
    Q_OBJECT
public:
    static constexpr int kMargin = 24;
    static constexpr int kSpacing = 16;

    explicit StockBatchGrid(QWidget *parent = nullptr);

    // 3 above 1200 pixels, 2 above 700, else 1.
    static int columnsFor(int width);
    int columns() const { return columnsFor(viewport()->width()); }
    void setLoadingMore(bool loading);

protected:
    Layout cardLayout(int width) const override;
    int footerHeight() const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeFooter();

    Spinner *m_spinner = nullptr;
    bool m_loadingMore = false;
};
