/*
 * Shows the print options for one order: which connection and receipt size are in use, tiles for
 * printing the quick set, the invoice or the ticket, and a way out of the dialog. Settings flow
 * one way: the pickers save a choice through InvoicePrintService, loadSavedPreferences() reads the
 * saved values back into the members, and refresh() draws the cards and tile texts from them. A
 * print first has to pass ensurePrinterIsSet(), then goes to the Bluetooth service or the PDF
 * service depending on the connection type. The operations are coroutines started from clicks, and
 * the dialog can be closed while one is waiting, so they hold a QPointer to it and test that
 * before touching members again. The print engines and the system printer picker can be replaced
 * for the whole process through shared hooks.
 */
#include "printing/pos_print_options_dialog.h"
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
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include "ui/kit/panel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Replacements for the built-in services, shared by every dialog in the process. An empty function
// means the built-in service is used.
struct Hooks
{
    PosPrintOptionsDialog::PrintEngine thermal;
    PosPrintOptionsDialog::PrintEngine pdf;
    PosPrintOptionsDialog::SystemPrinterPicker picker;
};

// The static is created on the first call, so the setters can be used before a dialog exists. What
// they set stays in force for dialogs opened later as well.
Hooks &hooks()
{
    static Hooks h;
    return h;
}

// The width handed to the engines when no receipt size is saved. The size card and the tiles still
// say "Not set" in that case.
constexpr double kDefaultWidthMm = 76.2;


// "ticket" has no branch of its own: it gets the last title, and so does a print type not named
// here.
QString printingTitle(const QString &printType)
{
    if (printType == QLatin1String("quick"))
        return QStringLiteral("Quick Print");
    if (printType == QLatin1String("invoice"))
        return QStringLiteral("Invoice");
    return QStringLiteral("Order Ticket");
}

// The label wraps, so its height depends on the width it gets. That is one reason sizeHint() asks
// the layout for a height at a given width.
QLabel *boldLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(style);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// A titled list of choice rows, closed with the chosen row's value; an optional Cancel closes it empty.
QWidget *choiceDialog(const QString &name, const QString &title, QVBoxLayout **rows, bool withCancel)
{
    // Created without a parent; the callers fill in the rows and then hand the body to the overlay
    // host.
    auto *body = new QWidget;
    body->setObjectName(name);
    body->setMaximumWidth(PosPrintOptionsDialog::kMaxWidth);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(boldLabel(title, AppTheme::TextStyle::TitleLarge, body));
    *rows = new QVBoxLayout;
    (*rows)->setSpacing(8);
    // The empty rows layout goes in before the Cancel button, so rows the caller adds afterwards
    // still appear above it.
    layout->addLayout(*rows);
    if (withCancel) {
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), body);
        cancel->setObjectName(name + QStringLiteral("Cancel"));
        QObject::connect(cancel, &QPushButton::clicked, body, [body]() { OverlayHost::close(body); });
        layout->addWidget(cancel);
    }
    return body;
}

// Adds one row that ends the dialog with its value. The type stored in value has to be the one the
// caller awaits: a QString for showDialogFor<QString>, a double for showDialogFor<double>.
PrintChoiceRow *choiceRow(QWidget *body, QVBoxLayout *rows, const QString &name, QStringView icon,
                          Kit::Tone accent, const QString &text, const QString &detail, bool marked, QVariant value)
{
    auto *row = new PrintChoiceRow(icon, accent, text, body);
    row->setObjectName(name);
    if (!detail.isEmpty())
        row->setDetail(detail);
    row->setTrailing(marked ? PrintChoiceRow::Trailing::Check : PrintChoiceRow::Trailing::None);
    row->setMarked(marked, accent);
    // Closing the body with the value is what resumes the coroutine waiting on the dialog. The
    // value is captured by copy, since the caller's loop variable is gone by the time of the
    // click.
    QObject::connect(row, &QPushButton::clicked, body, [body, value]() { OverlayHost::close(body, value); });
    rows->addWidget(row);
    return row;
}

// Builds the host's options. With dismissible set to false the dialog cannot be left by clicking
// the barrier around it.
DialogOptions named(const QString &name, bool dismissible = true)
{
    DialogOptions options;
    options.objectName = name;
    options.barrierDismissible = dismissible;
    return options;
}
} // namespace

// ---- opening ----

QCoro::Task<> PosPrintOptionsDialog::openAfterSale(QWidget *context, QString orderId, Action onViewOrderDetails,
                                                   Action onStartNewOrder)
{
    auto *dialog = new PosPrintOptionsDialog(std::move(orderId), QStringLiteral("Order Placed Successfully!"),
                                             std::move(onViewOrderDetails), std::move(onStartNewOrder));
    co_await open(context, dialog);
}

// Passes no actions, which gives the dialog its close icon, a "Close Options" button and a barrier
// that dismisses it.
QCoro::Task<> PosPrintOptionsDialog::openForOrder(QWidget *context, QString orderId)
{
    auto *dialog = new PosPrintOptionsDialog(std::move(orderId), QStringLiteral("Print Options"));
    co_await open(context, dialog);
}

// Waits until the dialog is closed. It takes over the dialog pointer in both outcomes: the host
// shows it, or it is deleted here.
QCoro::Task<> PosPrintOptionsDialog::open(QWidget *context, PosPrintOptionsDialog *dialog)
{
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    // Without a host nothing else would own the dialog, which was created without a parent, so it
    // would leak if not deleted here.
    if (!host) {
        delete dialog;
        co_return;
    }
    // One action is enough to make the dialog non-dismissible, so a stray click outside cannot
    // skip the step after a sale. buildView() uses the same condition for the close icon; keep the
    // two in step.
    const bool dismissible = !dialog->m_onViewOrderDetails && !dialog->m_onStartNewOrder;
    const DialogOptions options = named(QStringLiteral("posPrintOptionsDialog"), dismissible);
    co_await host->showDialog(dialog, options);
}

void PosPrintOptionsDialog::close()
{
    OverlayHost::close(this);
}

// Replaces both engines at once: passing an empty function for one of them puts that one back to
// its built-in service.
void PosPrintOptionsDialog::setEngines(PrintEngine thermal, PrintEngine pdf)
{
    hooks().thermal = std::move(thermal);
    hooks().pdf = std::move(pdf);
}

void PosPrintOptionsDialog::setSystemPrinterPicker(SystemPrinterPicker picker)
{
    hooks().picker = std::move(picker);
}

// Only the first eight characters are shown: "1234567890" becomes "Order #12345678". A shorter id
// appears whole, and an empty id gives an empty text instead of a bare "Order #".
QString PosPrintOptionsDialog::orderChipText(const QString &orderId)
{
    return orderId.isEmpty() ? QString() : QStringLiteral("Order #") + orderId.left(8);
}

// The first warning is always allowed. After that more than kWarningSpacingSeconds must have
// passed; a gap of exactly that many seconds is still refused.
bool PosPrintOptionsDialog::warningAllowed(const std::optional<QDateTime> &last, const QDateTime &now)
{
    return !last || last->secsTo(now) > kWarningSpacingSeconds;
}

// ---- the view ----

PosPrintOptionsDialog::PosPrintOptionsDialog(QString orderId, QString title, Action onViewOrderDetails,
                                             Action onStartNewOrder, QWidget *parent)
    : QWidget(parent)
    , m_orderId(std::move(orderId))
    , m_title(std::move(title))
    , m_onViewOrderDetails(std::move(onViewOrderDetails))
    , m_onStartNewOrder(std::move(onStartNewOrder))
{
    setObjectName(QStringLiteral("posPrintOptions"));
    setMaximumWidth(kMaxWidth);
    setMinimumWidth(340);
    // The order matters: fitToWindow() and refresh() use the widgets that buildView() creates. The
    // first refresh() draws the "Not set" state, and the load started last replaces it with the
    // saved settings.
    buildView();
    fitToWindow();
    refresh();
    spawn(loadSavedPreferences());
}

PosPrintOptionsDialog::~PosPrintOptionsDialog() = default;

void PosPrintOptionsDialog::buildView()
{

    auto *outer = new QVBoxLayout(this);
    // No margins here and no frame on the scroll area, so the content's height is the dialog's
    // height. sizeHint() relies on this by measuring the content alone.
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("printOptionsScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("printOptionsContent"));
    // Its height is the one its width needs, not the sum of its wrapped texts' narrowest forms:
    // the scroll bar shows only when that does not fit.
    m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto *column = new QVBoxLayout(m_content);
    m_column = column;
    scroll->setWidget(m_content);

    m_badge = new QLabel(m_content);
    m_badge->setObjectName(QStringLiteral("successBadge"));
    column->addWidget(m_badge, 0, Qt::AlignHCenter);

    m_titleLabel = boldLabel(m_title, AppTheme::TextStyle::TitleLarge, m_content);
    m_titleLabel->setObjectName(QStringLiteral("printOptionsTitle"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_titleLabel);

    if (!m_orderId.isEmpty()) {
        auto *chip = new TranslatedText(orderChipText(m_orderId), m_content);
        chip->setObjectName(QStringLiteral("orderChip"));
        chip->setAlignment(Qt::AlignCenter);
        // The pill is the translated text's inner label.
        if (auto *pill = chip->findChild<QLabel *>(QStringLiteral("translatedTextLabel")))
            Kit::asBadge(pill, AppTheme::Role::accent, Kit::BadgeGround::toned);
        column->addWidget(chip, 0, Qt::AlignHCenter);
    }

    auto *cards = new QHBoxLayout;
    cards->setSpacing(8);
    // The cards start without text; refresh() fills in label, caption, tint and icon, so there is
    // one place that decides what they show.
    m_connectionCard = new PrintChoiceRow(Icons::print, Kit::Tone(Kit::Role::negative, Kit::Shade::light), QString(), m_content);
    m_connectionCard->setObjectName(QStringLiteral("connectionCard"));
    connect(m_connectionCard, &QPushButton::clicked, this, [this]() { spawn(showConnectionTypePicker()); });
    m_sizeCard = new PrintChoiceRow(Icons::ruler, Kit::Words::hint, QString(), m_content);
    m_sizeCard->setObjectName(QStringLiteral("sizeCard"));
    connect(m_sizeCard, &QPushButton::clicked, this, [this]() { spawn(showPaperSizeSelector()); });
    // Two equal halves whatever their texts; a long printer name wraps inside its card.
    for (PrintChoiceRow *card : {m_connectionCard, m_sizeCard}) {
        QSizePolicy policy = card->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        card->setSizePolicy(policy);
        // One line: a half card is too narrow to wrap a name readably; the whole name is its tooltip.
        if (auto *text = card->findChild<QLabel *>(QStringLiteral("choiceText")))
            text->setWordWrap(false);
        cards->addWidget(card, 1);
    }
    column->addLayout(cards);

    // Adds one tile to the column and records it in m_tiles, through which fitToWindow() adjusts
    // the padding. It captures locals by reference and is only good inside buildView(); the
    // actions it stores capture the dialog instead.
    const auto tile = [&](const QString &name, QStringView icon, Kit::Tone tint, const QString &text,
                          std::function<void()> action, bool highlighted = false) {
        auto *row = new PrintChoiceRow(icon, tint, text, m_content);
        row->setObjectName(name);
        row->setTrailing(PrintChoiceRow::Trailing::Chevron);
        row->setMarked(highlighted, Kit::Role::accent);
        connect(row, &QPushButton::clicked, this, std::move(action));
        column->addWidget(row);
        m_tiles.append(row);
        return row;
    };
    // The callback receives the dialog and has to close it if it wants to; the tile itself leaves
    // it open.
    if (m_onViewOrderDetails) {
        tile(QStringLiteral("viewOrderDetailsTile"), Icons::eye, Kit::Role::accent, QStringLiteral("View Order Details"),
             [this]() { m_onViewOrderDetails(this); })
            ->setDetail(QStringLiteral("Review items and payments"));
    }
    // The order in which tiles enter m_sizeTiles is fixed: quick, invoice, ticket. refresh() pairs
    // them by index with its list of subtitles, so a new or moved tile needs the same change
    // there.
    m_sizeTiles.append(tile(QStringLiteral("quickPrintTile"), Icons::print, Kit::Role::accent,
                            QStringLiteral("Quick Print"), [this]() { spawn(handlePrint(QStringLiteral("quick"))); }, true));
    m_sizeTiles.append(tile(QStringLiteral("printInvoiceTile"), Icons::print, Kit::Tone(Kit::Role::positive, Kit::Shade::dark),
                            QStringLiteral("Print Invoice"), [this]() { spawn(handlePrint(QStringLiteral("invoice"))); }));
    m_sizeTiles.append(tile(QStringLiteral("printTicketTile"), Icons::print, Kit::Tone(Kit::Role::warning, Kit::Shade::light),
                            QStringLiteral("Print Order Ticket"), [this]() { spawn(handlePrint(QStringLiteral("ticket"))); }));
    tile(QStringLiteral("customizeLayoutTile"), Icons::layout, Hue::indigo, QStringLiteral("Customize Layout"),
         [this]() { customizeLayout(); })
        ->setDetail(QStringLiteral("Edit receipt & KOT sections, auto-cut, break lines"));

    // Decided once while building and captured by value, so the button's text, object name and
    // click action always agree.
    const bool startNew = bool(m_onStartNewOrder);
    auto *bottom = new QPushButton(startNew ? QStringLiteral("Start New Order") : QStringLiteral("Close Options"), m_content);
    bottom->setObjectName(startNew ? QStringLiteral("startNewOrderButton") : QStringLiteral("closeOptionsButton"));
    m_bottomButton = bottom;
    connect(bottom, &QPushButton::clicked, this, [this, startNew]() {
        if (startNew)
            m_onStartNewOrder(this);
        else
            close();
    });
    column->addWidget(bottom);

    // The veil over the content while a print runs.
    m_veil = new QWidget(this);
    m_veil->setObjectName(QStringLiteral("processingVeil"));
    m_veil->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(m_veil, Kit::Panel::band, Kit::Fill::veil);
    auto *veilBox = new QVBoxLayout(m_veil);
    veilBox->addStretch(1);
    veilBox->addWidget(new Spinner(36, Kit::Tone(Kit::Role::accent).color(), m_veil), 0, Qt::AlignHCenter);
    auto *processing = new TranslatedText(QStringLiteral("Processing..."), m_veil);
    processing->setObjectName(QStringLiteral("processingText"));
    processing->setAlignment(Qt::AlignCenter);
    veilBox->addWidget(processing);
    veilBox->addStretch(1);
    m_veil->hide();

    // Only a dialog opened without follow-up actions gets the corner icon, matching the
    // dismissible barrier set in open().
    if (!m_onViewOrderDetails && !m_onStartNewOrder) {
        m_closeIcon = new QToolButton(this);
        m_closeIcon->setObjectName(QStringLiteral("printOptionsCloseIcon"));
        m_closeIcon->setAccessibleName(QStringLiteral("Close"));
        m_closeIcon->setAutoRaise(true);
        m_closeIcon->setIcon(QIcon(svgIconPixmap(Icons::close, 20, Ink::muted(), devicePixelRatioF())));
        connect(m_closeIcon, &QToolButton::clicked, this, &PosPrintOptionsDialog::close);
    }
}

// Picks one of four tightness levels from the window's height and applies sizes to match. At level
// 2, for example, the edges are 12, the spacing 6, the badge 44 and the tile padding 6; level 1
// differs from it only in keeping a tile padding of 10. It needs the badge, title and bottom
// button to exist already.
void PosPrintOptionsDialog::fitToWindow()
{
    if (!m_column)
        return;   // still being built
    QWidget *top = window();
    // The dialog can move to another window, so the filter is taken off the old one before it goes
    // onto the new one. A dialog that is its own window watches nothing, as its own height says
    // nothing about the room around it.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top != this ? top : nullptr;
        if (m_watchedWindow)
            m_watchedWindow->installEventFilter(this);
    }
    // Not yet in a window: as roomy as it gets.
    const int height = m_watchedWindow ? m_watchedWindow->height() : kTightBelow;
    const int tightness = height < kTightestBelow ? 3 : height < kTightTilesBelow ? 2 : height < kTightBelow ? 1 : 0;
    // Resizing a window sends many events; stopping here while the level is unchanged avoids
    // rendering the badge and laying out the column again for each of them.
    if (tightness == m_tightness)
        return;
    m_tightness = tightness;
    const bool tight = tightness >= 1;
    const bool tightest = tightness >= 3;
    const int edge = tightest ? 8 : tight ? 12 : 18;
    m_column->setContentsMargins(14, edge, 14, edge);
    m_column->setSpacing(tightest ? 4 : tight ? 6 : 10);
    const int badge = tightest ? 36 : tight ? 44 : 56;
    m_badge->setPixmap(svgIconPixmap(Icons::checkCircle, badge, Kit::Tone(Kit::Role::positive, Kit::Shade::dark).color(), devicePixelRatioF()));
    QFont heading = AppTheme::textStyle(tightest ? AppTheme::TextStyle::TitleMedium : AppTheme::TextStyle::TitleLarge);
    heading.setBold(true);
    m_titleLabel->setFont(heading);
    m_bottomButton->setMinimumHeight(tightest ? 34 : tight ? 38 : 44);
    const int tilePadding = tightest ? 4 : tightness >= 2 ? 6 : 10;
    for (PrintChoiceRow *tile : m_tiles)
        tile->setVerticalPadding(tilePadding);
    // Margins, fonts and paddings have changed the content's height, so the parent layout must ask
    // for sizeHint() again.
    updateGeometry();
}

// The constructor runs before the dialog sits in its final window. Being given a parent or being
// shown is when window() can change, so the fit is worked out again then, after the base class has
// handled the event.
bool PosPrintOptionsDialog::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        fitToWindow();
    return handled;
}

// Reacts to the window's resize but does not consume it: the base class result is returned, so the
// window still gets its own event.
bool PosPrintOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        fitToWindow();
    return QWidget::eventFilter(watched, event);
}

QSize PosPrintOptionsDialog::sizeHint() const
{
    // As tall as the whole content; the host caps it at the window and the content then scrolls.
    QLayout *layout = m_content->layout();
    // Wrapped texts need more height at less width, so the height is worked out for kMaxWidth, the
    // width the hint asks for. If the dialog ends up narrower, the content may need more than this
    // and scrolls.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(kMaxWidth) : layout->totalSizeHint().height();
    return QSize(kMaxWidth, height);
}

void PosPrintOptionsDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The veil follows the dialog's full area even while hidden, so it already covers everything
    // when a print starts.
    m_veil->setGeometry(rect());
    if (m_closeIcon) {
        m_closeIcon->adjustSize();
        m_closeIcon->move(width() - m_closeIcon->width() - 8, 8);
        m_closeIcon->raise();
    }
}

// Brings the widgets in line with the members and emits stateChanged(). Call it after changing the
// connection type, printer name, paper size or processing flag; none of them updates the view by
// itself.
void PosPrintOptionsDialog::refresh()
{
    // The tint depends only on whether there is a printer name. A name carrying the "
    // (Disconnected)" suffix counts as set too.
    const bool printerSet = m_printerName.has_value();
    const Kit::Tone connectionTint(printerSet ? Kit::Role::positive : Kit::Role::negative, Kit::Shade::light);
    m_connectionCard->setIconPath(m_connectionType ? InvoicePrintService::getConnectionTypeIcon(m_connectionType)
                                                   : Icons::print,
                                  connectionTint);
    // The kind of connection small above, the printer below it.
    m_connectionCard->setCaption(m_connectionType ? InvoicePrintService::getConnectionTypeLabel(m_connectionType)
                                                  : QStringLiteral("Printer"));
    m_connectionCard->setLabel(m_printerName.value_or(QStringLiteral("Not set")));
    m_connectionCard->setToolTip(m_connectionCard->label());
    m_connectionCard->setMarked(true, connectionTint);

    const Kit::Tone sizeTint = m_paperSize ? Kit::Tone(Kit::Role::accent) : Kit::Words::hint;
    const QString sizeLabel = m_paperSize ? InvoicePrintService::getPaperSizeLabel(*m_paperSize) : QStringLiteral("Not set");
    m_sizeCard->setIconPath(Icons::ruler, sizeTint);
    m_sizeCard->setLabel(QStringLiteral("Receipt Size"));
    m_sizeCard->setDetail(sizeLabel);
    m_sizeCard->setMarked(true, sizeTint);

    const QStringList subtitles{QStringLiteral("2 Tickets + 1 Invoice ("), QStringLiteral("Invoice only ("),
                                QStringLiteral("Kitchen ticket (")};
    // Pairs tiles and subtitles by index, so there must be no more tiles than subtitles. With no
    // size saved, i = 1 gives "Invoice only (Not set)".
    for (int i = 0; i < m_sizeTiles.size(); ++i)
        m_sizeTiles[i]->setDetail(subtitles[i] + sizeLabel + QStringLiteral(")"));

    m_veil->setVisible(m_isProcessing);
    if (m_isProcessing)
        m_veil->raise();
    // Has to come after raising the veil: the icon then lies on top, so the dialog can still be
    // closed during a print.
    if (m_closeIcon)
        m_closeIcon->raise();
    Q_EMIT stateChanged();
}

// ---- operations ----

QCoro::Task<> PosPrintOptionsDialog::loadSavedPreferences()
{
    const LatestOnly::Ticket load = m_loads.next();
    std::optional<QString> type = InvoicePrintService::getSavedConnectionType();
    std::optional<QString> printer;
    // For Bluetooth the name comes from the Bluetooth service and shows the link's state: a saved
    // "Till" that is not connected becomes "Till (Disconnected)". With no saved name the printer
    // stays empty and the card says "Not set".
    if (type == QLatin1String("bluetooth")) {
        if (BluetoothPrintService::isBluetoothAvailable()) {
            const bool connected = BluetoothPrintService::isConnected();
            const std::optional<QString> name = BluetoothPrintService::getSavedPrinterName();
            if (name)
                printer = connected ? *name : *name + QStringLiteral(" (Disconnected)");
        } else {
            // Clears the type for this view only; the saved setting is not written. While
            // Bluetooth is unavailable the card therefore shows no connection, and a print attempt
            // asks for printer setup.
            type.reset();
        }
    } else {
        printer = InvoicePrintService::getSavedPrinterName();
    }
    const std::optional<double> paper = InvoicePrintService::getSavedPaperSize();
    // Loads overlap only in time; the latest started one sets the state.
    if (!load.isCurrent())
        co_return;
    m_connectionType = type;
    m_printerName = printer;
    m_paperSize = paper;
    refresh();
}

// Both Bluetooth warnings share this one time stamp, so a "Bluetooth is OFF" notice also holds
// back a "Printer not reachable" notice that would follow too soon. The time is recorded only when
// the warning is allowed, so refused attempts do not lengthen the wait.
bool PosPrintOptionsDialog::tryWarning()
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!warningAllowed(m_lastPrinterWarningAt, now))
        return false;
    m_lastPrinterWarningAt = now;
    return true;
}

QCoro::Task<bool> PosPrintOptionsDialog::pickSystemPrinter()
{
    // A copy, which lives in the coroutine while the picker is open, so replacing the hook
    // meanwhile does not affect the running call.
    const SystemPrinterPicker picker = hooks().picker;
    if (picker)
        co_return co_await picker(this);
    co_return co_await InvoicePrintService::showPrinterPickerDialog(this);
}

// Returns true when printing may go on. It may ask for setup, open a picker or connect on the way,
// and it reports its own failures, so the caller just stops on false.
QCoro::Task<bool> PosPrintOptionsDialog::ensurePrinterIsSet()
{
    QPointer<PosPrintOptionsDialog> self(this);
    if (!m_connectionType) {
        QList<DialogAction> actions;
        actions.append({QStringLiteral("Cancel"), false, DialogAction::Style::Text, QStringLiteral("setupPrinterCancel")});
        actions.append(
            {QStringLiteral("Setup Printer"), true, DialogAction::Style::Filled, QStringLiteral("setupPrinterConfirm")});
        const QString text = QStringLiteral("You need to set up your printer before printing. Choose how your "
                                            "printer is connected (Bluetooth, WiFi, USB, etc.)");
        const std::optional<QVariant> answer = co_await AlertDialog::show(this, QStringLiteral("Setup Printer"), text, actions);
        // Cancel, closing without an answer and the dialog having gone away all end the print
        // quietly. self is tested first, before anything that could lead back to members.
        if (!self || !answer || !answer->toBool())
            co_return false;
        // The picker saves the choice and reloads the preferences before it returns, so the line
        // below sees the new type. A completed setup thus continues with the print without a
        // second click.
        co_await showConnectionTypePicker();
        co_return self && m_connectionType.has_value();
    }
    // For the other connection types having a type is enough here; whether a printer name is saved
    // is not checked.
    if (*m_connectionType != QLatin1String("bluetooth"))
        co_return true;

    if (!BluetoothPrintService::isBluetoothAvailable()) {
        // When a warning was given a short while ago the print stops without a message, so
        // repeated clicks do not pile up notices.
        if (!tryWarning())
            co_return false;
        showNotice(this, NoticeKind::Failure, Icons::bluetoothDisabled,
                   QStringLiteral("Bluetooth is OFF"),
                   QStringLiteral("Please turn on Bluetooth and try again."),
                   std::chrono::milliseconds(kWarningNoticeMs));
        co_await loadSavedPreferences();
        co_return false;
    }
    if (!BluetoothPrintService::hasDefaultPrinter()) {
        // The picker's result is not used; whether a default printer exists afterwards decides.
        // Cancelling with none saved therefore yields false.
        co_await BluetoothPrintService::showPrinterPickerDialog(this);
        if (!self)
            co_return false;
        co_await loadSavedPreferences();
        co_return BluetoothPrintService::hasDefaultPrinter();
    }
    if (BluetoothPrintService::isConnected())
        co_return true;
    const bool connected = co_await BluetoothPrintService::connectToSavedPrinter();
    if (!self)
        co_return false;
    if (connected) {
        // The link has just changed, so the reload removes " (Disconnected)" from the printer's
        // name on the card.
        co_await loadSavedPreferences();
        co_return true;
    }
    if (tryWarning()) {
        showNotice(this, NoticeKind::Warning, Icons::printDisabled,
                   QStringLiteral("Printer not reachable"),
                   QStringLiteral("Make sure your printer is on and in range."),
                   std::chrono::milliseconds(kWarningNoticeMs));
    }
    co_await loadSavedPreferences();
    co_return false;
}

// Runs one print from the click to the result. printType is taken by value, since the coroutine
// outlives the click handler's temporary string.
QCoro::Task<> PosPrintOptionsDialog::handlePrint(QString printType)
{
    QPointer<PosPrintOptionsDialog> self(this);
    const bool ready = co_await ensurePrinterIsSet();
    if (!self || !ready)
        co_return;
    // Read only after the printer check, because that step can reload the saved preferences.
    const double width = m_paperSize.value_or(kDefaultWidthMm);
    // Set only once the printer is ready, so the veil does not cover the dialog while setup
    // questions are still open. refresh() has to follow here and at the reset below for the veil
    // to appear and go.
    m_isProcessing = true;
    refresh();
    showNotice(this, NoticeKind::Information, Icons::print,
               QStringLiteral("Printing ") + printingTitle(printType) + QStringLiteral("..."),
               QStringLiteral("Sending to printer"), std::chrono::milliseconds(kPrintingNoticeMs));
    const bool thermal = m_connectionType == QLatin1String("bluetooth");
    bool printed = false;
    if (thermal) {
        // The engine is copied out of the hooks, so it stays alive in this coroutine until the
        // print ends, even if setEngines() is called meanwhile.
        const PrintEngine engine = hooks().thermal;
        printed = engine ? co_await engine(m_orderId, printType, width)
                         : co_await BluetoothPrintService::printPosInvoice(m_orderId, printType, width);
    } else {
        const PrintEngine engine = hooks().pdf;
        printed = engine ? co_await engine(m_orderId, printType, width)
                         : co_await InvoicePrintService::printPosInvoice(m_orderId, printType, width, this);
    }
    // The close icon stays usable during a print. If the dialog is gone there is no veil to lift
    // and no result is reported.
    if (!self)
        co_return;
    m_isProcessing = false;
    refresh();
    // Only failure gets a second notice; on success the veil simply goes away. The wording depends
    // on the path taken: a link problem for Bluetooth, a document problem for the others.
    if (!printed) {
        showNotice(this, NoticeKind::Failure, Icons::error,
                   thermal ? QStringLiteral("Failed to print") : QStringLiteral("Print failed"),
                   thermal ? QStringLiteral("Check if printer is on and in range")
                   : QStringLiteral("Could not generate POS invoice"));
    }
}

// Asks for the connection type, saves it, then offers the choice of a printer. Leaving the first
// dialog without a choice changes nothing.
QCoro::Task<> PosPrintOptionsDialog::showConnectionTypePicker()
{
    QPointer<PosPrintOptionsDialog> self(this);
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    QVBoxLayout *rows = nullptr;
    QWidget *body = choiceDialog(QStringLiteral("connectionTypePicker"), QStringLiteral("How is your printer connected?"),
                                 &rows, false);
    for (const PrintSettingsModel::ConnectionOption &choice : PrintSettingsModel::connectionOptions()) {
        choiceRow(body, rows, QStringLiteral("connectionChoice_") + choice.value, choice.icon,
                  PrintSetup::connectionAccent(choice.value), choice.label, PrintSetup::connectionSubtitle(choice.value),
                  m_connectionType == choice.value, choice.value);
    }
    const DialogOptions options = named(QStringLiteral("connectionTypePickerDialog"));
    const std::optional<QString> picked = co_await host->showDialogFor<QString>(body, options);
    if (!self || !picked)
        co_return;
    // Saved before a printer is chosen, so the new type stays even if the user then picks "Later"
    // or leaves the printer picker.
    InvoicePrintService::saveConnectionType(*picked);
    if (*picked == QLatin1String("bluetooth")) {
        QList<DialogAction> actions;
        actions.append({QStringLiteral("Later"), false, DialogAction::Style::Text, QStringLiteral("bluetoothNoteLater")});
        actions.append(
            {QStringLiteral("Select Printer"), true, DialogAction::Style::Filled, QStringLiteral("bluetoothNoteSelect")});
        const QString title = QStringLiteral("Bluetooth on Desktop");
        const std::optional<QVariant> answer = co_await AlertDialog::show(this, title, PrintSetup::bluetoothOnDesktopText(), actions);
        if (!self)
            co_return;
        // On desktop the Bluetooth choice leads to the system printer picker too, but only if the
        // user asks for it in the note; the other types go there directly.
        if (answer && answer->toBool())
            co_await pickSystemPrinter();
    } else {
        co_await pickSystemPrinter();
    }
    // Runs whether or not a printer was picked, because the type has been saved in either case and
    // the card has to show it.
    if (self)
        co_await loadSavedPreferences();
}

QCoro::Task<> PosPrintOptionsDialog::showPaperSizeSelector()
{
    QPointer<PosPrintOptionsDialog> self(this);
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    QVBoxLayout *rows = nullptr;
    QWidget *body = choiceDialog(QStringLiteral("receiptSizePicker"), QStringLiteral("Select Receipt Size"), &rows, true);
    // The index only names the rows; the value a row returns is the width in millimetres. The
    // current size is marked by exact comparison, so a saved width that is not in the list marks
    // no row.
    const QList<PaperSize> &sizes = InvoicePrintService::paperSizes();
    for (int i = 0; i < sizes.size(); ++i) {
        choiceRow(body, rows, QStringLiteral("receiptSize_%1").arg(i), Icons::ruler, Kit::Role::accent,
                  sizes[i].label, QString(), m_paperSize == sizes[i].widthInMm, sizes[i].widthInMm);
    }
    const DialogOptions options = named(QStringLiteral("receiptSizePickerDialog"));
    const std::optional<double> width = co_await host->showDialogFor<double>(body, options);
    if (!self || !width)
        co_return;
    InvoicePrintService::saveDefaultPaperSize(*width);
    // Saving alone does not change m_paperSize. The reload does, so the card and the tile
    // subtitles already show the new size when the notice appears.
    co_await loadSavedPreferences();
    if (!self)
        co_return;
    showNotice(this, NoticeKind::Information, Icons::ruler,
               QStringLiteral("Receipt size updated"), InvoicePrintService::getPaperSizeLabel(*width));
}

void PosPrintOptionsDialog::customizeLayout()
{
    // A page over the dialog, which stays open beneath it.
    Navigator *navigator = Navigator::of(this);
    // Without a navigator the click does nothing. The result of push is dropped, so this returns
    // without waiting for the editor page to close.
    if (navigator)
        (void)navigator->push(ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::ReceiptKotEditor)));
}
