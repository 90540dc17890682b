/*
 * Builds the layout editor: a header with tabs, and for each tab a page of controls, draggable
 * section cards and a preview, all over one shared model. Controls write to the model and don't
 * update the page themselves; the model's changed() leads through showModel() to each page's
 * refresh(), which copies the layout back into the widgets. A page creates its controls on the
 * first refresh() that finds a loaded layout, and its section cards anew on each one. Because a
 * refresh can run inside a card's own signal, old cards are deleted later and a drop is applied
 * after its event. The dialogs are coroutines that check after waiting that the screen still
 * exists.
 */
#include "printing/receipt_kot_editor_screen.h"
#include "ui/overlays/notice.h"
#include "core/spawn.h"
#include "printing/bluetooth_print_service.h"
#include "printing/layout_preview.h"
#include "ui/theme/icons.h"
#include "printing/section_settings_sheet.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/badge.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include "ui/kit/box_look.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using Tab = ReceiptKotEditorModel::Tab;

// The one place that ties a tab to its colour; card icons, badges, section numbers and the drop
// marker take theirs from here.
Kit::Tone accentOf(Tab tab)
{
    return tab == Tab::ReceiptTab ? Kit::Tone(Kit::Role::accent) : Kit::Tone(Kit::Role::warning, Kit::Shade::light);
}

// Without an ink the label keeps its inherited colour, since Kit::words() is then not called.
QLabel *label(const QString &text, AppTheme::TextStyle style, QWidget *parent, bool bold = false,
              Kit::Tone ink = {})
{
    auto *l = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(style);
    font.setBold(bold);
    l->setFont(font);
    if (!ink.isNone())
        Kit::words(l, ink);
    return l;
}


// Named here: its look is bound to its name.
QLabel *badge(const QString &text, Kit::Tone tone, QWidget *parent, const QString &name = QStringLiteral("configBadge"))
{
    auto *b = new Kit::Badge(text, tone, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    b->setFont(font);
    b->setObjectName(name);
    return b;
}

// A row with a title and a subtitle at the left and a control at the right.
QWidget *tile(const QString &name, const QString &title, const QString &subtitle, QWidget *control, QWidget *parent,
              QLabel **subtitleLabel = nullptr)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(title, AppTheme::TextStyle::BodyLarge, row, true));
    QLabel *sub = label(subtitle, AppTheme::TextStyle::BodySmall, row, false, Kit::Words::muted);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    if (subtitleLabel)
        *subtitleLabel = sub;
    box->addLayout(texts, 1);
    if (control) {
        // The row becomes the owner, so callers may pass a control created without a parent.
        control->setParent(row);
        box->addWidget(control, 0, Qt::AlignVCenter);
    }
    return row;
}

// The value is stored as text, and the users of these lists rely on that: refresh() looks an entry
// up with findData("42"), and the activated handlers turn the text back into a number.
QComboBox *dropdown(const QString &name, const QList<ReceiptKotEditorModel::Choice> &choices, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    for (const ReceiptKotEditorModel::Choice &choice : choices)
        combo->addItem(choice.label, QString::number(choice.value));
    return combo;
}
} // namespace

// ---- the screen ----

ReceiptKotEditorScreen::ReceiptKotEditorScreen(QWidget *parent)
    : Screen(parent), m_model(new ReceiptKotEditorModel(this))
{
    setObjectName(QStringLiteral("receiptKotEditorScreen"));
    setProperty("screenName", QStringLiteral("ReceiptKotEditorScreen"));
    setTitle(QStringLiteral("Print Layouts"));

    auto *bar = new AppBar(QString(), AppBar::Tone::Surface, this);
    // Leaving goes through goBack(), so that unsaved edits bring up the dialog first.
    bar->setBackButton([this]() { spawn(goBack()); });
    // Title with its badge under it.
    auto *titleBox = new QWidget(bar);
    auto *titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(2);
    QLabel *title = label(QStringLiteral("Print Layouts"), AppTheme::TextStyle::TitleLarge, titleBox, true);
    title->setObjectName(QStringLiteral("editorTitle"));
    titleColumn->addWidget(title);
    titleColumn->addWidget(badge(QStringLiteral("RECEIPT & KOT CONFIG"), Kit::Role::accent, titleBox), 0, Qt::AlignLeft);
    // The bar's own title is hidden but stays in the layout, and its index there tells where the
    // two-line title goes. Were it removed, indexOf() would give -1 and the new title would land
    // at the end of the row.
    bar->titleLabel()->hide();
    if (auto *row = qobject_cast<QHBoxLayout *>(bar->layout()))
        row->insertWidget(row->indexOf(bar->titleLabel()), titleBox, 1);

    // Its visibility follows hasChanges() and is set in showModel().
    m_saveButton = new QPushButton(QStringLiteral("Save"), bar);
    m_saveButton->setObjectName(QStringLiteral("saveLayoutsButton"));
    m_saveButton->setIcon(QIcon(svgIconPixmap(Icons::check, 18, Ground::surface(), devicePixelRatioF())));
    connect(m_saveButton, &QPushButton::clicked, this, [this]() { spawn(saveConfigs()); });
    bar->layout()->addWidget(m_saveButton);
    // Kept as a member because showMenu() places the popup below it.
    m_menuButton = bar->addAction(Icons::settings, QStringLiteral("Reset layouts"), QStringLiteral("editorMenuButton"),
                                  [this]() { showMenu(); });
    // The bar and the tabs stay while the layouts load.
    auto *header = new QWidget(this);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    headerColumn->addWidget(bar);

    // The tab positions must match the Tab values and the order of m_pages: showModel() uses the
    // current index directly to pick the page.
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("layoutTabs"));
    m_tabs->setExpanding(true);
    m_tabs->addTab(QStringLiteral("Receipt Layout"));
    m_tabs->addTab(QStringLiteral("OD Layout"));
    headerColumn->addWidget(m_tabs);
    setHeader(header);

    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("editorLoading"));
    auto *loadingBox = new QVBoxLayout(loading);
    loadingBox->addWidget(new Spinner(32, Kit::Tone(Kit::Role::accent).color(), loading), 0, Qt::AlignCenter);
    statePanel()->setLoadingView(loading);
    m_stack = new QStackedWidget(this);
    // The pages are empty shells at this point; their controls come with the first refresh() after
    // loading.
    for (Tab tab : {Tab::ReceiptTab, Tab::KotTab}) {
        auto *page = new LayoutEditorPage(this, tab, m_stack);
        m_pages.append(page);
        m_stack->addWidget(page);
    }
    setContent(m_stack);
    // Connected after the tabs and pages exist, as QTabBar emits currentChanged when its first tab
    // is added.
    connect(m_tabs, &QTabBar::currentChanged, this, [this]() { showModel(); });
    connect(m_model, &ReceiptKotEditorModel::changed, this, &ReceiptKotEditorScreen::showModel);
    // Nothing is loaded yet, so this call sets the tab icons, hides the Save button and stops
    // before the pages.
    showModel();
    // The page shows its loading state first; the stored layouts are read once it is up.
    loadState()->expectLoad();
    // The screen is the timer's context object, so the call is dropped if the screen is destroyed
    // before the event loop gets to it.
    QTimer::singleShot(0, this, &Screen::refresh);
}

// The argument is ignored, since the data comes from the stored layouts. load() emits changed()
// before it returns, so the pages are built and filled by the time the base class is told.
void ReceiptKotEditorScreen::apply(Json)
{
    m_model->load();
    Screen::apply(Json());
}

// Serves both a tab switch and a model change. It may run before the layouts are loaded, in which
// case only the header is brought up to date.
void ReceiptKotEditorScreen::showModel()
{
    const int current = m_tabs->currentIndex();
    for (int i = 0; i < m_tabs->count(); ++i) {
        const QColor color = i == current ? Ink::text() : Ink::hint();
        m_tabs->setTabIcon(i, QIcon(svgIconPixmap(i == 0 ? Icons::receipt : Icons::document, 18, color,
                                                  devicePixelRatioF())));
    }
    m_saveButton->setVisible(m_model->hasChanges());
    if (m_model->isLoading())
        return;
    // The hidden page is refreshed as well, so switching tabs shows the right state at once. An
    // edit in one tab therefore rebuilds the section cards of both.
    for (LayoutEditorPage *page : m_pages)
        page->refresh();
    // currentIndex() is -1 when a tab bar has no current tab; the first page is taken then.
    m_stack->setCurrentWidget(m_pages[std::max(0, current)]);
}

void ReceiptKotEditorScreen::showMenu()
{
    // A popup menu, not exec(): no nested event loop.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("editorMenu"));
    // popup() returns at once, so the menu has to outlive this function. Without this attribute
    // each opening would leave another menu behind as a child of the screen.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QIcon restore(svgIconPixmap(Icons::restore, 18, Ink::muted(), devicePixelRatioF()));
    QAction *receipt = menu->addAction(restore, QStringLiteral("Reset Receipt Layout"));
    receipt->setObjectName(QStringLiteral("reset_receipt"));
    QAction *kot = menu->addAction(restore, QStringLiteral("Reset KOT Layout"));
    kot->setObjectName(QStringLiteral("reset_kot"));
    connect(receipt, &QAction::triggered, this, [this]() { spawn(resetConfig(Tab::ReceiptTab)); });
    connect(kot, &QAction::triggered, this, [this]() { spawn(resetConfig(Tab::KotTab)); });
    // The button's lower left corner, in the global coordinates that popup() expects.
    menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
}

// The screen can be destroyed while the question is open, so `self` is tested before `this` is
// used again.
QCoro::Task<> ReceiptKotEditorScreen::goBack()
{
    QPointer<ReceiptKotEditorScreen> self(this);
    const bool leave = co_await willPop();
    if (self && leave)
        AppBar::leavePage(this);
}

// Answers whether the page may be left. With no changes it is true without a dialog. Closing the
// dialog without a choice gives false and the page stays. "Discard" gives true and leaves the
// model as it is, since the edits live only in memory; "Save && Exit" stores first.
QCoro::Task<bool> ReceiptKotEditorScreen::willPop()
{
    if (!m_model->hasChanges())
        co_return true;
    QPointer<ReceiptKotEditorScreen> self(this);
    QList<DialogAction> actions;
    actions.append({QStringLiteral("Discard"), QStringLiteral("discard"), DialogAction::Style::Text,
                    QStringLiteral("unsavedDiscard")});
    // "&&": a button would take a lone "&" as its shortcut mark and show "Save _Exit".
    actions.append({QStringLiteral("Save && Exit"), QStringLiteral("save"), DialogAction::Style::Filled,
                    QStringLiteral("unsavedSaveExit")});
    DialogOptions options;
    options.objectName = QStringLiteral("unsavedChangesDialog");
    const QString title = QStringLiteral("Unsaved Changes");
    const QString text = QStringLiteral("You have unsaved changes. Save before leaving?");
    const std::optional<QVariant> answer = co_await AlertDialog::show(this, title, text, actions, options);
    // `self` comes first: once the screen is gone, no member may be read.
    if (!self || !answer)
        co_return false;
    if (answer->toString() == QLatin1String("save")) {
        // The waiting done here is another point where the screen can go away, so the result
        // depends on `self` once more.
        co_await saveConfigs();
        co_return bool(self);
    }
    co_return true;
}

QCoro::Task<> ReceiptKotEditorScreen::saveConfigs()
{
    m_model->save();
    showNotice(this, NoticeKind::Success, Icons::checkCircle,
               QStringLiteral("Layout Saved ✓"),
               QStringLiteral("Your receipt & KOT layout has been updated"));
    // Nothing is awaited here; this keyword is what makes the function a coroutine, so that the
    // button can spawn it and willPop() can await it like the others.
    co_return;
}

// Asks first, then resets one tab. The answers carry booleans, so a dismissed dialog (no value)
// and "Cancel" (false) both end in the same early return.
QCoro::Task<> ReceiptKotEditorScreen::resetConfig(Tab tab)
{
    QPointer<ReceiptKotEditorScreen> self(this);
    const QString name = tab == Tab::KotTab ? QStringLiteral("KOT") : QStringLiteral("Receipt");
    QList<DialogAction> actions;
    actions.append({QStringLiteral("Cancel"), false, DialogAction::Style::Text, QStringLiteral("resetCancel")});
    actions.append({QStringLiteral("Reset"), true, DialogAction::Style::Destructive, QStringLiteral("resetConfirm")});
    DialogOptions options;
    options.objectName = QStringLiteral("resetLayoutDialog");
    const QString title = QStringLiteral("Reset ") + name + QStringLiteral(" Layout?");
    const QString text =
        QStringLiteral("This will restore all sections to their default settings. This action cannot be undone.");
    const std::optional<QVariant> answer = co_await AlertDialog::show(this, title, text, actions, options);
    if (!self || !answer || !answer->toBool())
        co_return;
    // The changed() from reset() refreshes the pages before the notice appears.
    m_model->reset(tab);
    showNotice(this, NoticeKind::Warning, Icons::restore,
               name + QStringLiteral(" layout reset"));
}

// The id is taken by value and lives in the coroutine's frame. The card whose button started this
// may be rebuilt and deleted while the sheet is open. With no layout loaded or an unknown id no
// sheet opens.
QCoro::Task<> ReceiptKotEditorScreen::showSectionSettings(Tab tab, QString sectionId)
{
    const ReceiptLayoutConfig *config = m_model->config(tab);
    if (!config)
        co_return;
    for (const ReceiptSection &section : config->sections) {
        if (section.id != sectionId)
            continue;
        // The callback goes to the model, not to the screen, and is ignored once the model is
        // gone. It changes the layout in memory; storing is still left to save().
        QPointer<ReceiptKotEditorModel> model(m_model);
        const auto onSave = [model, tab](const ReceiptSection &edited) {
            if (model)
                model->replaceSection(tab, edited);
        };
        co_await SectionSettingsSheet::open(this, section, onSave);
        // The loop must not go on after the wait: the list it walks may have been changed or
        // replaced in the meantime.
        co_return;
    }
}

// ---- one tab ----

LayoutEditorPage::LayoutEditorPage(ReceiptKotEditorScreen *screen, Tab tab, QWidget *parent)
    : QWidget(parent), m_screen(screen), m_tab(tab)
{
    setObjectName(tab == Tab::ReceiptTab ? QStringLiteral("receiptLayoutPage") : QStringLiteral("kotLayoutPage"));
}

// Callers add their rows by casting the returned widget's layout to QVBoxLayout without a check,
// so the outer layout must stay of that type.
QWidget *LayoutEditorPage::card(const QString &name, QStringView icon, const QString &title, QWidget *trailing)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setProperty("role", QStringLiteral("card"));
    auto *box = new QVBoxLayout(frame);
    box->setContentsMargins(16, 14, 16, 14);
    box->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->addWidget(iconLabel(icon, 20, accentOf(m_tab).color(), frame, false));
    head->addWidget(label(title, AppTheme::TextStyle::TitleMedium, frame, true), 1);
    if (trailing) {
        // Reparenting lets a caller create the trailing widget before the card exists, as build()
        // does with its "Drag to reorder" badge.
        trailing->setParent(frame);
        head->addWidget(trailing);
    }
    box->addLayout(head);
    return frame;
}

// Runs once, from refresh(), when a layout is there to show. It creates and connects the controls
// but gives them no values; refresh() does that right after. The preview card is created here
// without a place, which arrange() then gives it.
void LayoutEditorPage::build()
{
    ReceiptKotEditorModel *model = m_screen->model();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *leftScroll = new QScrollArea(this);
    leftScroll->setObjectName(QStringLiteral("editorScroll"));
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    m_leftColumn = new QWidget(leftScroll);
    m_leftLayout = new QVBoxLayout(m_leftColumn);
    m_leftLayout->setContentsMargins(16, 16, 16, 16);
    m_leftLayout->setSpacing(14);
    leftScroll->setWidget(m_leftColumn);
    // With the right column's stretch of 2, the editor takes three fifths of the width when both
    // are visible, and all of it when the preview column is hidden.
    outer->addWidget(leftScroll, 3);

    m_rightScroll = new QScrollArea(this);
    m_rightScroll->setObjectName(QStringLiteral("previewScroll"));
    m_rightScroll->setWidgetResizable(true);
    m_rightScroll->setFrameShape(QFrame::NoFrame);
    auto *right = new QWidget(m_rightScroll);
    m_rightLayout = new QVBoxLayout(right);
    m_rightLayout->setContentsMargins(0, 16, 16, 16);
    m_rightScroll->setWidget(right);
    outer->addWidget(m_rightScroll, 2);

    // Printer Settings.
    QWidget *printer = card(QStringLiteral("printerSettingsCard"), Icons::print, QStringLiteral("Printer Settings"));
    auto *printerBox = static_cast<QVBoxLayout *>(printer->layout());
    m_autoCut = new QCheckBox;
    m_autoCut->setObjectName(QStringLiteral("autoCutSwitch"));
    m_autoCut->setAccessibleName(QStringLiteral("Auto-Cut"));
    // toggled also fires when code changes the box, which is why refresh() blocks signals while it
    // sets values.
    connect(m_autoCut, &QCheckBox::toggled, this, [this, model](bool on) { model->setAutoCutEnabled(m_tab, on); });
    printerBox->addWidget(tile(QStringLiteral("autoCutTile"), QStringLiteral("Auto-Cut"),
                               QStringLiteral("Automatically cut paper after printing (ESC/POS printers)"), m_autoCut, printer));
    m_feedSlider = new QSlider(Qt::Horizontal);
    m_feedSlider->setObjectName(QStringLiteral("feedLinesSlider"));
    m_feedSlider->setAccessibleName(QStringLiteral("Feed Lines Before Cut"));
    m_feedSlider->setRange(0, ReceiptKotEditorModel::kFeedLinesMax);
    // The steps cover keys and page clicks, but dragging can stop in between. The model then snaps
    // the value and refresh() moves the handle: 5 becomes 6.
    m_feedSlider->setSingleStep(ReceiptKotEditorModel::kFeedLinesStep);
    m_feedSlider->setPageStep(ReceiptKotEditorModel::kFeedLinesStep);
    m_feedSlider->setTickInterval(ReceiptKotEditorModel::kFeedLinesStep);
    m_feedSlider->setTickPosition(QSlider::TicksBelow);
    connect(m_feedSlider, &QSlider::valueChanged, this, [this, model](int v) { model->setAutoCutFeedLines(m_tab, v); });
    m_feedBadge = badge(QString(), accentOf(m_tab), printer, QStringLiteral("feedLinesBadge"));
    // The feed-lines tile and its slider come and go together with "Auto-Cut".
    m_feedTile = new QWidget(printer);
    m_feedTile->setObjectName(QStringLiteral("feedLinesTile"));
    auto *feedColumn = new QVBoxLayout(m_feedTile);
    feedColumn->setContentsMargins(0, 0, 0, 0);
    feedColumn->addWidget(tile(QStringLiteral("feedLinesRow"), QStringLiteral("Feed Lines Before Cut"), QString(),
                               m_feedBadge, m_feedTile));
    m_feedSlider->setParent(m_feedTile);
    feedColumn->addWidget(m_feedSlider);
    printerBox->addWidget(m_feedTile);

    m_fontSize = dropdown(QStringLiteral("globalFontSizeDropdown"), ReceiptKotEditorModel::fontSizeChoices(), printer);
    // activated reports choices made by the user and not those set by setCurrentIndex(), so
    // filling the box in refresh() does not count as an edit.
    connect(m_fontSize, &QComboBox::activated, this,
            [this, model](int i) { model->setGlobalFontSize(m_tab, m_fontSize->itemData(i).toString().toInt()); });
    printerBox->addWidget(tile(QStringLiteral("fontSizeTile"), QStringLiteral("Global Font Size"),
                               QStringLiteral("Base size for printer text"), m_fontSize, printer));

    m_dpiSlider = new QSlider(Qt::Horizontal, printer);
    m_dpiSlider->setObjectName(QStringLiteral("dpiSlider"));
    m_dpiSlider->setAccessibleName(QStringLiteral("Print Density / DPI"));
    // The slider works in whole numbers, so the limits are cast to int. Values between steps are
    // snapped by the model: 213 becomes 220.
    m_dpiSlider->setRange(int(ReceiptKotEditorModel::kDpiMin), int(ReceiptKotEditorModel::kDpiMax));
    m_dpiSlider->setSingleStep(int(ReceiptKotEditorModel::kDpiStep));
    m_dpiSlider->setPageStep(int(ReceiptKotEditorModel::kDpiStep));
    m_dpiSlider->setTickInterval(int(ReceiptKotEditorModel::kDpiStep));
    m_dpiSlider->setTickPosition(QSlider::TicksBelow);
    connect(m_dpiSlider, &QSlider::valueChanged, this, [this, model](int v) { model->setPrinterDpi(m_tab, v); });
    m_dpiBadge = badge(QString(), accentOf(m_tab), printer, QStringLiteral("dpiBadge"));
    printerBox->addWidget(tile(QStringLiteral("dpiTile"), QStringLiteral("Print Density / DPI"), QString(), m_dpiBadge, printer));
    printerBox->addWidget(m_dpiSlider);

    m_paperWidth = dropdown(QStringLiteral("paperWidthDropdown"), ReceiptKotEditorModel::paperWidthChoices(), printer);
    // On the receipt tab this choice also decides the paper size preference that the model's
    // save() writes.
    connect(m_paperWidth, &QComboBox::activated, this,
            [this, model](int i) { model->setPaperWidthChars(m_tab, m_paperWidth->itemData(i).toString().toInt()); });
    printerBox->addWidget(tile(QStringLiteral("paperWidthTile"), QStringLiteral("Paper Width (Chars)"),
                               QStringLiteral("Fix printer side gaps by matching limit"), m_paperWidth, printer));
    m_leftLayout->addWidget(printer);

    // Section Dividers.
    QWidget *dividers = card(QStringLiteral("sectionDividersCard"), Icons::remove, QStringLiteral("Section Dividers"));
    auto *dividerBox = static_cast<QVBoxLayout *>(dividers->layout());
    m_showBreak = new QCheckBox;
    m_showBreak->setObjectName(QStringLiteral("showBreakLinesSwitch"));
    m_showBreak->setAccessibleName(QStringLiteral("Show Break Lines"));
    connect(m_showBreak, &QCheckBox::toggled, this, [this, model](bool on) { model->setShowBreakLine(m_tab, on); });
    dividerBox->addWidget(tile(QStringLiteral("showBreakLinesTile"), QStringLiteral("Show Break Lines"),
                               QStringLiteral("Add separator lines between sections"), m_showBreak, dividers));
    m_styleSelector = new QWidget(dividers);
    m_styleSelector->setObjectName(QStringLiteral("breakLineStyleSelector"));
    auto *grid = new QGridLayout(m_styleSelector);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const QList<ReceiptKotEditorModel::StyleChoice> &styles = ReceiptKotEditorModel::breakLineStyles();
    // Fills a grid of two columns row by row: index 0 goes to row 0, column 0, index 1 to row 0,
    // column 1, and index 2 to row 1, column 0.
    for (int i = 0; i < styles.size(); ++i) {
        auto *box = new Kit::Chip(styles[i].label + QLatin1Char('\n') + styles[i].sample, Kit::Role::accent,
                                  m_styleSelector);
        // The name carries the style's value; refresh() finds the chosen box by comparing names,
        // so both places must use the same prefix.
        box->setObjectName(QStringLiteral("breakStyle_") + styles[i].value);
        box->setMinimumHeight(52);
        const QString value = styles[i].value;
        connect(box, &QPushButton::clicked, this, [this, model, value]() { model->setBreakLineStyle(m_tab, value); });
        grid->addWidget(box, i / 2, i % 2);
        m_styleBoxes.append(box);
    }
    dividerBox->addWidget(m_styleSelector);
    m_leftLayout->addWidget(dividers);

    // Layout Sections.
    QLabel *drag = badge(QStringLiteral("Drag to reorder"), accentOf(m_tab), nullptr);
    QWidget *sections = card(QStringLiteral("layoutSectionsCard"), Icons::layout, QStringLiteral("Layout Sections"), drag);
    // Left empty here; rebuildSections() fills it with one card per section.
    m_sectionsLayout = new QVBoxLayout;
    m_sectionsLayout->setSpacing(8);
    static_cast<QVBoxLayout *>(sections->layout())->addLayout(m_sectionsLayout);
    m_leftLayout->addWidget(sections);
    // Belongs to no layout, so it can lie over the gaps between cards. eventFilter() sets its
    // position during a drag.
    m_dropMarker = new QFrame(sections);
    m_dropMarker->setObjectName(QStringLiteral("dropMarker"));
    m_dropMarker->setFixedHeight(3);
    Kit::ground(m_dropMarker, Kit::Panel::band, accentOf(m_tab));
    m_dropMarker->hide();

    // Live Preview.
    m_previewCard = card(QStringLiteral("livePreviewCard"), Icons::eye, QStringLiteral("Live Preview"));
    m_preview = new LayoutPreview(m_previewCard);
    static_cast<QVBoxLayout *>(m_previewCard->layout())->addWidget(m_preview);
    // This spacing must stay the last item of the left column, as the stretch below must stay the
    // last of the right: arrange() finds both by counting from the end.
    m_leftLayout->addSpacing(100);
    m_rightLayout->addStretch(1);
    // Set only now that both columns and the preview card exist, because resizeEvent() calls
    // arrange() once this is true.
    m_built = true;
    arrange(width() > kTwoColumnWidth);
}

// Moves the one preview card between the columns, so there is no second preview to keep in step.
// In two columns it sits on top of the right one; otherwise it follows the sections at the left.
void LayoutEditorPage::arrange(bool twoColumns)
{
    m_twoColumns = twoColumns;
    m_rightScroll->setVisible(twoColumns);
    if (twoColumns) {
        // removeWidget() does nothing when the card is not in that layout, which is the case on
        // the first call from build().
        m_leftLayout->removeWidget(m_previewCard);
        m_rightLayout->insertWidget(0, m_previewCard);
        // The card went in at index 0, so the last item is the stretch that keeps it at the top.
        m_rightLayout->setStretch(m_rightLayout->count() - 1, 1);
    } else {
        m_rightLayout->removeWidget(m_previewCard);
        // Before the closing space.
        m_leftLayout->insertWidget(m_leftLayout->count() - 1, m_previewCard);
    }
}

void LayoutEditorPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rearranges only when the width crosses the limit, not on each resize step. A width equal to
    // kTwoColumnWidth still gives one column. Before build() the layouts used by arrange() don't
    // exist, hence the check of m_built.
    if (m_built && (width() > kTwoColumnWidth) != m_twoColumns)
        arrange(width() > kTwoColumnWidth);
}

// Copies the tab's layout into the widgets, creating them first if needed. It does nothing while
// no layout is loaded, so it may be called at any time.
void LayoutEditorPage::refresh()
{
    const ReceiptLayoutConfig *config = m_screen->model()->config(m_tab);
    if (!config)
        return;
    if (!m_built)
        build();
    // Without the blockers, setting a value would call the model's setters: the plain display of a
    // loaded layout would mark it unsaved, and each changed() would start another refresh() inside
    // this one. They hold until the function ends.
    const QSignalBlocker b1(m_autoCut), b2(m_feedSlider), b3(m_fontSize), b4(m_dpiSlider), b5(m_paperWidth),
        b6(m_showBreak);
    m_autoCut->setChecked(config->autoCutEnabled);
    m_feedTile->setVisible(config->autoCutEnabled);
    m_feedSlider->setValue(config->autoCutFeedLines);
    m_feedBadge->setText(QString::number(config->autoCutFeedLines) + QStringLiteral(" lines"));
    // A stored size that is not among the choices gives index -1 and an empty box; the layout
    // keeps its value until the user picks another.
    m_fontSize->setCurrentIndex(m_fontSize->findData(QString::number(config->globalFontSize)));
    // Clamped for the slider alone. A stored 600 puts the handle at 400 while the badge reads "600
    // DPI", and the layout itself is not changed.
    m_dpiSlider->setValue(int(std::clamp(config->printerDpi, ReceiptKotEditorModel::kDpiMin, ReceiptKotEditorModel::kDpiMax)));
    m_dpiBadge->setText(QString::number(qint64(config->printerDpi)) + QStringLiteral(" DPI"));
    m_paperWidth->setCurrentIndex(m_paperWidth->findData(QString::number(config->paperWidthChars)));
    m_showBreak->setChecked(config->showBreakLine);
    m_styleSelector->setVisible(config->showBreakLine);
    for (QPushButton *box : m_styleBoxes) {
        // A style unknown to the list matches no box, so none is marked.
        const bool on = box->objectName() == QStringLiteral("breakStyle_") + config->breakLineStyle;
        box->setChecked(on);
        QFont font = box->font();
        font.setBold(on);
        box->setFont(font);
    }
    rebuildSections();
    m_preview->setLayoutConfig(*config);
}

// Reads the ids from the cards themselves, so the order is the one on screen.
QStringList LayoutEditorPage::shownSectionIds() const
{
    QStringList ids;
    for (QWidget *item : m_sectionItems)
        ids << item->property("sectionId").toString();
    return ids;
}

// Replaces all cards with new ones in shown order. The caller must have made sure that a layout is
// loaded, since the config is used here without a check.
void LayoutEditorPage::rebuildSections()
{
    for (QWidget *item : std::as_const(m_sectionItems)) {
        m_sectionsLayout->removeWidget(item);
        // This can run inside a signal from a switch on one of these cards, so deleting at once
        // would destroy the sender while it is still emitting. The card is hidden and taken out of
        // the layout now, and goes away when control is back in the event loop.
        item->hide();
        item->deleteLater();
    }
    m_sectionItems.clear();
    const ReceiptLayoutConfig *config = m_screen->model()->config(m_tab);
    const QList<ReceiptSection> sections = config->sortedSections();
    for (int i = 0; i < sections.size(); ++i) {
        const ReceiptSection &section = sections[i];
        // A section that is switched off gets the hint colour for its number and its settings
        // icon, whichever tab it is on.
        const Kit::Tone accent = section.enabled ? accentOf(m_tab) : Kit::Words::hint;
        auto *item = new QFrame(m_sectionsLayout->parentWidget());
        item->setObjectName(QStringLiteral("section_") + section.id);
        item->setProperty("sectionId", section.id);
        item->setAttribute(Qt::WA_StyledBackground);
        Kit::asCard(item, Kit::Panel::panel, section.enabled ? Kit::Fill::surface : Kit::Fill::hover);
        auto *column = new QVBoxLayout(item);
        column->setContentsMargins(8, 6, 10, 6);
        column->setSpacing(2);
        auto *row = new QHBoxLayout;
        QLabel *handle = iconLabel(Icons::dragHandle, 22, Ink::muted(), item, false);
        handle->setObjectName(QStringLiteral("dragHandle_") + section.id);
        handle->setCursor(Qt::OpenHandCursor);
        // The index in the shown list, which is what reorder() expects as `from`. It stays right
        // because each reorder rebuilds the cards.
        handle->setProperty("position", i);
        // The label has no drag handling of its own; its mouse events come to the page's
        // eventFilter().
        handle->installEventFilter(this);
        row->addWidget(handle);
        auto *number = new QLabel(QString::number(i + 1), item);
        number->setObjectName(QStringLiteral("sectionNumber"));
        number->setFixedSize(24, 24);
        number->setAlignment(Qt::AlignCenter);
        Kit::ground(number, Kit::Panel::round, accent.faded(40));
        QPalette numberInk = number->palette();
        numberInk.setColor(QPalette::WindowText, accent.color());
        number->setPalette(numberInk);
        row->addWidget(number);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel *name = label(section.label, AppTheme::TextStyle::BodyLarge, item, true,
                             section.enabled ? Kit::Words::text : Kit::Words::hint);
        name->setObjectName(QStringLiteral("sectionLabel"));
        texts->addWidget(name);
        const QString subtitle = ReceiptKotEditorModel::sectionSubtitle(section);
        if (!subtitle.isEmpty()) {
            QLabel *sub = label(subtitle, AppTheme::TextStyle::BodySmall, item, false, Kit::Words::muted);
            sub->setObjectName(QStringLiteral("sectionSubtitle"));
            // Cut to 260 pixels with an ellipsis, so that a long footer text or title does not
            // widen the card.
            sub->setText(QFontMetrics(sub->font()).elidedText(subtitle, Qt::ElideRight, 260));
            texts->addWidget(sub);
        }
        row->addLayout(texts, 1);
        auto *toggle = new QCheckBox(item);
        toggle->setObjectName(QStringLiteral("sectionSwitch"));
        toggle->setAccessibleName(section.label);
        // Set before the connection is made, so that building the card does not report an edit.
        toggle->setChecked(section.enabled);
        // The handlers below keep this copy of the id. `section` refers to a local list that is
        // gone when they run.
        const QString id = section.id;
        ReceiptKotEditorModel *model = m_screen->model();
        connect(toggle, &QCheckBox::toggled, this, [this, model, id](bool on) { model->setSectionEnabled(m_tab, id, on); });
        row->addWidget(toggle);
        column->addLayout(row);
        if (ReceiptKotEditorModel::hasSectionSettings(section.id)) {
            auto *configure = new QPushButton(QStringLiteral("Configure Settings"), item);
            configure->setObjectName(QStringLiteral("configureSettings"));
            configure->setProperty("variant", QStringLiteral("text"));
            configure->setIcon(QIcon(svgIconPixmap(Icons::settings, 16, accent.color(), devicePixelRatioF())));
            // Passes the id rather than the section, so the settings sheet starts from the layout
            // as it is at the time of the click.
            connect(configure, &QPushButton::clicked, this,
                    [this, id]() { spawn(m_screen->showSectionSettings(m_tab, id)); });
            column->addWidget(configure, 0, Qt::AlignLeft);
        }
        m_sectionsLayout->addWidget(item);
        // The index in this list equals the card's position, which eventFilter() relies on for
        // finding the drop place.
        m_sectionItems.append(item);
    }
}

// Runs a drag on a handle: the press notes the start, moves show the marker, and the release asks
// the model to reorder. m_dragFrom is the state between them, with a negative value meaning that
// no drag is under way. Events of other objects, and moves or releases without a drag, go on to
// the base class.
bool LayoutEditorPage::eventFilter(QObject *watched, QEvent *event)
{
    auto *handle = qobject_cast<QWidget *>(watched);
    if (!handle || !handle->objectName().startsWith(QLatin1String("dragHandle_")))
        return QWidget::eventFilter(watched, event);
    // The drop position: before the first item whose middle lies below the pointer.
    const auto dropIndex = [this](const QPoint &global) {
        // Starts at the count, which means "at the end" if no middle lies below the pointer. With
        // cards 60 high, a pointer 20 below the top of card 1 gives 1; at 40 it is past that
        // middle, and card 2 gives 2. Above the first card the local y is negative, giving 0.
        int index = int(m_sectionItems.size());
        for (int i = 0; i < m_sectionItems.size(); ++i) {
            QWidget *item = m_sectionItems[i];
            const QPoint local = item->mapFromGlobal(global);
            if (local.y() < item->height() / 2) {
                index = i;
                break;
            }
        }
        return index;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_dragFrom = handle->property("position").toInt();
        handle->setCursor(Qt::ClosedHandCursor);
        // Taking the press makes the handle receive the following moves and the release, even when
        // the pointer has left it.
        return true;
    case QEvent::MouseMove: {
        if (m_dragFrom < 0)
            break;
        // The global position is used because the event's local one refers to the handle, while
        // the pointer may be over another card.
        const int to = dropIndex(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        QWidget *parent = m_dropMarker->parentWidget();
        // Places the 3 pixel marker in the 8 pixel gap between cards. A card whose top is at 120
        // gets it at 115, so it covers 115 to 117. At the end of the list it goes 2 pixels below
        // the last card.
        const int y = to < m_sectionItems.size() ? m_sectionItems[to]->mapTo(parent, QPoint(0, 0)).y() - 5
                                                  : m_sectionItems.last()->mapTo(parent, QPoint(0, m_sectionItems.last()->height())).y() + 2;
        // The 16 pixels at each side equal the card's side margins, so the marker is as wide as
        // the section cards.
        m_dropMarker->setGeometry(16, y, parent->width() - 32, 3);
        m_dropMarker->show();
        // The section cards are created after the marker and would otherwise be stacked above it.
        m_dropMarker->raise();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_dragFrom < 0)
            break;
        // Takes the start position and ends the drag in one step, so a later move without a new
        // press finds no drag.
        const int from = std::exchange(m_dragFrom, -1);
        m_dropMarker->hide();
        // Worked out now, against the cards as the user saw them, and not in the delayed call.
        const int to = dropIndex(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // Applied after the event: the reorder rebuilds the list, this handle included.
        QPointer<ReceiptKotEditorModel> model(m_screen->model());
        const Tab tab = m_tab;
        // The page is the timer's context, so the call is dropped if the page is gone by then, and
        // the lambda uses copies and no member. A drop on the old place goes this way too; the
        // rebuilt handle has the open hand cursor again.
        QTimer::singleShot(0, this, [model, tab, from, to]() {
            if (model)
                model->reorder(tab, from, to);
        });
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
