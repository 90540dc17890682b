#pragma once
#include <QWidget>

class ProductDetailState;
class QLabel;
class ReviewListModel;
class ReviewListView;

// The product detail's "Reviews" tab: the count, the review cards with "Load More", or the words
// for none.
class ProductReviewsPane : public QWidget
{
public:
    explicit ProductReviewsPane(ProductDetailState *state, QWidget *parent = nullptr);
    // Shows the reviews the state holds now.
    void sync();
    // Fitted, the list is as tall as its cards and the page around it scrolls.
    void setFitted(bool fitted);

private:
    ProductDetailState *m_state;
    QLabel *m_reviewsChip = nullptr;
    QWidget *m_noReviews = nullptr;
    ReviewListModel *m_reviews = nullptr;
    ReviewListView *m_reviewList = nullptr;
};
