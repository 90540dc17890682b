/*
 * Builds the five pages of the store registration wizard over one shared CreateStoreModel. What is
 * typed, switched or chosen goes straight into the model through signal connections, so no page
 * keeps its own copy of the form. The branding and GST pages follow the model's changed signal,
 * while the category tiles and the review rows are brought up to date only in refresh(), which the
 * owner has to call after a change. Picking an image is left to a callback from the owner; the
 * chosen file comes back by way of the model. Category icons load in coroutines that may finish
 * after the tiles, or the page, are gone.
 */
#include "store_registration/create_store_steps.h"
#include "core/indian_states.h"
#include "core/spawn.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/icons.h"
#include "store_registration/create_store_model.h"
#include "store_registration/create_store_tiles.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/cached_network_image.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "core/loadable.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>
#include <functional>

namespace {
constexpr int kFieldSpacing = 16;
// This and the row height set how many states the open list shows: 300 / 32 in whole numbers is 9
// rows, so 288 pixels of list.
constexpr int kStatePopupHeight = 300;
constexpr int kStateRowHeight = 32;


// A centred icon over a line of text: loading, failure and "nothing found" states.
QWidget *centredNotice(QWidget *top, QLabel *text, QWidget *parent)
{
    // `top` and `text` may come without a parent: the layout takes over `top`, the label is handed
    // to the box below, and the box then owns both. The caller only has to place the box.
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 60, 0, 60);
    column->setSpacing(12);
    column->addWidget(top, 0, Qt::AlignHCenter);
    text->setParent(box);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    return box;
}

// The card comes back without a layout; the caller installs one before putting anything in it.
QFrame *whiteCard(QWidget *parent, const QString &objectName)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    Kit::ground(card, Kit::Panel::large, Kit::Fill::surface);
    return card;
}

// Wraps, so a long sentence makes the step taller instead of forcing it wider than its column.
QLabel *mutedText(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    setTextRole(label, TextRole::Muted);
    return label;
}

// Made without a parent: the header belongs to the step once the caller adds it to the step's
// layout, so it must be added straight away.
QWidget *buildSectionHeader(const QString &title)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    // The gap under the title is the box's: a label's own margins are lost when the style sheet polishes
    // it again (a step built in its state panel is polished before it joins the window).
    column->setContentsMargins(0, 0, 0, 20);
    auto *label = new QLabel(title, box);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    column->addWidget(label);
    return box;
}

// Adds a caption and a field to the end of `column` and returns the field, for the caller to
// connect. The column must already be the layout of a widget, because that widget becomes the
// parent of both and gives the pixel ratio for the icon. The object name also names the caption:
// "phoneField" gives "phoneFieldLabel".
QLineEdit *buildTextField(QVBoxLayout *column, const QString &label, QStringView icon, const QString &objectName,
                          Qt::InputMethodHints hints)
{
    QWidget *parent = column->parentWidget();
    auto *caption = new QLabel(label, parent);
    caption->setObjectName(objectName + QStringLiteral("Label"));
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    bold.setBold(true);
    caption->setFont(bold);
    column->addWidget(caption);
    column->addSpacing(8);
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setPlaceholderText(QStringLiteral("Enter ") + label);
    // The hints advise an input method, such as an on-screen keyboard; letters from a hardware
    // keyboard still get into the phone field.
    field->setInputMethodHints(hints);
    field->setMinimumHeight(50);
    // No length limit and no filter: the main button checks what was typed.
    Kit::asField(field);
    // The GST number passes an empty icon and gets a plain field.
    if (!icon.isEmpty())
        field->addAction(QIcon(svgIconPixmap(icon, 20, Ink::muted(), parent->devicePixelRatioF())),
                         QLineEdit::LeadingPosition);
    column->addWidget(field);
    return field;
}

// Stacks a title, the tile and a small caption in a box without a parent, which the caller's
// layout takes over. The tile is handed out through `tile` before the function returns, so the
// caller can use its member on the very next statement.
QWidget *buildImageUploadTile(bool isLogo, const QString &caption, const QString &label, ImageUploadTile **tile,
                              const std::function<void(bool logo)> &pickImage)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *title = new QLabel(label, box);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    column->addSpacing(10);
    *tile = new ImageUploadTile(isLogo, box);
    (*tile)->setObjectName(isLogo ? QStringLiteral("logoTile") : QStringLiteral("bannerTile"));
    (*tile)->setAccessibleName(label);
    // The lambda holds its own copy of the callback, since the reference passed in need not
    // outlive the constructor that called here. With the box as context, the connection ends when
    // the box goes.
    QObject::connect(*tile, &QAbstractButton::clicked, box, [pickImage, isLogo] { pickImage(isLogo); });
    column->addWidget(*tile);
    column->addSpacing(8);
    auto *small = new QLabel(caption, box);
    small->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    setTextRole(small, TextRole::Hint);
    column->addWidget(small);
    return box;
}
} // namespace

// ---- step 0: the category ----

CreateStoreCategoryStep::CreateStoreCategoryStep(CreateStoreModel *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    QWidget *step = this;
    step->setObjectName(QStringLiteral("categoryStep"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);

    // Loading, the failure with Retry ("categorySpinner", "categoryError", "categoryRetry"), or the categories.
    auto *panel = new StatePanel(step, QStringLiteral("category"));
    auto *loadingText = new QLabel(QStringLiteral("Loading Categories..."));
    // The notice at the top of the step, as tall as itself: the panel is as tall as the categories' page.
    auto *loading = new QWidget(panel);
    loading->setObjectName(QStringLiteral("categoriesLoading"));
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->setContentsMargins(0, 0, 0, 0);
    loadingColumn->addWidget(centredNotice(new Spinner(32, Kit::Tone(Kit::Role::accent).color()), loadingText, loading));
    loadingColumn->addStretch(1);
    panel->setLoadingView(loading);
    panel->follow(m_model->categoryState());
    column->addWidget(panel);

    // The whole page is built at once, before any category is known; the grid stays empty until
    // refresh() finds content to show.
    m_categoryBody = new QWidget(panel);
    auto *body = new QVBoxLayout(m_categoryBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildSectionHeader(QStringLiteral("What's your niche?")));
    body->addWidget(mutedText(QStringLiteral("Select the category that best represents your business to get started."),
                              m_categoryBody));
    body->addSpacing(20);
    m_categorySearch = new QLineEdit(m_categoryBody);
    m_categorySearch->setObjectName(QStringLiteral("categorySearch"));
    m_categorySearch->setAccessibleName(QStringLiteral("Search categories"));
    m_categorySearch->setPlaceholderText(QStringLiteral("Search categories..."));
    m_categorySearch->setMinimumHeight(48);
    m_categorySearch->addAction(QIcon(svgIconPixmap(Icons::search, 20, Ink::muted(),
                                                    devicePixelRatioF())),
                                QLineEdit::LeadingPosition);
    // The step filters nothing itself: the text goes to the model, and refresh() asks the model
    // which categories match.
    connect(m_categorySearch, &QLineEdit::textChanged, m_model, &CreateStoreModel::setSearchText);
    body->addWidget(m_categorySearch);
    body->addSpacing(20);

    // As tall as all its rows: the page scrolls, not the grid.
    m_categoryGrid = new QWidget(m_categoryBody);
    m_categoryGrid->setObjectName(QStringLiteral("categoryGrid"));
    m_categoryGridLayout = new QGridLayout(m_categoryGrid);
    m_categoryGridLayout->setContentsMargins(0, 0, 0, 0);
    m_categoryGridLayout->setHorizontalSpacing(16);
    m_categoryGridLayout->setVerticalSpacing(16);
    // Equal stretch on both columns holds for an empty one too, so a single match keeps to its
    // half of the row instead of spreading over all of it.
    m_categoryGridLayout->setColumnStretch(0, 1);
    m_categoryGridLayout->setColumnStretch(1, 1);
    body->addWidget(m_categoryGrid);

    auto *noneText = new QLabel(QStringLiteral("No categories found"));
    m_noCategories = centredNotice(iconLabel(Icons::searchOff, 48, Ink::hint(), step),
                                   noneText, m_categoryBody);
    m_noCategories->setObjectName(QStringLiteral("noCategories"));
    body->addWidget(m_noCategories);
    panel->setContent(m_categoryBody);
}

// Brings the tiles in line with the model: which are shown, where each sits and which one is
// chosen. Does nothing until the categories have loaded, so it may be called at any time.
void CreateStoreCategoryStep::refresh()
{
    if (!m_model->categoryState()->hasContent())
        return;
    // Tiles are reused from one refresh to the next and made anew when their number differs from
    // the loaded list. A search therefore only moves and hides them, which keeps their icons and
    // running animations.
    if (m_categoryTiles.size() != qsizetype(m_model->categories().size()))
        rebuildCategoryTiles();

    // The tiles that match stay in the grid, in the order loaded.
    for (CategoryTile *tile : std::as_const(m_categoryTiles))
        m_categoryGridLayout->removeWidget(tile);
    // The matches are positions in the model's list. Tiles are appended in that same order, so a
    // position also finds its tile; this holds only because the rebuild above came first.
    const QList<int> matching = m_model->matchingCategories();
    QSet<int> shown(matching.cbegin(), matching.cend());
    int cell = 0;
    for (int row : matching) {
        // Two tiles to a row, filled without gaps: matches 1, 4 and 5 become cells 0, 1 and 2,
        // which are (0, 0), (0, 1) and (1, 0).
        m_categoryGridLayout->addWidget(m_categoryTiles[row], cell / 2, cell % 2);
        ++cell;
    }
    // Goes over all tiles, not just the matches: one taken out of the layout is still a child of
    // the grid and would stay on screen at its old place unless hidden.
    for (int row = 0; row < m_categoryTiles.size(); ++row) {
        CategoryTile *tile = m_categoryTiles[row];
        tile->setVisible(shown.contains(row));
        // Hidden tiles are marked too, so a choice that the search filters out is still shown as
        // chosen once the search is cleared. Asking for a selection first keeps the id comparison
        // from marking a tile while nothing is chosen.
        tile->setChosen(m_model->hasSelectedCategory() && tile->id() == m_model->selectedCategoryId());
    }
    // Either the grid or the "No categories found" notice shows, never both.
    m_categoryGrid->setVisible(cell > 0);
    m_noCategories->setVisible(cell == 0);
}

// Throws all tiles away and makes one for each loaded category, in the model's order. Placing,
// showing and marking them is left to refresh(), so this must not be called without the rest of
// refresh() after it. The icon cache is kept, and known pictures are put on the new tiles without
// another request.
void CreateStoreCategoryStep::rebuildCategoryTiles()
{
    qDeleteAll(m_categoryTiles);
    m_categoryTiles.clear();
    for (const Json &category : m_model->categories()) {
        const QString id = jsonString(category, "id");
        auto *tile = new CategoryTile(id, CreateStoreModel::categoryName(category), m_categoryGrid);
        tile->setObjectName(QStringLiteral("categoryTile"));
        // Hidden explicitly, so that showing the grid does not bring the tile up before refresh()
        // has given it a cell.
        tile->hide();
        // Captures the id rather than a position or the tile, so the press names the right
        // category whatever the search has moved.
        connect(tile, &QAbstractButton::clicked, this, [this, id] { m_model->selectCategory(id); });
        const QString icon = jsonString(category, "category_icon");
        // loadCategoryIcon() finds its tiles by this address when the picture arrives. It holds no
        // tile pointer, because a rebuild may delete the tile while the request is under way.
        tile->setProperty("iconUrl", icon);
        if (!icon.isEmpty()) {
            // Asks whether the address is known, not whether there is a picture. A null image
            // stands for a request under way or one that failed: the tile then keeps the store
            // icon and no second request starts.
            if (m_categoryIcons.contains(icon))
                tile->setIcon(m_categoryIcons.value(icon));
            else
                spawn(loadCategoryIcon(icon));
        }
        m_categoryTiles.append(tile);
    }
}

// Fetches one icon and gives it to the tiles that ask for it. `url` is taken by value because the
// coroutine goes on after its caller has returned, when a reference could point to a string that
// is gone.
QCoro::Task<> CreateStoreCategoryStep::loadCategoryIcon(QString url)
{
    // The step may be deleted while the request is awaited. The pointer turns null then, and no
    // member may be touched after the co_await until it has been checked.
    QPointer<CreateStoreCategoryStep> self(this);
    // The null entry goes in before waiting, to mark the address as asked for. Two categories with
    // the same icon thus cause one request, and both tiles are filled when it ends. After a
    // failure the entry stays null, so the icon is not tried again while this step lives.
    m_categoryIcons.insert(url, QImage());
    // A picture that cannot be had leaves the store icon.
    const QImage image = co_await CustomCachedNetworkImage::fetchImage(url);
    if (!self || image.isNull())
        co_return;
    // Stored before the tiles are updated, so that tiles made by a later rebuild find the picture
    // here.
    m_categoryIcons.insert(url, image);
    for (CategoryTile *tile : std::as_const(m_categoryTiles))
        if (tile->property("iconUrl").toString() == url)
            tile->setIcon(image);
}

// ---- step 1: the contact details ----

CreateStoreDetailsStep::CreateStoreDetailsStep(CreateStoreModel *model, QWidget *parent) : QWidget(parent)
{
    QWidget *step = this;
    step->setObjectName(QStringLiteral("detailsStep"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSectionHeader(QStringLiteral("Contact Info")));
    QLineEdit *storeName = buildTextField(column, QStringLiteral("Store Name"), Icons::store,
                                          QStringLiteral("storeNameField"), Qt::ImhNone);
    column->addSpacing(kFieldSpacing);
    QLineEdit *legalName = buildTextField(column, QStringLiteral("Legal Name"), Icons::badge,
                                          QStringLiteral("legalNameField"), Qt::ImhNone);
    column->addSpacing(kFieldSpacing);
    QLineEdit *phone = buildTextField(column, QStringLiteral("Phone Number"), Icons::phone,
                                      QStringLiteral("phoneField"), Qt::ImhDialableCharactersOnly);
    column->addSpacing(kFieldSpacing);
    QLineEdit *email = buildTextField(column, QStringLiteral("Email Address"), Icons::email,
                                      QStringLiteral("emailField"), Qt::ImhEmailCharactersOnly);
    // The flow is one way: each edit is written to the model, but nothing is read back, so a value
    // set in the model by other code would not show up in these fields.
    connect(storeName, &QLineEdit::textChanged, model, &CreateStoreModel::setStoreName);
    connect(legalName, &QLineEdit::textChanged, model, &CreateStoreModel::setLegalName);
    connect(phone, &QLineEdit::textChanged, model, &CreateStoreModel::setPhone);
    connect(email, &QLineEdit::textChanged, model, &CreateStoreModel::setEmail);
}

// ---- step 2: the branding ----

CreateStoreBrandingStep::CreateStoreBrandingStep(CreateStoreModel *model, std::function<void(bool logo)> pickImage,
                                                 QWidget *parent)
    : QWidget(parent)
{
    QWidget *step = this;
    step->setObjectName(QStringLiteral("brandingStep"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSectionHeader(QStringLiteral("Store Identity")));
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // The columns share the row 1 to 2: in a row 560 wide, 16 go to the gap and the remaining 544
    // split into about 181 and 363. Both align to the top because the tiles differ in height, 100
    // against 120, and their titles should stay on one line.
    row->addWidget(buildImageUploadTile(true, QStringLiteral("1:1 Ratio"), QStringLiteral("Logo"), &m_logoTile, pickImage),
                   1,
                   Qt::AlignTop);
    // The logo is a circle as high as the tile, in the middle of its column.
    m_logoTile->parentWidget()->layout()->setAlignment(m_logoTile, Qt::AlignHCenter);
    row->addWidget(buildImageUploadTile(false, QStringLiteral("16:9 Ratio"), QStringLiteral("Cover Banner"), &m_bannerTile,
                                         pickImage),
                   2, Qt::AlignTop);
    column->addLayout(row);
    column->addSpacing(32);
    auto *tip = new QFrame(step);
    tip->setObjectName(QStringLiteral("proTip"));
    Kit::ground(tip, Kit::Panel::panel, Kit::Role::accent);
    auto *tipRow = new QHBoxLayout(tip);
    tipRow->setContentsMargins(16, 14, 16, 14);
    tipRow->setSpacing(12);
    tipRow->addWidget(iconLabel(Icons::lightbulb, 22, Kit::Tone(Kit::Role::accent).color(), tip), 0, Qt::AlignTop);
    auto *tipText = new QLabel(QStringLiteral("Pro Tip: High-quality images increase customer trust significanty."), tip);
    tipText->setWordWrap(true);
    tipRow->addWidget(tipText, 1);
    column->addWidget(tip);
    // The signal does not say what changed, so the paths are compared first. Without that, a
    // change elsewhere in the form would read and decode both pictures from disk again.
    connect(model, &CreateStoreModel::changed, this, [this, model] {
        if (m_logoTile->file() != model->logoImage())
            m_logoTile->setFile(model->logoImage());
        if (m_bannerTile->file() != model->bannerImage())
            m_bannerTile->setFile(model->bannerImage());
    });
}

// ---- step 3: the GST details ----

CreateStoreGstStep::CreateStoreGstStep(CreateStoreModel *model, QWidget *parent) : QWidget(parent)
{
    QWidget *step = this;
    step->setObjectName(QStringLiteral("gstStep"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSectionHeader(QStringLiteral("Tax Information")));

    QFrame *card = whiteCard(step, QStringLiteral("gstCard"));
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 14, 16, 14);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("I have a GST Number"), card);
    title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    texts->addWidget(title);
    texts->addWidget(mutedText(QStringLiteral("Enable if your business is registered for GST"), card));
    cardRow->addLayout(texts, 1);
    auto *gstSwitch = new ToggleSwitch(card);
    gstSwitch->setObjectName(QStringLiteral("gstSwitch"));
    gstSwitch->setAccessibleName(QStringLiteral("I have a GST Number"));
    // The switch only tells the model; the inputs below appear when the model reports its change.
    connect(gstSwitch, &QAbstractButton::toggled, model, &CreateStoreModel::setGstEnabled);
    cardRow->addWidget(gstSwitch);
    column->addWidget(card);

    auto *gstInputs = new QWidget(step);
    auto *inputs = new QVBoxLayout(gstInputs);
    inputs->setContentsMargins(0, 24, 0, 0);
    inputs->setSpacing(0);
    QLineEdit *gstNumber =
        buildTextField(inputs, QStringLiteral("GST Number"), {}, QStringLiteral("gstNumberField"), Qt::ImhNone);
    connect(gstNumber, &QLineEdit::textChanged, model, &CreateStoreModel::setGstNumber);
    inputs->addSpacing(kFieldSpacing);
    auto *stateLabel = new QLabel(QStringLiteral("Registered State"), gstInputs);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    bold.setBold(true);
    stateLabel->setFont(bold);
    inputs->addWidget(stateLabel);
    inputs->addSpacing(8);
    m_gstState = new QComboBox(gstInputs);
    m_gstState->setObjectName(QStringLiteral("gstStateChoice"));
    m_gstState->setAccessibleName(QStringLiteral("Registered State"));
    m_gstState->setPlaceholderText(QStringLiteral("Select State"));
    m_gstState->addItems(indianStates());
    // No state is chosen at first, so the placeholder shows and the user has to pick one. The
    // connection to the model is made further down, after the list is filled, so that filling it
    // does not count as a choice.
    m_gstState->setCurrentIndex(-1);
    m_gstState->setFixedHeight(48);
    // The open list is a scrolling list at most this high, not a menu over the whole window: the popup and
    // its items are the combo's own parts, which a look cannot reach.
    m_gstState->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"
                                             "QComboBox QAbstractItemView::item { min-height: %1px; padding: 0 12px; }")
                                  .arg(kStateRowHeight));
    // Qt heeds this limit for a combo that is not editable only when its popup is a list, so it
    // depends on the combobox-popup setting above.
    m_gstState->setMaxVisibleItems(kStatePopupHeight / kStateRowHeight);
    // Index -1 means no selection and reaches the model as no value, not as an empty name.
    connect(m_gstState, &QComboBox::currentIndexChanged, this, [this, model](int index) {
        model->setGstState(index < 0 ? std::nullopt : std::optional<QString>(m_gstState->itemText(index)));
    });
    inputs->addWidget(m_gstState);
    column->addWidget(gstInputs);
    // Starts hidden, like the switch starts off; from then on the model decides. Hiding does not
    // clear the fields, so a number typed before switching off is there again after switching back
    // on.
    gstInputs->hide();
    connect(model, &CreateStoreModel::changed, this, [gstInputs, model] { gstInputs->setVisible(model->isGstEnabled()); });
}

// ---- step 4: the review ----

CreateStoreReviewStep::CreateStoreReviewStep(CreateStoreModel *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    QWidget *step = this;
    step->setObjectName(QStringLiteral("reviewStep"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSectionHeader(QStringLiteral("Review Details")));
    m_reviewCard = whiteCard(step, QStringLiteral("reviewCard"));
    // Installed as the card's layout and owned by it. refresh() casts the card's layout back to
    // QVBoxLayout, so the type must stay the same in both places.
    new QVBoxLayout(m_reviewCard);
    column->addWidget(m_reviewCard);
}

// Throws away all rows and builds them again from the model, so nothing is carried over from an
// earlier visit. Unlike the other steps' inputs, the rows do not follow the model: they are as
// fresh as the last call.
void CreateStoreReviewStep::refresh()
{
    auto *rows = static_cast<QVBoxLayout *>(m_reviewCard->layout());
    // takeAt() hands over the layout item alone, while the widget still belongs to the card. Both
    // have to be deleted, or old rows would remain visible under the new ones.
    while (QLayoutItem *item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    rows->setContentsMargins(20, 8, 20, 8);
    rows->setSpacing(0);
    const QList<QPair<QString, QString>> review = m_model->reviewRows();
    for (qsizetype i = 0; i < review.size(); ++i) {
        // Lines go between rows only: three rows get two lines, and an empty review leaves the
        // card empty.
        if (i > 0) {
            auto *line = dividerLine(m_reviewCard);
            rows->addWidget(line);
        }
        auto *row = new QWidget(m_reviewCard);
        row->setObjectName(QStringLiteral("reviewRow"));
        row->setAccessibleName(review[i].first);
        auto *cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 12, 0, 12);
        auto *label = new QLabel(review[i].first, row);
        label->setObjectName(QStringLiteral("reviewLabel"));
        setTextRole(label, TextRole::Muted);
        auto *value = new QLabel(review[i].second, row);
        value->setObjectName(QStringLiteral("reviewValue"));
        // Typed text is shown as it is. A label left to detect the format itself would render a
        // store name containing tags as rich text.
        value->setTextFormat(Qt::PlainText);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setWordWrap(true);
        cells->addWidget(label);
        // The value takes all the width the label leaves, so a long one wraps at the right edge
        // instead of squeezing the label.
        cells->addWidget(value, 1);
        rows->addWidget(row);
    }
}
