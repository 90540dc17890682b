/*
 * Switches between two widgets in one column, the batch list and a placeholder with an icon and
 * words, depending on whether the model holds rows. The constructor builds both without choosing;
 * showBatches() feeds the model first and then sets which one is visible, so it has to be called
 * even when there are no batches.
 */
#include "catalogue/product_inventory_pane.h"
#include "catalogue/product_detail_lists.h"
#include "catalogue/product_detail_parts.h"
#include "ui/kit/widgets.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QVBoxLayout>

using ProductDetailParts::label;

ProductInventoryPane::ProductInventoryPane(QWidget *parent) : QWidget(parent)
{
    m_batches = new BatchListModel(this);
    QWidget *pane = this;
    pane->setObjectName(QStringLiteral("inventoryTab"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    m_batchList = new BatchListView(pane);
    m_batchList->setObjectName(QStringLiteral("batchList"));
    m_batchList->setAccessibleName(QStringLiteral("Stock batches"));
    m_batchList->setModel(m_batches);
    connect(m_batchList, &CardGridView::controlTriggered, this, [this](const QModelIndex &, int action) {
        // Other actions are ignored. The row that was pressed is not used either, as the notice is
        // the same for each batch.
        if (action == BatchCardDelegate::PrintAction)
            showSnackMessage(this, QStringLiteral("Print barcode \u2014 coming soon"), SnackKind::Plain,
                             kPrintNoticeDuration);
    });
    column->addWidget(m_batchList, 1);
    m_noBatches = new QWidget(pane);
    m_noBatches->setObjectName(QStringLiteral("noBatches"));
    auto *empty = new QVBoxLayout(m_noBatches);
    empty->setContentsMargins(0, 48, 0, 48);
    empty->addStretch();
    empty->addWidget(iconLabel(Icons::inventoryBox, 56, Edge::field(), m_noBatches), 0, Qt::AlignHCenter);
    auto *text = label(QStringLiteral("No inventory records"), AppTheme::TextStyle::BodyLarge, QFont::DemiBold, Kit::Words::muted,
                       m_noBatches);
    text->setAlignment(Qt::AlignCenter);
    empty->addWidget(text);
    empty->addStretch();
    column->addWidget(m_noBatches, 1);
}

void ProductInventoryPane::showBatches(const Json &batches)
{
    // Equal batches leave the rows alone, so a caller may pass them on each state change without
    // replacing the model's records. Visibility is still set below, because a first call with no
    // batches must hide the list too.
    if (batches != m_batches->records())
        m_batches->replaceRecords(batches);
    const bool anyBatch = m_batches->rowCount() > 0;
    m_batchList->setVisible(anyBatch);
    m_noBatches->setVisible(!anyBatch);
}

void ProductInventoryPane::setFitted(bool fitted)
{
    m_batchList->setFitted(fitted);
}

void ProductInventoryPane::relayout()
{
    m_batchList->doItemsLayout();
}
