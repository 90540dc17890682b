/*
 * Builds a tab of BOM cards and redraws it from a ManufacturingState that the pane creates and
 * owns. The constructor lays out the fixed parts and connects the state's changed() signal to
 * sync(), which rewrites the texts, the filter menu and all the cards. Nothing is loaded until
 * shown() is called. Clicks go the other way: a filter entry sets the method on the state, and the
 * buttons start coroutines that open dialogs. The results come back through createBom() and
 * productionEnded(), the latter also reloading the product record in the shared
 * ProductDetailState.
 */
#include "catalogue/product_manufacturing_pane.h"
#include "catalogue/manufacturing_dialogs.h"
#include "catalogue/manufacturing_state.h"
#include "catalogue/product_detail_format.h"
#include "catalogue/product_detail_parts.h"
#include "catalogue/product_detail_state.h"
#include "core/spawn.h"
#include "ui/kit/badge.h"
#include "ui/kit/card.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/widgets.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/control_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
namespace F = ProductDetailFormat;
using ProductDetailParts::kPad;
using ProductDetailParts::label;
} // namespace

// The pane keeps a plain pointer to detail and does not own it, so detail has to outlive the pane:
// createBom() and productionEnded() both go through it.
ProductManufacturingPane::ProductManufacturingPane(ProductDetailState *detail, QString storeId,
                                                   QString combinationId, QWidget *parent)
    : QWidget(parent), m_detail(detail), m_storeId(std::move(storeId)), m_combinationId(std::move(combinationId))
{
    // The ids were moved into the members above, so the constructor body must read m_storeId and
    // m_combinationId, not the parameters. As a QObject child the state is deleted with the pane.
    m_manufacturing = new ManufacturingState(m_storeId, m_combinationId, this);
    QWidget *pane = this;
    pane->setObjectName(QStringLiteral("manufacturingTab"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(kPad, kPad, kPad, kPad);
    column->setSpacing(10);
    column->addWidget(label(QStringLiteral("Bills of Materials"), AppTheme::TextStyle::TitleMedium, QFont::Bold, Kit::Words::title, pane));
    m_bomCount = label(QString(), AppTheme::TextStyle::BodySmall, QFont::Normal, Kit::Words::muted, pane);
    m_bomCount->setObjectName(QStringLiteral("bomCount"));
    column->addWidget(m_bomCount);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_methodButton = new QToolButton(pane);
    m_methodButton->setObjectName(QStringLiteral("orderMethodFilter"));
    m_methodButton->setToolTip(QStringLiteral("Filter by order method"));
    // A press opens the menu at once, so the button needs no click handler; the choice arrives
    // through the menu's actions, which sync() creates.
    m_methodButton->setPopupMode(QToolButton::InstantPopup);
    m_methodButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_methodButton->setLayoutDirection(Qt::RightToLeft);   // the arrow after the text
    m_methodButton->setIcon(svgIconPixmap(Icons::expandMore, 18, Ink::muted()));
    m_methodButton->setMenu(new QMenu(m_methodButton));
    actions->addWidget(m_methodButton);
    auto *create = new QPushButton(QStringLiteral("CREATE BOM"), pane);
    create->setObjectName(QStringLiteral("createBomButton"));
    create->setIcon(svgIconPixmap(Icons::add, 18, Ground::surface()));
    // A slot cannot await, so the coroutine is handed to spawn(). The same pattern serves the
    // other buttons.
    connect(create, &QPushButton::clicked, this, [this] { spawn(createBom()); });
    actions->addWidget(create);
    column->addLayout(actions);
    column->addWidget(dividerLine(pane));

    // Loading, a failed (or refused) list and its Retry come from the list's one load state; the
    // body holds the cards, or the words for no BOMs.
    m_bomPanel = new StatePanel(pane, QStringLiteral("boms"));
    m_bomPanel->setObjectName(QStringLiteral("bomsPanel"));
    auto *body = new QWidget(m_bomPanel);
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(12);
    // Cards and empty text both live inside the panel's content, so the panel can replace them as
    // a whole while it shows loading or a failure.
    m_bomPanel->setContent(body);
    column->addWidget(m_bomPanel);

    // Both this block and the card box stay in the layout for good; sync() switches their
    // visibility instead of creating them anew.
    m_bomEmpty = new QWidget(body);
    m_bomEmpty->setObjectName(QStringLiteral("noBoms"));
    auto *empty = new QVBoxLayout(m_bomEmpty);
    empty->setContentsMargins(kPad, 32, kPad, 32);
    empty->addWidget(iconLabel(Icons::workflow, 48, Edge::field(), m_bomEmpty), 0, Qt::AlignHCenter);
    m_bomEmptyText = label(QString(), AppTheme::TextStyle::TitleSmall, QFont::Bold, Kit::Words::muted, m_bomEmpty);
    m_bomEmptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_bomEmptyText);
    bodyColumn->addWidget(m_bomEmpty);

    // A product has a handful of BOMs: one card widget each.
    m_bomCardBox = new QWidget(body);
    m_bomCards = new QVBoxLayout(m_bomCardBox);
    m_bomCards->setContentsMargins(0, 0, 0, 0);
    m_bomCards->setSpacing(12);
    bodyColumn->addWidget(m_bomCardBox);
    // The stretch here and the one below the panel take the spare height, so a short list stays at
    // the top instead of being spread over the tab.
    bodyColumn->addStretch();
    column->addStretch();

    // The panel follows the load state by itself, while the rest depends on sync(). The direct
    // call fills texts, menu and visibility for the time before the first changed(); it has to
    // come last because it touches widgets made above.
    m_bomPanel->follow(m_manufacturing->loadState());
    connect(m_manufacturing, &ManufacturingState::changed, this, &ProductManufacturingPane::sync);
    sync();
}

QCoro::Task<> ProductManufacturingPane::createBom()
{
    // The pane can be destroyed while the dialog is open and this coroutine is suspended. The
    // guarded pointer turns null then, and the check after the await leaves before any member is
    // used.
    QPointer<ProductManufacturingPane> self(this);
    const Json &name = F::valueOf(m_detail->product(), "product_name");
    // The name is copied into a string before the await, because the record behind the reference
    // may be replaced while the dialog is open. A null name gives "This Product" in the dialog.
    const QString productName = name.is_null() ? QStringLiteral("This Product") : F::text(name);
    const CreateBomEnd end = co_await openCreateBom(this, m_storeId, m_combinationId, productName);
    if (!self)
        co_return;
    // The state is told before the message is shown, so its reaction does not wait for the user to
    // close that message. No member is used after the second await, so it needs no further check
    // of self.
    m_manufacturing->createDialogClosed(end.reload());
    if (end.message)
        co_await showBomCreated(this, *end.message);
}

void ProductManufacturingPane::productionEnded(ProduceEnd end)
{
    // The stock changed, or may have: the Inventory tab reads it again. A run whose result is
    // unknown also shows that tab and holds PRODUCE until the record was read again.
    if (end == ProduceEnd::Unknown) {
        // The hold is set before the reload starts, so that cards built in between already have
        // PRODUCE disabled.
        m_manufacturing->setProductionHeld(true);
        m_detail->onTabChanged(ProductDetailState::InventoryTab);
    }
    // This runs for every kind of end, not just the unknown one, since any run may have altered
    // the stock.
    spawn(m_detail->fetchDetail());
}

void ProductManufacturingPane::shown()
{
    // A visit after a failed load asks again, while one after a successful load keeps the cards
    // that are there.
    if (!m_manufacturing->isLoaded())
        spawn(m_manufacturing->fetchManufacturing());
}

// Builds one card from a BOM as it is now. The card does not follow later changes: sync() throws
// it away and builds another.
QWidget *ProductManufacturingPane::bomCard(const Json &bom)
{
    using M = ManufacturingState;
    auto *card = new Kit::Card(QStringLiteral("bomCard"), m_bomCardBox, Kit::Panel::panel);
    QVBoxLayout *column = card->body();
    column->setContentsMargins(kPad, 12, kPad, 12);
    column->setSpacing(6);
    auto *header = new QHBoxLayout;
    auto *badge = new Kit::Badge(M::statusText(bom), M::isActive(bom) ? Kit::Role::positive : Kit::Role::neutral, card);
    badge->setObjectName(QStringLiteral("bomStatus"));
    header->addWidget(badge);
    auto *version = label(M::versionLine(bom), AppTheme::TextStyle::LabelMedium, QFont::Bold, Kit::Words::muted, card);
    version->setObjectName(QStringLiteral("bomVersion"));
    version->setMinimumWidth(0);
    header->addWidget(version, 1);
    column->addLayout(header);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Small buttons: two outlined (grey, blue), the production filled.
    const auto button = [&](const QString &text, const char *name, QStringView icon, Kit::Role role, bool filled) {
        auto *b = new QPushButton(text, card);
        b->setObjectName(QLatin1String(name));
        Kit::asButton(b, filled ? Kit::ButtonKind::primary : Kit::ButtonKind::secondary, role);
        // An empty icon name leaves the button with text alone, as for GET REPORT. On a filled
        // button the icon takes the surface colour to stand out from the fill; on an outlined one
        // it takes the role's colour.
        if (!icon.isEmpty())
            b->setIcon(svgIconPixmap(icon, 16, filled ? Ground::surface() : Kit::Tone(role).color()));
        buttons->addWidget(b);
        return b;
    };
    // The click handlers outlive the bom reference, which points into a list local to sync(), so
    // they capture copies of these strings.
    const QString id = M::bomId(bom);
    const QString output = M::outputQuantity(bom);
    connect(button(QStringLiteral("GET REPORT"), "bomReportButton", {}, Kit::Role::neutral, false), &QPushButton::clicked, this,
            [this, id, output] { spawn(openFeasibilityReport(this, m_storeId, id, output)); });
    connect(button(QStringLiteral("MATERIALS"), "bomMaterialsButton", Icons::visibility, Kit::Role::accent, false),
            &QPushButton::clicked, this, [this, id] { spawn(openBomDetails(this, id)); });
    QPushButton *produce = button(QStringLiteral("PRODUCE"), "bomProduceButton", Icons::settings, Kit::Role::accent, true);
    // After a run whose result is unknown, none is offered until the stock was read again.
    produce->setEnabled(!m_manufacturing->isProductionHeld());
    if (m_manufacturing->isProductionHeld())
        produce->setToolTip(QStringLiteral("Reloading the stock after a production run with an unknown result"));
    // Using the pane as the connection's context covers the click alone. The callback passed to
    // openProduce() may run after the pane is gone, so it carries its own guarded pointer.
    QPointer<ProductManufacturingPane> self(this);
    connect(produce, &QPushButton::clicked, this, [this, self, id] {
        spawn(openProduce(this, id, m_storeId, [self](ProduceEnd end) {
            if (self)
                self->productionEnded(end);
        }));
    });
    column->addLayout(buttons);

    auto *title = label(M::title(bom), AppTheme::TextStyle::TitleSmall, QFont::Bold, Kit::Words::title, card);
    title->setObjectName(QStringLiteral("bomTitle"));
    column->addWidget(title);
    column->addWidget(dividerLine(card));

    auto *tiles = new QHBoxLayout;
    const auto tile = [&](const QString &name, const QString &value, const QString &below) {
        auto *box = new QVBoxLayout;
        box->addWidget(label(name, AppTheme::TextStyle::LabelSmall, QFont::Normal, Kit::Words::muted, card));
        box->addWidget(label(value, AppTheme::TextStyle::TitleLarge, QFont::Bold, Kit::Words::title, card));
        if (!below.isEmpty())
            box->addWidget(label(below, AppTheme::TextStyle::LabelSmall, QFont::Normal, Kit::Words::muted, card));
        // Equal stretch factors share the width, so two tiles get about half the card each.
        tiles->addLayout(box, 1);
    };
    tile(QStringLiteral("Output Qty"), M::outputQuantity(bom), M::outputUnit(bom));
    tile(QStringLiteral("Components"), QString::number(M::componentsCount(bom)), QString());
    column->addLayout(tiles);
    return card;
}

void ProductManufacturingPane::sync()
{
    const ManufacturingState &s = *m_manufacturing;
    m_bomCount->setText(s.countText());
    // The count depends on boms() and the cards on shownBoms(), so the count can stay visible
    // while the chosen method leaves no card to show.
    m_bomCount->setVisible(!s.boms().isEmpty());

    m_methodButton->setVisible(!s.orderMethods().isEmpty());
    // Qt takes "&" in button and menu texts as a shortcut mark, so names that come from data pass
    // through shortcutFree() first.
    m_methodButton->setText(shortcutFree(s.methodLabel()));
    QMenu *menu = m_methodButton->menu();
    menu->clear();
    const auto entry = [&](const QString &text, const QString &value) {
        QAction *action = menu->addAction(shortcutFree(text));
        action->setCheckable(true);
        // The comparison and the handler use the raw value, not the displayed text, so a name
        // changed by shortcutFree() still matches the selected method.
        action->setChecked(value == s.selectedMethod());
        connect(action, &QAction::triggered, this, [this, value] { m_manufacturing->setSelectedMethod(value); });
    };
    entry(QStringLiteral("All Methods"), ManufacturingState::kAllMethods);
    for (const Json &method : s.orderMethods()) {
        const QString name = method.contains("name") ? jsonText(method["name"]) : QString();
        entry(name, name);
    }

    const QList<Json> shown = s.shownBoms();
    // Before the first answer there is nothing to say "no BOMs" of.
    m_bomEmpty->setVisible(shown.isEmpty() && s.isLoaded());
    m_bomEmptyText->setText(s.emptyText());
    // takeAt() gives null once the layout is empty, which ends the loop. It hands over the item
    // but leaves the widget a child of the card box, so both must be deleted or old cards would
    // remain behind the new ones.
    while (QLayoutItem *item = m_bomCards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const Json &bom : shown)
        m_bomCards->addWidget(bomCard(bom));
    m_bomCardBox->setVisible(!shown.isEmpty());
}
