/*
 * Lets the user search for products and edit the lines of the purchase. Typing sets the query in
 * the state, refresh() turns the results into rows, and a tap on a row hands its record back to
 * the state. The line cards are handled apart from that: rebuildLines() replaces them when the
 * items change, while refresh() only updates those that are there. A last row in the results opens
 * the template generator for a product that was not found.
 */
#include "purchases/add_purchase_products_page.h"
#include "core/spawn.h"
#include "purchases/purchase_line_card.h"
#include "purchases/purchase_wizard_state.h"
#include "ui/kit/panel.h"
#include "ui/kit/spinner.h"
#include "ui/kit/widgets.h"
#include "ui/product_template_generator.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using State = PurchaseWizardState;
} // namespace

// The result rows and the line cards each get a plain widget as parent, which rebuildLines() and
// refresh() later find through the layout's parentWidget().
AddPurchaseProductsPage::AddPurchaseProductsPage(PurchaseWizardState *state, QWidget *parent)
    : StepPage(state, QStringLiteral("productsStep"), parent)
{
    QWidget *page = this;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 16, 0, 24);
    layout->setSpacing(12);
    auto *searchRow = new QHBoxLayout;
    m_productSearch = new QLineEdit(page);
    m_productSearch->setObjectName(QStringLiteral("productSearchField"));
    m_productSearch->setPlaceholderText(QStringLiteral("Search products to add..."));
    m_productSearch->setAccessibleName(QStringLiteral("Search products"));
    m_productSearch->addAction(QIcon(svgIconPixmap(Icons::search, 20, Ink::faint())),
                               QLineEdit::LeadingPosition);
    // The guard drops the signal that refresh() causes when it sets the field to the state's
    // query. Without it that write would count as new typing and set the query again.
    connect(m_productSearch, &QLineEdit::textChanged, m_state, [this](const QString &text) {
        if (text != m_state->productQuery())
            m_state->setProductQuery(text);
    });
    searchRow->addWidget(m_productSearch, 1);
    m_productSpinner = new Spinner(20, Kit::Tone(Kit::Role::accent).color(), page);
    m_productSpinner->setObjectName(QStringLiteral("productSearchSpinner"));
    searchRow->addWidget(m_productSpinner);
    layout->addLayout(searchRow);

    auto *list = new AddPurchase::BoundedList(AddPurchase::kProductListMaxHeight, page);
    list->setObjectName(QStringLiteral("productResults"));
    Kit::outline(list, Kit::Panel::tile);
    auto *rows = new QWidget;
    m_productRows = new QVBoxLayout(rows);
    m_productRows->setContentsMargins(4, 4, 4, 4);
    m_productRows->setSpacing(0);
    list->setWidget(rows);
    m_productResults = list;
    layout->addWidget(AddPurchase::searchPanel(QStringLiteral("purchaseProductSearch"), list, m_state->productSearchState(), page));

    m_noItems = new QWidget(page);
    m_noItems->setObjectName(QStringLiteral("noItems"));
    auto *empty = new QVBoxLayout(m_noItems);
    empty->setContentsMargins(0, 32, 0, 32);
    auto *bag = iconLabel(Icons::shoppingBagOutlined, 56, Ink::hint(), m_noItems);
    empty->addWidget(bag, 0, Qt::AlignHCenter);
    auto *none = roleLabel(QStringLiteral("No items added"), TextRole::Muted, m_noItems);
    none->setAlignment(Qt::AlignCenter);
    empty->addWidget(none);
    layout->addWidget(m_noItems);

    auto *lines = new QWidget(page);
    m_lines = new QVBoxLayout(lines);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(12);
    layout->addWidget(lines);
    layout->addStretch();
}

QWidget *AddPurchaseProductsPage::firstField() const
{
    return m_productSearch;
}

// A card is given its item's position, not the item. Adding or removing an item can shift the
// positions, so all cards are made anew instead of patching one. The list is cleared together with
// the layout, or refresh() would go on calling cards that are due for deletion.
void AddPurchaseProductsPage::rebuildLines()
{
    AddPurchase::clearLayout(m_lines);
    m_lineCards.clear();
    QWidget *parent = m_lines->parentWidget();
    for (int i = 0; i < m_state->items().size(); ++i) {
        auto *card = new PurchaseLineCard(m_state, i, parent);
        m_lineCards.append(card);
        m_lines->addWidget(card);
    }
}

// Brings the search field, the results and the cards in line with the state. The result rows are
// rebuilt on each call that shows them; while they are hidden the old rows simply stay, unseen,
// until the next time.
void AddPurchaseProductsPage::refresh()
{
    const QString query = m_state->productQuery();
    if (m_productSearch->text() != query)
        m_productSearch->setText(query);
    m_productSpinner->setVisible(m_state->isSearchingProducts());
    const bool shows = m_state->showsProductResults();
    if (shows) {
        AddPurchase::clearLayout(m_productRows);
        QWidget *rows = m_productRows->parentWidget();
        for (const Json &record : m_state->productResults()) {
            const QString name = State::resultName(record);
            // A missing barcode and one that is null are treated alike and read "No Code", so the
            // row still has its second line.
            const QString code = record.contains("barcode") && !record["barcode"].is_null()
                                     ? jsonText(record["barcode"])
                                     : QStringLiteral("No Code");
            // The square shows the first letter in upper case, "M" for "milk", and "P" when the
            // record has no name.
            QPushButton *row = AddPurchase::resultRow(QStringLiteral("productResultRow"),
                                                      name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper(), name, code,
                                                      QString(), rows);
            // The record is copied into the handler, since the state's results may be replaced
            // before the row is tapped.
            connect(row, &QPushButton::clicked, this,
                    [this, record] { m_state->addProduct(record); });
            m_productRows->addWidget(row);
            m_productRows->addWidget(dividerLine(rows));
        }
        // Added after the results, and also when there are none, so a shown list has at least this
        // one row.
        QPushButton *create = AddPurchase::resultRow(QStringLiteral("addNewProductRow"), QStringLiteral("+"),
                                                     QStringLiteral("Add New Product"), QStringLiteral("Name: \"%1\"").arg(query),
                                                     QString(), rows);
        connect(create, &QPushButton::clicked, this,
                [this] { spawn(openTemplateGenerator()); });
        m_productRows->addWidget(create);
        // The list's height hint is worked out from its rows, so the layout around it must be told
        // to ask again after a rebuild.
        m_productResults->updateGeometry();
        // Runs once the last row is in, as it links only the rows it finds. The rows are new
        // widgets and would otherwise come after the rest of the page in the keyboard's order.
        AddPurchase::chainTabOrder(m_productSearch, m_productRows, nullptr);
    }
    m_productResults->setVisible(shows);
    m_noItems->setVisible(m_state->items().isEmpty());
    // The cards stand on the same page and get their values here, also when a change of the state
    // did not touch the items.
    for (PurchaseLineCard *card : m_lineCards)
        card->refresh();
}

// There are three ways out: a published template is added to the purchase, an uncertain one starts
// the search again, and anything else changes nothing. The query is handed over as it stands when
// the generator opens. If the page is gone by the time the generator ends, the result is dropped.
QCoro::Task<> AddPurchaseProductsPage::openTemplateGenerator()
{
    QPointer<AddPurchaseProductsPage> self(this);
    const GeneratedTemplate ended = co_await generateProductTemplate(this, m_state->storeId(), m_state->productQuery());
    if (self && ended.published)
        m_state->addGeneratedTemplate(*ended.published);
    else if (self && ended.maybePublished)
        m_state->searchProductsAgain();   // the results show whether it was published
}
