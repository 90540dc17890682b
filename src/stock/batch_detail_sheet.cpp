/*
 * Builds the sheet for one stock batch and saves its web and register access. The constructor
 * writes the record's values into labels once, so they don't follow later changes; the two
 * switches are what the user can edit. On save, prepareSave copies both switch positions into a
 * job that calls saveAccess on the shared RackBatchesState, and the end of that write is reported
 * back to the same state. The state's changed signal in turn refreshes the save button. The four
 * fact sections are created once and only moved between one and two columns as the width changes.
 */
#include "stock/batch_detail_sheet.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "core/write_pass.h"
#include "stock/rack_batches_state.h"
#include "stock/stock_format.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/cached_network_image.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/badge.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using StockFormat::valueOf;

namespace {
// One line of a receipt section. When separator is set the other fields are ignored and a divider
// is drawn; otherwise label and value stand at opposite ends, with bold and color styling the
// value alone.
struct Row
{
    QString label;
    QString value;
    bool bold = false;
    Kit::Tone color;
    bool separator = false;
};

Row separator() { return Row{.separator = true}; }

// Builds a titled card from the rows in the order given. The card is a child of parent but stands
// in no layout yet; placeSections gives it its cell.
QWidget *receiptSection(const QString &title, const QList<Row> &rows, const QString &objectName, QWidget *parent)
{
    auto *section = new QFrame(parent);
    section->setObjectName(objectName);
    Kit::outline(section, Kit::Panel::card);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    column->addWidget(Kit::sectionTitle(title, section));
    for (const Row &row : rows) {
        if (row.separator) {
            column->addWidget(dividerLine(section));
            continue;
        }
        auto *line = new QHBoxLayout;
        line->addWidget(roleLabel(row.label, TextRole::Muted, section));
        line->addStretch();
        auto *value = new QLabel(row.value, section);
        // The object name comes from the visible label, as in "value:Total Sold", so rewording a
        // label also changes the name by which its value can be found. Labels must differ within a
        // section for that name to be unique.
        value->setObjectName(QStringLiteral("value:") + row.label);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (row.bold) {
            QFont bold = value->font();
            bold.setBold(true);
            value->setFont(bold);
        }
        // Rows without a tone keep the label's ordinary text colour.
        if (!row.color.isNone())
            Kit::words(value, row.color);
        line->addWidget(value);
        column->addLayout(line);
    }
    return section;
}

// Builds one channel row and hands its switch back through toggle, which must not be null. The
// tile owns the switch as its Qt parent, so the caller keeps the pointer for reading and setting
// and must not delete it.
QWidget *channelTile(const QString &title, const QString &line, QStringView icon, Kit::Tone accent,
                     ToggleSwitch **toggle, const QString &objectName, QWidget *parent)
{
    auto *tile = new QWidget(parent);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(iconLabel(icon, 22, accent.color(), tile));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, tile);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    texts->addWidget(roleLabel(line, TextRole::Muted, tile));
    row->addLayout(texts, 1);
    *toggle = new ToggleSwitch(tile);
    (*toggle)->setObjectName(objectName);
    (*toggle)->setAccessibleName(title);
    row->addWidget(*toggle);
    return tile;
}

// Only JSON null counts as absent here: a zero, false or an empty string still gives its row a
// place.
bool hasValue(const Json &batch, const char *key) { return !valueOf(batch, key).is_null(); }
} // namespace

// m_batchId is read from m_batch, not from the parameter, which has already been moved from. This
// relies on m_batch being declared before m_batchId in the class, since members are initialised in
// declaration order.
BatchDetailSheet::BatchDetailSheet(RackBatchesState *state, Json batch, QWidget *parent)
    : FormDialog(Shape::Bare, QStringLiteral("batch"), QString(), QString(), parent), m_state(state),
      m_batch(std::move(batch)), m_batchId(RackBatchesState::batchId(m_batch))
{
    setThing(QStringLiteral("access setting"));
    setObjectName(QStringLiteral("BatchDetailSheet"));
    QVBoxLayout *layout = formLayout();
    layout->setContentsMargins(20, 8, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Product Details"), this);
    title->setObjectName(QStringLiteral("batchSheetTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    auto *close = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::bar, QStringLiteral("Close"),
                                   QStringLiteral("closeSheetButton"), this);
    cancelFrom(close);
    header->addWidget(close);
    layout->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(14);
    column->addWidget(buildHead());
    // This call also sets m_web and m_pos, so it has to come before anything that uses webOn,
    // posOn or prepareSave.
    column->addWidget(buildChannels());

    const Json &b = m_batch;
    const QString none;
    // The order of these four appends is fixed: placeSections picks the sections by index, 0 for
    // pricing, 1 for stock, 2 for timeline and 3 for extra.
    m_sectionWidgets << receiptSection(
        QStringLiteral("Pricing Details"),
        {{QStringLiteral("Cost (Excl. Tax)"), StockFormat::currency(valueOf(b, "cost_amount_excluding_tax"))},
         {QStringLiteral("Cost (Incl. Tax)"), StockFormat::currency(valueOf(b, "cost_amount_including_tax"))},
         {QStringLiteral("Selling Price"), StockFormat::currency(valueOf(b, "selling_amount_excluding_tax"))},
         separator(),
         {QStringLiteral("Maximum Retail Price"), StockFormat::currency(valueOf(b, "mrp")), true, Kit::Tone(Kit::Role::info)}},
        QStringLiteral("pricingSection"), content);
    // The available count passes through StockFormat::number first, the same reading that
    // buildHead compares with zero for the stock chip, so the chip and this row rest on one
    // number.
    m_sectionWidgets << receiptSection(
        QStringLiteral("Inventory Status"),
        {{QStringLiteral("Total Purchased"), StockFormat::plainNumber(valueOf(b, "total_stocks_purchased"))},
         {QStringLiteral("Total Sold"), StockFormat::plainNumber(valueOf(b, "total_stocks_sold"))},
         {QStringLiteral("Returned"), StockFormat::plainNumber(valueOf(b, "total_stocks_returned"))},
         separator(),
         {QStringLiteral("Currently Available"),
          StockFormat::plainNumber(StockFormat::number(valueOf(b, "total_stocks_left"))), true, Kit::Tone(Kit::Role::positive)}},
        QStringLiteral("stockSection"), content);
    QList<Row> timeline{{QStringLiteral("Manufactured On"), StockFormat::date(valueOf(b, "manufactured_on_timestamp"))},
                        {QStringLiteral("Purchased On"), StockFormat::date(valueOf(b, "purchase_timestamp"))}};
    // A batch without an expiry gets no row at all, rather than one with a blank date.
    if (hasValue(b, "expiry_timestamp"))
        timeline.append({QStringLiteral("Expires On"), StockFormat::date(valueOf(b, "expiry_timestamp")), false,
                         Kit::Tone(Kit::Role::negative, Kit::Shade::bright)});
    // Without a creation time the purchase time stands in, so this row can repeat the date of
    // "Purchased On".
    timeline.append({QStringLiteral("Created In System"),
                     StockFormat::date(hasValue(b, "created_timestamp") ? valueOf(b, "created_timestamp")
                                                                        : valueOf(b, "purchase_timestamp"))});
    m_sectionWidgets << receiptSection(QStringLiteral("Timeline"), timeline, QStringLiteral("timelineSection"), content);
    QList<Row> extra{{QStringLiteral("State Code"), StockFormat::stateCode(b)},
                     {QStringLiteral("Category Path"),
                      StockFormat::categoryPath(valueOf(b, "product_combination_data"))}};
    if (hasValue(b, "hsn_code"))
        extra.append({QStringLiteral("HSN Code"), jsonText(valueOf(b, "hsn_code"))});
    m_sectionWidgets << receiptSection(QStringLiteral("Extra Information"), extra, QStringLiteral("extraSection"),
                                       content);
    m_sections = new QGridLayout;
    m_sections->setSpacing(14);
    column->addLayout(m_sections);
    column->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    // The first placing uses one column because the sheet has not been given its final width yet;
    // resizeEvent picks the real arrangement. It needs the grid and all four sections to exist by
    // now.
    placeSections(false);

    auto *footer = new QHBoxLayout;
    footer->setSpacing(12);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancelFrom(cancel);
    footer->addWidget(cancel, 1);
    m_save = new QPushButton(QStringLiteral("Save Changes"), this);
    m_save->setObjectName(QStringLiteral("saveChangesButton"));
    m_save->setDefault(true);
    // Not while a card's switch of the batch is answered (or the lists reload after one that may have
    // been kept).
    bindWriteButton(write(), m_save, [this] { return m_state && !m_state->isUpdating(m_batchId); });
    saveFrom(m_save);
    footer->addWidget(m_save, 1);
    layout->addLayout(footer);

    // Two links with different lifetimes. The first ends with the sheet and makes the save button
    // ask its condition again whenever the state changes. The second has the state as its context,
    // so Qt drops it when the state is destroyed and the raw pointer in the lambda is not used
    // after that. The lambda holds its own copy of the id and touches no member of the sheet.
    if (m_state) {
        connect(m_state, &RackBatchesState::changed, this, [this] { refreshWriteButtons(write()); });
        // The lists show how the save ended.
        connect(write(), &WriteOnce::ended, m_state,
                [state = m_state.data(), id = m_batchId](WriteEnd end, const QString &text) {
                    state->accessSaveEnded(id, end, text);
                });
    }
}

QCoro::Task<> BatchDetailSheet::open(QWidget *context, RackBatchesState *state, Json batch)
{
    // The host is looked up before the sheet is created, so a context without one ends here with
    // nothing to clean up.
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return;
    auto *sheet = new BatchDetailSheet(state, std::move(batch));
    // The width limit of 900 lies above kTwoColumnsAbove, so a wide window can reach the
    // two-column arrangement while a narrow one stays at one.
    const BottomSheetOptions sheetOptions{
        .maxHeightFraction = 0.9, .maxWidth = 900, .objectName = QStringLiteral("batchSheet")};
    (void)co_await host->showBottomSheet(sheet, sheetOptions);
}

// Reads the switch as it stands now, saved or not; m_batch keeps the value the sheet was opened
// with.
bool BatchDetailSheet::webOn() const { return m_web->isChecked(); }

bool BatchDetailSheet::posOn() const { return m_pos->isChecked(); }

QWidget *BatchDetailSheet::buildHead()
{
    // Created without a parent: adding it to the content column in the constructor makes the
    // content widget its owner.
    auto *head = new QFrame;
    head->setObjectName(QStringLiteral("batchHead"));
    Kit::outline(head, Kit::Panel::large);
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(14);
    const Json &data = valueOf(m_batch, "product_combination_data");
    // If the product data is null or otherwise not an object, an empty object takes its place. The
    // lookups below then find nothing, which leads to the placeholder icon, "Unknown Item" and no
    // type chip.
    const Json product = data.is_object() ? data : Json::object();
    const QString url = jsonString(product, "img_url");
    if (url.isEmpty()) {
        auto *broken = iconLabel(Icons::brokenImage, 40, Ink::muted(), head);
        broken->setFixedSize(80, 80);
        broken->setAlignment(Qt::AlignCenter);
        row->addWidget(broken, 0, Qt::AlignTop);
    } else {
        auto *picture = new CustomCachedNetworkImage(url, 80, 80, 12, Qt::KeepAspectRatio, head);
        picture->setFixedSize(80, 80);
        row->addWidget(picture, 0, Qt::AlignTop);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    QString title = jsonString(product, "product_name", QStringLiteral("Unknown Item"));
    // The variation is joined only when there is one: "Rice" with "5 kg" reads "Rice - 5 kg", and
    // without it there is no dangling dash.
    const QString variation = jsonString(product, "variation_value");
    if (!variation.isEmpty())
        title += QStringLiteral(" - ") + variation;
    auto *titleLabel = new QLabel(title, head);
    titleLabel->setObjectName(QStringLiteral("batchTitle"));
    titleLabel->setWordWrap(true);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(6);
    // Zero and negative counts both read as out of stock; a count of 1 is enough for "IN STOCK".
    const bool inStock = StockFormat::number(valueOf(m_batch, "total_stocks_left")) > 0;
    const Kit::Tone stockTone = inStock ? Kit::Tone(Kit::Role::positive) : Kit::Tone(Kit::Role::negative, Kit::Shade::bright);
    auto *stock = new Kit::Badge(inStock ? QStringLiteral("IN STOCK") : QStringLiteral("OUT OF STOCK"),
                                 stockTone, head);
    stock->setObjectName(QStringLiteral("stockChip"));
    chips->addWidget(stock);
    const QString type = jsonString(product, "product_type");
    if (!type.isEmpty())
        chips->addWidget(new Kit::Badge(type.toUpper(), Kit::Tone(Kit::Role::info), head));
    const QString category = jsonString(m_batch, "category_name");
    if (!category.isEmpty())
        chips->addWidget(new Kit::Badge(category.toUpper(), Kit::Words::muted, head));
    chips->addStretch();
    texts->addLayout(chips);
    texts->addStretch();
    row->addLayout(texts, 1);
    return head;
}

QWidget *BatchDetailSheet::buildChannels()
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(Kit::sectionTitle(QStringLiteral("Sales Channels"), block));
    auto *box = new QFrame(block);
    box->setObjectName(QStringLiteral("channelsBox"));
    Kit::outline(box, Kit::Panel::card);
    auto *tiles = new QVBoxLayout(box);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(0);
    tiles->addWidget(channelTile(QStringLiteral("Web Store"), QStringLiteral("Allow customers to order this online"),
                                 Icons::storefront, Kit::Tone(Kit::Role::warning, Kit::Shade::bright), &m_web,
                                 QStringLiteral("webStoreSwitch"), box));
    tiles->addWidget(dividerLine(box));
    tiles->addWidget(channelTile(QStringLiteral("Store POS"), QStringLiteral("Allow sales from the physical register"),
                                 Icons::pointOfSale, Kit::Tone(Kit::Role::info), &m_pos, QStringLiteral("storePosSwitch"), box));
    // The switches start from the flags in the record, so saving without touching them sends those
    // same two settings again.
    m_web->setChecked(StockFormat::flagOn(valueOf(m_batch, "is_accessible_online")));
    m_pos->setChecked(StockFormat::flagOn(valueOf(m_batch, "is_accessible_pos")));
    column->addWidget(box);
    return block;
}

void BatchDetailSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit itself still means one column: a width of 600 gives one, 601 gives two.
    placeSections(width() > kTwoColumnsAbove);
}

// Arranges the sections, and does nothing when the wanted arrangement already stands, so dragging
// from 700 to 800 wide moves no widget. m_placed lets the very first call through, since
// m_twoColumns starts as false and would otherwise match the constructor's request and leave the
// grid empty.
void BatchDetailSheet::placeSections(bool twoColumns)
{
    if (m_placed && twoColumns == m_twoColumns)
        return;
    m_placed = true;
    m_twoColumns = twoColumns;
    // removeWidget only takes a section out of the grid; the widget and its labels live on as
    // children of the content and are placed again below.
    for (QWidget *section : m_sectionWidgets)
        m_sections->removeWidget(section);
    QWidget *pricing = m_sectionWidgets[0];
    QWidget *stock = m_sectionWidgets[1];
    QWidget *timeline = m_sectionWidgets[2];
    QWidget *extra = m_sectionWidgets[3];
    // The left column holds pricing above timeline and the right one stock above extra, so pricing
    // and stock share the top row. In one column stock moves up to second place, ahead of the
    // timeline.
    if (twoColumns) {
        m_sections->addWidget(pricing, 0, 0);
        m_sections->addWidget(timeline, 1, 0);
        m_sections->addWidget(stock, 0, 1);
        m_sections->addWidget(extra, 1, 1);
    } else {
        m_sections->addWidget(pricing, 0, 0);
        m_sections->addWidget(stock, 1, 0);
        m_sections->addWidget(timeline, 2, 0);
        m_sections->addWidget(extra, 3, 0);
    }
}

std::variant<QString, FormDialog::Saving> BatchDetailSheet::prepareSave()
{
    // The button takes no press meanwhile; a press that slipped through sends nothing.
    if (!m_state || m_state->isUpdating(m_batchId))
        return QString();
    // The switch positions are copied at the press, so flipping a switch while the save runs
    // doesn't alter what is sent. The captures live in the lambda object and not in the coroutine,
    // so that object must stay alive until they have been read. The state is held by QPointer,
    // which turns null if the state is destroyed first; no call is made on it then.
    return Saving([state = m_state, id = m_batchId, web = webOn(), pos = posOn()](
                      const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
        if (!state)
            co_return std::nullopt;
        // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
        auto saving = state->saveAccess(pass, id, web, pos);
        co_return co_await std::move(saving);
    });
}

void BatchDetailSheet::showError(const QString &text)
{
    // An empty text is passed on as it is, because adding the prefix would turn "no message" into
    // an error with no reason behind it.
    FormDialog::showError(text.isEmpty() ? text : QStringLiteral("Error updating access: ") + text);
}
