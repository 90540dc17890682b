/*
 * Shows one party's closing balance, outstanding amount and ledger. The constructor builds the
 * lasting frame, a scroll area with an empty page, and starts a load. With each answer from
 * fetch(), apply() removes the old content, lets PartyBook::detail() fill m_detail and builds new
 * widgets from it. openAccount() reads the same m_detail, so the data behind the button and the
 * widgets on the page have to change together.
 */
#include "books/party_detail_screen.h"
#include "books/account_ledger_screen.h"
#include "books/book_widgets.h"
#include "books/books_api.h"
#include "core/api_call.h"
#include "ui/kit/panel.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/widgets.h"
#include "ui/navigation/app_bar.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/kit/badge.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Plain text is set because a QLabel otherwise guesses the format, and a name holding "<b>" would
// be taken as markup.
QLabel *partyText(const QString &text, QWidget *parent, qreal grow = 0, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(BookWidgets::resized(label->font(), grow, bold));
    return label;
}
} // namespace

// The body reads m_partyName and not partyName, which has been moved from by then.
PartyDetailScreen::PartyDetailScreen(QString storeId, QString financialYearId, QString partyId, QString partyName,
                                     QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_financialYearId(std::move(financialYearId)),
      m_partyId(std::move(partyId)), m_partyName(std::move(partyName))
{
    setObjectName(QStringLiteral("PartyDetailScreen"));
    setTitle(m_partyName);
    AppBar *bar = BookWidgets::titleBar(this, m_partyName, QString());
    bar->addAction(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("partyRefresh"), [this] { refresh(); });
    setHeader(bar);
    statePanel()->setFailureTitle(QStringLiteral("Failed to load party detail"));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("partyScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_page = new QWidget(scroll);
    m_pageColumn = new QVBoxLayout(m_page);
    m_pageColumn->setContentsMargins(0, 0, 0, 40);
    // The stretch takes the spare height, so content put before it stays at the top of the page.
    m_pageColumn->addStretch();
    scroll->setWidget(m_page);
    PullToRefresh::install(scroll, [this] { return !isLoading(); }, [this] { refresh(); });
    contentLayout()->addWidget(scroll);
    refresh();
}

// Hands the answer on unread; a null is a normal result, which apply() turns into a blank page.
QCoro::Task<Json> PartyDetailScreen::fetch()
{
    co_return co_await BooksApi::partyDetail(m_storeId, m_financialYearId, m_partyId);
}

// Clears everything from the previous answer before looking at the new one. Deleting m_content
// takes its child widgets along and drops it from the page's layout; on the first load it is null
// and the delete does nothing. The button was one of those children, so its pointer is cleared
// too. With m_detail reset, a null answer leaves no old account id behind.
void PartyDetailScreen::apply(Json data)
{
    delete m_content;
    m_content = nullptr;
    m_accountButton = nullptr;
    m_detail = PartyBook::Detail();
    if (data.is_null()) {
        // An answer without a detail leaves the page blank.
        setData(std::move(data));
        return;
    }
    m_detail = PartyBook::detail(data, m_partyName);
    m_content = new QWidget(m_page);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *band = new QFrame(m_content);
    band->setObjectName(QStringLiteral("partyBand"));
    Kit::ground(band, Kit::Panel::band, Kit::Fill::page);
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(20, 16, 20, 16);
    auto *who = new QVBoxLayout;
    // The band shows the name from the answer, while the title bar keeps the one given to the
    // constructor.
    QLabel *name = partyText(m_detail.name, band, 6, true);
    name->setObjectName(QStringLiteral("partyName"));
    who->addWidget(name);
    QLabel *about = partyText(m_detail.aboutLine, band);
    about->setObjectName(QStringLiteral("partyAbout"));
    setTextRole(about, TextRole::Muted);
    who->addWidget(about);
    bandRow->addLayout(who, 1);
    auto *closingBox = new QVBoxLayout;
    closingBox->addWidget(BookWidgets::caption(QStringLiteral("CLOSING BALANCE"), band), 0, Qt::AlignRight);
    QLabel *closing = partyText(m_detail.closing, band, 3, true);
    closing->setObjectName(QStringLiteral("partyClosing"));
    // The colour comes from the side flag, as the amount itself carries no sign.
    Kit::words(closing, m_detail.closingCredit ? Kit::Tone(Kit::Role::negative) : Kit::Tone(Kit::Role::positive, Kit::Shade::deep));
    closingBox->addWidget(closing, 0, Qt::AlignRight);
    bandRow->addLayout(closingBox);
    column->addWidget(band);

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(20, 0, 20, 0);
    inner->setSpacing(14);
    m_accountButton = new QPushButton(svgIconPixmap(Icons::bank, 18, Kit::Tone(Kit::Role::info).color()),
                                      QStringLiteral("View Linked Account Profile"), m_content);
    m_accountButton->setObjectName(QStringLiteral("linkedAccountButton"));
    m_accountButton->setCursor(Qt::PointingHandCursor);
    Kit::asButton(m_accountButton, Kit::ButtonKind::secondary, Kit::Role::info);
    m_accountButton->setEnabled(!m_detail.accountId.isEmpty());
    // The connection ends with the button, so rebuilding the page does not pile up calls for one
    // click.
    connect(m_accountButton, &QPushButton::clicked, this, &PartyDetailScreen::openAccount);
    inner->addWidget(m_accountButton, 0, Qt::AlignLeft);

    auto *card = new QFrame(m_content);
    card->setObjectName(QStringLiteral("outstandingCard"));
    Kit::outline(card, Kit::Panel::panel);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 12, 16, 12);
    cardColumn->addWidget(BookWidgets::caption(QStringLiteral("CURRENT OUTSTANDING"), card));
    auto *amountRow = new QHBoxLayout;
    QLabel *amount = partyText(m_detail.outstanding, card, 10, true);
    amount->setObjectName(QStringLiteral("outstandingAmount"));
    QLabel *direction = partyText(m_detail.direction, card, 0, true);
    direction->setObjectName(QStringLiteral("outstandingDirection"));
    // Amount and direction share one colour. Only "PAYABLE" gives the negative one; any other
    // direction, or an empty one, gets the positive.
    for (QLabel *label : {amount, direction})
        Kit::words(label, m_detail.payable ? Kit::Tone(Kit::Role::negative) : Kit::Tone(Kit::Role::positive, Kit::Shade::deep));
    // Aligned on the baseline, so the large amount and the smaller word stand on one line of
    // writing.
    amountRow->addWidget(amount, 0, Qt::AlignBaseline);
    amountRow->addWidget(direction, 0, Qt::AlignBaseline);
    amountRow->addStretch();
    cardColumn->addLayout(amountRow);
    inner->addWidget(card);
    inner->addWidget(BookWidgets::caption(QStringLiteral("ACCOUNT LEDGER"), m_content));

    auto *ledger = new QFrame(m_content);
    ledger->setObjectName(QStringLiteral("partyLedger"));
    Kit::outline(ledger, Kit::Panel::panel);
    auto *grid = new QGridLayout(ledger);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    if (m_detail.ledger.isEmpty()) {
        auto *none = new QHBoxLayout;
        none->addWidget(iconLabel(Icons::receiptLong, 22, Ink::faint(), ledger));
        none->addWidget(roleLabel(QStringLiteral("No transactions yet"), TextRole::Muted, ledger));
        none->addStretch();
        grid->addLayout(none, 0, 0);
    } else {
        const QStringList heads{QStringLiteral("DATE"), QStringLiteral("VOUCHER"), QStringLiteral("DEBIT"),
                                QStringLiteral("CREDIT"), QStringLiteral("RUNNING")};
        // One share per heading, as i indexes both lists. They add up to 14: before spacing and
        // minimum widths, 700 pixels split into 150, 200, 100, 100 and 150.
        const int shares[] = {3, 4, 2, 2, 3};
        for (int i = 0; i < heads.size(); ++i) {
            QLabel *head = BookWidgets::caption(heads.at(i), ledger);
            head->setAlignment((i >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            grid->addWidget(head, 0, i);
            grid->setColumnStretch(i, shares[i]);
        }
        // Row 0 holds the headings and each ledger line takes two rows, a divider and its cells:
        // the first line uses rows 1 and 2, the second 3 and 4. The divider spans 5 columns, which
        // must follow the number of headings.
        int r = 1;
        for (const PartyBook::LedgerLine &line : std::as_const(m_detail.ledger)) {
            grid->addWidget(dividerLine(ledger), r++, 0, 1, 5);
            QLabel *date = partyText(line.date, ledger);
            setTextRole(date, TextRole::Muted);
            grid->addWidget(date, r, 0);
            auto *voucher = new QVBoxLayout;
            voucher->setSpacing(2);
            voucher->addWidget(partyText(line.voucher, ledger, 0, true));
            // Without a type no badge is made, and the voucher number stands alone in its cell.
            if (!line.type.isEmpty()) {
                const auto [ink, fill] = AccountLedgerModel::voucherColours(line.type);
                voucher->addWidget(new Kit::Badge(line.type, ink, fill, ink.faded(51), ledger), 0,
                                   Qt::AlignLeft);
            }
            grid->addLayout(voucher, r, 1);
            // A zero debit or credit arrives as an empty text, so its cell stays blank.
            QLabel *debit = partyText(line.debit, ledger);
            Kit::words(debit, Kit::Tone(Kit::Role::positive, Kit::Shade::deep));
            QLabel *credit = partyText(line.credit, ledger);
            Kit::words(credit, Kit::Tone(Kit::Role::negative));
            QLabel *running = partyText(line.running, ledger, 0, true);
            running->setObjectName(QStringLiteral("runningCell"));
            Kit::words(running, line.runningCredit ? Kit::Tone(Kit::Role::negative) : Kit::Tone(Kit::Role::positive, Kit::Shade::deep));
            // Right-aligned like the headings from index 2 on, so that the figures stand under
            // their captions.
            for (QLabel *cell : {debit, credit, running})
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(debit, r, 2);
            grid->addWidget(credit, r, 3);
            grid->addWidget(running, r, 4);
            ++r;
        }
    }
    inner->addWidget(ledger);
    column->addLayout(inner);
    // Index 0 is above the stretch made in the constructor; appended after it, the content would
    // be pushed down the page.
    m_pageColumn->insertWidget(0, m_content);
    // Last, because the data is moved away here; the branch for a null answer makes the same call
    // before it returns.
    setData(std::move(data));
}

// Repeats the condition that enables the button, so no ledger is opened with an empty account id.
// The name passed on is the one from the answer, with m_partyName as its fallback.
void PartyDetailScreen::openAccount()
{
    if (m_detail.accountId.isEmpty())
        return;
    if (Navigator *nav = navigator())
        (void)nav->push(new AccountLedgerScreen(m_storeId, m_financialYearId, m_detail.accountId, m_detail.name));
}
