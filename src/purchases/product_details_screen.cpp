/*
 * Builds the page where the lines read from an invoice are corrected and linked to products, and
 * the bottom sheet that searches product templates for one line. An InvoiceLineReview, owned by
 * the screen, holds the edited state; the cards and the info tab write edits into it, and its
 * changed signal brings the screen back through updateView(), which rewrites the total, the
 * banner, the cards and the continue button. Linking by search goes from a card to
 * searchAndLink(), which opens the sheet and links the template the sheet emits. Continue leads to
 * the payment screen once every line is linked and the review reports no problem. The review must
 * exist before the header, cards and info tab are built, because they read it while being
 * constructed.
 */
#include "purchases/product_details_screen.h"
#include "ui/kit/box_look.h"
#include "ui/kit/control_look.h"
#include "core/loadable.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/kit/state_panel.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "core/spawn.h"
#include "purchases/invoice_road_state.h"
#include "purchases/payment_review_screens.h"
#include "purchases/purchase_widgets.h"
#include "purchases/purchases_api.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/cached_network_image.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/product_template_generator.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace LineReviewView {
namespace {

// A unit, godown or rack as its drop-down shows it.
QString choiceLabel(const Json &record)
{
    // The first key holding a non-null value wins, so {"code": null, "description": "Box", "name":
    // "B"} shows "Box". A record that is no object, or has none of the three, gives an empty
    // label.
    for (const char *key : {"code", "description", "name"})
        if (record.is_object() && record.contains(key) && !record[key].is_null())
            return jsonText(record[key]);
    return QString();
}

// Rebuilds the drop-down from the records, with each record's id as text in the item data. That
// text is what the card's activated handlers hand back to the review, and what findData() compares
// with the selected id.
void fillChoices(QComboBox *combo, const QList<Json> &records, const std::optional<QString> &selected)
{
    // Clearing, adding and selecting all move the current index; the blocker keeps the refill from
    // being announced as a series of selection changes.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const Json &record : records)
        combo->addItem(choiceLabel(record), jsonText(record.value("id", Json())));
    // An id that no entry has stays the line's; the drop-down shows "Select".
    combo->setCurrentIndex(selected ? combo->findData(*selected) : -1);
}

// Makes one of a card's link buttons. The icon is painted into a pixmap here, so its ink is picked
// once: the on-colour ink for a primary button, otherwise the colour of the role.
QPushButton *linkButton(const QString &text, QStringView icon, Kit::ButtonKind kind, AppTheme::Role role,
                        const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    const Kit::Tone ink = kind == Kit::ButtonKind::primary ? Kit::Tone(Kit::Words::onColour) : Kit::Tone(role);
    button->setIcon(QIcon(svgIconPixmap(icon, 16, ink.color(), 2.0)));
    button->setMinimumHeight(36);
    Kit::asButton(button, kind, role);
    return button;
}

} // namespace
} // namespace LineReviewView

// One read line: its number, title, quantity and rate tags, its link action and, expanded, its fields.
class InvoiceLineCard : public QFrame
{
public:
    // Builds the widgets for one line, then fills them from the review. The index is captured by
    // the handlers below and is the only tie between the card and its line, so it has to remain
    // the line's position in the review. The review and the screen are borrowed and must outlive
    // the card.
    InvoiceLineCard(InvoiceLineReview *review, int index, ProductDetailsScreen *screen)
        : m_review(review), m_index(index)
    {
        using namespace LineReviewView;
        setObjectName(QStringLiteral("lineCard%1").arg(index));
        Kit::outline(this, Kit::Panel::card);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 12, 14, 12);
        layout->setSpacing(8);

        auto *top = new QHBoxLayout;
        top->setSpacing(10);
        // The index counts from zero and the badge from one, so the line at index 0 shows "1".
        auto *badge = new QLabel(QString::number(index + 1), this);
        badge->setFixedSize(28, 28);
        badge->setAlignment(Qt::AlignCenter);
        Kit::asNumberDot(badge, Kit::Fill::page, Kit::Tone(Kit::Role::accent));
        top->addWidget(badge, 0, Qt::AlignTop);
        m_title = new QLabel(this);
        m_title->setObjectName(QStringLiteral("lineTitle"));
        m_title->setWordWrap(true);
        QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
        titleFont.setWeight(QFont::Bold);
        m_title->setFont(titleFont);
        top->addWidget(m_title, 1);
        m_expand = new QToolButton(this);
        m_expand->setObjectName(QStringLiteral("expandLine"));
        m_expand->setAccessibleName(QStringLiteral("Show fields"));
        m_expand->setFocusPolicy(Qt::StrongFocus);
        m_expand->setAutoRaise(true);
        m_expand->setIcon(QIcon(svgIconPixmap(Icons::expandMore, 20, Ink::muted(), 2.0)));
        top->addWidget(m_expand, 0, Qt::AlignTop);
        layout->addLayout(top);

        auto *tags = new QHBoxLayout;
        tags->setSpacing(8);
        m_qtyTag = new QLabel(this);
        m_qtyTag->setObjectName(QStringLiteral("qtyTag"));
        m_rateTag = new QLabel(this);
        m_rateTag->setObjectName(QStringLiteral("rateTag"));
        for (QLabel *tag : {m_qtyTag, m_rateTag}) {
            Kit::asBadge(tag, Kit::Role::neutral, Kit::BadgeGround::fill);
            tags->addWidget(tag);
        }
        tags->addStretch();
        layout->addLayout(tags);

        using Kit::ButtonKind;
        // All four link buttons are created at once and share one row; refresh() decides which
        // show. The possible sets are the unlink button alone, Quick Link beside Search, or Search
        // & Link alone. When Quick Link and Search share the row, their stretches of 2 and 1
        // favour Quick Link.
        m_linked = linkButton(QStringLiteral("Linked — Tap to unlink"), Icons::checkCircle, ButtonKind::secondary,
                              AppTheme::Role::positive, QStringLiteral("unlinkButton"), this);
        m_quick = linkButton(QStringLiteral("Quick Link"), Icons::sparkle, ButtonKind::primary, AppTheme::Role::accent,
                             QStringLiteral("quickLinkButton"), this);
        m_search = linkButton(QStringLiteral("Search"), Icons::search, ButtonKind::secondary, AppTheme::Role::neutral,
                              QStringLiteral("searchButton"), this);
        // The doubled ampersand shows as a single one; a lone ampersand in button text would mark
        // a keyboard shortcut instead.
        m_searchLink = linkButton(QStringLiteral("Search && Link Product"), Icons::link, ButtonKind::secondary,
                                  AppTheme::Role::neutral, QStringLiteral("searchLinkButton"), this);
        auto *links = new QHBoxLayout;
        links->setSpacing(8);
        links->addWidget(m_linked, 1);
        links->addWidget(m_quick, 2);
        links->addWidget(m_search, 1);
        links->addWidget(m_searchLink, 1);
        layout->addLayout(links);
        // The card is the context object of these connections, so they end with the card and no
        // handler runs for a line whose card is gone.
        QObject::connect(m_linked, &QPushButton::clicked, this, [review, index]() { review->unlink(index); });
        QObject::connect(m_quick, &QPushButton::clicked, this, [review, index]() { review->quickLink(index); });
        // Both search buttons do the same thing. searchAndLink() is a coroutine that lasts as long
        // as the sheet's overlay, so it is spawned and the click handler returns at once.
        for (QPushButton *button : {m_search, m_searchLink})
            QObject::connect(button, &QPushButton::clicked, this,
                             [screen, index]() { spawn(screen->searchAndLink(index)); });

        m_details = new QWidget(this);
        m_details->setObjectName(QStringLiteral("lineFields"));
        auto *grid = new QGridLayout(m_details);
        grid->setContentsMargins(0, 4, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        // Makes a labelled text field bound to one field of the line: typing goes to the review
        // through setField(), and refresh() brings the review's text back through m_edits. A field
        // left out of m_edits would not follow changes made elsewhere, such as by linking.
        const auto numberField = [this, review, index](InvoiceLineReview::Field field, const QString &label,
                                                       const QString &name) {
            QLineEdit *edit = nullptr;
            QWidget *box = Kit::labelledLine(label, {}, QString(), &edit, name, m_details);
            // HSN and barcode keep the ordinary keyboard, the others ask for a numeric one. This
            // only hints to an on-screen keyboard; it does not stop letters from being typed or
            // pasted.
            edit->setInputMethodHints(field == InvoiceLineReview::Hsn || field == InvoiceLineReview::Barcode
                                          ? Qt::ImhNone
                                          : Qt::ImhFormattedNumbersOnly);
            // The text is set before the handler is connected, so the first fill is not reported
            // to the review as an edit.
            edit->setText(review->field(index, field));
            QObject::connect(edit, &QLineEdit::textChanged, this, [review, index, field](const QString &text) {
                // Text set by refresh() also raises textChanged. It equals the review's text by
                // then, so the comparison ends the round trip instead of writing the same value
                // again.
                if (text != review->field(index, field))
                    review->setField(index, field, text);
            });
            m_edits[field] = edit;
            return box;
        };
        const auto combo = [](const QString &name) {
            auto *box = new QComboBox;
            box->setObjectName(name);
            box->setPlaceholderText(QStringLiteral("Select"));
            return box;
        };
        m_unit = combo(QStringLiteral("unitChoice"));
        m_godown = combo(QStringLiteral("godownChoice"));
        m_rack = combo(QStringLiteral("rackChoice"));
        // The activated signal comes only from a choice made by the user, not from setting the
        // index in code. Refilling the drop-downs therefore cannot write a unit, godown or rack
        // into the review.
        QObject::connect(m_unit, &QComboBox::activated, this,
                         [this, review, index]() { review->setUnit(index, m_unit->currentData().toString()); });
        QObject::connect(m_godown, &QComboBox::activated, this,
                         [this, review, index]() { review->setGodown(index, m_godown->currentData().toString()); });
        QObject::connect(m_rack, &QComboBox::activated, this,
                         [this, review, index]() { review->setRack(index, m_rack->currentData().toString()); });
        // Makes a button that opens the date picker and stores the picked date as text in the
        // line's field. The button's own text is not set here; it is written by refresh() from the
        // review.
        const auto dateField = [this, review, index, screen](InvoiceLineReview::Field field, const QString &label,
                                                             const QString &name) {
            const Kit::PickField pick = Kit::pickField(label, Icons::calendar, name, m_details);
            QObject::connect(pick.button, &QPushButton::clicked, this, [review, index, field, screen]() {
                // The coroutine lambda captures nothing and takes what it needs as parameters,
                // which are copied into the coroutine's frame. Captures would live in the lambda
                // object, a temporary that is destroyed while the picker is still open, and
                // reading them after the co_await would be invalid.
                spawn([](QPointer<ProductDetailsScreen> page, InvoiceLineReview *r, int i,
                         InvoiceLineReview::Field f) -> QCoro::Task<> {
                    const QDateTime now = QDateTime::currentDateTime();
                    // The picker opens on yesterday for the manufacturing date, 24 * 3600 = 86400
                    // seconds back, and on today for the expiry date. This is only the starting
                    // position; both allow dates from 2000-01-01 to 2100-01-01.
                    const QDate initial = f == InvoiceLineReview::MfgDate ? now.addSecs(-24 * 3600).date() : now.date();
                    auto pick = pickDate(page, initial, QDate(2000, 1, 1), QDate(2100, 1, 1));
                    const std::optional<QDate> picked = co_await std::move(pick);
                    // The page may be destroyed while the picker is open. The review is its child,
                    // so a live page also means that r is still valid. Without a picked date the
                    // field keeps its old text.
                    if (page && picked)
                        r->setField(i, f, Format::date(*picked));
                }(screen, review, index, field));
            });
            // Slot 0 is the manufacturing date and slot 1 the expiry date; refresh() reads the
            // array in the same order, so the two places must change together.
            m_dates[field == InvoiceLineReview::MfgDate ? 0 : 1] = pick.button;
            return pick.box;
        };
        grid->addWidget(numberField(InvoiceLineReview::Quantity, QStringLiteral("Quantity"), QStringLiteral("quantityField")), 0, 0);
        grid->addWidget(Kit::labelledDropdown(QStringLiteral("Unit"), m_unit, m_details), 0, 1);
        grid->addWidget(numberField(InvoiceLineReview::Rate, QStringLiteral("Cost Price"), QStringLiteral("costField")), 0, 2);
        grid->addWidget(numberField(InvoiceLineReview::Mrp, QStringLiteral("MRP"), QStringLiteral("mrpField")), 1, 0);
        grid->addWidget(numberField(InvoiceLineReview::SellingPrice, QStringLiteral("Sell Price"), QStringLiteral("sellField")), 1, 1);
        grid->addWidget(numberField(InvoiceLineReview::Hsn, QStringLiteral("HSN"), QStringLiteral("hsnField")), 1, 2);
        grid->addWidget(dateField(InvoiceLineReview::MfgDate, QStringLiteral("Mfg Date"), QStringLiteral("mfgDateField")), 2, 0);
        grid->addWidget(dateField(InvoiceLineReview::ExpiryDate, QStringLiteral("Exp Date"), QStringLiteral("expDateField")), 2, 1);
        grid->addWidget(Kit::labelledDropdown(QStringLiteral("Godown"), m_godown, m_details), 3, 0);
        grid->addWidget(Kit::labelledDropdown(QStringLiteral("Rack"), m_rack, m_details), 3, 1);
        // The barcode takes a row of its own across all three columns.
        grid->addWidget(numberField(InvoiceLineReview::Barcode, QStringLiteral("Barcode"), QStringLiteral("barcodeField")), 4, 0, 1, 3);
        for (int column = 0; column < 3; ++column)
            grid->setColumnStretch(column, 1);
        m_details->setVisible(false);
        layout->addWidget(m_details);
        QObject::connect(m_expand, &QToolButton::clicked, this, [this]() {
            // isVisibleTo() asks whether the fields are hidden within the card itself. isVisible()
            // would also be false whenever the card or its tab is not on screen, whatever the
            // state of the fields.
            const bool open = !m_details->isVisibleTo(this);
            m_details->setVisible(open);
            m_expand->setIcon(QIcon(svgIconPixmap(open ? Icons::expandLess : Icons::expandMore, 20,
                                                  Ink::muted(), 2.0)));
            m_expand->setAccessibleName(open ? QStringLiteral("Hide fields") : QStringLiteral("Show fields"));
        });
        refreshChoices();
        refresh();
    }

    // Copies the line's state from the review into the card. It runs for every card whenever the
    // review reports a change, including one caused by typing in this very card, so it must leave
    // a field being edited undisturbed. The drop-downs are not touched here; they are refilled by
    // refreshChoices().
    void refresh()
    {
        InvoiceLineReview *r = m_review;
        const int i = m_index;
        m_title->setText(r->lineTitle(i));
        m_qtyTag->setText(QStringLiteral("Qty: ") + r->field(i, InvoiceLineReview::Quantity));
        // A rate that cannot be read as an amount counts as 0 in the tag, while the edit field
        // below keeps the text as entered. The quantity tag, in contrast, shows its text
        // unconverted.
        m_rateTag->setText(QStringLiteral("Rate: ") +
                           Format::fixed(Format::readAmount(r->field(i, InvoiceLineReview::Rate)).value_or(0), 2));
        // A linked line offers only unlinking, whatever suggestions it has. An unlinked one offers
        // Quick Link and Search when there are suggestions, and the single Search & Link button
        // when there are none.
        const bool linked = r->isLinked(i);
        const bool suggested = !r->suggestions(i).isEmpty();
        m_linked->setVisible(linked);
        m_quick->setVisible(!linked && suggested);
        m_search->setVisible(!linked && suggested);
        m_searchLink->setVisible(!linked && !suggested);
        for (auto it = m_edits.begin(); it != m_edits.end(); ++it) {
            const QString text = r->field(i, it.key());
            // Setting a text moves the cursor to the end, even when the text is the same. Without
            // this check, each key typed in the middle of a field would throw the cursor to its
            // end.
            if (it.value()->text() != text)
                it.value()->setText(text);
        }
        for (int d = 0; d < 2; ++d) {
            const QString text = r->field(i, d == 0 ? InvoiceLineReview::MfgDate : InvoiceLineReview::ExpiryDate);
            Kit::showPicked(m_dates[d], text, QStringLiteral("Select"));
        }
    }

    // Refills the three drop-downs from the review's lists and the line's own ids. The racks
    // depend on the line's godown, so they have to be fetched again after the godown changes; a
    // line without one asks with an empty id.
    void refreshChoices()
    {
        LineReviewView::fillChoices(m_unit, m_review->units(), m_review->unitId(m_index));
        LineReviewView::fillChoices(m_godown, m_review->godowns(), m_review->godownId(m_index));
        LineReviewView::fillChoices(m_rack, m_review->racksOf(m_review->godownId(m_index).value_or(QString())),
                                    m_review->rackId(m_index));
    }

private:
    // Not owned: the review is a child of the screen that creates the cards.
    InvoiceLineReview *m_review;
    int m_index;
    QLabel *m_title = nullptr;
    QLabel *m_qtyTag = nullptr;
    QLabel *m_rateTag = nullptr;
    QToolButton *m_expand = nullptr;
    QPushButton *m_linked = nullptr;
    QPushButton *m_quick = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_searchLink = nullptr;
    QWidget *m_details = nullptr;
    // Holds the typed fields only. The two dates are buttons and are kept in m_dates.
    QMap<InvoiceLineReview::Field, QLineEdit *> m_edits;
    QComboBox *m_unit = nullptr;
    QComboBox *m_godown = nullptr;
    QComboBox *m_rack = nullptr;
    QPushButton *m_dates[2] = {};
};

// The order of the steps matters. The review comes first because everything after it reads from
// it, the signals are connected once the widgets exist, and load() starts last so that whatever it
// reports finds a complete page.
ProductDetailsScreen::ProductDetailsScreen(Json purchaseData, std::optional<QString> supplierStoreId, QString storeId,
                                           QWidget *parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("ProductDetailsScreen"));
    setTitle(QStringLiteral("Purchase Entry"));
    // The review becomes a child of the screen and so lives as long as it does. The cards'
    // handlers and the date picker's coroutine rely on that.
    m_review = new InvoiceLineReview(std::move(purchaseData), std::move(supplierStoreId), std::move(storeId), {}, this);

    setHeader(buildHeader());

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("lineTabs"));
    m_tabs->setDocumentMode(true);

    // Products: the banner, then the cards (two columns on a wide page).
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("linesScroll"));
    scroll->setFocusPolicy(Qt::NoFocus);   // Tab goes from the tabs to the banner and the cards
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("linesPage"));
    Kit::ground(page, Kit::Panel::band, Kit::Fill::quiet);
    auto *columns = new QHBoxLayout(page);
    columns->setContentsMargins(16, 16, 16, 24);
    columns->setSpacing(16);
    auto *leftColumn = new QWidget(page);
    m_left = new QVBoxLayout(leftColumn);
    m_rightColumn = new QWidget(page);
    m_right = new QVBoxLayout(m_rightColumn);
    // Both columns get the same margins and spacing, so a card looks the same whichever side
    // arrange() puts it on.
    for (QVBoxLayout *column : {m_left, m_right}) {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
    }
    columns->addWidget(leftColumn, 1, Qt::AlignTop);
    columns->addWidget(m_rightColumn, 1, Qt::AlignTop);

    // The banner and, further down, the cards are only created here. They enter a column in
    // arrange(), which has to run before the page can lay them out.
    m_banner = new QFrame(page);
    m_banner->setObjectName(QStringLiteral("smartLinkBanner"));
    Kit::outline(m_banner, Kit::Panel::panel, Kit::Role::accent);
    auto *bannerLayout = new QHBoxLayout(m_banner);
    bannerLayout->setContentsMargins(14, 10, 14, 10);
    m_bannerSpinner = new Spinner(16, Kit::Tone(Kit::Role::accent).color(), m_banner);
    bannerLayout->addWidget(m_bannerSpinner);
    bannerLayout->addWidget(iconLabel(Icons::sparkle, 18, Kit::Tone(Kit::Role::accent).color(), m_banner));
    m_bannerText = new QLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("bannerText"));
    bannerLayout->addWidget(m_bannerText, 1);
    m_linkAll = new QPushButton(QStringLiteral("Link All"), m_banner);
    m_linkAll->setObjectName(QStringLiteral("linkAllButton"));
    connect(m_linkAll, &QPushButton::clicked, m_review, &InvoiceLineReview::linkAll);
    bannerLayout->addWidget(m_linkAll);

    // There is one card per line, created once, with the line's position as its index. Nothing
    // here adds or removes cards later, so the page expects the number of lines to stay the same.
    for (int i = 0; i < m_review->lineCount(); ++i)
        m_cards.append(new InvoiceLineCard(m_review, i, this));
    scroll->setWidget(page);
    m_tabs->addTab(scroll, QStringLiteral("Products"));

    // This becomes tab 1, after Products at 0. continueToPayment() switches to it by that number,
    // so a tab inserted before it would send the user to the wrong page.
    m_tabs->addTab(buildInfoTab(), QStringLiteral("Invoice Info"));
    setContent(m_tabs);

    auto *bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("bottomBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 16, 10);
    m_continue = new QPushButton(bar);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    m_continue->setMinimumHeight(48);
    connect(m_continue, &QPushButton::clicked, this, &ProductDetailsScreen::continueToPayment);
    barLayout->addWidget(m_continue);
    setFooter(bar);

    connect(m_review, &InvoiceLineReview::changed, this, &ProductDetailsScreen::updateView);
    // New choices refill the drop-downs only; the other parts of a card wait for the changed
    // signal. Keeping the two apart spares the lists a rebuild at every key typed.
    connect(m_review, &InvoiceLineReview::choicesChanged, this, [this]() {
        for (InvoiceLineCard *card : std::as_const(m_cards))
            card->refreshChoices();
    });
    // The width is not known yet, so the page starts with one column; resizeEvent() changes that
    // when the page turns out to be wide enough.
    arrange(false);
    updateView();
    // The screen follows the load state before the load begins, so it is already attached when
    // loading starts.
    follow(m_review->loadState());
    spawn(m_review->load());
}

// Builds the road header with the summary strip beneath it. Only the total is kept as a member,
// because updateView() rewrites it; the item count is written once from the review and does not
// change afterwards.
QWidget *ProductDetailsScreen::buildHeader()
{
    auto *headerBox = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(headerBox);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    headerLayout->addWidget(PurchaseWidgets::roadHeader(this, QStringLiteral("Purchase Entry"), QStringLiteral("AI MODE"),
                                                        QStringLiteral("Edit & Verify")));
    auto *summary = new QFrame(headerBox);
    summary->setObjectName(QStringLiteral("lineSummary"));
    Kit::ground(summary, Kit::Panel::band, Kit::Fill::page);
    auto *summaryLayout = new QHBoxLayout(summary);
    summaryLayout->setContentsMargins(20, 10, 20, 10);
    auto *totalBox = new QVBoxLayout;
    totalBox->setSpacing(0);
    totalBox->addWidget(roleLabel(QStringLiteral("TOTAL VALUE"), TextRole::Muted, summary));
    m_total = new QLabel(summary);
    m_total->setObjectName(QStringLiteral("totalValue"));
    QFont totalFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    totalFont.setWeight(QFont::Bold);
    m_total->setFont(totalFont);
    totalBox->addWidget(m_total);
    summaryLayout->addLayout(totalBox, 1);
    auto *countBox = new QVBoxLayout;
    countBox->setSpacing(0);
    auto *count = new QLabel(QString::number(m_review->lineCount()), summary);
    count->setObjectName(QStringLiteral("itemCount"));
    count->setFont(totalFont);
    count->setAlignment(Qt::AlignRight);
    countBox->addWidget(count);
    auto *itemsCaption = roleLabel(QStringLiteral("ITEMS"), TextRole::Muted, summary);
    itemsCaption->setAlignment(Qt::AlignRight);
    countBox->addWidget(itemsCaption);
    summaryLayout->addLayout(countBox);
    headerLayout->addWidget(summary);
    return headerBox;
}

QWidget *ProductDetailsScreen::buildInfoTab()
{
    // Invoice Info: the number and date as free text, and the supplier's store id.
    auto *info = new QWidget;
    info->setObjectName(QStringLiteral("invoiceInfo"));
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->setContentsMargins(20, 20, 20, 20);
    infoLayout->setSpacing(12);
    auto *metaTitle = new QLabel(QStringLiteral("Invoice Metadata"), info);
    QFont sectionFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    sectionFont.setWeight(QFont::Bold);
    metaTitle->setFont(sectionFont);
    infoLayout->addWidget(metaTitle);
    infoLayout->addWidget(Kit::labelledLine(QStringLiteral("Invoice Number"), {}, QString(), &m_invoiceNumber,
                                            QStringLiteral("invoiceNumberField"), info));
    // Filled before the handler is connected, so the first text is not taken for an edit.
    // updateView() does not write to this field or to the date, so a change the review makes on
    // its own would not appear in them.
    m_invoiceNumber->setText(m_review->invoiceNumber());
    connect(m_invoiceNumber, &QLineEdit::textChanged, m_review, [this](const QString &text) {
        if (text != m_review->invoiceNumber())
            m_review->setInvoiceNumber(text);
    });
    infoLayout->addWidget(Kit::labelledLine(QStringLiteral("Invoice Date"), {}, QStringLiteral("yyyy-MM-dd"),
                                            &m_invoiceDate, QStringLiteral("invoiceDateField"), info));
    m_invoiceDate->setText(m_review->invoiceDate());
    connect(m_invoiceDate, &QLineEdit::textChanged, m_review, [this](const QString &text) {
        if (text != m_review->invoiceDate())
            m_review->setInvoiceDate(text);
    });
    auto *supplierTitle = new QLabel(QStringLiteral("Supplier"), info);
    supplierTitle->setFont(sectionFont);
    infoLayout->addWidget(supplierTitle);
    infoLayout->addWidget(roleLabel(QStringLiteral("Supplier ID"), TextRole::Muted, info));
    // Shown as selectable text so that it can be copied; "N/A" stands in when the review has no
    // supplier store id.
    auto *supplierId = new QLabel(m_review->supplierStoreId().value_or(QStringLiteral("N/A")), info);
    supplierId->setObjectName(QStringLiteral("supplierIdValue"));
    supplierId->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infoLayout->addWidget(supplierId);
    infoLayout->addStretch();
    // Two short texts do not need the whole width of a wide window.
    info->setMaximumWidth(720);
    // The wrapper lets the tab fill its width while the content stops at its maximum. In a tab
    // 1000 wide the content takes 720 and the trailing stretch the remaining 280, which keeps the
    // fields at the left.
    auto *infoPage = new QWidget;
    auto *infoRow = new QHBoxLayout(infoPage);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->addWidget(info, 1);
    infoRow->addStretch();
    return infoPage;
}

// Brings the whole page in line with the review. It runs once at construction and again on each
// changed signal, and it only reads from the review, which keeps a change from setting off
// another.
void ProductDetailsScreen::updateView()
{
    m_total->setText(Format::rupees(m_review->total()));
    const int matches = m_review->bannerCount();
    const bool linking = m_review->isSmartLinking();
    // The review must allow the banner, and there must be something to say: either linking is
    // under way or at least one match was found. With no matches and no linking it stays hidden,
    // so "0 smart match found" is never seen.
    m_banner->setVisible(m_review->showsBanner() && (linking || matches > 0));
    // While linking runs, the spinner takes the place of Link All, so the action cannot be started
    // again from here.
    m_bannerSpinner->setVisible(linking);
    m_linkAll->setVisible(!linking);
    // The ending is added from two upwards: 1 gives "1 smart match found", 3 gives "3 smart
    // matches found".
    m_bannerText->setText(linking ? QStringLiteral("Finding similar products...")
                                  : QStringLiteral("%1 smart match%2 found").arg(matches).arg(matches >= 2 ? QStringLiteral("es") : QString()));
    for (InvoiceLineCard *card : std::as_const(m_cards))
        card->refresh();
    // The same flag drives the button's text, icon and colour. continueToPayment() asks the review
    // again when pressed instead of relying on what the button shows.
    const bool ready = m_review->allLinked();
    m_continue->setText(ready ? QStringLiteral("Continue to Payment") : QStringLiteral("Link all the products"));
    m_continue->setIcon(QIcon(svgIconPixmap(ready ? Icons::arrowForward : Icons::link, 18, Ground::surface(), 2.0)));
    // Pressed before every line is linked, it says which are not: greyed, yet it stays pressable.
    Kit::asButton(m_continue, Kit::ButtonKind::primary, ready ? AppTheme::Role::accent : AppTheme::Role::neutral);
}

// Unlinked lines are reported first, then the review's own problem, and only a line set that
// passes both goes on. Each failure shows one message and leaves the page as it was, so pressing
// again after a correction repeats the checks from the start.
void ProductDetailsScreen::continueToPayment()
{
    if (!m_review->allLinked()) {
        showSnackMessage(this, m_review->unlinkedMessage(), SnackKind::Error, std::chrono::seconds(3));
        return;
    }
    if (const auto problem = m_review->problem()) {
        // The message alone would point to a field on a tab that may not be showing, so the
        // Invoice Info tab is opened first and the cursor put in the date field.
        if (problem->onInvoiceTab) {
            m_tabs->setCurrentIndex(1);
            m_invoiceDate->setFocus();
        }
        showSnackMessage(this, problem->text, SnackKind::Error);
        return;
    }
    // Without a navigator nothing happens. The payment screen gets the data as edited at this
    // moment, and later edits here reach a payment screen only when Continue is pressed again.
    if (Navigator *nav = navigator())
        (void)nav->push(new PaymentInformationScreen(m_review->updatedData(), m_review->storeId(),
                                                     m_review->supplierStoreId()));
}

// Opens the search sheet for one line and waits until the overlay finishes. The link itself is
// made in the selected handler while the sheet is open; a sheet closed without a choice leaves the
// line as it was.
QCoro::Task<> ProductDetailsScreen::searchAndLink(int index)
{
    if (index < 0 || index >= m_review->lineCount())
        co_return;
    QPointer<ProductDetailsScreen> self(this);
    const QString name = m_review->lineName(index);
    // The line's name as read becomes the first query. A line without a name searches for
    // "Unknown", so a sheet opened from here does not start with an empty field.
    auto *sheet = new ProductSearchSheet(m_review->storeId(), name.isEmpty() ? QStringLiteral("Unknown") : name);
    connect(sheet, &ProductSearchSheet::selected, this, [this, sheet, index](const Json &templ) {
        // Linking comes before closing because templ may refer to an entry in the sheet's own
        // result list, which must still exist while the review reads it.
        m_review->link(index, templ, InvoiceLineReview::LinkKind::Search);
        OverlayHost::close(sheet);
    });
    auto shown = OverlayHost::of(this)->showBottomSheet(
        sheet, {.maxHeightFraction = ProductSearchSheet::kHeightFraction, .maxWidth = 720,
                .objectName = QStringLiteral("productSearchSheet")});
    (void)co_await std::move(shown);
}

// Deals the banner and the cards out to the columns. It returns at once when the mode is
// unchanged, so it can be called at every resize; m_arranged lets the first call through even when
// the wanted mode equals the starting one.
void ProductDetailsScreen::arrange(bool twoColumns)
{
    if (m_arranged && twoColumns == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = twoColumns;
    // Deleting a layout item does not delete the widget it holds, so the banner and the cards
    // survive and can be added again. The stretches are plain items and go away here, which keeps
    // them from piling up with each new arrangement.
    for (QVBoxLayout *column : {m_left, m_right})
        while (QLayoutItem *item = column->takeAt(0))
            delete item;
    m_left->addWidget(m_banner);
    // With two columns, even positions go left and odd ones right: five cards give 0, 2, 4 on the
    // left below the banner and 1, 3 on the right, so the numbers read across. With one column all
    // go left.
    for (int i = 0; i < m_cards.size(); ++i)
        (twoColumns && i % 2 == 1 ? m_right : m_left)->addWidget(m_cards.at(i));
    m_left->addStretch();
    m_right->addStretch();
    // Hiding the empty right column gives its half of the width to the left one.
    m_rightColumn->setVisible(twoColumns);
}

void ProductDetailsScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // The page opens on its tabs rather than on the back arrow: a key meant for the lines must not
    // close the page.
    if (!m_shownOnce) {
        // Only the first showing moves the focus; when the page is shown again, it is left alone.
        m_shownOnce = true;
        m_tabs->setFocus(Qt::OtherFocusReason);
    }
}

void ProductDetailsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // A width of exactly kTwoColumnsAbove still gets one column. Most resizes do not cross the
    // limit, and arrange() then returns without touching the layout.
    arrange(event->size().width() > kTwoColumnsAbove);
}

// ---- the template search sheet ----

QSize ProductSearchSheet::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // Asks for at least the window's height however few results there are. The height is then
    // bounded by the fraction the caller passes to the overlay, not by the number of cards found.
    hint.setHeight(std::max(hint.height(), window()->height()));
    return hint;
}

// Builds the sheet and starts its first search. The Loadable is a child of the sheet; its empty
// test and the search callbacks work on m_results, the list from which the cards are made.
ProductSearchSheet::ProductSearchSheet(QString storeId, QString initialQuery, QWidget *parent)
    : QWidget(parent), m_storeId(std::move(storeId)), m_load(new Loadable<std::optional<QList<Json>>>(this))
{
    setObjectName(QStringLiteral("productSearch"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(iconLabel(Icons::link, 22, Kit::Tone(Kit::Role::accent).color(), this));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("Link Product"), this);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(roleLabel(QStringLiteral("Search and link existing product"), TextRole::Muted, this));
    top->addLayout(titles, 1);
    QToolButton *close = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::bar, QStringLiteral("Close"),
                                          QStringLiteral("closeSearchSheet"), this);
    close->setFocusPolicy(Qt::StrongFocus);
    connect(close, &QToolButton::clicked, this, [this]() { OverlayHost::close(this); });
    top->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("templateSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Search product name..."));
    m_field->addAction(QIcon(svgIconPixmap(Icons::search, 18, Ink::muted(), 2.0)),
                       QLineEdit::LeadingPosition);
    layout->addWidget(m_field);
    // The sheet opens with the field focused (the overlay focuses the sheet, which hands it on), not
    // the close button before it.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_field);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(12);
    scroll->setWidget(m_body);
    scroll->setFocusPolicy(Qt::NoFocus);   // Tab goes from the field to the cards, not to their frame
    m_panel = new StatePanel(this, QStringLiteral("search"));
    m_panel->setObjectName(QStringLiteral("searchPanel"));
    m_panel->setMinimumHeight(240);
    m_panel->setContent(scroll);
    // The cards of an earlier query would pass for this one's: a failed search shows no cards.
    m_load->setKeepsStale(false);
    // A retry searches for what the field holds now, which may differ from the query that failed.
    m_load->setRetry([this]() {
        const QString text = m_field->text();
        spawn(search(text, text.isEmpty()));
    });
    // Emptiness is judged by the cards on hand, not by the answer, because an answer without a
    // list may leave earlier results in place; search() decides that.
    m_load->setEmptyWhen([this](const std::optional<QList<Json>> &) { return m_results.isEmpty(); });
    m_panel->follow(m_load);
    layout->addWidget(m_panel, 1);

    auto *add = new QPushButton(QStringLiteral("Can't find? Add New Product"), this);
    m_add = add;
    add->setObjectName(QStringLiteral("addNewProductButton"));
    add->setIcon(QIcon(svgIconPixmap(Icons::add, 18, Ground::surface(), 2.0)));
    add->setMinimumHeight(44);
    connect(add, &QPushButton::clicked, this, [this]() { spawn(addNewProduct()); });
    layout->addWidget(add);

    // Each edit restarts the single-shot timer, so a search runs only after the typing has paused
    // for kSearchDelay, with the text as it is then. Typing "milk" quickly asks once, not four
    // times.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSearchDelay);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        const QString text = m_field->text();
        spawn(search(text, text.isEmpty()));
    });
    connect(m_field, &QLineEdit::textChanged, this, [this]() { m_timer.start(); });
    if (!initialQuery.isEmpty()) {
        // The first text must not start the timer: the same query is sent directly at the end of
        // the constructor and would otherwise be asked twice.
        const QSignalBlocker blocker(m_field);
        m_field->setText(initialQuery);
    }
    // Nothing has been found yet, so this only lays out the empty list and sets the Tab order from
    // the field to the add button.
    showResults();
    spawn(search(initialQuery, initialQuery.isEmpty()));
}

// Asks for the templates that match the query and rebuilds the cards from the outcome. The query
// is taken by value because the coroutine can outlive the caller's string. Callers pass
// initialLoad as true when the field is empty, which changes how an answer without a list is
// treated.
QCoro::Task<> ProductSearchSheet::search(QString query, bool initialLoad)
{
    auto ask = [query, storeId = m_storeId] { return PurchasesApi::searchTemplates(query, storeId, 1); };
    Loadable<std::optional<QList<Json>>>::Ends ends;
    ends.answered = [this, initialLoad](const std::optional<QList<Json>> &found) {
        // There are three cases: a list replaces the results, even when it is empty; no list after
        // a typed query clears them; no list on an initial load keeps whatever was there.
        if (found)
            m_results = *found;
        else if (!initialLoad)
            m_results.clear();
        // The wording follows the field as it is when the answer arrives: an empty field invites
        // typing, while a filled one says that nothing was found.
        if (m_results.isEmpty())
            m_panel->setEmptyState({.title = m_field->text().isEmpty() ? QStringLiteral("Type to search products")
                                                                       : QStringLiteral("No products found"),
                                    .icon = Icons::shoppingBagOutlined});
        showResults();
    };
    ends.failed = [this](std::exception_ptr) {
        // The list and the cards are cleared together, so no row of an earlier query can still be
        // chosen after a failure.
        m_results.clear();
        showResults();
        return true;
    };
    co_await m_load->load(std::move(ask), query, std::move(ends));
}

bool ProductSearchSheet::isLoading() const { return m_load->isLoading(); }

// Rebuilds the cards from m_results, one per row. A card knows its template only by row number, so
// this must run whenever m_results changes, or a click would pick the wrong entry.
void ProductSearchSheet::showResults()
{
    // takeAt() hands over the item, which is deleted here, while its widget is deleted later, so a
    // card whose click is still being handled is not destroyed under it. The closing stretch has
    // no widget, hence the check.
    while (QLayoutItem *item = m_bodyLayout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    QWidget *previous = m_field;
    for (int row = 0; row < m_results.size(); ++row) {
        const Json &templ = m_results.at(row);
        auto *card = new QPushButton(m_body);
        card->setObjectName(QStringLiteral("templateCard%1").arg(row));
        Kit::asCard(card, Kit::Panel::panel);
        Kit::focusRing(card, Kit::Role::accent);
        auto *cardLayout = new QHBoxLayout(card);
        cardLayout->setContentsMargins(12, 10, 12, 10);
        cardLayout->setSpacing(12);
        const QString image = jsonText(templ.value("img_url", Json()));
        QWidget *thumb = nullptr;
        // A missing, null or empty image address gets the bag icon instead of a network image.
        if (!templ.value("img_url", Json()).is_null() && !image.isEmpty())
            thumb = new CustomCachedNetworkImage(image, 40.0, 40.0);
        else
            thumb = iconLabel(Icons::shoppingBag, 22, Ink::muted(), nullptr);
        // Both kinds of thumbnail are created without a parent; from here the card owns them and
        // they go when it goes.
        thumb->setParent(card);
        thumb->setFixedSize(40, 40);
        cardLayout->addWidget(thumb, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(4);
        QString name = InvoiceLineReview::templateName(templ);
        if (name.isEmpty())
            name = QStringLiteral("Unknown Product");
        auto *nameRow = new QHBoxLayout;
        auto *nameLabel = new QLabel(name, card);
        nameLabel->setWordWrap(true);
        QFont nameFont = nameLabel->font();
        nameFont.setWeight(QFont::DemiBold);
        nameLabel->setFont(nameFont);
        nameRow->addWidget(nameLabel, 1);
        nameRow->addWidget(iconLabel(Icons::link, 16, Kit::Tone(Kit::Role::accent).color(), card));
        texts->addLayout(nameRow);
        const Json gst = templ.value("gst_data", Json());
        // Reads one tax value as text, with a fallback for a missing or null key and for a
        // template whose gst_data is no object at all. The percentages fall back to "0", the HSN
        // code to nothing.
        const auto gstText = [&gst](const char *key, const QString &absent) {
            return gst.is_object() && gst.contains(key) && !gst[key].is_null() ? jsonText(gst[key]) : absent;
        };
        // Both values go into a single arg() call, which fills the places in one pass, so a
        // percent sign inside a value is not taken for a placeholder. The last percent sign is
        // literal: 1905 and 9 give "HSN: 1905   CGST: 9%".
        texts->addWidget(roleLabel(QStringLiteral("HSN: %1   CGST: %2%").arg(gstText("hsn_code", QString()), gstText("cgst_percent", QStringLiteral("0"))),
                                   TextRole::Muted, card));
        texts->addWidget(roleLabel(QStringLiteral("SGST: %1%   IGST: %2%").arg(gstText("sgst_percent", QStringLiteral("0")), gstText("igst_percent", QStringLiteral("0"))),
                                   TextRole::Muted, card));
        cardLayout->addLayout(texts, 1);
        // The labels and the thumbnail lie on top of the button and would receive the clicks
        // themselves. Passing mouse events through makes the whole card pressable; this has to
        // come after the last child is added, since only existing children are found.
        for (QWidget *child : card->findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A push button works out its size from its own text and icon and ignores a layout placed
        // inside it, so without this the card would be too low for its contents.
        card->setMinimumHeight(cardLayout->sizeHint().height());
        connect(card, &QPushButton::clicked, this, [this, row]() { choose(row); });
        m_bodyLayout->addWidget(card);
        // New cards join the end of the focus chain: Tab goes from the field through them in order.
        QWidget::setTabOrder(previous, card);
        previous = card;
    }
    m_bodyLayout->addStretch();
    // The add button follows the last card, or the field itself when there are no cards.
    if (m_add)
        QWidget::setTabOrder(previous, m_add);
}

// A row outside the current results is ignored, which covers a click from a card that belonged to
// a longer list. The sheet does not close itself after a choice; the receiver of selected does
// that.
void ProductSearchSheet::choose(int row)
{
    if (row >= 0 && row < m_results.size())
        Q_EMIT selected(m_results.at(row));
}

// Starts the template generator with the text in the field as its input. A published template
// leaves through the same selected signal as a picked card, so the receiver handles both alike. If
// it is only possible that one was published, the search is repeated; in the remaining cases the
// sheet stays as it is.
QCoro::Task<> ProductSearchSheet::addNewProduct()
{
    // The sheet can be closed and destroyed while the generator runs, so its members are reached
    // only through this pointer after the co_await.
    QPointer<ProductSearchSheet> self(this);
    auto generate = generateProductTemplate(this, m_storeId, m_field->text());
    const GeneratedTemplate ended = co_await std::move(generate);
    if (self && ended.published && ended.published->is_object())
        Q_EMIT self->selected(InvoiceLineReview::templateFromPublished(*ended.published));
    else if (self && ended.maybePublished)
        spawn(self->search(self->m_field->text(), false));   // the results show whether it was published
}
