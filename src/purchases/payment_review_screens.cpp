/*
 * Builds the last two pages of a scanned purchase: the payment details, then the check and the
 * sending. On the payment page, status and amount go into a PaymentStepValue, and updateView()
 * redraws the amount fields from it. Its button pushes the review page with the same reading, the
 * status and the amount in whole paise. The review page lays that data out once; submit() then
 * sends it through a WriteOnce, tells the purchase registers to reload and goes back to the first
 * route. Both pages share the body, card and row helpers at the top.
 */
#include "purchases/payment_review_screens.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/control_look.h"
#include "core/store_lists_api.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/event_bus.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "purchases/purchase_widgets.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/card.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace PaymentReviewView {
namespace {

// A scrolling body on the light grey page, centred and at most 1200 wide.
struct RoadBody
{
    // `box` is the whole content, strip and scroll area together; `layout` is where the page adds
    // its notes and cards.
    QWidget *box;
    QVBoxLayout *layout;
};
RoadBody roadBody(QWidget *strip, const QString &objectName)
{
    auto *box = new QWidget;
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    // The strip is put above the scroll area and not inside it, so it stays in view while the
    // cards scroll.
    boxLayout->addWidget(strip);
    auto *scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, which is what lets SideBySide notice a narrow window.
    // With the horizontal bar off, content that cannot shrink is cut at the edge.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(objectName);
    Kit::ground(page, Kit::Panel::band, Kit::Fill::quiet);
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, 24);
    auto *body = new QWidget(page);
    // A viewport 1500 wide leaves 1468 between the side margins; the body stops at 1200 and Qt
    // centres it with 134 free on each side.
    body->setMaximumWidth(1200);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    outer->addWidget(body, 1);
    // The scroll area takes ownership of the page. Qt wants the page's layout in place before this
    // call, so it comes after the layout is built.
    scroll->setWidget(page);
    boxLayout->addWidget(scroll, 1);
    return {box, layout};
}

QFrame *noteBox(const QString &title, const QString &line, Kit::Role tone, const QString &objectName)
{
    // Made without a parent: the layout that the caller adds it to gives it one.
    auto *box = new QFrame;
    box->setObjectName(objectName);
    Kit::outline(box, Kit::Panel::panel, tone);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 12, 16, 12);
    auto *heading = new QLabel(title, box);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setWeight(QFont::Bold);
    heading->setFont(font);
    Kit::words(heading, Kit::Tone(tone));
    layout->addWidget(heading);
    auto *text = new QLabel(line, box);
    // Wrapping lets the sentence break on a narrow page instead of forcing a minimum width on the
    // whole body.
    text->setWordWrap(true);
    layout->addWidget(text);
    return box;
}

// A section card with its icon on a square tinted with `accent`, then `content`.
QFrame *sectionCard(const QString &title, QStringView icon, Kit::Tone accent, QWidget *content,
                    const QString &objectName)
{
    // The card starts without a parent and gets one from the grid it is placed in. `content` may
    // come without one too, since the card adopts it below.
    auto *card = new Kit::SectionCard(title, objectName, nullptr, icon);
    card->setEmblem(accent.color());
    content->setParent(card);
    card->body()->addWidget(content);
    return card;
}

QWidget *summaryRow(const QString &label, const QString &value, const QString &objectName, bool strong,
                    Kit::Tone valueTone, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(roleLabel(label, TextRole::Muted, row), 1);
    auto *text = new QLabel(value, row);
    // The name goes to the value's label and not to the row, so a lookup by this name finds the
    // text itself.
    text->setObjectName(objectName);
    QFont font = AppTheme::textStyle(strong ? AppTheme::TextStyle::TitleLarge : AppTheme::TextStyle::BodyLarge);
    font.setWeight(QFont::Bold);
    text->setFont(font);
    // Without a tone the label keeps its ordinary text colour.
    if (!valueTone.isNone())
        Kit::words(text, valueTone);
    layout->addWidget(text);
    return row;
}

// Cards in a grid on a wide page (each at its row and column), else one above the other in the
// order given.
class SideBySide : public QWidget
{
public:
    // Row and column count only in the wide arrangement. `rowSpan` lets one tall card stand beside
    // two stacked ones, as the products card does beside the supplier and payment cards.
    struct Place
    {
        QWidget *widget;
        int row;
        int column;
        int rowSpan = 1;
    };
    // `stretches` holds the columns' relative widths: {4, 6} shares the width about 40 to 60.
    // `above` must be exceeded, so a width equal to it still stacks the cards.
    SideBySide(QList<Place> places, QList<int> stretches, int above)
        : m_places(std::move(places)), m_stretches(std::move(stretches)), m_above(above)
    {
        m_layout = new QGridLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(16);
        // Adding the cards to the grid now makes them children of this widget, so they have an
        // owner even if no resize ever comes.
        arrange(false);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Measures this widget's own width, after the page margins and the 1200 limit, and not the
        // window's.
        arrange(width() > m_above);
    }

private:
    void arrange(bool wide)
    {
        // Skips the rebuild while a resize stays on the same side of the limit. m_arranged is
        // needed for the first call: m_wide starts false, so arrange(false) would otherwise return
        // with an empty grid.
        if (m_arranged && wide == m_wide)
            return;
        m_arranged = true;
        m_wide = wide;
        // takeAt() hands over the layout item, not the card. Deleting the item leaves the card
        // alive as a child of this widget, ready to be added again.
        while (QLayoutItem *item = m_layout->takeAt(0))
            delete item;
        // When stacked, the stretches go back to 0; otherwise the empty second column would keep
        // its share of the width.
        for (int c = 0; c < m_stretches.size(); ++c)
            m_layout->setColumnStretch(c, wide ? m_stretches.at(c) : 0);
        int lastRow = 0;
        for (int i = 0; i < m_places.size(); ++i) {
            const Place &place = m_places.at(i);
            if (wide) {
                m_layout->addWidget(place.widget, place.row, place.column, place.rowSpan, 1, Qt::AlignTop);
                // On the review page the supplier card ends in row 0, the products card in 0 + 2 -
                // 1 = 1 and the payment card in 1, so lastRow becomes 1.
                lastRow = std::max(lastRow, place.row + place.rowSpan - 1);
            } else {
                m_layout->addWidget(place.widget, i, 0);
            }
        }
        // Spare height goes to the last used row. Beside a long products card, row 0 then stays as
        // tall as the supplier card and the payment card sits right below it. The other rows are
        // set to 0 to clear what an earlier arrangement left.
        for (int r = 0; r <= m_places.size(); ++r)
            m_layout->setRowStretch(r, wide && r == lastRow ? 1 : 0);
        // Has to follow the column loop above, which has just set this column to 0.
        if (!wide)
            m_layout->setColumnStretch(0, 1);
    }

    QList<Place> m_places;
    QList<int> m_stretches;
    int m_above;
    QGridLayout *m_layout = nullptr;
    bool m_arranged = false;
    bool m_wide = false;
};

} // namespace
} // namespace PaymentReviewView

// ---- the payment step ----

PaymentInformationScreen::PaymentInformationScreen(Json purchaseData, QString storeId,
                                                   std::optional<QString> supplierStoreId, QWidget *parent)
    : Screen(parent), m_purchase(std::move(purchaseData)), m_storeId(std::move(storeId)),
      m_supplierStoreId(std::move(supplierStoreId)), m_value(m_purchase)
{
    using namespace PaymentReviewView;
    setObjectName(QStringLiteral("PaymentInformationScreen"));
    setTitle(QStringLiteral("Payment Details"));
    setHeader(PurchaseWidgets::roadHeader(this, QStringLiteral("Payment Details"), QStringLiteral("STEP 2/3"),
                                          QStringLiteral("Finalize payment info")));
    const RoadBody road = roadBody(PurchaseWidgets::stepStrip(4, this), QStringLiteral("paymentPage"));
    setContent(road.box);
    QVBoxLayout *body = road.layout;
    body->addWidget(noteBox(QStringLiteral("Payment Information"),
                            QStringLiteral("Enter payment details to complete this purchase entry."),
                            Kit::Role::accent, QStringLiteral("paymentNote")));

    // Has no parent until sectionCard() puts it into the card further down; the fields below are
    // its children and move with it.
    auto *details = new QWidget;
    auto *form = new QVBoxLayout(details);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(6);
    // Adds the label to the form at once, so it must be called before the field itself is added or
    // the label would stand below it. The buddy and accessible name tie the text to the field for
    // keyboard and screen reader.
    const auto caption = [details, form](const QString &text, QWidget *buddy) {
        auto *label = roleLabel(text, TextRole::FieldLabel, details);
        label->setBuddy(buddy);
        form->addWidget(label);
        buddy->setAccessibleName(text);
    };
    m_status = new QComboBox(details);
    m_status->setObjectName(QStringLiteral("paymentStatusChoice"));
    m_status->addItems(PaymentStepValue::statuses());
    caption(QStringLiteral("Payment Status"), m_status);
    form->addWidget(m_status);
    // activated() comes from the user's choice and not from setCurrentText(), so chooseStatus()
    // can set the box without calling itself again.
    connect(m_status, &QComboBox::activated, this, [this]() { chooseStatus(m_status->currentText()); });
    m_transaction = new QLineEdit(details);
    m_transaction->setObjectName(QStringLiteral("transactionIdField"));
    m_transaction->setPlaceholderText(QStringLiteral("e.g. UPI/NEFT Ref No."));
    caption(QStringLiteral("Transaction ID (Optional)"), m_transaction);
    form->addWidget(m_transaction);
    // The pick field comes in two parts: the box goes into the form, while the button is kept for
    // its click and for showing the picked date.
    const Kit::PickField due =
        Kit::pickField(QStringLiteral("Payment Due Date"), Icons::calendar, QStringLiteral("dueDateField"), details);
    m_dueDate = due.button;
    m_dueDateBox = due.box;
    form->addWidget(due.box);
    connect(m_dueDate, &QPushButton::clicked, this, [this]() {
        // The lambda captures nothing and takes the page as an argument: arguments are kept in the
        // coroutine's frame, while captures would be gone with the temporary lambda once the
        // picker is waited for.
        spawn([](QPointer<PaymentInformationScreen> self) -> QCoro::Task<> {
            const QDate today = QDate::currentDate();
            auto pick = pickDate(self, today, today, QDate(2100, 1, 1));
            const std::optional<QDate> picked = co_await std::move(pick);
            // The page may have closed while the picker was open, and a picker left without a date
            // gives nothing; in that case an earlier date stays.
            if (self && picked) {
                self->m_dueDateText = picked->toString(QStringLiteral("dd-MM-yyyy"));
                self->updateView();
            }
        }(this));
    });
    // Holds everything about the amount, labels included, so that updateView() can hide it in one
    // call when the status is "Unpaid".
    m_amountBox = new QWidget(details);
    auto *amountLayout = new QVBoxLayout(m_amountBox);
    amountLayout->setContentsMargins(0, 6, 0, 0);
    amountLayout->setSpacing(6);
    m_amountPaid = new QLineEdit(m_amountBox);
    m_amountPaid->setObjectName(QStringLiteral("amountPaidField"));
    m_amountPaid->setPlaceholderText(QStringLiteral("Enter amount paid"));
    // Only a hint for on-screen keyboards: letters can still be typed or pasted, and
    // m_value.problem() judges the text when the user goes on.
    m_amountPaid->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *paidLabel = roleLabel(QStringLiteral("Amount Paid"), TextRole::FieldLabel, m_amountBox);
    paidLabel->setBuddy(m_amountPaid);
    m_amountPaid->setAccessibleName(QStringLiteral("Amount Paid"));
    amountLayout->addWidget(paidLabel);
    auto *paidRow = new QHBoxLayout;
    paidRow->addWidget(new QLabel(QStringLiteral("₹ "), m_amountBox));
    paidRow->addWidget(m_amountPaid, 1);
    amountLayout->addLayout(paidRow);
    amountLayout->addWidget(roleLabel(QStringLiteral("Amount Due"), TextRole::FieldLabel, m_amountBox));
    auto *dueRow = new QHBoxLayout;
    dueRow->setSpacing(8);
    m_dueIcon = new QLabel(m_amountBox);
    m_dueIcon->setObjectName(QStringLiteral("amountDueIcon"));
    m_dueIcon->setFixedSize(20, 20);
    dueRow->addWidget(m_dueIcon);
    m_due = new QLabel(m_amountBox);
    m_due->setObjectName(QStringLiteral("amountDueValue"));
    QFont dueFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    dueFont.setWeight(QFont::Bold);
    m_due->setFont(dueFont);
    dueRow->addWidget(m_due, 1);
    amountLayout->addLayout(dueRow);
    form->addWidget(m_amountBox);
    // Any change of the text counts, typed or not; the step's own text set back is no change.
    connect(m_amountPaid, &QLineEdit::textChanged, this, [this](const QString &text) {
        // With a total of 1250, choosing "Paid" stores "1250.00" in m_value; chooseStatus() then
        // sets the same text here, and this test stops a second updateView().
        if (text == m_value.amountPaidText())
            return;
        m_value.setAmountPaidText(text);
        updateView();
    });
    QFrame *detailsCard = sectionCard(QStringLiteral("Payment Details"), Icons::paymentCard, Kit::Tone(Hue::purple), details,
                                  QStringLiteral("paymentDetailsCard"));

    auto *summary = new QWidget;
    auto *summaryLayout = new QVBoxLayout(summary);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->setSpacing(2);
    summaryLayout->addWidget(summaryRow(QStringLiteral("Total Products"),
                                        QString::number(m_value.itemCount()) + QStringLiteral(" Items"),
                                        QStringLiteral("totalProductsValue"), false, Kit::Tone(), summary));
    // Written once: nothing on this page changes the lines, so updateView() leaves the summary
    // alone.
    summaryLayout->addWidget(summaryRow(QStringLiteral("Subtotal"), Format::rupees(m_value.total()),
                                        QStringLiteral("subtotalValue"), false, Kit::Tone(), summary));
    summaryLayout->addWidget(dividerLine(summary));
    summaryLayout->addWidget(summaryRow(QStringLiteral("Total Amount"), Format::rupees(m_value.total()),
                                        QStringLiteral("totalAmountValue"), true,
                                        Kit::Tone(Kit::Role::positive, Kit::Shade::light), summary));
    QFrame *summaryCard = sectionCard(QStringLiteral("Order Summary"), Icons::receiptLong,
                                      Kit::Tone(Hue::teal), summary,
                                  QStringLiteral("orderSummaryCard"));
    // Equal stretches give both cards half the width; on a narrow page the details come first and
    // the summary below.
    body->addWidget(new SideBySide({{detailsCard, 0, 0}, {summaryCard, 0, 1}}, {1, 1}, kSideBySideAbove));
    body->addStretch();

    auto *bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("bottomBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 16, 10);
    // The doubled ampersand shows as a single one; a lone "&" would be taken by Qt as a shortcut
    // marker.
    auto *next = new QPushButton(QStringLiteral("Review && Confirm"), bar);
    next->setObjectName(QStringLiteral("reviewConfirmButton"));
    next->setIcon(QIcon(svgIconPixmap(Icons::checkCircle, 18, Ground::surface(), 2.0)));
    next->setMinimumHeight(48);
    connect(next, &QPushButton::clicked, this, &PaymentInformationScreen::reviewAndConfirm);
    barLayout->addWidget(next);
    setFooter(bar);
    // Focus given to the page lands on the status, its first field.
    setFocusProxy(m_status);
    // Brings the amount box, the due figure and the date button into line with the starting status
    // before the page is first shown.
    updateView();
}

void PaymentInformationScreen::chooseStatus(const QString &status)
{
    // The value changes first because the new status decides the amount text that is read back
    // below.
    m_value.setStatus(status);
    // Lets a caller other than the drop-down choose a status: the box then follows. After a user's
    // choice the two already agree.
    if (m_status->currentText() != status)
        m_status->setCurrentText(status);
    m_amountPaid->setText(m_value.amountPaidText());
    updateView();
}

void PaymentInformationScreen::updateView()
{
    const QString status = m_value.status();
    m_amountBox->setVisible(status != PaymentStepValue::kUnpaid);
    const bool paid = status == PaymentStepValue::kPaid;
    // Read-only and not disabled, so the amount can still be selected and copied.
    m_amountPaid->setReadOnly(paid);
    // Paid in full, the amount is the total's, fixed and tinted green.
    Kit::asField(m_amountPaid, paid, Kit::Role::positive);
    // For a total of 1000 and "250.50" paid this is 749.50, shown in the negative tone with the
    // problem icon. Since due() does not go below 0, typing 1200 shows 0.00 in the positive tone,
    // though problem() still refuses it for a part payment.
    const double due = m_value.due();
    m_due->setText(QStringLiteral("₹ ") + Format::fixed(due, 2));
    const Kit::Tone dueTone(due > 0 ? Kit::Role::negative : Kit::Role::positive, Kit::Shade::light);
    Kit::words(m_due, dueTone);
    // Drawn at the screen's pixel ratio so that the icon stays sharp on a high-density display.
    m_dueIcon->setPixmap(svgIconPixmap(due > 0 ? Icons::reportProblem : Icons::checkCircle, 20, dueTone.color(),
                                       devicePixelRatioF()));
    Kit::showPicked(m_dueDate, m_dueDateText, QStringLiteral("Select Date"));
}

void PaymentInformationScreen::reviewAndConfirm()
{
    // The rule concerns the amount of a part payment, so the focus goes to that field and no page
    // is pushed.
    if (const auto problem = m_value.problem()) {
        showSnackMessage(this, *problem, SnackKind::Error);
        m_amountPaid->setFocus();
        return;
    }
    // The review page gets its own copies of these values. Going back and changing the payment
    // does not alter it; pressing the button again pushes a new one.
    if (Navigator *nav = navigator())
        (void)nav->push(new ReviewConfirmScreen(m_purchase, m_value.status(), m_transaction->text(), m_storeId,
                                                m_supplierStoreId, m_value.amountToSend()));
}

// ---- the review ----

QString ReviewConfirmScreen::quantityText(const Json &line)
{
    // A missing or null quantity shows "0", and one that cannot be read as a number shows as it
    // was read. A number goes through InvoiceEntry::quantity(), the form the entry uses as well,
    // so 3.0 shows as "3".
    const Json quantity = line.is_object() ? line.value("quantity", Json()) : Json();
    if (quantity.is_null())
        return QStringLiteral("0");
    if (!Format::readAmount(quantity))
        return jsonText(quantity);
    return jsonText(InvoiceEntry::quantity(line));
}

ReviewConfirmScreen::ReviewConfirmScreen(Json purchaseData, QString paymentStatus, QString transactionId,
                                         QString storeId, std::optional<QString> supplierStoreId, double amountPaid,
                                         QWidget *parent)
    : Screen(parent), m_purchase(std::move(purchaseData)), m_paymentStatus(std::move(paymentStatus)),
      m_transactionId(std::move(transactionId)), m_storeId(std::move(storeId)),
      m_supplierStoreId(std::move(supplierStoreId)), m_amountPaid(amountPaid)
{
    using namespace PaymentReviewView;
    setObjectName(QStringLiteral("ReviewConfirmScreen"));
    setTitle(QStringLiteral("Review & Confirm"));
    setHeader(PurchaseWidgets::roadHeader(this, QStringLiteral("Review & Confirm"), QStringLiteral("STEP 3/3"),
                                          QStringLiteral("Finalize submission")));
    const RoadBody road = roadBody(PurchaseWidgets::stepStrip(5, this), QStringLiteral("reviewPage"));
    setContent(road.box);
    QVBoxLayout *body = road.layout;
    body->addWidget(noteBox(QStringLiteral("Ready to Submit"),
                            QStringLiteral("Please verify all purchase details below before final submission."),
                            Kit::Role::positive, QStringLiteral("readyNote")));

    // The reading may be something other than an object, and value() needs one; hence the tests
    // here and below, which leave null in its place.
    const Json response = UploadsApi::readingOf(m_purchase);
    const Json supplier = response.is_object() ? response.value("supplier_details", Json()) : Json();
    // An absent or null detail shows "N/A", while an empty text stays empty. contains() must come
    // first, because a key is not added when a const object is read.
    const auto supplierText = [&supplier](const char *key) {
        return supplier.is_object() && supplier.contains(key) && !supplier[key].is_null() ? jsonText(supplier[key])
                                                                                          : QStringLiteral("N/A");
    };
    auto *supplierBox = new QWidget;
    auto *supplierLayout = new QVBoxLayout(supplierBox);
    supplierLayout->setContentsMargins(0, 0, 0, 0);
    supplierLayout->addWidget(summaryRow(QStringLiteral("Vendor Name"), supplierText("supplier_name"),
                                         QStringLiteral("vendorNameValue"), false, Kit::Tone(), supplierBox));
    supplierLayout->addWidget(summaryRow(QStringLiteral("GSTIN"), supplierText("supplier_gst_in"),
                                         QStringLiteral("vendorGstinValue"), false, Kit::Tone(), supplierBox));
    QFrame *supplierCard = sectionCard(QStringLiteral("Supplier"), Icons::store, Kit::Tone(Kit::Role::accent), supplierBox,
                                   QStringLiteral("supplierCard"));

    const Json lines = response.is_object() ? response.value("product_data", Json()) : Json();
    // Anything but an array counts as no lines: the card is still shown, titled "Products List
    // (0)".
    const int lineCount = lines.is_array() ? int(lines.size()) : 0;
    auto *productsBox = new QWidget;
    auto *productsLayout = new QVBoxLayout(productsBox);
    productsLayout->setContentsMargins(0, 0, 0, 0);
    productsLayout->setSpacing(6);
    for (int i = 0; i < lineCount; ++i) {
        const Json &line = lines[i];
        auto *row = new QWidget(productsBox);
        row->setObjectName(QStringLiteral("reviewLine%1").arg(i));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 4, 0, 4);
        rowLayout->setSpacing(12);
        auto *square = new QLabel(quantityText(line), row);
        square->setObjectName(QStringLiteral("quantitySquare"));
        // A minimum and not a fixed size, so a long quantity widens the square instead of being
        // cut.
        square->setMinimumSize(40, 40);
        square->setAlignment(Qt::AlignCenter);
        Kit::asBadge(square, Kit::Role::accent, Kit::BadgeGround::toned);
        rowLayout->addWidget(square);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        const QString name = line.is_object() && line.contains("product_name") && !line["product_name"].is_null()
                                 ? jsonText(line["product_name"])
                                 : QStringLiteral("Unknown");
        auto *nameLabel = new QLabel(row);
        nameLabel->setObjectName(QStringLiteral("lineName"));
        nameLabel->setText(name);
        nameLabel->setToolTip(name);
        nameLabel->setMinimumWidth(40);
        // Ignoring the label's preferred width keeps a long product name from pushing the amount
        // off the row. The name may be cut down to 40 pixels, and the tooltip then gives it in
        // full.
        nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(nameLabel);
        // The rate is shown as read, without rounding, so the amount beside it can be checked
        // against the invoice.
        const Json rate = line.is_object() ? line.value("rate", Json()) : Json();
        texts->addWidget(roleLabel(QStringLiteral("Rate: ₹") + (rate.is_null() ? QStringLiteral("0") : jsonText(rate)),
                                   TextRole::Muted, row));
        rowLayout->addLayout(texts, 1);
        // Rounded once, after multiplying: 3 at 33.334 is 100.002, so 10000 paise and 100.00
        // rupees. Rounding the rate first would give 99.99.
        auto *amountLabel = new QLabel(Format::rupees(Format::fromPaise(InvoiceEntry::linePaise(line))), row);
        amountLabel->setObjectName(QStringLiteral("lineAmount"));
        QFont amountFont = amountLabel->font();
        amountFont.setWeight(QFont::Bold);
        amountLabel->setFont(amountFont);
        rowLayout->addWidget(amountLabel);
        productsLayout->addWidget(row);
        // Dividers go between the lines, so the last one has none below it.
        if (i + 1 < lineCount)
            productsLayout->addWidget(dividerLine(productsBox));
    }
    QFrame *productsCard = sectionCard(QStringLiteral("Products List (%1)").arg(lineCount), Icons::cart,
                                       Kit::Tone(Kit::Role::info, Kit::Shade::light), productsBox,
                                       QStringLiteral("productsCard"));

    auto *paymentBox = new QWidget;
    auto *paymentLayout = new QVBoxLayout(paymentBox);
    paymentLayout->setContentsMargins(0, 0, 0, 0);
    // Compared without regard to case. Any other status, "Partially Paid" included, gets the
    // warning tone.
    const bool paid = m_paymentStatus.toLower() == QLatin1String("paid");
    paymentLayout->addWidget(summaryRow(QStringLiteral("Payment Status"), m_paymentStatus, QStringLiteral("paymentStatusValue"),
                                        false, Kit::Tone(paid ? Kit::Role::positive : Kit::Role::warning, Kit::Shade::light),
                                        paymentBox));
    // The transaction ID is optional, so its row is left out when there is none.
    if (!m_transactionId.isEmpty())
        paymentLayout->addWidget(summaryRow(QStringLiteral("Transaction ID"), m_transactionId,
                                            QStringLiteral("transactionIdValue"), false, Kit::Tone(), paymentBox));
    paymentLayout->addWidget(dividerLine(paymentBox));
    // Summed from the lines' paise and not from rounded texts, so it agrees with the amounts
    // listed in the products card.
    paymentLayout->addWidget(summaryRow(QStringLiteral("Grand Total"), Format::rupees(InvoiceEntry::total(m_purchase)),
                                        QStringLiteral("grandTotalValue"), true,
                                        Kit::Tone(Kit::Role::positive, Kit::Shade::light), paymentBox));
    QFrame *paymentCard = sectionCard(QStringLiteral("Payment Context"), Icons::wallet, Kit::Tone(Hue::purple), paymentBox,
                                  QStringLiteral("paymentCard"));

    // The products card spans both rows of the wider right column, with the supplier above the
    // payment on the left. Stacked, the order is supplier, products, payment.
    body->addWidget(new SideBySide({{supplierCard, 0, 0}, {productsCard, 0, 1, 2}, {paymentCard, 1, 0}}, {4, 6},
                                   kTwoColumnsAbove));
    body->addStretch();

    auto *bar = new QFrame(this);
    bar->setProperty("role", QStringLiteral("bottomBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 16, 10);
    auto *confirm = new BusyButton(QStringLiteral("Confirm Purchase Order"), bar);
    confirm->setObjectName(QStringLiteral("confirmPurchaseButton"));
    confirm->setIcon(QIcon(svgIconPixmap(Icons::check, 18, Ground::surface(), 2.0)));
    confirm->setMinimumHeight(48);
    Kit::asButton(confirm, Kit::ButtonKind::primary, Kit::Role::positive);
    // submit() is a coroutine, so the click handler returns at its first wait and the window stays
    // responsive during the request.
    connect(confirm, &QPushButton::clicked, this, [this]() { spawn(submit()); });
    // Belongs to the page and is made in its constructor, so isSubmitting() and submit() can use
    // it without a null test.
    m_write = new WriteOnce(QStringLiteral("purchase"), this);
    bindWriteButton(m_write, confirm);
    // It stands where "Review & Confirm" was pressed: a double-click's second press is not a confirmation.
    guardConfirmButton(confirm);
    barLayout->addWidget(confirm);
    m_confirm = confirm;
    setFooter(bar);
    setFocusProxy(confirm);
}

bool ReviewConfirmScreen::isSubmitting() const { return m_write->isBusy(); }

QCoro::Task<> ReviewConfirmScreen::submit()
{
    // Comes before the date check, so a call made while the write is not open ends without a
    // message or a request.
    if (!m_write->isOpen())
        co_return;
    // Taken before the wait, while the page surely exists; after it, this tells whether `this` may
    // still be used.
    QPointer<ReviewConfirmScreen> self(this);
    const Json response = UploadsApi::readingOf(m_purchase);
    // A missing date becomes empty text, which reads as no date. The order of formats matters:
    // "05/03/2024" is 5 March, day first, while "03/25/2024" fails that way and is read month
    // first as 25 March.
    const std::optional<QDate> date = InvoiceEntry::readDate(
        response.is_object() && response.contains("invoice_date") ? jsonText(response["invoice_date"]) : QString());
    // Ends before the write has started, so nothing has been sent at this point.
    if (!date) {
        showSnackMessage(this, QStringLiteral("Please enter the invoice date as yyyy-MM-dd"), SnackKind::Error);
        co_return;
    }
    const PurchasesApi::EntryFields fields =
        InvoiceEntry::fields(m_purchase, m_storeId, m_supplierStoreId, m_paymentStatus, m_amountPaid, *date);
    // The lambda holds its own copy of the fields, so the request does not read from the page
    // while it is being sent.
    const auto send = [fields](const WritePass &pass) { return PurchasesApi::createScannedEntry(pass, fields); };
    // The result is kept in the coroutine's frame and not in the page, so it can be read below
    // even if the page is gone.
    const WriteResult<ApiCall::WriteOutcome> result = co_await m_write->run<ApiCall::WriteOutcome>(send);
    // Made, or maybe made: the registers show it (or its absence), even when the road was closed
    // meanwhile (the session ended); the page cannot be left while the entry is sent.
    const bool madeOrMaybe = result.saved() || result.maybeSaved();
    if (madeOrMaybe)
        EventBus::instance().fire(PurchaseEntryCreatedEvent{});
    // What follows uses the page and its navigator. The event above needs neither, which is why it
    // is fired before this test.
    if (!self)
        co_return;
    // A false answer ends here and leaves the page open, without the success message and without
    // going back.
    if (!showWriteEnd(this, result, [this](const QString &text) { showSnackMessage(this, text, SnackKind::Error); }))
        co_return;
    // An entry that was only maybe saved is not announced as created.
    if (result.saved())
        showSnackMessage(this, QStringLiteral("Purchase entry created successfully!"), SnackKind::Success);
    // The road is left.
    if (Navigator *nav = navigator()) {
        const QList<Route *> routes = nav->routes();
        if (!routes.isEmpty()) {
            // The route is matched by its address, so the popping stops at that very route
            // whatever it is called. This comes last because it closes the review page too, and
            // nothing after it touches the page.
            const Route *first = routes.first();
            nav->popUntil([first](const Route &route) { return &route == first; });
        }
    }
}
