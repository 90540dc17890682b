/*
 * Shows one purchase line as a card of widgets and passes the user's edits to the shared
 * PurchaseWizardState, which holds the values. The constructor builds the header and the body
 * once, then refresh() copies the line's state into them; after that an edit goes from widget to
 * state, and a change made elsewhere becomes visible when refresh() is called. The card finds its
 * line by the index given at construction, so it is good only while the line keeps that position.
 * Programmatic updates must not loop back as user edits, which is why signals are blocked or
 * compared on the way.
 */
#include "purchases/purchase_line_card.h"
#include "core/format.h"
#include "core/spawn.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/overlays/date_picker_overlay.h"
#include "purchases/purchase_wizard_state.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using State = PurchaseWizardState;

// Gives empty text for a key that is absent and for one that is null, so callers can treat both as
// "nothing chosen".
QString itemText(const Json &item, const char *key)
{
    const Json value = item.value(key, Json());
    return value.is_null() ? QString() : jsonText(value);
}

// Picks the entry whose stored id equals the value. Empty text and an id the list does not hold
// both end at index -1, which leaves the combo on its "Select" placeholder instead of a wrong
// entry.
void selectData(QComboBox *combo, const QString &value)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(value.isEmpty() ? -1 : combo->findData(value));
}
} // namespace

PurchaseLineCard::PurchaseLineCard(PurchaseWizardState *state, int index, QWidget *parent)
    : QFrame(parent), m_state(state), m_index(index)
{
    // The name carries the index, so the cards of several lines can be told apart by object name.
    setObjectName(QStringLiteral("purchaseLine%1").arg(index));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *headRow = new QHBoxLayout;
    headRow->setContentsMargins(0, 0, 8, 0);
    m_header = new QPushButton(this);
    m_header->setObjectName(QStringLiteral("lineHeader"));
    setStyleProperty(m_header, "variant", QStringLiteral("bare"));
    // A push button takes its size from its own text and icon, not from a layout placed inside it,
    // so the height is set by hand to leave room for the two labels.
    m_header->setMinimumHeight(56);
    auto *headText = new QVBoxLayout(m_header);
    headText->setContentsMargins(16, 8, 8, 8);
    headText->setSpacing(2);
    m_title = new QLabel(m_header);
    m_title->setObjectName(QStringLiteral("lineTitle"));
    m_title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    headText->addWidget(m_title);
    m_subtitle = roleLabel(QStringLiteral("Tap to edit details"), TextRole::Muted, m_header);
    headText->addWidget(m_subtitle);
    // The click only writes the flag to the state; the card folds or unfolds when refresh() reads
    // it back. A line without the flag counts as open, here as in refresh(), so its first click
    // closes it.
    connect(m_header, &QPushButton::clicked, this, [this] {
        const bool open = m_state->items().value(m_index).value("is_expanded", Json(true)) == Json(true);
        m_state->setLineExpanded(m_index, !open);
    });
    headRow->addWidget(m_header, 1);
    m_remove = Kit::roundButton(Kit::RoundKind::remove, Kit::Stand::bar, QStringLiteral("Remove"),
                                QStringLiteral("removeLineButton"), this);
    // The state removes the line and the step builds its cards again: the card goes after this call.
    connect(m_remove, &QToolButton::clicked, this, [this] { m_state->removeProduct(m_index); });
    headRow->addWidget(m_remove);
    m_arrow = new QLabel(this);
    headRow->addWidget(m_arrow);
    layout->addLayout(headRow);

    // The body has to exist before refresh(), which uses its combos, check box and date buttons
    // without a null check.
    m_body = buildBody();
    layout->addWidget(m_body);
    refresh();
}

QWidget *PurchaseLineCard::buildBody()
{
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 4, 16, 16);
    layout->setSpacing(10);
    const Json item = m_state->items().value(m_index);

    // Makes one number field and files it in m_numbers under its LineField value, which must
    // therefore stay within the array's four places.
    const auto numberField = [this, body](State::LineField field, const QString &label) {
        const Kit::LineField parts = Kit::lineField(label, {}, QStringLiteral("0"), QString(),
                                                    QStringLiteral("line") + QString::fromLatin1(State::lineKey(field)), body);
        QLineEdit *edit = parts.edit;
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // Filled before the signal is connected, so the first text is not written back to the
        // state as an edit.
        edit->setText(m_state->lineNumberText(m_index, field));
        connect(edit, &QLineEdit::textChanged, this, [this, field](const QString &text) {
            // Text that already matches the state is not an edit, so showing a stored value causes
            // no write and no further change signal.
            if (text != m_state->lineNumberText(m_index, field))
                m_state->setLineNumber(m_index, field, text);
        });
        m_numbers[field] = edit;
        return parts.box;
    };

    const auto dropdown = [](const QString &objectName) {
        auto *combo = new QComboBox;
        combo->setObjectName(objectName);
        combo->setPlaceholderText(QStringLiteral("Select"));
        return combo;
    };

    layout->addWidget(Kit::sectionTitle(QStringLiteral("QUANTITY & UNIT"), body));
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(numberField(State::Quantity, QStringLiteral("Quantity")), 3);
    m_unit = dropdown(QStringLiteral("lineUnit"));
    for (const Json &u : m_state->units())
        m_unit->addItem(State::unitLabel(u), jsonText(u.value("id", Json())));
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the
    // selections made in refresh() do not come back here as edits. The entry's data is the id,
    // while its text is just the label.
    connect(m_unit, &QComboBox::activated, this,
            [this](int i) { m_state->setLineUnit(m_index, m_unit->itemData(i).toString()); });
    quantityRow->addWidget(Kit::labelledDropdown(QStringLiteral("Unit"), m_unit, body), 2, Qt::AlignBottom);
    layout->addLayout(quantityRow);

    layout->addWidget(Kit::sectionTitle(QStringLiteral("PRICING DETAILS"), body));
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(numberField(State::Mrp, QStringLiteral("MRP")));
    priceRow->addWidget(numberField(State::Cost, QStringLiteral("Cost")));
    priceRow->addWidget(numberField(State::Selling, QStringLiteral("Selling")));
    layout->addLayout(priceRow);
    m_taxInclusive = new QCheckBox(QStringLiteral("Price includes tax"), body);
    m_taxInclusive->setObjectName(QStringLiteral("lineTaxInclusive"));
    // Unlike a combo's activated, toggled also fires when code calls setChecked, so refresh() has
    // to block it.
    connect(m_taxInclusive, &QCheckBox::toggled, this,
            [this](bool on) { m_state->setLineTaxInclusive(m_index, on); });
    layout->addWidget(m_taxInclusive);

    layout->addWidget(Kit::sectionTitle(QStringLiteral("STORAGE & OTHER"), body));
    auto *placeRow = new QHBoxLayout;
    m_godown = dropdown(QStringLiteral("lineGodown"));
    for (const Json &g : m_state->godowns())
        m_godown->addItem(jsonString(g, "name"), jsonText(g.value("id", Json())));
    connect(m_godown, &QComboBox::activated, this,
            [this](int i) { m_state->setLineGodown(m_index, m_godown->itemData(i).toString()); });
    placeRow->addWidget(Kit::labelledDropdown(QStringLiteral("Godown"), m_godown, body));
    // Left empty here: the choices depend on the line's godown, so fillRacks() loads them on each
    // refresh().
    m_rack = dropdown(QStringLiteral("lineRack"));
    connect(m_rack, &QComboBox::activated, this,
            [this](int i) { m_state->setLineRack(m_index, m_rack->itemData(i).toString()); });
    placeRow->addWidget(Kit::labelledDropdown(QStringLiteral("Rack"), m_rack, body));
    layout->addLayout(placeRow);

    const Kit::LineField barcode = Kit::lineField(QStringLiteral("Barcode (Auto-generated if empty)"), {}, QString(),
                                                  QString(), QStringLiteral("lineBarcode"), body);
    m_barcode = barcode.edit;
    m_barcode->setText(itemText(item, "barcode"));
    connect(m_barcode, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_state->setLineBarcode(m_index, text); });
    auto *barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(barcode.box, 1);
    auto *renew = Kit::roundButton(Kit::RoundKind::refresh, Kit::Stand::bar, QStringLiteral("New code"),
                                   QStringLiteral("renewBarcodeButton"), body, Kit::Role::accent);
    // Setting the text also fires textChanged above, so field and state end with the same code.
    connect(renew, &QToolButton::clicked, this, [this] { m_barcode->setText(m_state->renewBarcode(m_index)); });
    barcodeRow->addWidget(renew, 0, Qt::AlignBottom);
    layout->addLayout(barcodeRow);

    auto *dateRow = new QHBoxLayout;
    const Kit::PickField mfg = Kit::pickField(QStringLiteral("Mfg Date"), {}, QStringLiteral("lineMfgDate"), body);
    m_mfgDate = mfg.button;
    connect(m_mfgDate, &QPushButton::clicked, this, [this] {
        // The guarded pointer is a parameter, not a capture: a coroutine keeps its parameters in
        // its own frame, while captures would vanish with this temporary lambda at the first
        // suspension. The card may be deleted while the picker is open; self is then null and the
        // date is dropped. Closing without a date changes nothing.
        spawn([](QPointer<PurchaseLineCard> self) -> QCoro::Task<> {
            const QDate today = QDate::currentDate();
            const std::optional<QDate> date = co_await pickDate(self, today, QDate(2000, 1, 1), today);
            if (self && date)
                self->m_state->setLineMfgDate(self->m_index, *date);
        }(this));
    });
    dateRow->addWidget(mfg.box);
    const Kit::PickField expiry = Kit::pickField(QStringLiteral("Exp Date"), {}, QStringLiteral("lineExpiryDate"), body);
    m_expiryDate = expiry.button;
    connect(m_expiryDate, &QPushButton::clicked, this, [this] {
        // Takes the same guarded route as the manufacture date, with the range turned round: today
        // is the earliest day instead of the latest, and the picker opens 365 days ahead.
        spawn([](QPointer<PurchaseLineCard> self) -> QCoro::Task<> {
            const QDate today = QDate::currentDate();
            const std::optional<QDate> date =
                co_await pickDate(self, today.addDays(365), today, QDate(2050, 1, 1));
            if (self && date)
                self->m_state->setLineExpiryDate(self->m_index, *date);
        }(this));
    });
    dateRow->addWidget(expiry.box);
    layout->addLayout(dateRow);
    return body;
}

// Rebuilds the rack choices for the line's current godown, read from the state and not from the
// godown combo. The line's rack is then selected again by id; if it is not among the new choices,
// the combo shows no selection.
void PurchaseLineCard::fillRacks()
{
    const Json item = m_state->items().value(m_index);
    // Covers clear() and the refill, both of which can move the current index. The second blocker
    // inside selectData() restores the blocked state it found, so it does not end this one early.
    const QSignalBlocker block(m_rack);
    m_rack->clear();
    for (const Json &r : m_state->racksOf(itemText(item, "godown_id")))
        m_rack->addItem(jsonString(r, "name"), jsonText(r.value("id", Json())));
    selectData(m_rack, itemText(item, "rack_id"));
}

// Rereads the whole line but leaves the number fields and the barcode alone, so that a refresh
// during typing does not replace the text or move the cursor.
void PurchaseLineCard::refresh()
{
    const Json item = m_state->items().value(m_index);
    const bool open = item.value("is_expanded", Json(true)) == Json(true);
    m_title->setText(item.contains("product_name") && !item["product_name"].is_null()
                         ? jsonText(item["product_name"])
                         : QStringLiteral("Product Item"));
    // The button has no text of its own, only child labels, so assistive tools need the name given
    // here.
    m_header->setAccessibleName(m_title->text());
    // The hint to tap is useful just while the card is closed.
    m_subtitle->setVisible(!open);
    m_arrow->setPixmap(svgIconPixmap(open ? Icons::expandLess : Icons::expandMore, 24,
                                     Ink::muted(), devicePixelRatioF()));
    m_body->setVisible(open);
    Kit::outline(this, Kit::Panel::panel, open ? Kit::Fill::page : Kit::Fill::surface);
    selectData(m_unit, itemText(item, "unit_id"));
    selectData(m_godown, itemText(item, "godown_id"));
    fillRacks();
    {
        // Without the block, setChecked would fire toggled and write the value just read back to
        // the state.
        const QSignalBlocker block(m_taxInclusive);
        m_taxInclusive->setChecked(item.value("tax_inclusive", Json(false)) == Json(true));
    }
    Kit::showPicked(m_mfgDate, itemText(item, "mfg_date"), QStringLiteral("Select"));
    Kit::showPicked(m_expiryDate, itemText(item, "expiry_date"), QStringLiteral("Select"));
}
