/*
 * Builds a settings dialog as a view over a model it owns: refresh() copies the model's values
 * into the rows, chips and steppers, and runs again on each changed() signal. Chips and steppers
 * call the model directly. The three rows instead start coroutines that show a further dialog,
 * save the answer and call load(), since those saves alone do not update what the model reports.
 * The dialog can be closed while such a coroutine waits, so each one holds a QPointer to the
 * dialog and tests it before touching a member again.
 */
#include "printing/print_settings_dialog.h"
#include "ui/overlays/notice.h"
#include "core/log.h"
#include "core/spawn.h"
#include "printing/bluetooth_print_service.h"
#include "printing/invoice_print_service.h"
#include "printing/print_choice_row.h"
#include "ui/theme/icons.h"
#include "printing/print_settings_model.h"
#include "printing/print_setup.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/badge.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One picker shared by all dialogs, created empty on first use. pickSystemPrinter() takes the
// empty state to mean the installed printers' picker.
PrintSettingsDialog::SystemPrinterPicker &systemPrinterPicker()
{
    static PrintSettingsDialog::SystemPrinterPicker picker;
    return picker;
}

QLabel *textLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent, bool bold = false,
                  Kit::Tone ink = Kit::Words::text)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(style);
    if (bold)
        font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    Kit::words(label, ink);
    return label;
}


QPushButton *textButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A titled card of the dialog; its body goes into the returned layout.
QVBoxLayout *addCard(QVBoxLayout *into, const QString &name, const QString &title, const QString &subtitle,
                     QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("role", QStringLiteral("card"));
    auto *box = new QVBoxLayout(card);
    box->setContentsMargins(14, 12, 14, 14);
    box->setSpacing(8);
    box->addWidget(textLabel(title, AppTheme::TextStyle::TitleSmall, card, true));
    box->addWidget(textLabel(subtitle, AppTheme::TextStyle::BodySmall, card, false, Kit::Words::muted));
    into->addWidget(card);
    // The layout already holds the title and subtitle, so whatever the caller adds lands below
    // them.
    return box;
}

// A small dialog body: a title, a column of choice rows, and optionally a Cancel button.
class ChoiceList : public QWidget
{
public:
    ChoiceList(const QString &name, const QString &title, bool withCancel)
    {
        setObjectName(name);
        setMaximumWidth(380);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 20, 24, 16);
        layout->setSpacing(10);
        layout->addWidget(textLabel(title, AppTheme::TextStyle::TitleLarge, this, true));
        // The rows get a layout of their own because addChoice() runs after the constructor: added
        // to the outer layout, they would land below the Cancel button.
        m_rows = new QVBoxLayout;
        m_rows->setSpacing(8);
        layout->addLayout(m_rows);
        if (withCancel) {
            QPushButton *cancel = textButton(QStringLiteral("Cancel"), name + QStringLiteral("Cancel"), this);
            // Closes without a value, unlike the rows, so the waiting caller has no choice to
            // save.
            connect(cancel, &QPushButton::clicked, this, [this]() { OverlayHost::close(this); });
            layout->addWidget(cancel, 0, Qt::AlignRight);
        }
    }

    // A row that closes the dialog with `value`.
    PrintChoiceRow *addChoice(const QString &name, QStringView icon, Kit::Tone accent, const QString &text,
                              bool marked, QVariant value)
    {
        auto *row = new PrintChoiceRow(icon, accent, text, this);
        row->setObjectName(name);
        row->setTrailing(PrintChoiceRow::Trailing::Check);
        row->setMarked(marked, accent);
        // The value is captured by copy because the click comes long after addChoice() has
        // returned. Its type has to suit the one the caller names in showDialogFor(): a QString
        // for connections, a double for paper widths.
        connect(row, &QPushButton::clicked, this, [this, value]() { OverlayHost::close(this, value); });
        m_rows->addWidget(row);
        return row;
    }

private:
    QVBoxLayout *m_rows;
};


DialogOptions named(const QString &name)
{
    DialogOptions options;
    options.objectName = name;
    return options;
}

} // namespace

void PrintSettingsDialog::setSystemPrinterPicker(SystemPrinterPicker picker)
{
    // Takes effect from the next pick, as a running pickSystemPrinter() works on its own copy.
    // Passing an empty function brings the default picker back.
    systemPrinterPicker() = std::move(picker);
}

QCoro::Task<> PrintSettingsDialog::open(QWidget *context)
{
    // With a null context, or one that has no overlay host, the task completes at once and no
    // dialog is created.
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    const DialogOptions options = named(QStringLiteral("printSettingsDialog"));   // kept out of the co_await (GCC 12)
    // The context is handed over as the place to return to, not as the Qt parent, which stays null
    // here.
    co_await host->showDialog(new PrintSettingsDialog(context), options);
}

// The model is a child of the dialog and is deleted with it, so the lambdas below may use m_model
// as long as the dialog itself exists.
PrintSettingsDialog::PrintSettingsDialog(QWidget *context, QWidget *parent)
    : QWidget(parent), m_context(context), m_model(new PrintSettingsModel(this))
{
    setObjectName(QStringLiteral("printSettings"));
    // Setting up a printer from a row opens a fresh settings dialog over this one on purpose.
    setProperty(kMayStack, true);
    setMinimumWidth(kMinWidth);
    setMaximumWidth(kMaxWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    auto *title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(iconLabel(Icons::print, 26, Kit::Tone(Kit::Role::accent).color(), this, false));
    QLabel *titleText = textLabel(QStringLiteral("Print Settings"), AppTheme::TextStyle::TitleLarge, this, true);
    titleText->setObjectName(QStringLiteral("printSettingsTitle"));
    title->addWidget(titleText, 1);
    layout->addLayout(title);

    m_panel = new StatePanel(this);
    layout->addWidget(m_panel, 1);

    // Loading: a centred ring only.
    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("printSettingsLoading"));
    auto *loadingBox = new QVBoxLayout(loading);
    loadingBox->addWidget(new Spinner(32, Kit::Tone(Kit::Role::accent).color(), loading), 0, Qt::AlignCenter);
    m_panel->setLoadingView(loading);

    auto *content = new QWidget(m_panel);
    content->setObjectName(QStringLiteral("printSettingsContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_panel->setContent(content);
    // The model is in its loading state from construction, so the panel has the ring to show until
    // the first load() has read the values.
    m_panel->follow(m_model->loadState());

    QVBoxLayout *printer = addCard(column, QStringLiteral("printerSettingsCard"), QStringLiteral("Printer Settings"),
                                   QStringLiteral("Connection, printer & paper size"), content);
    // Creates a row with an empty label; refresh() supplies the text and the icon's tone.
    // Capturing by reference is fine here because the lambda is used only inside this constructor.
    const auto settingRow = [&](const QString &name, const QString &caption) {
        auto *row = new PrintChoiceRow(Icons::print, Kit::Role::accent, QString(), content);
        row->setObjectName(name);
        row->setCaption(caption);
        row->setTrailing(PrintChoiceRow::Trailing::Chevron);
        printer->addWidget(row);
        return row;
    };
    m_connectionRow = settingRow(QStringLiteral("connectionRow"), QStringLiteral("Connection"));
    m_printerRow = settingRow(QStringLiteral("printerRow"), QStringLiteral("Printer"));
    m_paperRow = settingRow(QStringLiteral("paperSizeRow"), QStringLiteral("Paper Size"));
    // A slot cannot await, so spawn() starts the coroutine and the click handler returns while the
    // picker is still open.
    connect(m_connectionRow, &QPushButton::clicked, this, [this]() { spawn(chooseConnection()); });
    connect(m_printerRow, &QPushButton::clicked, this, [this]() { spawn(choosePrinter()); });
    connect(m_paperRow, &QPushButton::clicked, this, [this]() { spawn(choosePaperSize()); });

    QVBoxLayout *autoPrint = addCard(column, QStringLiteral("autoPrintCard"), QStringLiteral("Auto Print"),
                                     QStringLiteral("Choose when to print automatically"), content);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    // Chips are appended in the order of autoPrintChoices(), and refresh() pairs chip i with
    // choice i. Skipping or reordering a chip here would mark the wrong mode there.
    for (const PrintSettingsModel::AutoPrintChoice &choice : PrintSettingsModel::autoPrintChoices()) {
        auto *chip = new Kit::Chip(choice.label, Kit::Role::accent, content);
        chip->setObjectName(QStringLiteral("autoPrint_") + choice.mode);
        const QString mode = choice.mode;
        connect(chip, &QPushButton::clicked, this, [this, mode]() { m_model->setAutoPrintMode(mode); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    autoPrint->addLayout(chips);

    QVBoxLayout *copies = addCard(column, QStringLiteral("copiesCard"), QStringLiteral("Copies"),
                                  QStringLiteral("Kitchen & receipt copies"), content);
    auto *steppers = new QHBoxLayout;
    steppers->setSpacing(16);
    // The enum values serve as array indices: Kitchen is 0 and Receipt is 1 in m_minus, m_counts
    // and m_plus. Both steppers must be built before refresh() runs, because it uses both slots
    // without a null check.
    steppers->addWidget(buildCopiesStepper(int(PrintSettingsModel::Copies::Kitchen), QStringLiteral("Kitchen")), 1);
    steppers->addWidget(buildCopiesStepper(int(PrintSettingsModel::Copies::Receipt), QStringLiteral("Receipt")), 1);
    copies->addLayout(steppers);

    auto *customize = new QPushButton(QStringLiteral("Customize Layout"), content);
    customize->setObjectName(QStringLiteral("customizeLayoutButton"));
    customize->setCursor(Qt::PointingHandCursor);
    customize->setIcon(QIcon(svgIconPixmap(Icons::layout, 18, Ground::surface(), devicePixelRatioF())));
    connect(customize, &QPushButton::clicked, this, &PrintSettingsDialog::customizeLayout);
    column->addWidget(customize);

    // Connected before the deferred load, so the changed() that load() emits reaches refresh().
    connect(m_model, &PrintSettingsModel::changed, this, &PrintSettingsDialog::refresh);
    // This first pass shows the model's initial values: "Not set" in the rows, the "ask" chip
    // marked and one copy of each kind. It has to come after all widgets exist. The timer below
    // uses the model as its context object, so a dialog destroyed before the event loop turns gets
    // no load.
    refresh();
    // Opened in the loading state; the stored values are read once it is up.
    QTimer::singleShot(0, m_model, &PrintSettingsModel::load);
}

// Builds one minus, count and plus group and stores its widgets at index `which`, which must be 0
// or 1. The count stays empty and the buttons keep their default state until refresh() sets them.
QWidget *PrintSettingsDialog::buildCopiesStepper(int which, const QString &label)
{
    const auto kind = PrintSettingsModel::Copies(which);
    // Prefix of the object names, which keeps the two groups apart: "kitchenCopiesMinus" against
    // "receiptCopiesMinus".
    const QString key = which == int(PrintSettingsModel::Copies::Kitchen) ? QStringLiteral("kitchen")
                                                                           : QStringLiteral("receipt");
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(textLabel(label, AppTheme::TextStyle::LabelLarge, box));
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    const auto stepButton = [&](QStringView icon, const QString &name, const QString &accessible) {
        auto *button = new QToolButton(box);
        button->setObjectName(name);
        button->setAccessibleName(accessible);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        QIcon glyph;
        glyph.addPixmap(svgIconPixmap(icon, 20, Ink::text(), devicePixelRatioF()), QIcon::Normal);
        // refresh() disables a button at its limit. Without a pixmap of its own for that state, Qt
        // would derive a greyed one from the normal glyph instead of using the hint colour.
        glyph.addPixmap(svgIconPixmap(icon, 20, Ink::hint(), devicePixelRatioF()), QIcon::Disabled);
        button->setIcon(glyph);
        return button;
    };
    m_minus[which] = stepButton(Icons::remove, key + QStringLiteral("CopiesMinus"), QStringLiteral("Fewer ") + label + QStringLiteral(" copies"));
    m_plus[which] = stepButton(Icons::add, key + QStringLiteral("CopiesPlus"), QStringLiteral("More ") + label + QStringLiteral(" copies"));
    m_counts[which] = textLabel(QString(), AppTheme::TextStyle::TitleMedium, box, true);
    m_counts[which]->setObjectName(key + QStringLiteral("CopiesCount"));
    m_counts[which]->setAlignment(Qt::AlignCenter);
    // Reserves room for the number, so the plus button does not shift as digits of different width
    // come and go.
    m_counts[which]->setMinimumWidth(28);
    row->addWidget(m_minus[which]);
    row->addWidget(m_counts[which]);
    row->addWidget(m_plus[which]);
    row->addStretch(1);
    column->addLayout(row);
    // The click changes no label itself: stepCopies() checks the limits, stores the new count and
    // emits changed(), which brings refresh() back to update the number and both buttons.
    connect(m_minus[which], &QToolButton::clicked, this, [this, kind]() { m_model->stepCopies(kind, -1); });
    connect(m_plus[which], &QToolButton::clicked, this, [this, kind]() { m_model->stepCopies(kind, +1); });
    return box;
}

// Copies model to widgets and never the other way. It cannot set off a store by itself, because
// the chips are connected to clicked(), while setChecked() emits only toggled().
void PrintSettingsDialog::refresh()
{
    const Kit::Tone unset(Kit::Role::negative, Kit::Shade::light);
    const Kit::Tone set(Kit::Role::positive, Kit::Shade::light);

    m_connectionRow->setLabel(m_model->connectionText());
    m_connectionRow->setIconPath(m_model->connectionIcon(), m_model->connectionType() ? set : unset);
    m_printerRow->setLabel(m_model->printerText());
    // The tone tells whether a name is held, not whether the printer can be reached: a name ending
    // in " (Disconnected)" still gets the positive tone.
    m_printerRow->setIconPath(Icons::print, m_model->printerName() ? set : unset);
    m_paperRow->setLabel(m_model->paperSizeText());
    // A missing paper size is drawn in the hint ink, not in the negative tone that a missing
    // connection or printer gets.
    m_paperRow->setIconPath(Icons::ruler, m_model->paperSize() ? Kit::Tone(Kit::Role::accent) : Kit::Words::hint);

    const QList<PrintSettingsModel::AutoPrintChoice> &choices = PrintSettingsModel::autoPrintChoices();
    // A stored mode equal to none of the three choices leaves every chip unchecked.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setChecked(choices[i].mode == m_model->autoPrintMode());

    // At 0 the minus button is disabled, at 5 the plus button, and from 1 to 4 both work. A stored
    // 7 is shown as 7 and can only be lowered.
    for (int which = 0; which < 2; ++which) {
        const int count = m_model->copies(PrintSettingsModel::Copies(which));
        m_counts[which]->setText(QString::number(count));
        m_minus[which]->setEnabled(PrintSettingsModel::canLower(count));
        m_plus[which]->setEnabled(PrintSettingsModel::canRaise(count));
    }
}

// Tells whether a printer was chosen, but the callers here ignore the answer and reload either
// way. Nothing of the dialog is used after the wait, so testing that it still exists is left to
// them.
QCoro::Task<bool> PrintSettingsDialog::pickSystemPrinter()
{
    // A copy, kept in the coroutine frame: the shared picker may be replaced while its task is
    // suspended, and that would destroy the function object being run.
    const SystemPrinterPicker picker = systemPrinterPicker();
    if (!picker)
        co_return co_await InvoicePrintService::showPrinterPickerDialog(this);
    co_return co_await picker(this);
}

// Runs in a fixed order: pick a type, store it, choose a printer for it, reload. Since the type is
// stored before the printer step, backing out of that step keeps the new type.
QCoro::Task<> PrintSettingsDialog::chooseConnection()
{
    // Turns null when the dialog is destroyed during a wait. Testing `this` would not show that,
    // so `self` is tested after each wait that is followed by member access.
    QPointer<PrintSettingsDialog> self(this);
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    auto *list = new ChoiceList(QStringLiteral("connectionPicker"), QStringLiteral("How is your printer connected?"), false);
    for (const PrintSettingsModel::ConnectionOption &option : PrintSettingsModel::connectionOptions()) {
        // With no type stored, the empty optional equals none of the option values, so no row is
        // marked.
        list->addChoice(QStringLiteral("connectionOption_") + option.value, option.icon, PrintSetup::connectionAccent(option.value),
                        option.label, m_model->connectionType() == option.value, option.value);
    }
    const DialogOptions options = named(QStringLiteral("connectionPickerDialog"));   // kept out of the co_await (GCC 12)
    const std::optional<QString> picked = co_await host->showDialogFor<QString>(list, options);
    // A picker closed without a choice ends here, with nothing stored and nothing reloaded.
    if (!picked || !self)
        co_return;
    // Only the store changes here. The Connection row keeps its old text until load() at the end
    // reads the new type back.
    m_model->saveConnectionType(*picked);
    // Bluetooth on a desktop first gets a note on pairing in Windows. WiFi, wired, and Bluetooth
    // elsewhere go straight to the printer picker.
    if (*picked == QLatin1String("bluetooth") && InvoicePrintService::isDesktop()) {
        // Built before the wait: GCC 12 mis-compiles a braced list inside a co_await expression.
        QList<DialogAction> actions;
        actions.append({QStringLiteral("Later"), false, DialogAction::Style::Text, QStringLiteral("bluetoothNoteLater")});
        actions.append(
            {QStringLiteral("Select Printer"), true, DialogAction::Style::Filled, QStringLiteral("bluetoothNoteSelect")});
        const std::optional<QVariant> answer =
            co_await AlertDialog::show(this, QStringLiteral("Bluetooth on Desktop"), PrintSetup::bluetoothOnDesktopText(), actions);
        if (!self)
            co_return;
        // "Later" answers false and a dismissed note answers nothing. Both skip the picker but
        // still go on to the reload, because the connection type has already been stored.
        if (answer && answer->toBool())
            co_await pickSystemPrinter();
    } else {
        co_await pickSystemPrinter();
    }
    // Tested again because the printer picker was one more wait in which the dialog could have
    // gone.
    if (self)
        m_model->load();
}

// Follows the model's printerRowAction(): with a connection type held it opens the system picker
// and reloads, and without one it offers to start the set-up.
QCoro::Task<> PrintSettingsDialog::choosePrinter()
{
    QPointer<PrintSettingsDialog> self(this);
    if (m_model->printerRowAction() == PrintSettingsModel::PrinterRowAction::PickSystemPrinter) {
        co_await pickSystemPrinter();
        if (self)
            m_model->load();
        co_return;
    }
    QList<DialogAction> actions;
    actions.append({QStringLiteral("Cancel"), false, DialogAction::Style::Text, QStringLiteral("setupPrinterCancel")});
    actions.append(
        {QStringLiteral("Setup Printer"), true, DialogAction::Style::Filled, QStringLiteral("setupPrinterConfirm")});
    const std::optional<QVariant> answer = co_await AlertDialog::show(
        this, QStringLiteral("Setup Printer"),
        QStringLiteral("You need to set up your printer before printing. Choose how your printer is connected "
                       "(Bluetooth, WiFi, USB, etc.)"),
        actions);
    // `self` has to hold before m_context, a member, is read below. The context can vanish on its
    // own while the dialog lives, and then this dialog serves as the context of the new one.
    if (!answer || !answer->toBool() || !self)
        co_return;
    // A second dialog over this one; this one keeps what it shows.
    co_await open(m_context ? m_context.data() : this);
}

QCoro::Task<> PrintSettingsDialog::choosePaperSize()
{
    QPointer<PrintSettingsDialog> self(this);
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    auto *list = new ChoiceList(QStringLiteral("paperSizePicker"), QStringLiteral("Select Receipt Size"), true);
    const QList<PaperSize> &sizes = InvoicePrintService::paperSizes();
    for (int i = 0; i < sizes.size(); ++i) {
        // The mark depends on exact equality of two doubles, so a stored width that differs at all
        // from the listed ones marks no row. Object names count by position: paperSize_0,
        // paperSize_1 and so on.
        list->addChoice(QStringLiteral("paperSize_%1").arg(i), Icons::ruler, Kit::Role::accent,
                        sizes[i].label, m_model->paperSize() == sizes[i].widthInMm, sizes[i].widthInMm);
    }
    const DialogOptions options = named(QStringLiteral("paperSizePickerDialog"));   // kept out of the co_await (GCC 12)
    const std::optional<double> width = co_await host->showDialogFor<double>(list, options);
    if (!width || !self)
        co_return;
    // Stores the width without touching the model's copy. The notice therefore builds its label
    // from *width, and the load() after it brings the Paper Size row up to date.
    m_model->savePaperSize(*width);
    showNotice(m_context, NoticeKind::Information, Icons::ruler,
               QStringLiteral("Receipt size updated"), InvoicePrintService::getPaperSizeLabel(*width));
    m_model->load();
}

void PrintSettingsDialog::customizeLayout()
{
    // Copied to a local before closing, since the dialog may be destroyed from then on. No member
    // may be used after the close() call.
    QPointer<QWidget> context = m_context;
    OverlayHost::close(this);
    // Falls back to the root navigator when the context widget no longer exists; if no navigator
    // is found, the dialog just closes.
    Navigator *navigator = context ? Navigator::of(context) : Navigator::root();
    if (navigator)
        (void)navigator->push(ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::ReceiptKotEditor)));
}
