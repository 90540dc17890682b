/*
 * Shows a product's reviews from a ProductDetailState it does not own. Loading and failure reach
 * the panel directly through the reviews' load state, whereas the list, the count chip and the "no
 * reviews" words change when sync() is called. Nothing in the pane calls sync() or listens for
 * state changes, so its owner has to call it after each change. The list's button asks the state
 * for further reviews, and they appear with the next sync().
 */
#include "catalogue/product_reviews_pane.h"
#include "catalogue/product_detail_format.h"
#include "catalogue/product_detail_lists.h"
#include "catalogue/product_detail_parts.h"
#include "catalogue/product_detail_state.h"
#include "core/spawn.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace F = ProductDetailFormat;
using ProductDetailParts::kPad;
using ProductDetailParts::styled;
using ProductDetailParts::label;
} // namespace

ProductReviewsPane::ProductReviewsPane(ProductDetailState *state, QWidget *parent) : QWidget(parent), m_state(state)
{
    // The pane owns the model as its parent; setModel() below does not pass ownership to the view.
    m_reviews = new ReviewListModel(this);
    QWidget *pane = this;
    pane->setObjectName(QStringLiteral("reviewsTab"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(kPad, 12, kPad, 0);
    header->addWidget(iconLabel(Icons::star, 20, Kit::Tone(Kit::Role::warning, Kit::Shade::bright).color(), pane));
    header->addWidget(label(QStringLiteral("Customer Reviews"), AppTheme::TextStyle::TitleMedium, QFont::Bold, Kit::Words::title, pane));
    header->addStretch();
    m_reviewsChip = new QLabel(pane);
    m_reviewsChip->setObjectName(QStringLiteral("reviewCountChip"));
    m_reviewsChip->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
    Kit::asBadge(m_reviewsChip, Kit::Role::warning);
    header->addWidget(m_reviewsChip);
    column->addLayout(header);
    column->addWidget(dividerLine(pane));

    // The first page's loading and failure (with Retry) come from its one load state; the body holds
    // the reviews, or the words for none.
    auto *panel = new StatePanel(pane, QStringLiteral("reviews"));
    panel->setObjectName(QStringLiteral("reviewsPanel"));
    auto *body = new QWidget(panel);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    panel->setContent(body);
    // From here the panel switches between loading, failure and body without help from sync().
    panel->follow(m_state->reviewsLoadState());
    column->addWidget(panel, 1);

    m_reviewList = new ReviewListView(body);
    m_reviewList->setObjectName(QStringLiteral("reviewList"));
    m_reviewList->setAccessibleName(QStringLiteral("Reviews"));
    m_reviewList->setModel(m_reviews);
    // The one place where the pane itself asks for reviews.
    connect(m_reviewList->loadMoreButton(), &QPushButton::clicked, this, [this] { spawn(m_state->fetchReviews(true)); });
    // While visible, the list takes the spare height through its stretch factor. When it is
    // hidden, the plain stretch at the end takes that height and keeps the "no reviews" block at
    // the top.
    bodyColumn->addWidget(m_reviewList, 1);

    m_noReviews = new QWidget(body);
    m_noReviews->setObjectName(QStringLiteral("noReviews"));
    auto *empty = new QVBoxLayout(m_noReviews);
    empty->setContentsMargins(kPad, 32, kPad, 32);
    empty->addWidget(iconLabel(Icons::starBorder, 48, Edge::field(), m_noReviews), 0, Qt::AlignHCenter);
    auto *title = label(QStringLiteral("No reviews yet"), AppTheme::TextStyle::TitleMedium, QFont::Bold, Kit::Words::title, m_noReviews);
    title->setAlignment(Qt::AlignCenter);
    empty->addWidget(title);
    auto *line = label(QStringLiteral("Be the first to review this product!"), AppTheme::TextStyle::BodyMedium,
                       QFont::Normal, Kit::Words::muted, m_noReviews);
    line->setAlignment(Qt::AlignCenter);
    empty->addWidget(line);
    bodyColumn->addWidget(m_noReviews);
    bodyColumn->addStretch();
}

void ProductReviewsPane::sync()
{
    const ProductDetailState &s = *m_state;
    // The model is filled before the visibility changes, so the list appears with its rows already
    // in place.
    m_reviews->show(s.reviews());
    const int count = int(s.reviews().size());
    m_reviewsChip->setText(F::reviewCount(count));
    // With no reviews the chip disappears instead of showing a zero, and the list goes with it.
    m_reviewsChip->setVisible(count > 0);
    m_reviewList->setVisible(count > 0);
    // The load state is asked here, not the count: the count is also 0 before the first answer and
    // after a failed first load, when "No reviews yet" would be untrue.
    m_noReviews->setVisible(s.reviewsLoadState()->isEmpty());
    // The first argument offers a further page, the second marks one on its way. With 0 reviews
    // the first is false whatever hasMoreReviews() says; with 10 reviews it follows
    // hasMoreReviews().
    m_reviewList->setLoadMore(count > 0 && s.hasMoreReviews(), s.isLoadingReviews());
}

// The setting is passed straight to the list and no copy is kept, so sync() does not disturb it.
void ProductReviewsPane::setFitted(bool fitted)
{
    m_reviewList->setFitted(fitted);
}
