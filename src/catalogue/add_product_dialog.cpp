/*
 * Builds the dialog that searches product templates and adds them to a store. TemplateSearchState
 * holds the search, its pages and the running adds; its signals feed the list model, raise snack
 * bars and call updateView(), which redraws everything from the state and keeps no copy of it.
 * User actions go the other way: Enter, a card's control, scrolling and Retry each spawn a
 * coroutine on the state. The constructor makes the state and model first, then the pages that use
 * them, and calls updateView() last because it touches widgets from every builder.
 */
#include "catalogue/add_product_dialog.h"
#include "catalogue/template_card_delegate.h"
#include "catalogue/template_search_state.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_grid_view.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/page_follower.h"
#include "ui/record_list_model.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int kDialogWidth = 520;

// The cards one under the other, as tall as they are up to the height the dialog allows.
class TemplateCardList : public CardGridView
{
public:
    explicit TemplateCardList(QWidget *parent) : CardGridView(parent)
    {
        setHandCursor(true);
        // Half a card per step, so a scroll step never jumps past a card unseen.
        setScrollStep(TemplateCardDelegate::kCardHeight / 2);
        viewport()->setAutoFillBackground(false);
        setFrameShape(QFrame::NoFrame);
    }

    // Asks for the height of all cards, which the maximum set in updateListHeight() then caps. The
    // zero minimum lets the layout squeeze the list below its content, and the rest is reached by
    // scrolling.
    QSize sizeHint() const override { return {kDialogWidth, contentHeight()}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    // One column as wide as the list. A width below zero, possible before the first real layout,
    // counts as 0, so a cell never gets a negative width.
    Layout cardLayout(int width) const override
    {
        return {.columns = 1,
                .cellWidth = double(qMax(0, width)),
                .cellHeight = double(TemplateCardDelegate::kCardHeight),
                .spacingY = double(TemplateCardDelegate::kSpacing)};
    }

    // Pressing a card as a whole does nothing; a template is added only through the control on its
    // card, which arrives as controlTriggered in buildResultsPage().
    bool isCardActivatable(const QModelIndex &) const override { return false; }
};

// Wraps the child in a page with margins. AlignCenter with no stretch keeps the child at its own
// size in the middle instead of filling the page.
QWidget *centred(QWidget *child, QWidget *parent)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->addWidget(child, 0, Qt::AlignCenter);
    return page;
}
} // namespace

// The width is constant and only the height follows the layout, so a change of page can make the
// dialog taller or shorter but asks for no other width.
QSize AddProductDialog::sizeHint() const { return {kDialogWidth, QWidget::sizeHint().height()}; }

AddProductDialog::AddProductDialog(QString storeId, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addProductDialog"));
    m_state = new TemplateSearchState(std::move(storeId), this);
    m_model = new TemplateListModel(m_state, this);
    // A new search swaps all rows, while a further page is added after the existing ones, so the
    // rows already on show need not be replaced when more arrive.
    connect(m_state, &TemplateSearchState::resultsReplaced, m_model, &RecordListModel::replaceRecords);
    connect(m_state, &TemplateSearchState::resultsAppended, m_model, &RecordListModel::appendRecords);
    connect(m_state, &TemplateSearchState::changed, this, &AddProductDialog::updateView);
    connect(m_state, &TemplateSearchState::succeeded, this,
            [this](const QString &text) { showSnackMessage(this, text, SnackKind::Success); });
    connect(m_state, &TemplateSearchState::failed, this,
            [this](const QString &text) { showSnackMessage(this, text, SnackKind::Error); });
    // A further page that failed is told, never the results' end; Retry or the next scroll asks it again.
    connect(m_state, &TemplateSearchState::furtherPageFailed, this, [this](const QString &words) {
        // The snack bar's Retry may be pressed after the dialog, and the state it owns, has gone.
        // The guarded pointer is then null and the press does nothing.
        QPointer<TemplateSearchState> state = m_state;
        showSnackMessage(this, words, SnackKind::Error, QStringLiteral("Retry"), [state] {
            if (state)
                spawn(state->loadMore());
        });
    });
    connect(m_state, &TemplateSearchState::maybeSaved, this,
            [this](const QString &text) { showMaybeSaved(this, text); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(buildHeader());
    layout->addWidget(buildSearchRow());

    m_promptPage = centred(roleLabel(QStringLiteral("Search the global product catalogue and add items directly to "
                                                    "your store."),
                                     TextRole::Muted),
                           this);
    m_promptPage->setObjectName(QStringLiteral("addProductPrompt"));
    // centred() returns only the wrapping page, so the label is looked up inside it to set its
    // wrapping; without that the long sentence would ask for one wide line.
    if (auto *label = m_promptPage->findChild<QLabel *>()) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    // The search's load: a spinner, its failure with Retry, or the results (under a failed newer
    // search, with its failure over them).
    m_results = new StatePanel(this, QStringLiteral("addProductSearch"));
    m_results->setFitted(true);
    m_results->setContent(buildResultsPage());
    m_results->follow(m_state->searchState());
    m_noResultsPage = buildNoResultsPage();
    // All three pages sit in the same layout, and updateView() shows exactly one of them. A page
    // added here needs its own condition there, or it would stand beside another.
    for (QWidget *page : {m_promptPage, static_cast<QWidget *>(m_results), m_noResultsPage})
        layout->addWidget(page);
    updateView();
}

AddProductDialog::~AddProductDialog() = default;

// The dialog is made without a parent and handed to the host. The returned pointer is for
// connecting signals right away; a caller that keeps it longer must guard it, since the dialog can
// be closed at any time.
AddProductDialog *AddProductDialog::open(QWidget *context, QString storeId)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    auto *dialog = new AddProductDialog(std::move(storeId));
    DialogOptions options;
    options.objectName = QStringLiteral("addProductCard");
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // its parameters into its own frame. Captures would live in the temporary lambda, which is
    // gone once this statement ends, while the coroutine is still waiting for the dialog to close.
    spawn([](QPointer<OverlayHost> host, AddProductDialog *dialog, DialogOptions options) -> QCoro::Task<> {
        if (host)
            (void)co_await host->showDialog(dialog, options);
    }(host, dialog, options));
    return dialog;
}

QWidget *AddProductDialog::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(iconLabel(Icons::addBox, 24, Kit::Tone(Kit::Role::accent).color(), header));
    auto *title = new QLabel(QStringLiteral("Add Product to Store"), header);
    title->setObjectName(QStringLiteral("addProductTitle"));
    title->setFont([] {
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
        font.setWeight(QFont::Bold);
        return font;
    }());
    row->addWidget(title, 1);
    QToolButton *close = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::bar, QStringLiteral("Close"),
                                          QStringLiteral("addProductCloseButton"), header);
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    row->addWidget(close);
    return header;
}

QWidget *AddProductDialog::buildSearchRow()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("templateSearchBox"));
    Kit::outline(frame, Kit::Panel::tile);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    row->addWidget(iconLabel(Icons::search, 20, Ink::faint(), frame));
    m_field = new QLineEdit(frame);
    m_field->setObjectName(QStringLiteral("templateSearchField"));
    setStyleProperty(m_field, "variant", QStringLiteral("bare"));
    m_field->setPlaceholderText(QStringLiteral("Type product name & press Enter\u2026"));
    m_field->setAccessibleName(QStringLiteral("Search the product catalogue"));
    m_field->setMinimumHeight(36);
    // A search starts on Enter only, not on each key, and takes the field's text as it is at that
    // moment.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { spawn(m_state->search(m_field->text())); });
    row->addWidget(m_field, 1);
    m_searchSpinner = new Spinner(18, Kit::Tone(Kit::Role::accent).color(), frame);
    m_searchSpinner->setObjectName(QStringLiteral("templateSearchSpinner"));
    row->addWidget(m_searchSpinner);
    return frame;
}

// Shared by the results footer and the no-results page, told apart by object name. The query is
// read at the click and is the state's last one, not the field's text: search "tea", type "coffee"
// without Enter, and the signal still carries "tea".
QPushButton *AddProductDialog::addProductButton(const QString &objectName)
{
    auto *button = new QPushButton(QStringLiteral("Add Product"), this);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(svgIconPixmap(Icons::add, 18, Ground::surface(), devicePixelRatioF())));
    Kit::asButton(button, Kit::ButtonKind::primary, Hue::purple);
    connect(button, &QPushButton::clicked, this, [this] { Q_EMIT aiProductRequested(m_state->lastQuery()); });
    return button;
}

QWidget *AddProductDialog::buildResultsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("addProductResults"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *list = new TemplateCardList(page);
    // Kept as a member because updateListHeight() and updateView() both use it; neither may run
    // before this page is built.
    m_list = list;
    list->setObjectName(QStringLiteral("templateList"));
    list->setAccessibleName(QStringLiteral("Product templates"));
    // One animation serves all cards that are being added. The delegate asks for its present value
    // through a guarded pointer and gets 0.0 if the animation is already destroyed, so the
    // delegate may outlive it.
    m_turn = Spinner::makeTurn(list->viewport());
    list->setItemDelegate(new TemplateCardDelegate(
        m_state, [turn = QPointer<QVariantAnimation>(m_turn)] { return turn ? turn->currentValue().toReal() : 0.0; },
        list));
    list->setModel(m_model);
    // The index is turned back into its record first; when there is none, the press is dropped.
    // addToStore() runs as its own coroutine, so several cards can be adding at once.
    connect(list, &CardGridView::controlTriggered, this, [this](const QModelIndex &index) {
        if (const Json *record = RecordListModel::recordAt(index))
            spawn(m_state->addToStore(*record));
    });
    // Further pages near the end, and while the cards do not fill the list.
    followPages(this,
                PageFeed{.canLoadMore = [this] { return m_state->canLoadMore(); },
                         .lastPageFailed = [this] { return m_state->lastPageFailed(); },
                         .loadMore = [this] { spawn(m_state->loadMore()); },
                         .askWhileShort = [this](std::function<bool()> endShown) {
                             m_state->setViewNeedsMore(std::move(endShown));
                         }},
                {.views = {list}});
    layout->addWidget(list, 1);

    // Under the cards: a spinner while a page loads, else the count once no page is left.
    auto *status = new QWidget(page);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    m_moreSpinner = new Spinner(20, Kit::Tone(Kit::Role::accent).color(), status);
    m_moreSpinner->setObjectName(QStringLiteral("templateMoreSpinner"));
    statusRow->addWidget(m_moreSpinner, 0, Qt::AlignHCenter);
    m_countLabel = roleLabel(QString(), TextRole::Muted, status);
    m_countLabel->setObjectName(QStringLiteral("templateCountLabel"));
    m_countLabel->setAlignment(Qt::AlignCenter);
    // Spinner and count share one row. updateView() decides on each separately, and the label is
    // hidden whenever the footer text is empty.
    statusRow->addWidget(m_countLabel, 1);
    layout->addWidget(status);
    layout->addWidget(dividerLine(page));

    auto *ask = new QHBoxLayout;
    ask->setSpacing(8);
    ask->addWidget(roleLabel(QStringLiteral("Can't find what you're looking for?"), TextRole::Prompt, page), 1);
    ask->addWidget(addProductButton(QStringLiteral("footerAddProductButton")));
    layout->addLayout(ask);
    return page;
}

QWidget *AddProductDialog::buildNoResultsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("addProductNoResults"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(iconLabel(Icons::searchOff, 48, Ink::hint(), page), 0, Qt::AlignHCenter);
    // Created empty; updateView() fills it from the state, as the wording comes from there.
    m_noResultsLabel = roleLabel(QString(), TextRole::Muted, page);
    m_noResultsLabel->setObjectName(QStringLiteral("noResultsLabel"));
    m_noResultsLabel->setWordWrap(true);
    m_noResultsLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noResultsLabel);
    layout->addWidget(addProductButton(QStringLiteral("noResultsAddProductButton")), 0, Qt::AlignHCenter);
    return page;
}

void AddProductDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Worked out on showing and not in the constructor: a dialog built by open() has no parent
    // yet, so window() would be the dialog itself and its height would say nothing about the room
    // there is.
    updateListHeight();
    // Once the dialog stands, the search field takes the keys.
    QTimer::singleShot(0, m_field, [field = QPointer<QLineEdit>(m_field)] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
}

// The list's maximum is the window's height less both reserves, but at least kListMinHeight. A
// window 800 high gives 800 - 96 = 704 and then 704 - 176 = 528; one 300 high gives 204 - 176 =
// 28, which is raised to 80.
void AddProductDialog::updateListHeight()
{
    const int windowHeight = window() ? window()->height() : 0;
    const int dialogMax = windowHeight - kWindowReserve;
    m_list->setMaximumHeight(qMax(kListMinHeight, dialogMax - kListReserve));
}

// Safe to call repeatedly: it sets each widget from the state's present values. Idle shows the
// prompt, Empty the no-results page, and any other phase, loading and failure included, the
// results panel.
void AddProductDialog::updateView()
{
    const LoadState *search = m_state->searchState();
    const bool asked = search->phase() != LoadState::Phase::Idle;
    const bool nothingFound = search->phase() == LoadState::Phase::Empty;
    m_promptPage->setVisible(!asked);
    m_results->setVisible(asked && !nothingFound);
    m_noResultsPage->setVisible(nothingFound);
    m_searchSpinner->setVisible(m_state->isSearching());
    m_moreSpinner->setVisible(m_state->isLoadingMore());
    const QString footer = m_state->footerText();
    m_countLabel->setText(footer);
    m_countLabel->setVisible(!footer.isEmpty());
    m_noResultsLabel->setText(m_state->noResultsText());
    // The delegate is given the state as well as the records, so a card may have to look different
    // although no row came or went.
    m_model->marksChanged();
    // The animation runs only while some add is under way; otherwise it would keep ticking with
    // nothing to turn.
    if (m_state->isAddingAny())
        m_turn->start();
    else
        m_turn->stop();
    // The list's size hint depends on its content height, so the layout must be told to ask again
    // after rows changed, or the list would keep its old height.
    m_list->updateGeometry();
    m_list->viewport()->update();
}
