/*
 * Builds the payout accounts page and the sheet that adds or edits an account. State flows one
 * way: loads run in the accounts model, its changed() signal calls showState(), and that refills
 * the year box and, after a load without failure, the cards. The sheet works on its own copy of a
 * form: form() reads the widgets, prepareSave() checks the result, and sendAccount() writes it.
 * When the sheet closes with true, openSheet() loads the accounts again, so the page shows what
 * the back-end holds and not what was typed.
 */
#include "settings/payouts_tab.h"
#include "core/spawn.h"
#include "settings/payout_accounts_model.h"
#include "settings/payout_list_view.h"
#include "settings/settings_card_panel.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/form_fields.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kSheetWidth = 620;

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    Kit::words(label, Kit::Words::title);
    return label;
}

// A payout account's save: none once saved (said in a snack), "Operation Failed. Please try again."
// when the answer says it was not. A failed request raises: the sheet's write road tells a refusal
// from an answer that never came.
QCoro::Task<std::optional<QString>> sendAccount(const WritePass &pass, QPointer<QWidget> sheet, QString storeId, PayoutAccountForm form)
{
    // Two statements: GCC 12 miscompiles a co_await inside the conditional operator.
    bool saved = false;
    // The form and the store id are parameters by value, so they live in the coroutine's frame
    // across the wait. pass is a reference and has to stay valid until the request has ended. Only
    // an update names an existing account.
    if (form.editing)
        saved = co_await SettingsApi::updateBankDetails(pass, form.fields(), form.accountId, storeId);
    else
        saved = co_await SettingsApi::createBankDetails(pass, form.fields(), storeId);
    if (!saved)
        co_return QStringLiteral("Operation Failed. Please try again.");
    // The sheet may have been destroyed during the request. The save still counts then; just the
    // snack, which needs a widget to appear on, is left out.
    if (sheet)
        showSnackMessage(sheet, form.editing ? QStringLiteral("Account Updated") : QStringLiteral("Account Created"),
                         SnackKind::Success);
    co_return std::nullopt;
}

} // namespace

PayoutsTab::PayoutsTab(QString storeId, QWidget *parent) : SettingsTab(parent)
{
    setObjectName(QStringLiteral("payoutsTab"));
    // Made first, because the panel below is given its load state.
    m_model = new PayoutAccountsModel(std::move(storeId), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_list = new PayoutListModel(this);
    m_view = new PayoutCardView;
    m_panel = new SettingsCardPanel({.prefix = QStringLiteral("payouts"),
                                     .title = QStringLiteral("Payout Accounts"),
                                     .addText = QStringLiteral("Add Account"),
                                     .emptyText = QStringLiteral("No payout accounts found."),
                                     .listName = QStringLiteral("Payout accounts")},
                                    m_model->loadState(), m_view, m_list, this);
    // A retry goes through startFetch(), so it reads the years again together with the accounts.
    m_model->loadState()->setRetry([this] { startFetch(); });
    outer->addWidget(m_panel);
    connect(m_panel->addButton(), &QPushButton::clicked, this, [this] { spawn(openSheet(std::nullopt)); });
    m_filter = new YearFilterBox(m_panel);
    m_filter->setObjectName(QStringLiteral("yearFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Filter by Financial Year"));
    m_filter->setAccessibleName(QStringLiteral("Filter by Financial Year"));
    m_filter->setMinimumHeight(38);
    // activated comes from a choice by the user, not from setCurrentIndex(), so fillFilter() can
    // set the entry without starting another load. Choosing the entry already shown does load
    // again.
    connect(m_filter, &QComboBox::activated, this,
            [this](int index) { spawn(m_model->setYearFilter(m_filter->itemData(index).toString())); });
    m_panel->column()->insertWidget(1, m_filter);   // under the header
    // The view must be the parent: the delegate looks there for the grid to learn whether the edit
    // button has the focus.
    m_view->setItemDelegate(new PayoutCardDelegate(m_view));
    connect(m_view, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int action) {
        // The account is parsed from the record as the list holds it at the time of the click, and
        // the sheet gets its own copy.
        const Json *record = RecordListModel::recordAt(index);
        if (record && action == PayoutCardDelegate::Edit)
            spawn(openSheet(StoreBankDetails::fromJson(*record)));
    });

    connect(m_model, &PayoutAccountsModel::changed, this, &PayoutsTab::showState);
    // Called once by hand, so the year box has its "All Accounts" entry before the first load
    // reports anything.
    showState();
}

void PayoutsTab::startFetch()
{
    // The accounts and the years load side by side.
    spawn(m_model->fetchAccounts());
    spawn(m_model->fetchYears());
}

// Counts as loading until both reads have ended, while showState() waits for the accounts alone.
bool PayoutsTab::isLoading() const { return m_model->isLoading() || m_model->isYearsLoading(); }

void PayoutsTab::fillFilter()
{
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from being signalled.
    const QSignalBlocker quiet(m_filter);
    m_filter->clear();
    m_filter->addItem(QStringLiteral("All Accounts (No FY Filter)"), QString::fromLatin1(PayoutAccountsModel::kAllYears));
    for (const FinancialYear &year : m_model->years()) {
        m_filter->addItem(year.displayName(), year.id);
        // The badge is painted and has no text of its own for a screen reader, so the entry's
        // accessible text is its name followed by ", Active".
        if (year.isCurrentFy) {
            const int entry = m_filter->count() - 1;
            m_filter->setItemData(entry, true, YearFilterBox::CurrentYearRole);
            m_filter->setItemData(entry, year.displayName() + QStringLiteral(", ") + QLatin1String(YearFilterBox::kBadge),
                                  Qt::AccessibleTextRole);
        }
    }
    // Looked up by id, because the rebuild may have moved the entry. An id that is not in the list
    // falls back to entry 0, which was added above and so exists.
    const int shown = m_filter->findData(m_model->yearFilter());
    m_filter->setCurrentIndex(shown >= 0 ? shown : 0);
}

void PayoutsTab::showState()
{
    fillFilter();
    // While the accounts load, the cards already in the list are left as they are.
    if (m_model->isLoading()) {
        m_panel->keepFocus();
        return;
    }
    // A failure also leaves the list alone; the panel was given the load state and can show the
    // error from there.
    if (!m_model->errorText().isEmpty())
        return;
    // changed() also comes from the years' load, often with the same accounts as before. Replacing
    // equal records would reset the list model and lose the view's current card, so the two are
    // compared first.
    const QList<Json> &records = m_model->records();
    // The sizes have to be compared before std::equal, which takes no end for the second range and
    // would read past a shorter one.
    if (m_list->records().size() != size_t(records.size()) ||
        !std::equal(records.cbegin(), records.cend(), m_list->records().cbegin())) {
        Json all = Json::array();
        for (const Json &record : records)
            all.push_back(record);
        m_list->replaceRecords(std::move(all));
    }
    // Called even when the records are equal, since the number of skipped entries may have
    // changed.
    m_panel->showList(int(records.size()), m_model->skipped());
}

QCoro::Task<> PayoutsTab::openSheet(std::optional<StoreBankDetails> account)
{
    // Without an overlay host there is nothing to show the sheet on, and the call ends before one
    // is created.
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<PayoutsTab> self(this);
    auto *sheet = new PayoutAccountSheet(m_model, account ? PayoutAccountForm::forAccount(*account) : PayoutAccountForm());
    // Named before the co_await: GCC 12 destroys a braced temporary there twice.
    const BottomSheetOptions options{.maxHeightFraction = 0.92, .maxWidth = kSheetWidth,
                                     .objectName = QStringLiteral("payoutSheet")};
    // Everything below runs after the sheet has closed, possibly much later. The page may be gone
    // by then, so self is tested before m_model is touched. An answer that is empty or false
    // starts no load.
    const std::optional<QVariant> closed = co_await host->showBottomSheet(sheet, options);
    // Saved, or it may have been: the list shows which.
    if (self && closed && closed->toBool())
        co_await m_model->fetchAccounts();
}

// ---- the sheet ----

PayoutAccountSheet::PayoutAccountSheet(PayoutAccountsModel *model, PayoutAccountForm form, QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("payout"),
                 form.editing ? QStringLiteral("Edit Payout Account") : QStringLiteral("Add New Payout Account"),
                 form.editing ? QStringLiteral("UPDATE ACCOUNT") : QStringLiteral("CREATE ACCOUNT"), parent),
      m_model(model), m_form(std::move(form))
{
    // The base class is built before the members, so the title and button text above read
    // form.editing before the form is moved away. In this body the values come from m_form.
    setObjectName(QStringLiteral("PayoutAccountSheet"));
    setThing(QStringLiteral("payout account"));
    titleLabel()->setObjectName(QStringLiteral("sheetTitle"));
    saveButton()->setObjectName(QStringLiteral("savePayoutButton"));
    Kit::asButton(saveButton(), Kit::ButtonKind::primary);
    QVBoxLayout *body = formLayout();
    QWidget *bodyWidget = body->parentWidget();

    const auto input = [this, bodyWidget](const QString &label, const QString &text, const QString &name) {
        const Kit::LineField made = Kit::lineField(label, {}, QStringLiteral("Enter value"), text, name, bodyWidget);
        // form() looks the edits up by these same names and uses the result without a null check,
        // so a name changed here has to be changed there too.
        m_edits.insert(name, made.edit);
        saveOnReturn(made.edit);
        // Of the error labels, just the balance's is kept, for prepareSave() to fill. The opening
        // balance field must therefore exist before a save can be prepared.
        if (name == QLatin1String("openingBalance"))
            m_balanceError = made.error;
        return made.box;
    };
    const auto pair = [body](QWidget *left, QWidget *right) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        // Equal stretch gives both halves the same width, and top alignment keeps their upper
        // edges level when one is taller than the other.
        row->addWidget(left, 1, Qt::AlignTop);
        row->addWidget(right, 1, Qt::AlignTop);
        body->addLayout(row);
    };
    const auto combo = [](const QString &name, const QStringList &items, const QString &current) {
        auto *box = new QComboBox;
        box->setObjectName(name);
        box->addItems(items);
        // A value outside the list has index -1, which becomes 0, so the box opens on its first
        // entry and form() then reads that entry.
        box->setCurrentIndex(std::max(0, int(items.indexOf(current))));
        return box;
    };

    m_accountType = combo(QStringLiteral("accountTypeChoice"), SettingsApi::accountTypeLabels(), m_form.accountType);
    body->addWidget(Kit::labelledDropdown(QStringLiteral("Account Type"), m_accountType, bodyWidget));
    // Made one after the other, so Tab goes through them in reading order.
    QWidget *bank = input(QStringLiteral("Bank Name"), m_form.bankName, QStringLiteral("bankName"));
    QWidget *number = input(QStringLiteral("Account Number"), m_form.accountNumber, QStringLiteral("accountNumber"));
    pair(bank, number);
    QWidget *ifsc = input(QStringLiteral("IFSC Code"), m_form.ifscCode, QStringLiteral("ifscCode"));
    QWidget *holder = input(QStringLiteral("Account Holder Name"), m_form.holderName, QStringLiteral("holderName"));
    pair(ifsc, holder);
    m_holderType = combo(QStringLiteral("holderTypeChoice"), PayoutAccountForm::holderTypes(), m_form.holderType);
    QWidget *holderType = Kit::labelledDropdown(QStringLiteral("Holder Type"), m_holderType, bodyWidget);
    QWidget *city = input(QStringLiteral("City"), m_form.city, QStringLiteral("city"));
    pair(holderType, city);
    m_year = new QComboBox;
    m_year->setObjectName(QStringLiteral("yearChoice"));
    m_year->setPlaceholderText(QStringLiteral("Select Financial Year"));
    // The years are copied once, when the sheet is built; years that arrive later do not appear in
    // a sheet already open.
    for (const FinancialYear &year : model->years())
        m_year->addItem(year.displayName(), year.id);
    // Index -1 shows the placeholder and means no year. That is how an existing account opens too,
    // because forAccount() leaves the year unset.
    m_year->setCurrentIndex(m_form.financialYearId ? m_year->findData(*m_form.financialYearId) : -1);
    body->addWidget(Kit::labelledDropdown(QStringLiteral("Financial Year (Optional)"), m_year, bodyWidget));
    body->addWidget(input(QStringLiteral("Opening Balance (Optional)"), m_form.openingBalance, QStringLiteral("openingBalance")));
    body->addWidget(input(QStringLiteral("Address"), m_form.address, QStringLiteral("address")));
    QWidget *state = input(QStringLiteral("State"), m_form.state, QStringLiteral("state"));
    QWidget *country = input(QStringLiteral("Country"), m_form.country, QStringLiteral("country"));
    pair(state, country);

    auto *flags = new QFrame(bodyWidget);
    flags->setObjectName(QStringLiteral("payoutFlags"));
    Kit::ground(flags, Kit::Panel::panel, Kit::Fill::quiet);
    auto *flagColumn = new QVBoxLayout(flags);
    flagColumn->setContentsMargins(14, 8, 14, 8);
    const auto flagRow = [flags, flagColumn](const QString &title, const QString &note, const QString &name, bool on) {
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(boldLabel(title, flags));
        auto *noteLabel = new QLabel(note, flags);
        noteLabel->setWordWrap(true);
        Kit::words(noteLabel, Kit::Words::muted);
        texts->addWidget(noteLabel);
        row->addLayout(texts, 1);
        auto *toggle = new ToggleSwitch(flags);
        toggle->setObjectName(name);
        // The visible title is a separate label, so the switch is given the same words as its own
        // name for screen readers.
        toggle->setAccessibleName(title);
        toggle->setChecked(on);
        row->addWidget(toggle);
        flagColumn->addLayout(row);
        return toggle;
    };
    m_default = flagRow(QStringLiteral("Set as Default"), QStringLiteral("Use this account for all payouts by default"),
                        QStringLiteral("defaultSwitch"), m_form.isDefault);
    flagColumn->addWidget(dividerLine(flags));
    m_active = flagRow(QStringLiteral("Active"), QStringLiteral("Enable this account for payouts"),
                       QStringLiteral("activeSwitch"), m_form.isActive);
    body->addWidget(flags);
    body->addStretch(1);
    // Focus given to the sheet itself passes on to the first field.
    setFocusProxy(m_accountType);
    setFocusPolicy(Qt::TabFocus);
}

PayoutAccountForm PayoutAccountSheet::form() const
{
    // Starts from the form the sheet was opened with, because the editing flag and the account id
    // have no widget. Without this copy an edit would be sent as a new account.
    PayoutAccountForm form = m_form;
    form.accountType = m_accountType->currentText();
    form.holderType = m_holderType->currentText();
    form.bankName = m_edits.value(QStringLiteral("bankName"))->text();
    form.accountNumber = m_edits.value(QStringLiteral("accountNumber"))->text();
    form.ifscCode = m_edits.value(QStringLiteral("ifscCode"))->text();
    form.holderName = m_edits.value(QStringLiteral("holderName"))->text();
    form.city = m_edits.value(QStringLiteral("city"))->text();
    form.address = m_edits.value(QStringLiteral("address"))->text();
    form.state = m_edits.value(QStringLiteral("state"))->text();
    form.country = m_edits.value(QStringLiteral("country"))->text();
    form.openingBalance = m_edits.value(QStringLiteral("openingBalance"))->text();
    // With nothing chosen the optional stays empty, and fields() then leaves the year out of the
    // request.
    form.financialYearId = m_year->currentIndex() >= 0 ? std::optional<QString>(m_year->currentData().toString())
                                                       : std::nullopt;
    form.isDefault = m_default->isChecked();
    form.isActive = m_active->isChecked();
    return form;
}

std::variant<QString, FormDialog::Saving> PayoutAccountSheet::prepareSave()
{
    const PayoutAccountForm typed = form();
    const QString problem = typed.problem();
    // problem() names one fault at a time, mandatory fields first: with no bank name and a balance
    // of "abc" the user is told about the mandatory fields, and about the balance on the next try.
    const bool badBalance = problem == QLatin1String(PayoutAccountForm::kBadBalance);
    // Set on each attempt, so a message from an earlier try disappears once the balance reads.
    m_balanceError->setText(badBalance ? problem : QString());
    m_balanceError->setVisible(badBalance);
    // A balance that is no number is told under its field; empty mandatory fields in a snack.
    if (badBalance)
        return QString();
    if (!problem.isEmpty())
        return problem;
    // The form is captured as checked here, so later typing cannot change what is sent. The sheet
    // is held through a QPointer because it may be destroyed before the answer comes.
    return Saving([sheet = QPointer<QWidget>(this), storeId = m_model->storeId(), typed](const WritePass &pass) {
        // The lambda is no coroutine itself: it passes copies of its captures as arguments, so the
        // running save does not depend on the lambda staying alive.
        return sendAccount(pass, sheet, storeId, typed);
    });
}
