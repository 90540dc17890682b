/*
 * Builds a page with two sections of cards and opens what each card offers. The cards are
 * described as data, and one lambda turns a list of them into a row of buttons wired to their
 * taps. Three taps start a coroutine that shows a dialog on the overlay host, and the ledger card
 * shows a short message instead. From the dialogs the path leads on to new screens: the two
 * year-end dialogs ask by signal for a year's opening balances, while the trial-balance picker is
 * given a callback that pushes its screen.
 */
#include "books/ob_operations_screen.h"
#include "books/book_widgets.h"
#include "books/carry_forward_dialog.h"
#include "books/carry_forward_flow.h"
#include "books/generate_voucher_dialog.h"
#include "books/generate_voucher_flow.h"
#include "books/opening_balances_screen.h"
#include "books/year_list_loader.h"
#include "books/ob_trial_balance_screen.h"
#include "books/trial_balance_picker_dialog.h"
#include "books/year_end_dialog_parts.h"
#include "core/spawn.h"
#include "ui/navigation/app_bar.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/badge.h"
#include "ui/kit/tone.h"
#include "ui/kit/control_look.h"
#include "ui/theme/icons.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <optional>

OBOperationsScreen::OBOperationsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId))
{
    Q_UNUSED(financialYearId);   // the dialogs choose their own year
    setObjectName(ScreenNames::ObOperations);
    setTitle(QStringLiteral("Opening Balance Operations"));
    AppBar *bar = BookWidgets::titleBar(this, QStringLiteral("Opening Balance Operations"), QString());
    auto *chip = new Kit::Badge(label.isEmpty() ? QStringLiteral("Current FY") : label, Hue::violet, bar);
    chip->setObjectName(QStringLiteral("obYearChip"));
    bar->layout()->addWidget(chip);
    setHeader(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("obScroll"));
    // The body follows the width of the viewport, so the cards stretch with the window and the
    // page scrolls when it is too tall.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 12, 20, 24);
    column->setSpacing(12);
    auto *about = YearEndParts::wrapped(QStringLiteral("Manage opening balances, carry forward year-end closing stocks, and generate "
                                         "system OB vouchers."),
                          body);
    column->addWidget(about);
    // What section() needs to build one card. The name is a raw pointer and the icon a view, so
    // both must refer to text that outlives the lists, as literals and constants do.
    struct Card
    {
        const char *name;
        QStringView icon;
        Kit::Tone accent;
        QString title;
        QString description;
        QString action;
        std::optional<Hue::Name> lead;   // the card that leads its section, ringed in its hue
        std::function<void()> tap;
    };
    // A tap returns nothing and cannot wait, so the coroutines are handed to spawn(), which runs
    // them on their own.
    const QList<Card> lifecycle{
        {"generateVoucherCard", Icons::restore, AppTheme::Role::warning, QStringLiteral("Generate OB Voucher"),
         QStringLiteral("Compiles all your pending raw Opening Balance records (Accounts + Inventory) and injects them "
                        "as a verified OPENING_BALANCE voucher for the current FY."),
         QStringLiteral("GENERATE VOUCHER"), std::nullopt, [this] { spawn(showGenerateVoucher()); }},
        {"carryForwardCard", Icons::fastForward, Hue::violet, QStringLiteral("Carry Forward to New Year"),
         QStringLiteral("End of Year step: Take all Closing Balances from current FY (Accounts + Stock) and insert them "
                        "as Opening Balances in the next Financial Year."),
         QStringLiteral("INITIATE CARRY FORWARD"), Hue::violet, [this] { spawn(showCarryForward()); }},
    };
    const QList<Card> reporting{
        {"trialBalanceCard", Icons::analytics, AppTheme::Role::info, QStringLiteral("Trial Balance"),
         QStringLiteral("The ultimate checksum. Group-wise Trial Balance confirming Arithmetic accuracy of your books "
                        "for the current FY."),
         QStringLiteral("VIEW TRIAL BALANCE"), std::nullopt, [this] { spawn(showTrialBalancePicker()); }},
        {"ledgerStatementCard", Icons::receipt, Kit::Words::muted, QStringLiteral("Account Ledger Statement"),
         QStringLiteral("Running balance statement reflecting every micro-transaction applied to an account (Gateway "
                        "Explorer)."),
         QStringLiteral("VIEW LEDGER"), std::nullopt,
         [this] {
             showSnackMessage(this, QStringLiteral("Account Ledger Statement \u2014 Coming Soon"), SnackKind::Plain,
                              std::chrono::milliseconds(2000));
         }},
    };
    // Captures the constructor's locals by reference, so it must be used before the constructor
    // returns and not be stored. Each call appends a caption and a row of cards to the column, so
    // the order of calls is the order on the page.
    const auto section = [&](const QString &title, const QList<Card> &cards) {
        QLabel *heading = BookWidgets::caption(title, body);
        column->addWidget(heading);
        auto *grid = new QGridLayout;
        grid->setSpacing(12);
        QList<QPushButton *> row;
        for (int i = 0; i < cards.size(); ++i) {
            const Card &card = cards.at(i);
            QPushButton *button = BookWidgets::reportCard(QLatin1String(card.name), card.icon, card.accent.color(), card.title,
                                                          card.description, false, body, card.action);
            if (card.lead)
                Kit::asCardButton(button, true, Kit::Panel::large, *card.lead);
            // The cards keep the height of their texts; the page's free space stays below them.
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // The connection keeps its own copy of the tap, as the lists end with the constructor.
            // With the screen as context it is cut when the screen goes, so the captured this is
            // not used afterwards.
            connect(button, &QPushButton::clicked, this, card.tap);
            grid->addWidget(button, 0, i);
            // Equal stretch shares the width evenly: two cards get half of the row each.
            grid->setColumnStretch(i, 1);
            row << button;
        }
        // The two cards of a row are as tall as each other.
        int tallest = 0;
        // Two passes are needed, because the tallest card is known only once the whole row is
        // built: minimum heights of 120 and 148 make both cards 148.
        for (QPushButton *button : std::as_const(row))
            tallest = std::max(tallest, button->minimumHeight());
        for (QPushButton *button : std::as_const(row))
            button->setMinimumHeight(tallest);
        column->addLayout(grid);
    };
    section(QStringLiteral("LIFECYCLE ACTIONS"), lifecycle);
    section(QStringLiteral("REPORTING"), reporting);
    // Takes the height left over, so the sections stay together at the top.
    column->addStretch();
    // Set after the layout is filled, as QScrollArea expects; from here on the scroll area owns
    // the body.
    scroll->setWidget(body);
    contentLayout()->addWidget(scroll);
}

void OBOperationsScreen::openOpeningBalances(const QList<Json> &years, const QString &yearId, const QString &label)
{
    // Started as an array so that an empty list is passed on as [] and not as null.
    Json rows = Json::array();
    for (const Json &row : years)
        rows.push_back(row);
    // Without a navigator the request is dropped. The rows are moved because they are not needed
    // here again.
    if (Navigator *nav = navigator())
        (void)nav->push(new OpeningBalancesScreen(m_storeId, std::move(rows), yearId, label));
}

// Shows the dialog and waits for it to close; its answer is not used, because the dialog reports
// what it needs through its signal.
QCoro::Task<> OBOperationsScreen::showGenerateVoucher()
{
    const DialogOptions dialogOptions{
        .barrierDismissible = false, .objectName = QStringLiteral("generateVoucherCard_")};
    auto *dialog = new GenerateVoucherDialog(m_storeId);
    // Connected before the dialog is shown, so no request is missed. The dialog is the sender, so
    // the captured pointer is valid whenever this runs, and its loaded list of years is reused for
    // the new screen.
    connect(dialog, &GenerateVoucherDialog::openingBalancesAsked, this, [this, dialog](QString id, QString label) {
        openOpeningBalances(dialog->flow()->years()->rows(), id, label);
    });
    // The host is looked up at the time of the tap; without one nothing is shown.
    if (QPointer<OverlayHost> host = OverlayHost::of(this))
        (void)co_await host->showDialog(dialog, dialogOptions);
}

// Works like showGenerateVoucher() with the carry-forward dialog: that flow too has the list of
// years that the opening-balances screen is given.
QCoro::Task<> OBOperationsScreen::showCarryForward()
{
    const DialogOptions dialogOptions{.barrierDismissible = false, .objectName = QStringLiteral("carryForwardCard_")};
    auto *dialog = new CarryForwardDialog(m_storeId);
    connect(dialog, &CarryForwardDialog::openingBalancesAsked, this, [this, dialog](QString id, QString label) {
        openOpeningBalances(dialog->flow()->years()->rows(), id, label);
    });
    if (QPointer<OverlayHost> host = OverlayHost::of(this))
        (void)co_await host->showDialog(dialog, dialogOptions);
}

// Here the choice comes back through a callback instead of a signal, and leads to the trial
// balance of the chosen year.
QCoro::Task<> OBOperationsScreen::showTrialBalancePicker()
{
    // The callback is handed to the dialog and may be called when this screen is gone. It
    // therefore holds a guarded pointer and its own copy of the store id, and does nothing once
    // the pointer is null.
    QPointer<OBOperationsScreen> self(this);
    const QString storeId = m_storeId;
    auto open = [self, storeId](QString id, QString label) {
        if (!self)
            return;
        if (Navigator *nav = self->navigator())
            (void)nav->push(new OBTrialBalanceScreen(storeId, id, label));
    };
    const DialogOptions dialogOptions{.barrierDismissible = false, .objectName = QStringLiteral("trialBalancePicker_")};
    if (QPointer<OverlayHost> host = OverlayHost::of(this))
        (void)co_await host->showDialog(new TrialBalancePickerDialog(m_storeId, open), dialogOptions);
}
