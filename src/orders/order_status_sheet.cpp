/*
 * Draws an order's status options as cards and sends the chosen one through the save path of
 * FormDialog. Model changes and changes of write() redraw all the cards, so whatever must outlast
 * a redraw lives in members: the open and the sending option's ids, the amount field and its
 * error, the chosen account. A press first stores its option's id in m_pressed; prepareSave then
 * looks that option up, checks the amount, asks a question where one is due and returns the write
 * to run. A "Yes" to the question sends the same option through prepareSave a second time.
 */
#include "orders/order_status_sheet.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "orders/order_details_model.h"
#include "ui/theme/icons.h"
#include "orders/order_rules.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>
#include <utility>

using namespace OrderRules;

namespace {
// The key selects the rules, colours and icon of an option; the id tells the cards apart in
// m_expanded, m_updating and m_pressed.
QString optionKey(const Json &option) { return jsonString(option, "status"); }
QString optionId(const Json &option) { return jsonString(option, "id"); }
// The seller's wording comes before the plain status; with neither present the title is empty.
QString optionTitle(const Json &option)
{
    const Json *title = firstPresent(option, {"status_title_for_seller", "status"});
    return title ? jsonText(*title) : QString();
}
// Options that need an account or an amount unfold to ask for it; the others are sent straight
// from their header.
bool opens(const QString &key) { return needsAccount(key) || needsAmount(key); }
} // namespace

// The model may be null: the total is then 0, no model signals are connected, and the sheet shows
// only the text for an empty list.
OrderStatusSheet::OrderStatusSheet(OrderDetailsModel *model, bool wide, QWidget *parent)
    : FormDialog(Shape::Bare, QStringLiteral("orderStatus"), QString(), QString(), parent), m_model(model), m_wide(wide)
{
    setObjectName(QStringLiteral("orderStatusSheet"));
    setThing(QStringLiteral("status change"));
    setMaximumWidth(wide ? kWideMaxWidth : kNarrowMaxWidth);
    // When wide, the minimum equals the maximum and the width is fixed. When narrow, the sheet may
    // shrink to 360, or to kNarrowMaxWidth should that be smaller.
    setMinimumWidth(wide ? kWideMaxWidth : std::min(kNarrowMaxWidth, 360));
    // Read once: later redraws keep using this total for the hint and for the cap on the amount.
    m_orderTotal = model && model->orderDetails() ? OrderRules::orderTotal(*model->orderDetails()) : 0.0;

    QVBoxLayout *layout = formLayout();
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content gets its layout before setWidget, as QScrollArea needs in order to size and show
    // it.
    auto *cards = new QWidget;
    m_cards = new QVBoxLayout(cards);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(12);
    scroll->setWidget(cards);
    layout->addWidget(scroll, 1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("sheetCancelButton"));
    cancel->setMinimumHeight(44);
    Kit::asButton(cancel, Kit::ButtonKind::secondary, AppTheme::Role::neutral);
    cancelFrom(cancel);
    layout->addWidget(cancel);

    // One amount field for every option of the sheet, starting at the order total.
    m_amountField = new QLineEdit(Format::fixed(m_orderTotal), this);
    m_amountField->setObjectName(QStringLiteral("amountField"));
    // Standard notation refuses exponents such as "1e3", and the C locale fixes the decimal point
    // as "." whatever the system's language. The upper bound is not the order's cap, and a
    // validator lets unfinished text such as an empty field stand, so prepareSave checks the text
    // again.
    auto *validator = new QDoubleValidator(0, 1e12, 2, m_amountField);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    m_amountField->setValidator(validator);
    m_amountField->hide();

    // The card being sent shows it until the answer.
    connect(write(), &WriteOnce::changed, this, [this]() {
        // m_updating is cleared before the redraw, so the cards drawn after the answer no longer
        // carry the spinner. While the write still runs the id stays, and the redraw keeps the
        // spinner on its card.
        if (!isSaving())
            m_updating.reset();
        rebuild();
    });
    if (model) {
        // The model is told how the change ended: it reloads, or holds the next change until the
        // order was read again.
        connect(write(), &WriteOnce::ended, model, &OrderDetailsModel::statusChangeEnded);
        connect(model, &OrderDetailsModel::changed, this, [this]() { rebuild(); });
        // Started without waiting, so the cards appear at once; the account row follows the
        // progress of this load by itself.
        spawn(model->fetchStoreBankDetails());
    }
    rebuild();
}

OrderStatusSheet::~OrderStatusSheet() = default;

// Shows the sheet as a dialog in a wide window and as a bottom sheet in a narrow one, and waits
// until it closes. Without an overlay host it returns false and creates nothing.
QCoro::Task<bool> OrderStatusSheet::open(QWidget *context, OrderDetailsModel *model)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return false;
    const bool wide = context->window()->width() > kWideFrom;
    auto *sheet = new OrderStatusSheet(model, wide);
    // A change that may have been made closes the sheet too, without "updated": the order shows again.
    const auto accepted = std::make_shared<bool>(false);
    // The flag is shared by the slot and this coroutine, so neither depends on how long the other
    // lives.
    if (model)
        connect(model, &OrderDetailsModel::statusChanged, sheet, [accepted]() { *accepted = true; });
    // At most 85 % of the window's height; as tall as that while the options need it.
    sheet->setMinimumHeight(std::min(int(context->window()->height() * kMaxHeightShare), 640));
    std::optional<QVariant> result;
    if (wide) {
        DialogOptions options;
        options.objectName = QStringLiteral("orderStatusPanel");
        result = co_await host->showDialog(sheet, options);
    } else {
        BottomSheetOptions options;
        options.maxHeightFraction = 0.85;
        options.maxWidth = kNarrowMaxWidth;
        options.objectName = QStringLiteral("orderStatusBottomSheet");
        result = co_await host->showBottomSheet(sheet, options);
    }
    // True needs all three: the overlay returned a value, that value is true, and statusChanged
    // arrived while the sheet stood. A sheet dismissed without a value gives false.
    co_return result && result->toBool() && *accepted;
}

// The pointer leads into the model's own list and holds only until that list changes. An index
// from an older drawing that is now out of range gives nullptr.
const Json *OrderStatusSheet::optionAt(int index) const
{
    if (!m_model || index < 0 || index >= int(m_model->statusOptions().size()))
        return nullptr;
    return &m_model->statusOptions()[size_t(index)];
}

// Finds an option by id rather than by position, because the list may have been replaced since the
// card was drawn. With duplicate ids the first one wins.
const Json *OrderStatusSheet::optionWithId(const QString &id) const
{
    if (!m_model)
        return nullptr;
    for (const Json &option : m_model->statusOptions())
        if (optionId(option) == id)
            return &option;
    return nullptr;
}

// Deletes the cards and draws them anew from the model and the members, so no pointer to a card or
// to a widget inside it may be kept across a call.
void OrderStatusSheet::rebuild()
{
    // The shared field outlives the cards it stands in.
    m_amountField->setParent(this);
    // A visible widget given a new parent is hidden only until it is shown along with that parent.
    // The explicit hide keeps the field out of sight until a card takes it.
    m_amountField->hide();
    // Deleting a layout item does not delete its widget, so both are deleted here. The stretch at
    // the end has no widget, and deleting a null pointer does nothing.
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Json options = m_model ? m_model->statusOptions() : Json::array();
    if (options.empty()) {
        auto *none = new TranslatedText(QStringLiteral("No further actions available."));
        none->setObjectName(QStringLiteral("noActionsText"));
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(60);
        m_cards->addWidget(none);
    }
    for (int i = 0; i < int(options.size()); ++i)
        m_cards->addWidget(buildOption(i, options[size_t(i)]));
    m_cards->addStretch();
}

// Builds one card from the option and the sheet's members. A closed card is just its header; an
// open one adds the amount, the account and the confirm button as its key requires.
QWidget *OrderStatusSheet::buildOption(int index, const Json &option)
{
    const QString key = optionKey(option);
    const QString id = optionId(option);
    const Kit::Tone tone = detailStatusColor(key);
    const QColor color = tone.color();
    // An unset m_expanded or m_updating equals no id, not even an empty one, so an option without
    // an id is not taken for the open or the sending card.
    const bool expanded = m_expanded == id;
    const bool updating = m_updating == id;

    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("statusOption"));
    card->setProperty("statusKey", key);
    card->setProperty("optionId", id);
    Kit::asCard(card, Kit::Panel::panel, tone.faded(expanded ? 20 : 8));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(8);

    auto *header = new QPushButton(card);
    header->setObjectName(QStringLiteral("statusOptionHeader"));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, as the title is a label inside it, so assistive tools
    // need the name set here.
    header->setAccessibleName(optionTitle(option));
    header->setProperty("variant", QStringLiteral("bare"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(header);
    icon->setPixmap(svgIconPixmap(iconPath(detailStatusIcon(key)), 22, color, devicePixelRatioF()));
    icon->setFixedSize(36, 36);
    icon->setAlignment(Qt::AlignCenter);
    Kit::ground(icon, Kit::Panel::round, tone.faded(expanded ? 38 : 20));
    row->addWidget(icon);
    auto *title = new TranslatedText(optionTitle(option), header);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    row->addWidget(title, 1);
    if (updating) {
        row->addWidget(new Spinner(18, color, header));
    } else if (opens(key)) {
        auto *arrow = new QLabel(header);
        arrow->setPixmap(svgIconPixmap(expanded ? Icons::expandLess : Icons::expandMore, 22, color, devicePixelRatioF()));
        row->addWidget(arrow);
    }
    header->setMinimumHeight(44);
    if (opens(key)) {
        // The index is looked up again at the click, and toggleOption does nothing when it no
        // longer fits the list.
        connect(header, &QPushButton::clicked, this, [this, index]() { toggleOption(index); });
    } else {
        // Sent at the first tap (cancelling asks first): the header is the card's confirm.
        connect(header, &QPushButton::clicked, this, [this, id]() { m_pressed = id; });
        // Must follow the connect above: slots of one signal run in the order they were connected,
        // and m_pressed has to name this option by the time prepareSave reads it.
        saveFrom(header);
    }
    layout->addWidget(header);

    if (!expanded)
        return card;
    const auto label = [&](const QString &text) {
        auto *caption = new TranslatedText(text, card);
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
        font.setWeight(QFont::Bold);
        caption->setFont(font);
        layout->addWidget(caption);
    };
    if (needsAmount(key)) {
        label(QStringLiteral("AMOUNT"));
        auto *field = new QWidget(card);
        auto *fieldRow = new QHBoxLayout(field);
        fieldRow->setContentsMargins(0, 0, 0, 0);
        auto *prefix = new QLabel(QStringLiteral("₹ "), field);
        fieldRow->addWidget(prefix);
        // The one field moves into the open card with its text, so a redraw does not lose what was
        // typed. It was hidden explicitly in rebuild and therefore needs the show() below.
        m_amountField->setParent(field);
        fieldRow->addWidget(m_amountField, 1);
        m_amountField->show();
        layout->addWidget(field);
        auto *hint = new TranslatedText(amountHint(key, m_orderTotal), card);
        hint->setObjectName(QStringLiteral("amountHint"));
        layout->addWidget(hint);
        // Set by prepareSave when the check fails; cleared when the amount passes or when a card
        // is opened.
        if (!m_amountError.isEmpty()) {
            auto *error = new QLabel(m_amountError, card);
            error->setObjectName(QStringLiteral("amountError"));
            setTextRole(error, TextRole::Error);
            layout->addWidget(error);
        }
    }
    if (needsAccount(key)) {
        const bool refund = isRefund(key);
        label(refund ? QStringLiteral("REFUND VIA") : QStringLiteral("PAYMENT VIA"));
        auto *accounts = new QComboBox(card);
        accounts->setObjectName(QStringLiteral("accountChoice"));
        accounts->setPlaceholderText(refund ? QStringLiteral("Select Refund Account") : QStringLiteral("Select Payment Account"));
        int chosen = -1;
        const Json banks = m_model ? m_model->storeBankAccounts() : Json::array();
        for (const Json &account : banks) {
            const Json *name = firstPresent(account, {"account_holder_name", "bank_name"});
            const Json accountId = account.is_object() ? account.value("id", Json()) : Json();
            // The id is kept as JSON text so that its type survives the combo box: the number 7 is
            // stored as 7 and the text "7" with its quotes, and parsing restores each as it was.
            accounts->addItem(name ? jsonText(*name) : QStringLiteral("Unknown"), QString::fromStdString(accountId.dump()));
            // A null choice is left out of the comparison; otherwise it would match an account
            // that has no id.
            if (!m_chosenAccount.is_null() && accountId == m_chosenAccount)
                chosen = accounts->count() - 1;
        }
        // An index of -1 shows the placeholder. Selecting here does not count as a choice, since
        // activated is emitted only when the user picks a row.
        accounts->setCurrentIndex(chosen);
        connect(accounts, &QComboBox::activated, this, [this, accounts](int row) {
            chooseAccount(parseJson(accounts->itemData(row).toString().toUtf8()).value_or(Json()));
        });
        // The accounts' load in the field's place: loading, or its failure with Retry.
        auto *accountsRow = new StatePanel(card, QStringLiteral("accounts"));
        accountsRow->setFitted(true);
        accountsRow->setContent(accounts);
        if (m_model)
            accountsRow->follow(m_model->accountsLoad());
        layout->addWidget(accountsRow);
    }
    auto *confirmButton = new BusyButton(QStringLiteral("Confirm Update"), card);
    confirmButton->setObjectName(QStringLiteral("confirmUpdateButton"));
    confirmButton->setMinimumHeight(40);
    Kit::asButton(confirmButton, Kit::ButtonKind::primary);
    connect(confirmButton, &QPushButton::clicked, this, [this, id]() { m_pressed = id; });
    // As with the header, m_pressed is connected first so that it is set before the save begins.
    saveFrom(confirmButton);
    // Disabled while another card's change runs; the spinner is the sent card's alone.
    if (!updating)
        confirmButton->setBusy(false);
    layout->addWidget(confirmButton);
    return card;
}

void OrderStatusSheet::chooseAccount(const Json &accountId)
{
    // Once chosen, the account stays for the life of the sheet.
    m_chosenAccount = accountId;
}

// m_expanded holds a single id, so opening one card closes the one open before, and a tap on the
// open card closes it.
void OrderStatusSheet::toggleOption(int index)
{
    const Json *option = optionAt(index);
    if (!option)
        return;
    const QString id = optionId(*option);
    // The card being sent stays as it is until the answer has come.
    if (m_updating == id)
        return;
    if (m_expanded == id) {
        m_expanded.reset();
    } else {
        m_expanded = id;
        // The message belongs to the amount tried earlier and would otherwise appear under the
        // newly opened card.
        m_amountError.clear();
        // The first account is preselected only while none is chosen, so an earlier pick is kept
        // when another card opens. If the accounts have not arrived yet, the choice stays null and
        // the box shows its placeholder.
        if (m_chosenAccount.is_null() && m_model && !m_model->storeBankAccounts().empty()) {
            const Json &first = m_model->storeBankAccounts()[0];
            m_chosenAccount = first.is_object() ? first.value("id", Json()) : Json();
        }
    }
    rebuild();
}

// Asks a question in a dialog and waits for the answer. Only "Yes, Confirm" gives true; going
// back, closing without an answer and a missing overlay host all count as no.
QCoro::Task<bool> OrderStatusSheet::confirm(const QString &title, const QString &text, AppTheme::Role role)
{
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return false;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("statusConfirmDialog"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    auto *heading = new TranslatedText(title, content);
    heading->setObjectName(QStringLiteral("confirmTitle"));
    heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleLarge));
    layout->addWidget(heading);
    auto *body = new TranslatedText(text, content);
    body->setObjectName(QStringLiteral("confirmText"));
    body->setMaxLines(4);
    layout->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *back = new QPushButton(QStringLiteral("No, Go Back"), content);
    back->setObjectName(QStringLiteral("confirmNoButton"));
    back->setProperty("variant", QStringLiteral("text"));
    connect(back, &QPushButton::clicked, back, [back]() { OverlayHost::close(back, QVariant(false)); });
    auto *yes = new QPushButton(QStringLiteral("Yes, Confirm"), content);
    yes->setObjectName(QStringLiteral("confirmYesButton"));
    Kit::asButton(yes, Kit::ButtonKind::primary, role);
    connect(yes, &QPushButton::clicked, yes, [yes]() { OverlayHost::close(yes, QVariant(true)); });
    // The press that opened the question must not answer it.
    guardConfirmButton(yes);
    buttons->addWidget(back);
    buttons->addWidget(yes);
    layout->addLayout(buttons);
    DialogOptions options;
    options.objectName = QStringLiteral("statusConfirm");
    const std::optional<bool> answer = co_await host->showDialogFor<bool>(content, options);
    co_return answer.value_or(false);
}

// Returns the write to run, or an empty text wherever nothing is to be sent yet: the option is
// gone, the amount is wrong, a question comes first, or the model refuses. The order matters: the
// amount is checked before the question because the partial return's question names it.
std::variant<QString, FormDialog::Saving> OrderStatusSheet::prepareSave()
{
    // Read and cleared in one step, so a "Yes" counts for a single pass, whichever return ends it.
    const bool answeredYes = std::exchange(m_answeredYes, false);
    const Json *found = optionWithId(m_pressed);
    if (!found || !m_model)
        return QString();
    // A copy, because the pointer holds only as long as the model's list stays unchanged.
    const Json option = *found;
    const QString key = optionKey(option);
    std::optional<double> amount;
    // An option that takes an amount sends one above 0, never a silent nothing. What is wrong shows
    // under the field rather than in a snack.
    if (needsAmount(key)) {
        // With a total of 500.00, "600" for a capped status comes back as a message, and so does
        // "0" for a status with or without a cap.
        const std::variant<double, QString> checked = checkAmount(key, m_amountField->text(), m_orderTotal);
        if (const QString *message = std::get_if<QString>(&checked)) {
            m_amountError = *message;
            // The error is drawn only inside an open card, so the card is opened before the
            // redraw.
            m_expanded = optionId(option);
            rebuild();
            return QString();
        }
        amount = std::get<double>(checked);
        m_amountError.clear();
    }
    if (!answeredYes && (confirmsCancel(key) || confirmsPartialReturn(key))) {
        // The question runs on its own while this pass ends unsent; a "Yes" starts a new pass,
        // which checks the amount again.
        spawn(askFirst(optionId(option), key, amount.value_or(0)));
        return QString();
    }
    // The model says why when nothing may go.
    if (!m_model->mayChangeStatus())
        return QString();
    // Set only after the last refusal, so a change that is not sent leaves no spinner behind.
    m_updating = optionId(option);
    QPointer<OrderDetailsModel> model(m_model);
    // The captures are values, so the write uses nothing of the sheet while it runs. The amount
    // stays unset for a status that needs none, and a model that is gone by then ends the write
    // without a message.
    return Saving([model, key, statusId = option.value("id", Json()), amount,
                   account = m_chosenAccount](const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
        if (!model)
            co_return std::nullopt;
        co_return co_await model->sendStatusChange(pass, key, statusId, amount, account);
    });
}

// The id and key are taken by value because the coroutine outlives the call that started it, and
// references to the caller's strings would dangle.
QCoro::Task<> OrderStatusSheet::askFirst(QString id, QString key, double amount)
{
    // The sheet can be destroyed while the question is open, so this pointer is tested before a
    // member is touched again.
    QPointer<OrderStatusSheet> self(this);
    bool yes = false;
    if (confirmsCancel(key)) {
        const QString title = QStringLiteral("Cancel Order?");
        const QString text =
            QStringLiteral("Are you absolutely sure you want to cancel this order? This action cannot be reversed.");
        yes = co_await confirm(title, text, AppTheme::Role::negative);
    } else {
        const QString title = QStringLiteral("Confirm Partial Return");
        const QString text = partialReturnText(amount);
        yes = co_await confirm(title, text, AppTheme::Role::warning);
    }
    if (!self || !yes)
        co_return;
    // The guarded "Yes, Confirm" stands for the card's press: the same road, once.
    m_pressed = id;
    // Lets the next prepareSave skip the question; without it, every "Yes" would lead to the same
    // question again.
    m_answeredYes = true;
    save();
    // Should save() return without reaching prepareSave, the answer must not linger and let a
    // later press skip its question.
    m_answeredYes = false;
}
