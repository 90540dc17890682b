/*
 * Builds the product page's banner and its cards for stock, prices, specifications and access,
 * then fills them from a ProductDetailState. The constructors make each widget once and leave the
 * values empty; showProduct and sync write the values in and can be repeated. Presses and typing
 * go to the state, and sync reads the outcome back, so it has to run after the state changes.
 * Labels are paired with record keys by their index in parallel lists, so an entry moved in one
 * list has to move in the others too.
 */
#include "catalogue/product_detail_cards.h"
#include "ui/kit/control_look.h"
#include "catalogue/product_detail_format.h"
#include "catalogue/product_detail_parts.h"
#include "catalogue/product_detail_state.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/card.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace F = ProductDetailFormat;
using ProductDetailParts::kThumbnail;
using ProductDetailParts::styled;
using ProductDetailParts::label;
using ProductDetailParts::toneColor;
using ProductDetailParts::statusOf;

// A pale blue running into violet, with a large faint inventory mark turned in its corner.
const Kit::BannerWash::Mark kHeroMark{.icon = Icons::inventoryBox, .size = 120, .fromRight = 50, .top = 40,
                                      .angle = -22.5, .role = Kit::Role::info};

// Rows parted by lines stand close, without the card's spacing between its parts.
QVBoxLayout *rowsOf(Kit::SectionCard *card)
{
    // The card's body takes ownership of this layout through addLayout; the caller only adds rows
    // to it.
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    card->body()->addLayout(rows);
    return rows;
}
} // namespace

// Lays out the thumbnail and status chip in a row, with the title and the category chip under it.
// Texts, picture and the status chip's colour are left to showProduct.
ProductHeroBanner::ProductHeroBanner(QWidget *parent) : Kit::BannerWash(kHeroMark, parent)
{
    ProductHeroBanner *hero = this;
    hero->setGround(Hue::of(Hue::violetFill), 20);
    hero->setObjectName(QStringLiteral("heroBanner"));
    auto *column = new QVBoxLayout(hero);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    m_thumbnail = new ImageSlot(Kit::Panel::panel, 28, hero);
    m_thumbnail->setFixedSize(kThumbnail, kThumbnail);
    top->addWidget(m_thumbnail);
    m_statusChip = new QLabel(hero);
    m_statusChip->setObjectName(QStringLiteral("statusChip"));
    m_statusChip->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
    top->addWidget(m_statusChip, 0, Qt::AlignVCenter);
    top->addStretch();
    column->addLayout(top);
    m_title = new QLabel(hero);
    m_title->setObjectName(QStringLiteral("productTitle"));
    m_title->setWordWrap(true);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    // Set after the text style is fetched, so size and weight replace the style's while its family
    // stays.
    titleFont.setPixelSize(26);
    titleFont.setWeight(QFont::Black);
    m_title->setFont(titleFont);
    Kit::words(m_title, Kit::Words::title);
    column->addWidget(m_title);
    m_categoryChip = new QLabel(hero);
    m_categoryChip->setObjectName(QStringLiteral("categoryChip"));
    m_categoryChip->setFont(styled(AppTheme::TextStyle::LabelMedium, QFont::DemiBold));
    // The category's look never depends on the record, so it is set once here; the status chip's
    // look is set again with each product.
    Kit::asBadge(m_categoryChip, Kit::Role::neutral, Kit::BadgeGround::outlined);
    column->addWidget(m_categoryChip, 0, Qt::AlignLeft);
}

// Stacks the four cards. The pricing and access cards come from their own builders, and sync uses
// the widgets those store in members, so both have to run before the first sync.
ProductDetailCards::ProductDetailCards(ProductDetailState *state, QWidget *parent) : QWidget(parent), m_state(state)
{
    ProductDetailCards *details = this;
    details->setObjectName(QStringLiteral("detailCards"));
    auto *column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto *inventory = new Kit::SectionCard(QStringLiteral("Inventory Summary"), QStringLiteral("inventorySummaryCard"), details);
    inventory->setAccent(Kit::Role::positive);
    auto *stats = new QHBoxLayout;
    // The order is shared with statNames and with statKeys in sync: index 0 is bought, 1 sold, 2
    // in stock.
    const QStringList statLabels{QStringLiteral("BOUGHT"), QStringLiteral("SOLD"), QStringLiteral("IN STOCK")};
    const QStringList statNames{QStringLiteral("statBought"), QStringLiteral("statSold"), QStringLiteral("statInStock")};
    for (int i = 0; i < 3; ++i) {
        // A line goes before each figure but the first, so three figures get two lines.
        if (i > 0)
            stats->addWidget(separatorLine(true, inventory));
        auto *item = new QVBoxLayout;
        item->setSpacing(2);
        m_stats[size_t(i)] = label(QString(), AppTheme::TextStyle::TitleLarge, QFont::Bold,
                                   i == 2 ? Kit::Tone(Kit::Role::positive, Kit::Shade::bright) : Kit::Words::title, inventory);
        m_stats[size_t(i)]->setObjectName(statNames[i]);
        m_stats[size_t(i)]->setAlignment(Qt::AlignCenter);
        item->addWidget(m_stats[size_t(i)]);
        auto *caption = label(statLabels[i], AppTheme::TextStyle::LabelSmall, QFont::DemiBold, Kit::Words::muted, inventory);
        caption->setAlignment(Qt::AlignCenter);
        item->addWidget(caption);
        // Equal stretch shares the spare width evenly, so a long figure is not favoured over a
        // short one.
        stats->addLayout(item, 1);
    }
    inventory->body()->addLayout(stats);
    column->addWidget(inventory);

    column->addWidget(buildPricing());

    auto *specifications = new Kit::SectionCard(QStringLiteral("Specifications"), QStringLiteral("specificationsCard"), details);
    specifications->setAccent(Hue::violetBright);
    QVBoxLayout *specificationRows = rowsOf(specifications);
    // sync fills these rows by index: 0 and 1 from the product's type and food class, 2 from its
    // status, 3 from its rating.
    const QStringList rowLabels{QStringLiteral("Format"), QStringLiteral("Dietary"), QStringLiteral("Status"),
                                 QStringLiteral("Rating")};
    const QStringList rowNames{QStringLiteral("rowFormat"), QStringLiteral("rowDietary"), QStringLiteral("rowStatus"),
                                QStringLiteral("rowRating")};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            specificationRows->addWidget(dividerLine(specifications));
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 10, 0, 10);
        row->addWidget(label(rowLabels[i], AppTheme::TextStyle::BodyMedium, QFont::Normal, Kit::Words::muted, specifications));
        m_detailRows[size_t(i)] = label(QString(), AppTheme::TextStyle::BodyMedium, QFont::Bold, Kit::Words::title, specifications);
        m_detailRows[size_t(i)]->setObjectName(rowNames[i]);
        m_detailRows[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An explicit minimum takes the place of the one a label derives from its text, so a long
        // value cannot force the card wider; the stretch below gives it the rest of the row.
        m_detailRows[size_t(i)]->setMinimumWidth(40);
        row->addWidget(m_detailRows[size_t(i)], 1);
        specificationRows->addLayout(row);
    }
    column->addWidget(specifications);
    column->addWidget(buildAccess());
}

// Puts two widgets in one card body, the read-only columns and the editor, of which sync shows
// exactly one. The button in the title row switches between them through the state. Returns the
// card for the caller to place.
QWidget *ProductDetailCards::buildPricing()
{
    auto *card = new Kit::SectionCard(QStringLiteral("Pricing"), QStringLiteral("pricingCard"), this);
    card->setAccent(Kit::Role::warning);
    // Made without a text: the first sync finds it different from "Edit" and so sets both the
    // caption and the chip look.
    m_editPrices = new QPushButton(card);
    m_editPrices->setObjectName(QStringLiteral("editPricesButton"));
    m_editPrices->setCursor(Qt::PointingHandCursor);
    // The same press starts and leaves editing. Only the state is changed here; the widgets are
    // switched in sync.
    connect(m_editPrices, &QPushButton::clicked, this, [this] { m_state->toggleEditing(); });
    card->titleRow()->addWidget(m_editPrices);

    auto *columns = new QWidget(card);
    columns->setObjectName(QStringLiteral("priceColumns"));
    auto *row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    // The order is matched by the four setText calls on m_priceColumns in sync.
    const QStringList names{QStringLiteral("Sale Price"), QStringLiteral("MRP"), QStringLiteral("Cost"),
                            QStringLiteral("Max Discount")};
    const QStringList objectNames{QStringLiteral("priceSale"), QStringLiteral("priceMrp"), QStringLiteral("priceCost"),
                                  QStringLiteral("priceMaxDiscount")};
    for (int i = 0; i < 4; ++i) {
        auto *item = new QVBoxLayout;
        item->setSpacing(2);
        item->addWidget(label(names[i], AppTheme::TextStyle::LabelSmall, QFont::Normal, Kit::Words::muted, columns));
        // The sale price stands out in a larger style than the other three.
        m_priceColumns[size_t(i)] = label(QString(), i == 0 ? AppTheme::TextStyle::TitleLarge : AppTheme::TextStyle::TitleSmall,
                                          QFont::Bold, Kit::Words::title, columns);
        m_priceColumns[size_t(i)]->setObjectName(objectNames[i]);
        // Lets four columns shrink on a narrow card instead of each insisting on the width of its
        // text.
        m_priceColumns[size_t(i)]->setMinimumWidth(20);
        item->addWidget(m_priceColumns[size_t(i)]);
        row->addLayout(item, 1);
    }
    card->body()->addWidget(columns);
    m_priceView = columns;

    // Shown in place of the columns; the card is as tall as what it shows.
    auto *editor = new QWidget(card);
    editor->setObjectName(QStringLiteral("priceEditor"));
    auto *fields = new QVBoxLayout(editor);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(10);
    const QStringList fieldNames{QStringLiteral("salePriceField"), QStringLiteral("mrpField"),
                                 QStringLiteral("costPriceField"), QStringLiteral("maxDiscountField")};
    for (int i = 0; i < 4; ++i) {
        // The index is cast to the field, so fieldNames and m_priceFields have to keep the order
        // of PriceField's values; sync makes the same cast.
        const auto field = ProductDetailState::PriceField(i);
        auto *line = new QHBoxLayout;
        auto *caption = label(ProductDetailState::priceLabel(field), AppTheme::TextStyle::BodyMedium, QFont::DemiBold,
                              Kit::Words::muted, editor);
        // One width for the four captions, so that their boxes start at the same place.
        caption->setFixedWidth(110);
        line->addWidget(caption);
        auto *box = new QFrame(editor);
        box->setObjectName(QStringLiteral("priceBox"));
        Kit::asCard(box, Kit::Panel::panel, Kit::Fill::quiet);
        auto *boxRow = new QHBoxLayout(box);
        boxRow->setContentsMargins(10, 4, 10, 4);
        // The discount gets a % after its field, the three prices a rupee sign before it. The
        // signs are labels beside the field, so the text handed to the state is the number alone.
        const bool percent = field == ProductDetailState::MaxDiscount;
        if (!percent)
            boxRow->addWidget(label(QStringLiteral("\u20B9"), AppTheme::TextStyle::BodyMedium, QFont::Bold, Kit::Words::muted, box));
        auto *edit = new QLineEdit(box);
        edit->setObjectName(fieldNames[i]);
        edit->setAccessibleName(ProductDetailState::priceLabel(field));
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        setStyleProperty(edit, "variant", QStringLiteral("bare"));
        // textEdited comes from the user's typing and not from setText, so neither the correction
        // below nor sync writing a price comes back through here.
        connect(edit, &QLineEdit::textEdited, this, [this, edit, field](const QString &text) {
            m_state->setPriceText(field, text);
            // The state decides what is kept, and the field is rewritten only when that differs.
            // If "a" is typed into "12.5" after the 2, the text is "12a.5" with the cursor at 3;
            // the part before the cursor, "12a", filters to "12", so the cursor goes to 2 in
            // "12.5".
            const QString kept = m_state->priceText(field);
            if (kept != text) {
                // Only digits and the point stay; the cursor keeps its place among what stayed.
                const int cursor = int(ProductDetailState::priceInput(text.left(edit->cursorPosition())).size());
                edit->setText(kept);
                edit->setCursorPosition(cursor);
            }
        });
        // Kept by index so that sync can write the state's text back and lock the field during a
        // save.
        m_priceFields[size_t(i)] = edit;
        boxRow->addWidget(edit, 1);
        if (percent)
            boxRow->addWidget(label(QStringLiteral("%"), AppTheme::TextStyle::BodyMedium, QFont::Bold, Kit::Words::muted, box));
        line->addWidget(box, 1);
        fields->addLayout(line);
    }
    m_savePrices = new BusyButton(QStringLiteral("Save Changes"), editor);
    m_savePrices->setObjectName(QStringLiteral("savePricesButton"));
    // updatePrices is a coroutine started with spawn, so the click returns without waiting for the
    // save.
    connect(m_savePrices, &QPushButton::clicked, this, [this] { spawn(m_state->updatePrices()); });
    // The button follows the price write through this binding; sync locks the fields but does not
    // touch the button.
    bindWriteButton(m_state->pricesWrite(), m_savePrices);
    fields->addWidget(m_savePrices);
    card->body()->addWidget(editor);
    m_priceEditor = editor;
    // Starts hidden, so that the columns and the editor do not both show before the first sync.
    editor->hide();
    return card;
}

// Makes one row for each entry of ProductDetailState::toggles(): title and subtitle at the left,
// the switch at the right. A new entry in that list gets its row, its request and its syncing
// without a change here.
QWidget *ProductDetailCards::buildAccess()
{
    auto *card = new Kit::SectionCard(QStringLiteral("Access & Controls"), QStringLiteral("accessCard"), this);
    card->setAccent(Kit::Role::negative);
    QVBoxLayout *rows = rowsOf(card);
    bool first = true;
    for (const ProductDetailState::Toggle &toggle : ProductDetailState::toggles()) {
        if (!first)
            rows->addWidget(dividerLine(card));
        first = false;
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(toggle.title, AppTheme::TextStyle::BodyMedium, QFont::Bold, Kit::Words::title, card));
        texts->addWidget(label(toggle.subtitle, AppTheme::TextStyle::LabelSmall, QFont::Normal, Kit::Words::muted, card));
        row->addLayout(texts, 1);
        auto *sw = new ToggleSwitch(card);
        sw->setObjectName(QStringLiteral("toggle_") + QLatin1String(toggle.key));
        sw->setAccessibleName(toggle.title);
        // A copy of its own for the lambda, which runs long after this loop has ended.
        const QString key = QLatin1String(toggle.key);
        // The press only asks for the change. sync later sets the switch from the state's value,
        // so it ends on what the state holds, whatever was pressed.
        connect(sw, &ToggleSwitch::clicked, this, [this, key](bool checked) { spawn(m_state->updateToggle(key, checked)); });
        row->addWidget(sw, 0, Qt::AlignVCenter);
        // Appended in the order of toggles(); sync relies on that to match a switch to its key by
        // index.
        m_toggles << sw;
        rows->addLayout(row);
    }
    return card;
}

// Writes a product into the banner and can be called again for another: each text, both
// visibilities and the status colour are set every time, so nothing of the previous product
// remains.
void ProductHeroBanner::showProduct(const ProductDetailState &state)
{
    const Json &record = state.product();
    m_thumbnail->setUrl(F::text(F::valueOf(record, "img_url")).trimmed());

    const QString status = statusOf(record);
    m_statusChip->setText(status.toUpper());
    // An empty chip would still draw its padding and ground, so it is hidden; the category chip
    // below is treated alike.
    m_statusChip->setVisible(!status.isEmpty());
    Kit::asBadge(m_statusChip, toneColor(F::bannerTone(status)), Kit::BadgeGround::tinted);
    // Only a null name gets the general title. An empty string is not null and is shown as F::text
    // gives it.
    const Json &name = F::valueOf(record, "product_name");
    const QString title = name.is_null() ? QStringLiteral("Product Detail") : F::text(name);
    m_title->setText(title);
    const QString path = F::categoryPath(record);
    m_categoryChip->setText(path);
    m_categoryChip->setVisible(!path.isEmpty());
}

// Reads the label back, so it is empty until showProduct has run and afterwards includes the
// "Product Detail" fallback.
QString ProductHeroBanner::title() const
{
    return m_title->text();
}

// Copies the whole state into the widgets, with no record of what changed. It can run at any time,
// even while a price is being typed, because the steps that would disturb the user are skipped
// when nothing differs.
void ProductDetailCards::sync()
{
    const ProductDetailState &s = *m_state;
    const Json &record = s.product();
    // Same order as the captions in the constructor. The figures are shown without decimals.
    const char *statKeys[] = {"total_purchased", "total_sold", "total_left"};
    for (size_t i = 0; i < 3; ++i)
        m_stats[i]->setText(Format::fixed(F::parsed(F::valueOf(record, statKeys[i])), 0));

    const QString action = s.isEditingPrices() ? QStringLiteral("Cancel") : QStringLiteral("Edit");
    // The caption doubles as the memory of the last mode shown, so the chip is restyled only when
    // editing starts or ends.
    if (m_editPrices->text() != action) {
        m_editPrices->setText(action);
        Kit::asChip(m_editPrices, s.isEditingPrices() ? Kit::Role::negative : Kit::Role::info, true);
    }
    m_priceView->setVisible(!s.isEditingPrices());
    m_priceEditor->setVisible(s.isEditingPrices());
    // The columns are filled even while hidden, so they are up to date when editing ends.
    m_priceColumns[0]->setText(F::fmtMoney(F::valueOf(record, "sale_price")));
    m_priceColumns[1]->setText(F::fmtMoney(F::valueOf(record, "mrp")));
    m_priceColumns[2]->setText(F::fmtMoney(F::valueOf(record, "cost_price")));
    m_priceColumns[3]->setText(F::pct(F::valueOf(record, "max_discount_percent")));
    for (size_t i = 0; i < m_priceFields.size(); ++i) {
        // Compared first because setText moves the cursor to the end and drops the selection and
        // undo history, which would break typing in the middle of a price.
        const QString &typed = s.priceText(ProductDetailState::PriceField(i));
        if (m_priceFields[i]->text() != typed)
            m_priceFields[i]->setText(typed);
        // Keeps the shown prices from being changed while their save is under way.
        m_priceFields[i]->setReadOnly(s.isSavingPrices());
    }

    const QString undefinedOr[] = {F::cap(F::text(F::valueOf(record, "product_type"))),
                                   F::cap(F::text(F::valueOf(record, "food_class")))};
    // The test runs on the capitalised text; a value it reports as undefined is shown as a dash.
    for (size_t i = 0; i < 2; ++i)
        m_detailRows[i]->setText(F::isUndefined(undefinedOr[i]) ? QStringLiteral("\u2014") : undefinedOr[i]);
    const QString status = statusOf(record);
    const Kit::Tone badge = toneColor(F::badgeTone(status));
    // A known status reads like "● ACTIVE", an empty one is a dash. The tone is applied in both
    // cases, so a colour from an earlier status does not stay on the dash.
    m_detailRows[2]->setText(status.isEmpty() ? QStringLiteral("\u2014") : QStringLiteral("\u25CF ") + status.toUpper());
    Kit::words(m_detailRows[2], badge);
    m_detailRows[3]->setText(F::ratingText(record));

    const auto &toggles = ProductDetailState::toggles();
    for (int i = 0; i < m_toggles.size(); ++i) {
        // The state's value is written even for a busy switch. Only the switch whose own key is
        // busy is disabled; the others can still be used.
        m_toggles[i]->setChecked(s.toggleValue(toggles[i].key));
        m_toggles[i]->setEnabled(!s.isToggleBusy(toggles[i].key));
    }
}
