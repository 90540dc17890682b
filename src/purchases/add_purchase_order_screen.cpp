/*
 * Builds the frame of the purchase wizard around one PurchaseWizardState, which holds the entry
 * and the current step. Taps on the tabs, the step button and the page fields go to the state; its
 * signals come back to showState(), which brings the frame and the visible page in line with it. A
 * change to the items first goes through rebuildLines(), so the cards match the items before they
 * are refreshed. The state's step number also indexes the tabs, the page stack and the list of
 * steps, so these must keep one order.
 */
#include "purchases/add_purchase_order_screen.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "purchases/add_purchase_parts.h"
#include "purchases/add_purchase_payment_page.h"
#include "purchases/add_purchase_products_page.h"
#include "purchases/add_purchase_review_page.h"
#include "purchases/add_purchase_supplier_page.h"
#include "purchases/purchase_wizard_state.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/round_button.h"
#include "ui/navigation/arrival_guard.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/control_look.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using State = PurchaseWizardState;
} // namespace

// The state is made in the initialiser list because the builders below already use it: the bottom
// bar binds its button to the state's write, and each page takes the pointer. The state's signals
// are connected once the pages, tabs and labels stand, since showState() touches them all.
AddPurchaseOrderScreen::AddPurchaseOrderScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_state(new PurchaseWizardState(std::move(storeId), this))
{
    setObjectName(QStringLiteral("addPurchaseOrderScreen"));
    setTitle(QStringLiteral("New Purchase"));
    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(buildHeader());
    headerLayout->addWidget(buildStepBar());
    setHeader(header);
    setFooter(buildBottomBar());

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("purchaseSteps"));
    m_products = new AddPurchaseProductsPage(m_state);
    // The products page is also kept under its own type, as rebuildLines() and lineCards() need
    // more of it than StepPage offers.
    m_steps = {new AddPurchaseSupplierPage(m_state), m_products, new AddPurchasePaymentPage(m_state),
               new AddPurchaseReviewPage(m_state)};
    for (AddPurchase::StepPage *step : std::as_const(m_steps))
        m_pages->addWidget(step);
    // Only the current step counts for the page's height.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this](int current) {
        // Every page is set on each switch, not just the two that change places: a page given
        // Ignored while it was hidden must get Preferred back when it becomes current, or its own
        // height would not count.
        for (int i = 0; i < m_pages->count(); ++i)
            m_pages->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                              i == current ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        m_pages->adjustSize();
    });
    // The page has the only stretch factor, so it takes the width first, up to kContentMaxWidth.
    // The two side stretches share what is left: with about 1000 pixels to fill, the page gets 800
    // and each side about 100, which keeps it centred.
    auto *column = new QWidget;
    auto *columnLayout = new QHBoxLayout(column);
    columnLayout->addStretch();
    m_pages->setMaximumWidth(AddPurchase::kContentMaxWidth);
    columnLayout->addWidget(m_pages, 100);
    columnLayout->addStretch();
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("purchaseScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(column);
    contentLayout()->addWidget(m_scroll);

    // The state reports two kinds of change. A plain change refreshes the widgets that are there,
    // so a field being typed in survives; a change of the items replaces the line cards.
    connect(m_state, &State::changed, this, &AddPurchaseOrderScreen::showState);
    connect(m_state, &State::itemsChanged, this, &AddPurchaseOrderScreen::rebuildLines);
    connect(m_state, &State::message, this,
            [this](const QString &text, State::MessageKind kind) { showSnackMessage(this, text, AddPurchase::snackKind(kind)); });
    connect(m_state, &State::maybeSaved, this, [this](const QString &text) { showMaybeSaved(this, text); });
    connect(m_state, &State::finished, this, &AddPurchaseOrderScreen::close);

    follow(m_state->loadState());
    statePanel()->setFailureTitle(QStringLiteral("Could not load the store's units, godowns and accounts"));
    // The screen comes in as a parameter, not a capture: parameters are copied into the
    // coroutine's frame, while captures would go with the temporary lambda at the first
    // suspension. The user may close the screen while the lists load, so the pointer is tested
    // again afterwards. The focus moves only if the first step is still open, so it is not pulled
    // away from a later one.
    spawn([](QPointer<AddPurchaseOrderScreen> self) -> QCoro::Task<> {
        co_await self->m_state->loadInitialData();
        if (self && self->m_state->currentStep() == State::Supplier)
            self->m_steps.at(State::Supplier)->firstField()->setFocus();
    }(this));
    m_pages->setCurrentIndex(0);
    // Fills the texts, icons and total for the first time. With the state on step 0 the stack
    // already shows the right page, so the branch for a new page is skipped and no focus moves.
    showState();
}

// The back arrow leaves the whole entry at once; it does not go one step back.
QWidget *AddPurchaseOrderScreen::buildHeader()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("purchaseHeader"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 16, 10);
    row->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::bar, bar);
    back->setObjectName(QStringLiteral("purchaseBackButton"));
    connect(back, &QToolButton::clicked, this, &AddPurchaseOrderScreen::close);
    row->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(AddPurchase::strongLabel(QStringLiteral("New Purchase"), AppTheme::TextStyle::TitleLarge, bar));
    titles->addWidget(roleLabel(QStringLiteral("Create and manage purchase entry"), TextRole::Muted, bar));
    row->addLayout(titles, 1);
    return bar;
}

// A tab only asks the state to jump and changes nothing itself. Its icon and colours are set by
// showState(), so a jump the state does not make leaves the bar as it was.
QWidget *AddPurchaseOrderScreen::buildStepBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("purchaseStepBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 8);
    row->setSpacing(4);
    for (int i = 0; i < State::kStepCount; ++i) {
        auto *tab = new QPushButton(State::stepTitles().at(i), bar);
        tab->setObjectName(QStringLiteral("stepTab%1").arg(i));
        // The tab's 48 pixels and the row's bottom margin of 8 make up the bar's height of 56. The
        // two eights belong together.
        tab->setFixedHeight(AddPurchase::kStepBarHeight - 8);
        tab->setIconSize(QSize(18, 18));
        connect(tab, &QPushButton::clicked, this, [this, i] { m_state->jumpTo(i); });
        m_stepTabs.append(tab);
        row->addWidget(tab, 1);
    }
    return bar;
}

// Keeps the total's box, its label and the step button as members, because showState() rewrites
// them on each change. The label starts empty and gets its amount there.
QWidget *AddPurchaseOrderScreen::buildBottomBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("purchaseBottomBar"));
    setStyleProperty(bar, "role", QStringLiteral("bottomBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(24, 10, 24, 10);
    m_totals = new QWidget(bar);
    m_totals->setObjectName(QStringLiteral("purchaseTotals"));
    auto *totals = new QVBoxLayout(m_totals);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(0);
    totals->addWidget(roleLabel(QStringLiteral("TOTAL"), TextRole::Muted, m_totals));
    m_totalLabel = AddPurchase::strongLabel(QString(), AppTheme::TextStyle::TitleLarge, m_totals);
    m_totalLabel->setObjectName(QStringLiteral("purchaseTotal"));
    totals->addWidget(m_totalLabel);
    row->addWidget(m_totals);
    row->addStretch();
    m_stepButton = new QPushButton(QStringLiteral("Next"), bar);
    m_stepButton->setObjectName(QStringLiteral("stepButton"));
    m_stepButton->setMinimumWidth(160);
    // Right to left puts the icon after the text, so the arrow of "Next" points away from the
    // word.
    m_stepButton->setLayoutDirection(Qt::RightToLeft);
    connect(m_stepButton, &QPushButton::clicked, this, &AddPurchaseOrderScreen::stepButtonClicked);
    bindWriteButton(m_state->write(), m_stepButton);
    row->addWidget(m_stepButton);
    OverlayHost::keepSnackBarsAbove(bar);
    return bar;
}

// ---- frame ----

void AddPurchaseOrderScreen::showState()
{
    // Runs after every change of the state, keystrokes in the fields included, so it must bear
    // repeating. What may happen just once per step, such as moving the focus and the scroll
    // position, stands behind the comparison of the page index.
    const int step = m_state->currentStep();
    if (m_pages->currentIndex() != step) {
        // "Submit" takes the place of "Review": the second press of a double-click does not submit.
        if (step == State::Review)
            armConfirmButton(m_stepButton);
        m_pages->setCurrentIndex(step);
        // The press that made the step does not press the new step too (a double-click on "Next").
        ArrivalGuard::pageShown(this);
        // All steps share one scroll area, so without this a new step would open at the depth
        // where the last one was left.
        m_scroll->verticalScrollBar()->setValue(0);
        // The step's first field takes the keyboard, so typing goes on where the step begins.
        QWidget *first = m_steps.at(step)->firstField();
        (first ? first : m_stepButton)->setFocus();
    }
    // On step 2, tabs 0 and 1 show the check mark in dark green tones, tab 2 its own icon in the
    // accent colour and tab 3 its own icon as a hint. kStepIcons is read by the same index, so a
    // new step needs an icon there.
    for (int i = 0; i < m_stepTabs.size(); ++i) {
        QPushButton *tab = m_stepTabs.at(i);
        const bool current = i == step;
        const Kit::Tone ink = current    ? Kit::Tone(Kit::Role::accent)
                              : i < step ? Kit::Tone(Kit::Role::positive, Kit::Shade::dark)
                                         : Kit::Tone(Kit::Words::hint);
        tab->setIcon(QIcon(svgIconPixmap(i < step ? Icons::checkCircle : AddPurchase::kStepIcons[i], 18, ink.color(),
                                         devicePixelRatioF())));
        Kit::asChip(tab, Kit::Role::accent, current);
        // Colour alone tells nothing to a screen reader, so the current step is named in words.
        tab->setAccessibleName(State::stepTitles().at(i) + (current ? QStringLiteral(", current step") : QString()));
    }
    m_totalLabel->setText(Format::rupees(m_state->total()));
    // Before the store's lists came (loading, or failed) there is no form to total.
    m_totals->setVisible(m_state->loadState()->hasContent());
    const bool last = m_state->isLastStep();
    // The button names where the press leads: with four steps, indexes 0 and 1 read "Next", index
    // 2 "Review" and index 3 "Submit".
    m_stepButton->setText(step == State::kStepCount - 2 ? QStringLiteral("Review")
                          : last                        ? QStringLiteral("Submit")
                                                        : QStringLiteral("Next"));
    // While the entry is on its way the button shows the ring in place of its icon and ignores taps.
    const bool submitting = m_state->isSubmitting();
    m_stepButton->setIcon(submitting ? QIcon(Spinner::pixmap(18, Ground::surface(), 0))
                                     : QIcon(svgIconPixmap(last ? Icons::check : Icons::arrowForward, 18, Ground::surface())));
    Kit::asButton(m_stepButton, Kit::ButtonKind::primary, last ? Kit::Role::positive : Kit::Role::accent);

    // Only the visible step is refreshed. A hidden one may show old values until showState()
    // switches to it and reaches this line, so nothing should read the state through a hidden
    // page's widgets.
    m_steps.at(step)->refresh();
}

// The cards are good only until the next rebuildLines(), which replaces them all; don't keep the
// pointers beyond that.
QList<PurchaseLineCard *> AddPurchaseOrderScreen::lineCards() const
{
    return m_products->lineCards();
}

// The order matters: showState() refreshes the products page when it is open, and that runs over
// the cards, which by then must be the new ones.
void AddPurchaseOrderScreen::rebuildLines()
{
    m_products->rebuildLines();
    showState();
}

// While the write is not open the press does nothing on any step, not just on "Submit". Otherwise
// it only starts the move; the new page or the closing follows from the state's signals.
void AddPurchaseOrderScreen::stepButtonClicked()
{
    if (!m_state->write()->isOpen())
        return;
    if (m_state->isLastStep())
        spawn(m_state->submit());
    else
        m_state->next();
}

// Reached from the back arrow and from the state's finished signal. Without a navigator nothing
// happens.
void AddPurchaseOrderScreen::close()
{
    if (Navigator *nav = navigator())
        nav->removeRouteOf(this);
}
