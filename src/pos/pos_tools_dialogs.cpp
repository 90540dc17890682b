/*
 * Holds three overlays of the counter, each opened by a static open() that shows it through the
 * OverlayHost found from a context widget and waits for it to close. PosToolsSheet answers the
 * picked tool as an int. PosLayoutSettingsDialog edits a draft copied from the catalogue's state:
 * chip taps and switches change the draft, refresh() redraws from it, and closing pushes it to the
 * catalogue, while Apply also stores it. MenuSyncDialog keeps no sync state of its own: the form's
 * save step runs the model's upload and polling, and the model's changed signal calls refresh(),
 * which redraws everything from the model.
 */
#include "pos/pos_tools_dialogs.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "pos/menu_sync_model.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_view_preferences.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kStatusIconSize = 18;
constexpr int kPickIconSize = 28;

QLabel *textLabel(const QString &text, AppTheme::TextStyle style, Kit::Tone color, QWidget *parent,
                  const QString &objectName = {})
{
    auto *label = new QLabel(text, parent);
    // Product names and status messages also pass through here; as plain text, anything in them
    // that looks like markup is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppTheme::textStyle(style));
    QPalette palette = label->palette();
    // The colour goes into the label's own palette, so a later change, as for the sync status
    // text, copies that palette and replaces this one entry.
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// The title of a dialog or sheet with the line under it, and with `withClose` a close button at its
// end (answered; the caller says what it does).
QPushButton *addHead(QVBoxLayout *layout, QWidget *parent, const QString &title, const QString &subtitle,
                     bool withClose)
{
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(textLabel(title, AppTheme::TextStyle::TitleLarge, Kit::Words::text, parent));
    if (!subtitle.isEmpty())
        texts->addWidget(textLabel(subtitle, AppTheme::TextStyle::BodySmall, Kit::Words::muted, parent));
    row->addLayout(texts, 1);
    // Stays null without `withClose`, so a caller may use the result only when it asked for the
    // button.
    QPushButton *close = nullptr;
    if (withClose) {
        close = new QPushButton(QStringLiteral("✕"), parent);
        close->setObjectName(QStringLiteral("closeButton"));
        close->setAccessibleName(QStringLiteral("Close"));
        close->setFlat(true);
        row->addWidget(close, 0, Qt::AlignTop);
    }
    layout->addLayout(row);
    return close;
}

// A title with its line under it and a switch at the end; a tap anywhere on the row flips the switch.
class SwitchRow : public QWidget
{
public:
    SwitchRow(const QString &title, const QString &subtitle, const QString &switchName, QWidget *parent)
        : QWidget(parent), m_switch(new QCheckBox(this))
    {
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(textLabel(title, AppTheme::TextStyle::BodyMedium, Kit::Words::text, this));
        texts->addWidget(textLabel(subtitle, AppTheme::TextStyle::BodySmall, Kit::Words::muted, this));
        row->addLayout(texts, 1);
        m_switch->setObjectName(switchName);
        m_switch->setAccessibleName(title);
        row->addWidget(m_switch, 0, Qt::AlignVCenter);
    }
    QCheckBox *switchBox() const { return m_switch; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Labels let mouse events through to the row, while the check box handles its own clicks,
        // so one tap does not flip it twice. A press dragged off the row before release changes
        // nothing. toggle() emits toggled, the signal the settings dialog listens to.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_switch->toggle();
    }

private:
    QCheckBox *m_switch;
};

} // namespace

// ---- tools sheet ----

PosToolsSheet::PosToolsSheet(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("posToolsSheet"));
    auto *layout = new QVBoxLayout(this);
    auto *handle = new QWidget(this);
    handle->setFixedSize(40, 4);
    handle->setAutoFillBackground(true);
    QPalette handlePalette = handle->palette();
    handlePalette.setColor(QPalette::Window, Edge::divider());
    handle->setPalette(handlePalette);
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addWidget(textLabel(QStringLiteral("Tools"), AppTheme::TextStyle::TitleLarge, Kit::Words::text, this));

    // One entry makes one row: the button's object name, its two texts, and the tool it answers
    // with.
    struct Entry { Tool tool; const char *title; const char *subtitle; const char *name; };
    const Entry entries[] = {
        {LayoutSettings, "Layout Settings", "Customize your POS workspace", "toolLayoutSettings"},
        {MenuSync, "Menu Sync", "Sync menu from image or PDF", "toolMenuSync"},
        {PrintSettings, "Print Settings", "Printer config and layout", "toolPrintSettings"},
        {CustomerWorkflow, "Customer Workflow", "When to ask for customer details", "toolCustomerWorkflow"},
    };
    for (const Entry &entry : entries) {
        auto *row = new QPushButton(this);
        row->setObjectName(QLatin1String(entry.name));
        row->setFlat(true);
        row->setCursor(Qt::PointingHandCursor);
        // The button has no text of its own, only labels inside it, so its accessible name has to
        // be set by hand. The same goes for its height, which a push button does not take from an
        // inner layout.
        row->setAccessibleName(QLatin1String(entry.title));
        row->setMinimumHeight(56);
        auto *rowLayout = new QHBoxLayout(row);
        auto *texts = new QVBoxLayout;
        texts->addWidget(textLabel(QLatin1String(entry.title), AppTheme::TextStyle::TitleSmall,
                                   Kit::Words::text, row));
        texts->addWidget(textLabel(QLatin1String(entry.subtitle), AppTheme::TextStyle::BodySmall,
                                   Kit::Words::muted, row));
        rowLayout->addLayout(texts, 1);
        rowLayout->addWidget(textLabel(QStringLiteral("›"), AppTheme::TextStyle::TitleLarge,
                                       Kit::Words::muted, row));
        const Tool tool = entry.tool;
        // The tool travels as an int because open() waits for an int and casts it back to Tool;
        // the two types must stay in step.
        connect(row, &QPushButton::clicked, this, [this, tool]() { OverlayHost::close(this, int(tool)); });
        layout->addWidget(row);
    }
}

QCoro::Task<std::optional<PosToolsSheet::Tool>> PosToolsSheet::open(QWidget *context)
{
    // Built before the co_await: GCC 12 destroys a braced temporary inside it twice.
    BottomSheetOptions options;
    options.objectName = QStringLiteral("posToolsSheet");
    const std::optional<int> chosen =
        co_await OverlayHost::of(context)->showBottomSheetFor<int>(new PosToolsSheet, options);
    // No value means the sheet closed without a row being tapped, which the caller can tell apart
    // from any tool.
    if (!chosen)
        co_return std::nullopt;
    co_return Tool(*chosen);
}

// ---- layout settings ----

PosLayoutSettingsDialog::PosLayoutSettingsDialog(PosCatalogue *catalogue, double windowWidth, QWidget *parent)
    : QWidget(parent),
      m_catalogue(catalogue),
      m_windowWidth(windowWidth),
      m_categoryLayout(catalogue->state().view.categoryLayout),
      m_categorySize(catalogue->state().view.categorySize),
      m_productCardSize(catalogue->state().view.productCardSize),
      m_textOnlyMode(catalogue->state().view.textOnlyMode),
      m_useOnscreenKeyboard(catalogue->state().useOnscreenKeyboard)
{
    // The draft fields have just been copied from the catalogue, so `catalogue` must not be null
    // when the dialog is built; the later steps test m_catalogue before they use it.
    setObjectName(QStringLiteral("layoutSettingsDialog"));
    auto *outer = new QVBoxLayout(this);
    QPushButton *close =
        addHead(outer, this, QStringLiteral("Layout Settings"), QStringLiteral("Customize your POS workspace"), true);
    connect(close, &QPushButton::clicked, this, [this]() { OverlayHost::close(this); });

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("layoutSettingsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body wraps its texts to the dialog's width and scrolls only downwards.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *layout = new QVBoxLayout(body);

    // The chips arrive as children of the dialog, made by chip(), and move into the row here.
    // Equal stretch gives them equal shares of the width.
    auto chipRow = [this, body](QList<QPushButton *> chips) {
        auto *row = new QWidget(body);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        for (QPushButton *chip : chips) {
            chip->setParent(row);
            rowLayout->addWidget(chip, 1);
        }
        return row;
    };
    // Each chip is registered with a test that says whether it is the current choice. The tap only
    // changes the draft; refresh() then runs the tests to decide which chips are checked.
    auto layoutChip = [this](const QString &label, const QString &value) {
        QPushButton *button = chip(label, QStringLiteral("layoutChip_") + value, [this, value]() { m_categoryLayout = value; });
        m_chips.append({button, [this, value]() { return m_categoryLayout == value; }});
        return button;
    };
    // Exact comparison of the widths works because a tap stores the very literal the test compares
    // with. A width from elsewhere, say 100, matches none of 70, 90 and 120 and leaves all three
    // unchecked.
    auto sizeChip = [this](const QString &label, double width) {
        QPushButton *button = chip(label, QStringLiteral("sidebarChip_%1").arg(width), [this, width]() { m_categorySize = width; });
        m_chips.append({button, [this, width]() { return m_categorySize == width; }});
        return button;
    };
    auto cardChip = [this](const QString &label, double width) {
        QPushButton *button = chip(label, QStringLiteral("cardChip_%1").arg(width), [this, width]() { m_productCardSize = width; });
        m_chips.append({button, [this, width]() { return m_productCardSize == width; }});
        return button;
    };
    // Unlike the other chips, this one skips the draft: a tap changes the catalogue and stores the
    // choice at once, so Cancel does not take it back. Its test therefore reads the catalogue and
    // not a field of the dialog.
    auto optionsChip = [this](const QString &label, const QString &value) {
        QPushButton *button = chip(label, QStringLiteral("optionsChip_") + value, [this, value]() {
            if (!m_catalogue)
                return;
            const PosCounterState &state = m_catalogue->state();
            // Passes the catalogue's present view and keyboard setting, not the draft, so choices
            // still pending in the dialog are not applied along with this one.
            m_catalogue->setViewPreferences(state.view, value, state.useOnscreenKeyboard);
            PosViewPreferences::storeOptionsLayout(value);
        });
        m_chips.append({button, [this, value]() { return m_catalogue && m_catalogue->state().optionsLayout == value; }});
        return button;
    };

    layout->addWidget(section(QStringLiteral("Categories Position"), QStringLiteral("Where the category menu appears"),
                              chipRow({layoutChip(QStringLiteral("Left"), QStringLiteral("left")),
                                       layoutChip(QStringLiteral("Top"), QStringLiteral("top"))})));
    layout->addWidget(section(QStringLiteral("Sidebar Width"), QStringLiteral("Spacing for the categories panel"),
                              chipRow({sizeChip(QStringLiteral("Compact"), 70), sizeChip(QStringLiteral("Normal"), 90),
                                       sizeChip(QStringLiteral("Wide"), 120)})));
    auto *cards = new QWidget(body);
    auto *cardsLayout = new QVBoxLayout(cards);
    cardsLayout->setContentsMargins(0, 0, 0, 0);
    // Kept in a field because refresh() disables it when small cards are blocked.
    m_smallChip = cardChip(QStringLiteral("Small"), kSmallCard);
    cardsLayout->addWidget(chipRow({m_smallChip, cardChip(QStringLiteral("Normal"), kNormalCard),
                                    cardChip(QStringLiteral("Large"), 280)}));
    m_smallNote = textLabel(QStringLiteral("Small cards aren't available with a side menu on mobile"),
                            AppTheme::TextStyle::BodySmall, Kit::Words::muted, cards, QStringLiteral("smallCardNote"));
    cardsLayout->addWidget(m_smallNote);
    layout->addWidget(section(QStringLiteral("Product Card Size"), QStringLiteral("Density of the product grid"), cards));

    auto *textOnlyRow = new SwitchRow(QStringLiteral("Text Only Mode"), QStringLiteral("Hide product images to save space"),
                                      QStringLiteral("textOnlySwitch"), body);
    m_textOnlySwitch = textOnlyRow->switchBox();
    // Listens to toggled, so a tap on the row and a click on the box itself both reach the draft.
    connect(m_textOnlySwitch, &QCheckBox::toggled, this, [this](bool on) { m_textOnlyMode = on; });
    layout->addWidget(section(QStringLiteral("Display Mode"), QStringLiteral("Toggle product imagery"), textOnlyRow));
    layout->addWidget(section(QStringLiteral("Checkout Options Style"), QStringLiteral("How order options appear in the cart"),
                              chipRow({optionsChip(QStringLiteral("Dropdown"), QStringLiteral("dropdown")),
                                       optionsChip(QStringLiteral("Inline"), QStringLiteral("inline"))})));
    auto *keyboardRow = new SwitchRow(QStringLiteral("Show On-Screen Keyboard"),
                                      QStringLiteral("Tap inputs to open the virtual keyboard"),
                                      QStringLiteral("keyboardSwitch"), body);
    m_keyboardSwitch = keyboardRow->switchBox();
    connect(m_keyboardSwitch, &QCheckBox::toggled, this, [this](bool on) { m_useOnscreenKeyboard = on; });
    layout->addWidget(section(QStringLiteral("On-Screen Keyboard"),
                              QStringLiteral("Virtual keyboard for text inputs (tablet & desktop only)"), keyboardRow));
    // The scroll area gets the body only once its layout is in place; Qt asks for this order, as a
    // layout added afterwards can leave the body unseen.
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto *foot = new QHBoxLayout;
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, [this]() { OverlayHost::close(this); });
    auto *applyButton = new QPushButton(QStringLiteral("Apply Changes"), this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setDefault(true);
    connect(applyButton, &QPushButton::clicked, this, &PosLayoutSettingsDialog::apply);
    // The stretch factors 1 and 2 make Apply about twice as wide as Cancel.
    foot->addWidget(cancel, 1);
    foot->addWidget(applyButton, 2);
    outer->addLayout(foot);

    // A narrow window with a sidebar has no room for small cards.
    if (m_windowWidth <= kNarrowAtMost && m_categoryLayout == QStringLiteral("left") && m_productCardSize <= kSmallCard)
        m_productCardSize = kNormalCard;
    // Must come after everything is built, since it uses the chip list, the small-card chip and
    // note, and both switches. It also gives them their first state.
    refresh();
}

QPushButton *PosLayoutSettingsDialog::chip(const QString &label, const QString &objectName, std::function<void()> onTap)
{
    auto *button = new QPushButton(label, this);
    button->setObjectName(objectName);
    // A checkable button flips itself before clicked is emitted, so a tap on the chip that is
    // already on would switch it off. The refresh() after onTap() sets it back from the draft.
    button->setCheckable(true);
    // Chips show which choice is on; the plain button style would fill every one alike.
    button->setProperty("variant", QStringLiteral("chip"));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, onTap = std::move(onTap)]() {
        onTap();
        refresh();
    });
    return button;
}

QWidget *PosLayoutSettingsDialog::section(const QString &title, const QString &subtitle, QWidget *child)
{
    // The card takes the child's place under its old parent, so the parent has to be read before
    // the child moves into the card. The child must come with a parent.
    auto *card = new QWidget(child->parentWidget());
    auto *layout = new QVBoxLayout(card);
    layout->addWidget(textLabel(title, AppTheme::TextStyle::TitleSmall, Kit::Words::text, card));
    layout->addWidget(textLabel(subtitle, AppTheme::TextStyle::BodySmall, Kit::Words::muted, card));
    child->setParent(card);
    layout->addWidget(child);
    return card;
}

void PosLayoutSettingsDialog::refresh()
{
    // Runs after each chip tap, so choosing "Left" on a narrow window with small cards selected
    // raises the draft to the normal size. Going back to "Top" enables the small chip again but
    // does not restore the earlier choice.
    const bool smallBlocked = m_windowWidth <= kNarrowAtMost && m_categoryLayout == QStringLiteral("left");
    if (smallBlocked && m_productCardSize <= kSmallCard)
        m_productCardSize = kNormalCard;
    // Comes after the size correction above, so the checked chip shows the corrected size and not
    // the one just ruled out.
    for (const auto &[button, selected] : m_chips)
        button->setChecked(selected());
    m_smallChip->setEnabled(!smallBlocked);
    m_smallNote->setVisible(smallBlocked);
    // Setting the boxes from the draft is not a user's choice, so toggled is held back until the
    // end of this method, and the handlers that write the draft do not run.
    QSignalBlocker a(m_textOnlySwitch), b(m_keyboardSwitch);
    m_textOnlySwitch->setChecked(m_textOnlyMode);
    m_keyboardSwitch->setChecked(m_useOnscreenKeyboard);
}

QSize PosLayoutSettingsDialog::sizeHint() const
{
    // The width is fixed by preference; only the height follows the content.
    return QSize(kPreferredWidth, QWidget::sizeHint().height());
}

PosLayoutSettingsDialog::~PosLayoutSettingsDialog()
{
    // However it closes, the choices stay in the counter's fields; only Apply stored them.
    pushDraftToCounter();
}

void PosLayoutSettingsDialog::pushDraftToCounter()
{
    if (!m_catalogue)
        return;
    const PosCounterState &state = m_catalogue->state();
    // Starts from a copy of the current view, so settings this dialog does not edit keep their
    // values.
    PosViewSettings view = state.view;
    view.categoryLayout = m_categoryLayout;
    view.categorySize = m_categorySize;
    view.productCardSize = m_productCardSize;
    view.textOnlyMode = m_textOnlyMode;
    // The options layout comes from the catalogue because its chips have already written it there;
    // the dialog holds no draft of it.
    m_catalogue->setViewPreferences(view, state.optionsLayout, m_useOnscreenKeyboard);
}

void PosLayoutSettingsDialog::apply()
{
    if (!m_catalogue)
        return;
    // The store call below reads the catalogue's state, not the draft, so the draft has to be
    // pushed first. The destructor later pushes the same values again, which changes nothing more.
    pushDraftToCounter();
    PosViewPreferences::storeViewPreferences(m_catalogue->state());
    OverlayHost::close(this, true);
}

QCoro::Task<> PosLayoutSettingsDialog::open(QWidget *context, PosCatalogue *catalogue)
{
    DialogOptions options;   // not a braced temporary inside the co_await (GCC 12 frees it twice)
    options.objectName = QStringLiteral("layoutSettingsDialog");
    // The width is taken from `context` once, at opening, and the dialog goes by that figure when
    // it decides whether small cards fit.
    co_await OverlayHost::of(context)->showDialog(new PosLayoutSettingsDialog(catalogue, context->width()), options);
}

// ---- menu sync ----

MenuSyncDialog::MenuSyncDialog(QString storeId, QWidget *parent)
    : FormDialog(Shape::Bare, QStringLiteral("menuSync"), QStringLiteral("Sync Menu from Image"),
                 QStringLiteral("Start Sync"), parent),
      m_model(new MenuSyncModel(std::move(storeId), this))
{
    setObjectName(QStringLiteral("menuSyncDialog"));
    setThing(QStringLiteral("menu"));
    QVBoxLayout *layout = formLayout();
    // The bare form has no margins of its own: these are a plain dialog's.
    layout->setContentsMargins(-1, -1, -1, -1);
    layout->setSpacing(-1);
    // Like Close, it waits for an upload under way (it may start a job).
    cancelFrom(addHead(layout, this, QStringLiteral("Sync Menu from Image"),
                       QStringLiteral("AI reads your menu and creates products"), true));

    m_pickArea = new QPushButton(this);
    m_pickArea->setObjectName(QStringLiteral("menuSyncPickArea"));
    m_pickArea->setMinimumHeight(72);
    m_pickArea->setCursor(Qt::PointingHandCursor);
    // A click handler cannot wait for a coroutine, so spawn() lets the file choice run on its own.
    // The dialog catches up when the model emits changed.
    connect(m_pickArea, &QPushButton::clicked, this, [this]() { spawn(m_model->pickFile(this)); });
    layout->addWidget(m_pickArea);

    // The status line: a spinner while busy, else an icon for its state, then the text.
    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    // Spinner and icon have the same size, and refresh() shows one or the other, so the text
    // beside them does not jump when they swap.
    m_statusSpinner = new Spinner(kStatusIconSize, Kit::Tone(Kit::Role::accent).color(), this);
    m_statusSpinner->setObjectName(QStringLiteral("menuSyncStatusSpinner"));
    m_statusIcon = new QLabel(this);
    m_statusIcon->setObjectName(QStringLiteral("menuSyncStatusIcon"));
    m_statusIcon->setFixedSize(kStatusIconSize, kStatusIconSize);
    m_statusText = textLabel(QString(), AppTheme::TextStyle::BodyMedium, Kit::Words::text, this,
                             QStringLiteral("menuSyncStatusText"));
    // Aligned to the top so that the spinner or icon stays beside the first line when a long
    // status wraps.
    statusRow->addWidget(m_statusSpinner, 0, Qt::AlignTop);
    statusRow->addWidget(m_statusIcon, 0, Qt::AlignTop);
    statusRow->addWidget(m_statusText, 1);
    layout->addLayout(statusRow);

    // Before the upload: Close and Start Sync.
    QVBoxLayout *form = addPage(QStringLiteral("Start Sync"));
    form->addStretch();
    addFoot(form, QStringLiteral("menuSyncClose"), QStringLiteral("menuSyncStart"));

    // Once it was sent: the synced items and Done, or Start Sync again after an error.
    QVBoxLayout *end = addEndPage();
    // Only the container is made here; refresh() empties and refills it from the model.
    m_results = new QWidget(this);
    m_results->setObjectName(QStringLiteral("menuSyncResults"));
    m_resultsLayout = new QVBoxLayout(m_results);
    m_resultsLayout->setContentsMargins(0, 0, 0, 0);
    end->addWidget(m_results, 1);
    QHBoxLayout *endFoot = addFoot(end, QStringLiteral("menuSyncEndClose"), QStringLiteral("menuSyncStartAgain"));
    // Only the end page's foot gets this button, beside the Close and Start Sync that addFoot()
    // made. refresh() shows it once there is a result.
    m_refreshButton = new QPushButton(QStringLiteral("Done — Refresh Store"), this);
    m_refreshButton->setObjectName(QStringLiteral("menuSyncRefresh"));
    connect(m_refreshButton, &QPushButton::clicked, this, [this]() { closeEnded(); });
    endFoot->addWidget(m_refreshButton);

    connect(m_model, &MenuSyncModel::changed, this, &MenuSyncDialog::refresh);
    // The first drawing, before the model has signalled anything. It touches the buttons of both
    // pages and the results area, so it has to follow their creation.
    refresh();
}

QSize MenuSyncDialog::sizeHint() const { return QSize(kPreferredWidth, FormDialog::sizeHint().height()); }

// Close waits for an upload under way; Start Sync is the form's save.
QHBoxLayout *MenuSyncDialog::addFoot(QVBoxLayout *page, const QString &closeName, const QString &startName)
{
    auto *foot = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(closeName);
    cancelFrom(close);
    auto *start = new QPushButton(QStringLiteral("Start Sync"), this);
    start->setObjectName(startName);
    saveFrom(start);
    // Both pages have a foot with its own Start Sync. Collecting them lets refresh() show or hide
    // the two together, so neither page offers a start the model would refuse.
    m_startButtons.append(start);
    foot->addWidget(close);
    foot->addStretch();
    foot->addWidget(start);
    page->addLayout(foot);
    // Returned so that the end page can add its Done button to the same row.
    return foot;
}

std::variant<QString, FormDialog::Saving> MenuSyncDialog::prepareSave()
{
    // A press that slipped past the hidden button sends nothing, nor one after an upload that may
    // have started a job.
    if (!m_model->canStartSync())
        return QString();
    // The model is a child of this dialog and goes with it, and the saving may be started after
    // that. The weak pointer turns that case into a save that does nothing.
    QPointer<MenuSyncModel> model(m_model);
    return Saving([model](const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
        if (!model)
            co_return std::nullopt;
        co_return co_await model->uploadAndPoll(pass);
    });
}

// refresh() draws from the model alone, so the outcome of the save has to be handed to the model
// before it can appear on the end page.
void MenuSyncDialog::showEnd(const WriteResult<std::optional<QString>> &result) { m_model->uploadEnded(result); }

MenuSyncDialog::~MenuSyncDialog()
{
    // The model still exists here, because child objects are deleted later, by the base class
    // destructors. Polling is stopped first so that it does not go on while the dialog is being
    // taken apart.
    m_model->stopPolling();
}

void MenuSyncDialog::refresh()
{
    // Uploading and polling look the same to the user: both show the spinner in place of the icon.
    const bool busy = m_model->isUploading() || m_model->isPolling();
    m_pickArea->setEnabled(m_model->canPick());
    // Icons are drawn for the screen's pixel ratio: at a ratio of 2, an 18-unit icon needs 36
    // pixels to look sharp.
    const qreal ratio = devicePixelRatioF();
    m_pickArea->setIconSize(QSize(kPickIconSize, kPickIconSize));
    // In the colour of the area's text, which stands on the filled button.
    m_pickArea->setIcon(QIcon(svgIconPixmap(m_model->file() ? Icons::check : Icons::addPhoto, kPickIconSize,
                                            Ground::surface(), ratio)));
    m_pickArea->setText(m_model->file() ? QStringLiteral("File selected\n") + m_model->fileName()
                                        : QStringLiteral("Tap to pick image or PDF"));
    // An error outranks a result, and without either the neutral look is used. The icon and the
    // text below follow the same order, so colour, icon and words agree.
    const Kit::Tone tint = m_model->error() ? Kit::Tone(Kit::Role::negative, Kit::Shade::deep)
                           : m_model->result() ? Kit::Tone(Kit::Role::positive, Kit::Shade::dark)
                                               : Kit::Tone(Kit::Words::text);
    m_statusSpinner->setVisible(busy);
    m_statusIcon->setVisible(!busy);
    const QStringView icon = m_model->error() ? Icons::errorOutline : m_model->result() ? Icons::checkCircle : Icons::info;
    m_statusIcon->setPixmap(svgIconPixmap(icon, kStatusIconSize, tint.color(), ratio));
    // The error text replaces the model's status text for as long as there is an error.
    m_statusText->setText(m_model->error().value_or(m_model->statusText()));
    QPalette palette = m_statusText->palette();
    palette.setColor(QPalette::WindowText, tint.color());
    m_statusText->setPalette(palette);

    // takeAt() only removes the item from the layout, so the widget and the item are each deleted
    // by hand. Without this clearing, each changed signal would add the list once more below the
    // old one.
    while (QLayoutItem *item = m_resultsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_model->hasItems()) {
        m_resultsLayout->addWidget(textLabel(QStringLiteral("Synced Items"), AppTheme::TextStyle::TitleSmall,
                                             Kit::Words::text, m_results));
        for (const MenuSyncModel::ItemRow &row : m_model->shownItems()) {
            auto *line = new QWidget(m_results);
            line->setObjectName(QStringLiteral("menuSyncItem"));
            auto *lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            QLabel *name = textLabel(row.productName, AppTheme::TextStyle::BodyMedium, Kit::Words::text, line);
            // textLabel() turns wrapping on; here it is off and the label's own width is ignored,
            // so a long product name is cut off at the space left over and does not widen the
            // dialog or push out the action beside it.
            name->setWordWrap(false);
            name->setMinimumWidth(0);
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            lineLayout->addWidget(name, 1);
            lineLayout->addWidget(textLabel(row.action, AppTheme::TextStyle::LabelSmall,
                                            row.added ? Kit::Tone(Kit::Role::positive, Kit::Shade::dark)
                                                      : Kit::Tone(Kit::Words::hint),
                                            line));
            m_resultsLayout->addWidget(line);
        }
        // Stands for the items that shownItems() left out; an empty text adds no line.
        if (const QString more = m_model->moreItemsText(); !more.isEmpty())
            m_resultsLayout->addWidget(textLabel(more, AppTheme::TextStyle::BodySmall, Kit::Words::muted,
                                                 m_results, QStringLiteral("menuSyncMoreItems")));
    }
    // as_const keeps the loop from detaching the list, which would copy it if it were shared.
    for (QPushButton *start : std::as_const(m_startButtons))
        start->setVisible(m_model->canStartSync());
    // Done depends on a result alone, while Start Sync goes by canStartSync(), so the model
    // decides which of them the end page offers.
    m_refreshButton->setVisible(m_model->result().has_value());
}

QCoro::Task<bool> MenuSyncDialog::open(QWidget *context, QString storeId)
{
    DialogOptions options;   // not a braced temporary inside the co_await (GCC 12 frees it twice)
    // A tap outside does not close this dialog, so leaving goes through its own buttons, whose
    // cancel step waits for an upload under way.
    options.barrierDismissible = false;
    options.objectName = QStringLiteral("menuSyncDialog");
    const std::optional<bool> refresh =
        co_await OverlayHost::of(context)->showDialogFor<bool>(new MenuSyncDialog(std::move(storeId)), options);
    // Closing without an answer counts as false, so the caller is told to refresh only when the
    // dialog closed with true.
    co_return refresh.value_or(false);
}
