/*
 * Lets the user pick the default printer from those the system reports. pickSystemPrinter fetches
 * the list, shows a SystemPrinterPicker built from it, and stores the printer whose row index the
 * dialog returns. The index is the only link between the dialog and the coroutine, so both must
 * use the list in the same order. With no printers the dialog shows instructions in place of the
 * rows.
 */
#include "printing/system_printer_picker.h"
#include "printing/invoice_print_service.h"
#include "printing/print_choice_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

QString SystemPrinterPickerModel::title() const
{
    return isEmpty() ? QStringLiteral("No Printers Found") : QStringLiteral("Select Printer");
}

QString SystemPrinterPickerModel::closeLabel() const
{
    return isEmpty() ? QStringLiteral("OK") : QStringLiteral("Cancel");
}

QString SystemPrinterPickerModel::noPrintersText()
{
    return QStringLiteral("No printers are installed on this computer.\n"
                          "\n"
                          "To add a printer:\n"
                          "1. Open Windows Settings\n"
                          "2. Go to Printers & scanners\n"
                          "3. Click \"Add device\"\n"
                          "4. Come back here and try again");
}

namespace {
} // namespace

// The model is fixed once the dialog is built: title, icon, body and buttons are all chosen from
// it here and not updated later.
SystemPrinterPicker::SystemPrinterPicker(SystemPrinterPickerModel model, QWidget *parent)
    : QWidget(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("systemPrinterPicker"));
    setMinimumWidth(320);
    setMaximumWidth(kMaxWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(m_model.isEmpty()
                         ? iconLabel(Icons::reportProblem, 24, Kit::Tone(Kit::Role::warning, Kit::Shade::light).color(), this, false)
                         : iconLabel(Icons::print, 24, Kit::Tone(Kit::Role::positive, Kit::Shade::dark).color(), this, false));
    auto *titleText = new QLabel(m_model.title(), this);
    titleText->setObjectName(QStringLiteral("systemPickerTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    titleText->setFont(titleFont);
    title->addWidget(titleText, 1);
    layout->addLayout(title);

    if (m_model.isEmpty()) {
        layout->addWidget(iconLabel(Icons::printDisabled, 48, Ink::hint(), this, false), 0, Qt::AlignHCenter);
        auto *guide = new QLabel(SystemPrinterPickerModel::noPrintersText(), this);
        guide->setObjectName(QStringLiteral("systemPickerGuide"));
        guide->setAlignment(Qt::AlignCenter);
        // The guide has long lines and the dialog is at most kMaxWidth wide, so the text has to
        // wrap.
        guide->setWordWrap(true);
        guide->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium));
        setTextRole(guide, TextRole::Muted);
        layout->addWidget(guide);
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("systemPickerList"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *holder = new QWidget(scroll);
        auto *list = new QVBoxLayout(holder);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(8);
        // Adds up the rows' height hints and the gaps to size the list. Three rows of 56 with a
        // spacing of 8 give 3 * 64 = 192; seven give 448, which is capped at 360 and scrolls.
        int rowsHeight = 0;
        for (int i = 0; i < m_model.printers.size(); ++i) {
            const SystemPrinter &printer = m_model.printers[i];
            // The match is by name alone, so printers that share the saved name are all marked.
            const bool saved = m_model.isSaved(i);
            const Kit::Tone savedTone(Kit::Role::positive, Kit::Shade::dark);
            auto *row = new PrintChoiceRow(Icons::print, saved ? savedTone : Kit::Tone(Kit::Role::accent), printer.name, holder);
            row->setObjectName(QStringLiteral("systemPrinter_%1").arg(i));
            if (printer.isDefault)
                row->setDetail(QStringLiteral("System Default"));
            row->setTrailing(saved ? PrintChoiceRow::Trailing::Check : PrintChoiceRow::Trailing::None);
            row->setMarked(saved, savedTone);
            // The row index is captured by value and becomes the dialog's result, which
            // pickSystemPrinter reads as an int.
            connect(row, &QPushButton::clicked, this, [this, i]() { OverlayHost::close(this, QVariant(i)); });
            list->addWidget(row);
            rowsHeight += row->sizeHint().height() + list->spacing();
        }
        list->addStretch(1);
        scroll->setWidget(holder);
        scroll->setMinimumHeight(std::min(rowsHeight, int(kMaxListHeight)));
        layout->addWidget(scroll, 1);
    }

    // Stays empty unless there is something to clear. The function captures nothing, so it does
    // not depend on the picker being alive.
    std::function<void()> clear;
    if (m_model.canClear())
        clear = []() { InvoicePrintService::clearDefaultPrinter(); };
    layout->addLayout(PrintChoiceRow::pickerButtons(this, QStringLiteral("systemPickerClear"), clear,
                                                    QStringLiteral("systemPickerClose"), m_model.closeLabel()));
}

// Returns true once a choice has been stored. If the page goes before the dialog opens the result
// is false, but a choice made in the dialog is stored even if the page has gone since.
QCoro::Task<bool> pickSystemPrinter(QWidget *context)
{
    // The page can be deleted during either wait. The QPointer then turns null, so after the first
    // co_await use view and not context.
    QPointer<QWidget> view(context);
    SystemPrinterPickerModel model;
    model.printers = co_await SystemPrinting::instance().listPrinters();   // a failure reaches the caller
    model.savedName = InvoicePrintService::getSavedPrinterName();
    if (!view)
        co_return false;
    OverlayHost *host = OverlayHost::of(view);
    if (!host)
        co_return false;
    // The model is moved into the picker below, so a copy of the list is kept to look up the
    // chosen index. QList shares its data, which makes the copy cheap.
    const QList<SystemPrinter> printers = model.printers;
    DialogOptions options;
    options.objectName = QStringLiteral("systemPrinterPickerDialog");
    const std::optional<int> chosen = co_await host->showDialogFor<int>(new SystemPrinterPicker(std::move(model)), options);
    // Closing without a choice gives no value. The range test protects the lookup below: with
    // three printers only 0 to 2 pass.
    if (!chosen || *chosen < 0 || *chosen >= printers.size())
        co_return false;
    const SystemPrinter printer = printers[*chosen];
    InvoicePrintService::saveDefaultPrinter(printer.name, printer.url);
    // Only the message needs the page; the printer is already stored by now.
    if (view)
        showSnackMessage(view, QStringLiteral("Default printer set to: ") + printer.name, SnackKind::Plain);
    co_return true;
}
