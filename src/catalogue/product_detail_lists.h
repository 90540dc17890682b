#pragma once
#include "ui/kit/card_grid_view.h"
#include "ui/record_list_model.h"

class BusyButton;

// The stock batches the record carries, one card each.
class BatchListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &batch) const override;
    QString accessibleText(const Json &batch) const override;
};

// The reviews loaded so far, in page order.
class ReviewListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;
    // Follows the reviews shown now: a list that only grew is appended, anything else replaces.
    void show(const Json &records);

protected:
    QString displayText(const Json &review) const override;
    QString accessibleText(const Json &review) const override;
};

// A column of painted cards of differing heights that either scrolls by itself or, fitted, is as
// tall as its cards and leaves the scrolling to the page around it.
class CardColumnView : public CardGridView
{
    Q_OBJECT
public:
    explicit CardColumnView(QWidget *parent = nullptr);
    void setFitted(bool fitted);
    bool isFitted() const { return m_fitted; }

protected:
    Layout cardLayout(int width) const override;
    void updateGeometries() override;
    void wheelEvent(QWheelEvent *event) override;
    void fitHeight();

private:
    bool m_fitted = false;
};

// A batch: its barcode with the strip and "PRINT", the three stock tiles and the figures.
class BatchCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    enum Action { PrintAction = 1 };
    using CardDelegate::CardDelegate;

    // The card's height in a column `width` wide, its figures' cells sized for a window `windowWidth` wide.
    static int heightFor(const Json &batch, int width, int windowWidth);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;
};

class BatchListView : public CardColumnView
{
    Q_OBJECT
public:
    explicit BatchListView(QWidget *parent = nullptr);

protected:
    int cardHeight(int row, int width) const override;
    bool isCardActivatable(const QModelIndex &) const override { return false; }
};

// A review: the avatar letter, the name and date, five stars and the comment.
class ReviewCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    using CardDelegate::CardDelegate;
    static int heightFor(const Json &review, int width);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The reviews with "Load More" under the cards while the back-end reports more.
class ReviewListView : public CardColumnView
{
    Q_OBJECT
public:
    explicit ReviewListView(QWidget *parent = nullptr);
    BusyButton *loadMoreButton() const { return m_loadMore; }
    // Whether "Load More" shows, and whether a page is loading (its spinner, disabled).
    void setLoadMore(bool shown, bool loading);

protected:
    int cardHeight(int row, int width) const override;
    int footerHeight() const override;
    bool isCardActivatable(const QModelIndex &) const override { return false; }
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeFooter();
    BusyButton *m_loadMore = nullptr;
    bool m_footerShown = false;
};
