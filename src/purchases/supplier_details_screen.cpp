/*
 * Builds the page on which the supplier read from an invoice is checked and then either registered
 * or matched to an existing store. The constructor creates the review object, lays out header,
 * status card, detail cards and bottom bar, and starts the GSTIN lookup last, if the reading calls
 * for one. The review object holds the state; its changed signal runs updateState, which redraws
 * the status card and the button from status(), action() and actionEnabled(). A press starts the
 * coroutine runAction, which works through the review and, once a store id is known, calls finish
 * to close the route with it.
 */
#include "purchases/supplier_details_screen.h"
#include "core/loadable.h"
#include "core/spawn.h"
#include "purchases/supplier_review.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/badge.h"
#include "ui/kit/detail_page.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Stacks a muted caption over the value in bold. The object name goes on the value label, not on
// the row, so a search by name finds the text itself.
QWidget *supplierInfoRow(const QString &label, const QString &value, const QString &objectName, QWidget *parent,
                         bool highlighted = false)
{
    auto *row = new QWidget(parent);
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(2);
    layout->addWidget(roleLabel(label, TextRole::Muted, row));
    auto *text = new QLabel(value, row);
    text->setObjectName(objectName);
    text->setWordWrap(true);
    // Lets the user select a value such as the GSTIN or the account number with the mouse and copy
    // it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    if (highlighted) {
        Kit::asBadge(text, Kit::Role::accent);
        // The left alignment keeps the badge as wide as its text; without it the layout would
        // stretch the label, and its background, across the card.
        layout->addWidget(text, 0, Qt::AlignLeft);
    } else {
        layout->addWidget(text);
    }
    return row;
}

// Wraps content in a titled card. The card is made without a parent and takes over content, so
// callers can pass a parentless widget; the card itself has no owner until the page receives it in
// setCards.
QWidget *supplierCard(const QString &title, QStringView icon, QWidget *content, const QString &objectName)
{
    auto *card = new Kit::SectionCard(title, objectName, nullptr, icon);
    card->body()->setContentsMargins(16, 16, 16, 16);
    content->setParent(card);
    card->body()->addWidget(content);
    return card;
}

// Puts two widgets in one row and makes the row their parent. Equal stretch factors of 1 give both
// the same share of the width, whatever their texts.
QWidget *supplierSideBySide(QWidget *a, QWidget *b, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    a->setParent(row);
    b->setParent(row);
    layout->addWidget(a, 1);
    layout->addWidget(b, 1);
    return row;
}
} // namespace

SupplierDetailsScreen::SupplierDetailsScreen(Json purchaseData, QString storeId, QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("SupplierDetailsScreen"));
    setTitle(QStringLiteral("Supplier Details"));
    // Both arguments are moved away here, so from this line on the page reads the data through
    // m_review. As a child of the screen, the review is destroyed together with it.
    m_review = new SupplierReview(std::move(purchaseData), std::move(storeId), this);
    connect(m_review, &SupplierReview::changed, this, &SupplierDetailsScreen::updateState);

    setHeader(buildHeader());

    Kit::DetailPage::Shape shape;
    // With the constant at 800, the shape asks for two columns above that width; showsTwoColumns()
    // reports which arrangement the page is using.
    shape.twoColumnsAbove = kTwoColumnsAbove;
    shape.leftStretch = 1;
    shape.rightStretch = 1;
    shape.columnSpacing = 16;
    shape.oneColumnWidth = 1200;
    shape.bottomMargin = 24;
    m_page = new Kit::DetailPage(QStringLiteral("supplier"), shape, this);
    // m_page and m_review must exist by now: buildStatusCard makes the card a child of the page
    // and ties its panel to the review's lookup.
    m_page->addAbove(buildStatusCard());

    // Read once, while the page is built. The review does not change its reading afterwards, so
    // this box needs no part in updateState.
    if (const auto note = m_review->reconciliationWarning()) {
        auto *warning = new QFrame(m_page);
        warning->setObjectName(QStringLiteral("reconciliationWarning"));
        Kit::outline(warning, Kit::Panel::panel, Kit::Role::warning);
        auto *warningLayout = new QHBoxLayout(warning);
        warningLayout->setContentsMargins(14, 12, 14, 12);
        warningLayout->addWidget(
            iconLabel(Icons::reportProblem, 22, Kit::Tone(Kit::Role::warning, Kit::Shade::light).color(), warning), 0,
            Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        auto *heading = new QLabel(QStringLiteral("Invoice Reconciliation Warning"), warning);
        QFont headingFont = heading->font();
        headingFont.setWeight(QFont::Bold);
        heading->setFont(headingFont);
        texts->addWidget(heading);
        auto *text = new QLabel(*note, warning);
        text->setObjectName(QStringLiteral("reconciliationNote"));
        text->setWordWrap(true);
        texts->addWidget(text);
        warningLayout->addLayout(texts, 1);
        m_page->addAbove(warning);
    }

    SupplierReview *r = m_review;
    QWidget *cards[4] = {};
    auto *business = new QWidget;
    auto *businessLayout = new QVBoxLayout(business);
    businessLayout->setContentsMargins(0, 0, 0, 0);
    businessLayout->setSpacing(0);
    // The fallback stands in for a missing or null value; a text that is present but empty is
    // shown empty.
    businessLayout->addWidget(supplierInfoRow(QStringLiteral("Store Name"), r->shown("supplier_name", QStringLiteral("Unknown Supplier")),
                                              QStringLiteral("storeNameValue"), business));
    businessLayout->addWidget(dividerLine(business));
    businessLayout->addWidget(supplierInfoRow(QStringLiteral("Legal Name"),
                                              r->shown("supplier_legal_business_name", QStringLiteral("N/A")),
                                              QStringLiteral("legalNameValue"), business));
    businessLayout->addWidget(dividerLine(business));
    businessLayout->addWidget(supplierInfoRow(QStringLiteral("Phone"), r->shown("supplier_phone_number", QStringLiteral("N/A")),
                                              QStringLiteral("phoneValue"), business));
    businessLayout->addWidget(dividerLine(business));
    // The GSTIN is drawn as a badge through the last argument. It is the value by which the lookup
    // matches stores.
    businessLayout->addWidget(supplierInfoRow(QStringLiteral("GSTIN"), r->shown("supplier_gst_in", QStringLiteral("N/A")),
                                              QStringLiteral("gstinValue"), business, true));
    businessLayout->addWidget(dividerLine(business));
    // The fallback agrees with registrationOf, which sends "regular" when the reading gives no
    // type, so the page shows what would be registered.
    businessLayout->addWidget(supplierInfoRow(QStringLiteral("GST Type"),
                                              r->shown("supplier_gst_registration_type", QStringLiteral("REGULAR")),
                                              QStringLiteral("gstTypeValue"), business));
    cards[0] = supplierCard(QStringLiteral("Business Details"), Icons::business, business, QStringLiteral("businessCard"));
    cards[1] = supplierCard(QStringLiteral("Location & Address"), Icons::locationPin,
                             supplierInfoRow(QStringLiteral("Address"), r->address(), QStringLiteral("addressValue"), nullptr),
                             QStringLiteral("addressCard"));
    cards[2] = supplierCard(QStringLiteral("Bank Information"), Icons::bank,
                             supplierSideBySide(supplierInfoRow(QStringLiteral("Account No."), r->accountNumber(),
                                                        QStringLiteral("accountValue"), nullptr),
                                        supplierInfoRow(QStringLiteral("IFSC Code"), r->ifsc(), QStringLiteral("ifscValue"), nullptr),
                                        nullptr),
                             QStringLiteral("bankCard"));
    cards[3] = supplierCard(QStringLiteral("Invoice Context"), Icons::receiptLong,
                             supplierSideBySide(supplierInfoRow(QStringLiteral("Invoice ID"), r->invoiceText("invoice_id"),
                                                        QStringLiteral("invoiceIdValue"), nullptr),
                                        supplierInfoRow(QStringLiteral("Date"), r->invoiceText("invoice_date"),
                                                        QStringLiteral("invoiceDateValue"), nullptr),
                                        nullptr),
                             QStringLiteral("invoiceCard"));
    // The four cards are handed over in reading order first, then split into a left pair
    // (business, address) and a right pair (bank, invoice). A new card has to be added to the full
    // list and to one of the two sides.
    m_page->setCards({cards[0], cards[1], cards[2], cards[3]}, {cards[0], cards[1]}, {cards[2], cards[3]});
    setContent(m_page);

    auto *bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("bottomBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 16, 10);
    m_action = new QPushButton(bar);
    m_action->setObjectName(QStringLiteral("supplierActionButton"));
    m_action->setMinimumHeight(48);
    // runAction is a coroutine, so the click handler returns at its first wait and the window
    // stays responsive while the request runs.
    connect(m_action, &QPushButton::clicked, this, [this]() { spawn(runAction()); });
    barLayout->addWidget(m_action);
    setFooter(bar);

    // The status labels and the button are still blank here, and changed may not fire for a while,
    // or at all when no lookup starts. This call fills them for the first time.
    updateState();
    // Started last because a lookup makes the review emit changed, and updateState then uses
    // m_statusCard, the status labels and m_action without null checks. When the reading does not
    // claim an existing supplier, or has no GSTIN, no lookup runs and the page opens as a new
    // supplier.
    if (m_review->shouldLookUp())
        spawn(m_review->lookUp());
}

QWidget *SupplierDetailsScreen::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("supplierHeader"));
    Kit::asHeaderBar(header);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 10, 16, 10);
    headerLayout->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::bar, header);
    back->setFocusPolicy(Qt::StrongFocus);
    // Closes the route without a result value, which is how the opener tells a step back from the
    // closing in finish.
    connect(back, &QToolButton::clicked, this, [this]() {
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    headerLayout->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Supplier Details"), header);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    titles->addWidget(title);
    auto *subRow = new QHBoxLayout;
    subRow->setSpacing(8);
    subRow->addWidget(new Kit::Badge(QStringLiteral("STEP 1/3"), Kit::Role::accent, header));
    subRow->addWidget(roleLabel(QStringLiteral("Review supplier info"), TextRole::Muted, header));
    subRow->addStretch();
    titles->addLayout(subRow);
    headerLayout->addLayout(titles, 1);
    return header;
}

QWidget *SupplierDetailsScreen::buildStatusCard()
{
    m_statusCard = new QFrame(m_page);
    m_statusCard->setObjectName(QStringLiteral("supplierStatusCard"));
    auto *cardLayout = new QVBoxLayout(m_statusCard);
    cardLayout->setContentsMargins(16, 14, 16, 14);
    QFont statusFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    statusFont.setWeight(QFont::Bold);
    // Lays out a mark beside a title over a wrapping line, and takes ownership of the three
    // widgets. It serves both the loading view and the result view, so the text keeps its place
    // when the panel switches between them.
    const auto statusRow = [&](QWidget *mark, QLabel *title, QLabel *line) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        mark->setParent(row);
        layout->addWidget(mark, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        layout->addLayout(texts, 1);
        title->setParent(row);
        title->setFont(statusFont);
        line->setParent(row);
        line->setWordWrap(true);
        texts->addWidget(title);
        texts->addWidget(line);
        return row;
    };
    // The lookup's load: the check while it runs, its failure with Retry, then what it found.
    auto *panel = new StatePanel(m_statusCard, QStringLiteral("supplierLookup"));
    panel->setFitted(true);
    panel->setFailureTitle(QStringLiteral("Could not check the database"));
    constexpr Kit::Tone checkingTone(Kit::Role::warning, Kit::Shade::light);
    auto *spinner = new Spinner(24, checkingTone.color());
    spinner->setObjectName(QStringLiteral("statusSpinner"));
    auto *checkingTitle = new QLabel(QStringLiteral("Checking Database..."));
    Kit::words(checkingTitle, checkingTone);
    panel->setLoadingView(statusRow(spinner, checkingTitle, new QLabel(QStringLiteral("Matching GSTIN with our records"))));
    // These three labels stay empty here; updateState fills them from the review's status.
    m_statusIcon = new QLabel;
    m_statusIcon->setObjectName(QStringLiteral("statusIcon"));
    m_statusIcon->setFixedSize(24, 24);
    m_statusTitle = new QLabel;
    m_statusTitle->setObjectName(QStringLiteral("statusTitle"));
    m_statusLine = new QLabel;
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    panel->setContent(statusRow(m_statusIcon, m_statusTitle, m_statusLine));
    // From here the panel follows the lookup's load by itself. updateState therefore writes the
    // texts of the result view and never switches the panel's views.
    panel->follow(m_review->lookupState());
    cardLayout->addWidget(panel);
    return m_statusCard;
}

bool SupplierDetailsScreen::showsTwoColumns() const { return m_page->showsTwoColumns(); }

// Redraws the status card and the button from the review's present state. It keeps nothing from
// the previous call, so it may run any number of times and on any change.
void SupplierDetailsScreen::updateState()
{
    QString title;
    QString line;
    switch (m_review->status()) {
    case SupplierReview::Status::Checking:
        title = QStringLiteral("Checking Database...");
        line = QStringLiteral("Matching GSTIN with our records");
        break;
    case SupplierReview::Status::Found:
        title = QStringLiteral("Supplier Found");
        line = QStringLiteral("This supplier is already in your database.");
        break;
    case SupplierReview::Status::New:
        title = QStringLiteral("New Supplier");
        line = QStringLiteral("This supplier needs to be added to your system.");
        break;
    case SupplierReview::Status::Unchecked:
        title = QStringLiteral("Could not check the database");
        // The reason comes from the load state itself, since the review's status says only that
        // the check failed.
        line = m_review->lookupState()->failureText();
        break;
    }
    // Found is the one status in the positive colour; Checking, New and Unchecked share the
    // warning colour.
    const bool found = m_review->status() == SupplierReview::Status::Found;
    const Kit::Tone tone(found ? Kit::Role::positive : Kit::Role::warning, Kit::Shade::light);
    Kit::outline(m_statusCard, Kit::Panel::panel, found ? Kit::Role::positive : Kit::Role::warning);
    m_statusTitle->setText(title);
    Kit::words(m_statusTitle, tone);
    m_statusLine->setText(line);
    // Checking again over what an earlier lookup found: the panel's bar over it says so.
    const bool checking = m_review->status() == SupplierReview::Status::Checking;
    // Hidden while checking, because neither the tick nor the exclamation mark would be true yet.
    m_statusIcon->setVisible(!checking);
    if (!checking)
        m_statusIcon->setPixmap(svgIconPixmap(found ? Icons::checkCircle : Icons::error, 24, tone.color(), devicePixelRatioF()));

    // The label follows action(), not status(). During a first lookup, for example, the status is
    // Checking while the action is still CreateSupplier: the button reads "Create Supplier &
    // Continue" but is disabled below.
    switch (m_review->action()) {
    case SupplierReview::Action::Busy:
        m_action->setText(QStringLiteral("Creating supplier..."));
        break;
    case SupplierReview::Action::ContinueToProducts:
        m_action->setText(QStringLiteral("Continue to Products"));
        m_action->setIcon(QIcon(svgIconPixmap(Icons::arrowForward, 18, Ground::surface(), 2.0)));
        break;
    case SupplierReview::Action::CreateSupplier:
        m_action->setText(QStringLiteral("Create Supplier && Continue"));   // "&&": a lone "&" marks a shortcut
        m_action->setIcon(QIcon(svgIconPixmap(Icons::addStore, 18, Ground::surface(), 2.0)));
        break;
    }
    const bool create = m_review->action() == SupplierReview::Action::CreateSupplier;
    // The colour marks the difference between the two steps: warning when a press would register a
    // store, accent when it goes on or is busy.
    Kit::asButton(m_action, Kit::ButtonKind::primary, create ? AppTheme::Role::warning : AppTheme::Role::accent);
    m_action->setEnabled(m_review->actionEnabled());
}

// Carries out what the button offers at the moment of the press. One branch registers the
// supplier; the other continues with a known store id, looking it up first if the registration
// returned none.
QCoro::Task<> SupplierDetailsScreen::runAction()
{
    // The user can leave the page while a request is running, which may destroy the screen and its
    // review. The guard is taken before the first co_await and tested after each one, before any
    // member is touched.
    QPointer<SupplierDetailsScreen> self(this);
    // Asked again here because runAction is public and can be called without the button, whose
    // disabled state would otherwise be the sole barrier to a second registration.
    if (!m_review->actionEnabled())
        co_return;
    if (m_review->action() == SupplierReview::Action::CreateSupplier) {
        const SupplierReview::Outcome outcome = co_await m_review->createSupplier();
        if (!self)
            co_return;
        switch (outcome.kind) {
        case SupplierReview::Outcome::Closed:
            // Shown before finish, which takes this screen's route away.
            showSnackMessage(this, QStringLiteral("Supplier created successfully!"), SnackKind::Success);
            finish(outcome.text);
            break;
        // The page stays open. The review now counts the supplier as created, so the button turns
        // to "Continue to Products" and the next press goes to the lookup below.
        case SupplierReview::Outcome::NoId:
            showSnackMessage(this, QStringLiteral("Supplier created successfully!"), SnackKind::Success);
            break;
        case SupplierReview::Outcome::Refused:
            showSnackMessage(this, outcome.text, SnackKind::Error);
            break;
        case SupplierReview::Outcome::MaybeSaved:
            // The step stays, locked against a second registration, while the lookup shows whether
            // the store was made.
            showSnackMessage(this, outcome.text, SnackKind::Warning);
            break;
        // The review made no decision worth telling, for instance because a lookup was running
        // when createSupplier was called, so nothing is shown.
        case SupplierReview::Outcome::Ignored:
            break;
        }
        co_return;
    }
    if (!m_review->isIdentified()) {
        // Registered without an id in the answer: the store is looked up by its GSTIN again.
        co_await m_review->lookUp();
        if (!self)
            co_return;
    }
    // The same test again, because the lookup may match no store, fail, or return at once when the
    // reading has no GSTIN. The page then stays open and the button can be pressed again.
    if (!m_review->isIdentified()) {
        showSnackMessage(this, QStringLiteral("Supplier store ID not found. Please wait or try again."), SnackKind::Error);
        co_return;
    }
    finish(m_review->supplierStoreId());
}

// Closes the step with the result the opener waits for. Without a navigator it does nothing, so
// the page stays as it is.
void SupplierDetailsScreen::finish(const QString &storeId)
{
    if (Navigator *nav = navigator())
        nav->removeRouteOf(this, QVariant::fromValue(Json{{"continue", true}, {"supplierStoreId", toStd(storeId)}}));
}
