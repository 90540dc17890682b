/*
 * Loads the user's saved addresses, lists them as cards under a search field, and hands a chosen
 * one back to whoever opened the screen. refresh() leads to fetch(), which loads and translates
 * the records, and apply() puts them into the model; a filter proxy between model and view does
 * the search, and updateBody() then brings the count, the clear button and the empty state into
 * line. Open cards are remembered by id in the screen, and the delegate asks for them. Choosing,
 * adding and the options menu are coroutines that wait on overlays or routes, so they check
 * through a QPointer that the screen still exists before touching it.
 */
#include "addresses/saved_addresses_screen.h"
#include "ui/theme/icons.h"
#include "addresses/addresses_api.h"
#include "addresses/chosen_address.h"
#include "addresses/saved_address_card_delegate.h"
#include "addresses/saved_address_list_model.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/translation_service.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <qcoro/qcorotimer.h>

namespace {
// Used both for the margin kept free above the content and for the bar's own height; the two must
// agree or the bar covers the page.
constexpr int kAppBarHeight = 56;


// A text of the page in the display language.
TranslatedText *textLabel(const QString &text, AppTheme::TextStyle style, Kit::Tone color, QWidget *parent)
{
    auto *label = new TranslatedText(text, parent);
    label->setFont(AppTheme::textStyle(style));
    // The tone is turned into a colour once, here, so the label keeps it until its palette is set
    // again.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
    return label;
}

// The short flight shown while a chosen address is kept: an aeroplane crossing the card.
class FlightDialog : public QWidget
{
public:
    // Plays once over `duration` and then stays at its last position. It does not close itself:
    // selectAddress() does that after its own delay.
    FlightDialog(const QString &name, std::chrono::milliseconds duration, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("flightDialog"));
        setMinimumSize(280, 170);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(24, 24, 24, 24);
        // Keeps the text clear of the aeroplane, which paintEvent() draws over this space: the
        // text starts no higher than 24 + 80 = 104, while the icon reaches down to 84.
        layout->addSpacing(80);   // the flight
        layout->addStretch();
        auto *text = new QLabel(QStringLiteral("Flying to ") + name + QStringLiteral("..."), this);
        text->setObjectName(QStringLiteral("flightText"));
        QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
        bold.setBold(true);
        text->setFont(bold);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
        auto *flight = new QVariantAnimation(this);
        flight->setStartValue(0.0);
        flight->setEndValue(1.0);
        flight->setDuration(int(duration.count()));
        flight->setEasingCurve(QEasingCurve::InOutCubic);
        // m_t runs from 0 to 1, and each step asks for a repaint. The animation belongs to the
        // dialog, so it ends with it.
        connect(flight, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_t = v.toDouble();
            update();
        });
        flight->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double pi = 3.14159265358979;
        // The path is a low arc. Across, it goes from 25 left of the centre to 25 right of it; in
        // height, it goes from 60 up to 40 at the halfway point and back to 60.
        p.translate(width() / 2.0 + 50 * m_t - 25, 60 - 20 * std::sin(pi * m_t));
        // The nose turns by up to 0.2 radians, about 11.5 degrees at the end; rotate() wants
        // degrees. The icon is drawn around the origin, so it turns about its own centre.
        p.rotate(0.2 * m_t * 180 / pi);
        paintSvgIcon(p, QRectF(-24, -24, 48, 48), Icons::flightTakeoff, Kit::Tone(Kit::Role::accent).color());
    }

private:
    double m_t = 0;
};

// The keys of a record that keep their values, and those translated whatever they look like.
QStringList untranslatedKeys()
{
    // These must come through unchanged: the id identifies a card and its open state, and the
    // pincode and phone number are read back as numbers.
    return {QStringLiteral("id"), QStringLiteral("phone_number"), QStringLiteral("pincode"), QStringLiteral("lat"),
            QStringLiteral("lng")};
}

// The fields people read, which are also the ones the cards show and the search looks through.
QStringList translatedKeys()
{
    return {QStringLiteral("address_name"), QStringLiteral("address_line_1"), QStringLiteral("address_line_2"),
            QStringLiteral("locality"),     QStringLiteral("city"),           QStringLiteral("area"),
            QStringLiteral("district"),     QStringLiteral("state"),          QStringLiteral("attendee_name")};
}

// The saved addresses, one card under the other, each as tall as what it shows.
class SavedAddressList : public CardGridView
{
public:
    explicit SavedAddressList(QWidget *parent) : CardGridView(parent)
    {
        // The cards never showed a hand.
        setHandCursor(false);
        viewport()->setAutoFillBackground(false);
    }

    // Keeps the delegate under its own type as well, because cardHeight() and keyPressEvent() need
    // geometry() and expanded(), which the view's general delegate pointer does not offer.
    void setCardDelegate(SavedAddressCardDelegate *delegate)
    {
        m_delegate = delegate;
        setItemDelegate(delegate);
    }

protected:
    Layout cardLayout(int width) const override
    {
        // A pixel clear of either side keeps the cards' frames in view; the page has its own margin.
        constexpr int kSide = 1;
        constexpr double kGap = SavedAddressCardDelegate::kGap;
        // One column, so a view 400 wide gives cards 398 wide. `varying` goes with cardHeight()
        // below, which measures each row for itself.
        return {.columns = 1, .cellWidth = qMax(0.0, width - 2.0 * kSide), .spacingY = kGap, .left = kSide,
                .bottom = kGap, .varying = true};
    }

    // Asks the delegate's geometry() so that a row is as high as what paint() draws. The height
    // does not depend on the position, so 0, 0 will do. Until a delegate is set, or for a row
    // without a record, it is 0.
    int cardHeight(int row, int width) const override
    {
        const Json *record = RecordListModel::recordAt(model()->index(row, 0, rootIndex()));
        return record && m_delegate ? m_delegate->geometry(*record, 0, 0, width).height : 0;
    }

    void updateGeometries() override
    {
        // The wheel and the scroll bar's arrows step by the first card and its gap.
        const Layout layout = currentLayout();
        // An empty list has no first card to measure and keeps its previous step. A first card 104
        // high gives 104 + 12 = 116.
        if (count() > 0)
            setScrollStep(cardRect(0, layout).height() + int(layout.spacingY));
        CardGridView::updateGeometries();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Enter on an open card chooses it, as its button does.
        const QModelIndex current = currentIndex();
        // `current` may be invalid when no card has the focus, so the record is tested before the
        // delegate is asked about it.
        const Json *record = RecordListModel::recordAt(current);
        // Falls through to the base class when a control inside the card has the focus, so Enter
        // there works that control, and when the card is closed, so Enter opens it.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && record && !focusedControl() &&
            m_delegate && m_delegate->expanded(*record)) {
            triggerControl(current, int(SavedAddressCardDelegate::Action::Select));
            event->accept();
            return;
        }
        CardGridView::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A persistent index follows its row when rows move and turns invalid when the row goes,
        // so it cannot come to mean another card. A press beside the cards stores an invalid
        // index.
        m_pressedCard = indexAt(event->position().toPoint());
        CardGridView::mousePressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // A double click on a card is the one tap of its first click; its second click on
        // another card is a tap of its own.
        const QModelIndex card = indexAt(event->position().toPoint());
        // Qt delivers the second press of a quick pair as a double click rather than a press.
        // Passing it on would count as another tap and close the card the first click had just
        // opened.
        if (card.isValid() && card == m_pressedCard) {
            event->accept();
            return;
        }
        CardGridView::mouseDoubleClickEvent(event);
    }

private:
    SavedAddressCardDelegate *m_delegate = nullptr;
    QPersistentModelIndex m_pressedCard;
};

// Shows the dialog and waits until it is closed. selectAddress() spawns it instead of awaiting it,
// so that its own delay runs at the same time.
QCoro::Task<> showFlight(QPointer<OverlayHost> host, QWidget *dialog)
{
    if (!host) {
        // With no overlay to take the dialog over, it would have no owner; deleting it also clears
        // the caller's QPointer.
        delete dialog;
        co_return;
    }
    DialogOptions options;
    // A tap beside the flight must not end it early, as the choice is already being carried out.
    options.barrierDismissible = false;
    options.objectName = QStringLiteral("flightDialogCard");
    (void)co_await host->showDialog(dialog, options);
}
} // namespace

SavedAddressesScreen::SavedAddressesScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("SavedAddressesScreen"));
    setTitle(QStringLiteral("Select a location"));
    setFailureSubject({.prefix = QStringLiteral("Failed to load addresses\n")});

    // The bar stands above every state of the page.
    setContentsMargins(0, kAppBarHeight, 0, 0);
    // A child of the screen outside any layout; resizeEvent() gives it its place.
    m_bar = new AppBar(QStringLiteral("Select a location"), AppBar::Tone::Surface, this);
    m_bar->setObjectName(QStringLiteral("savedAddressesBar"));
    m_bar->setBackButton(this);

    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(10);

    auto *searchBox = new QFrame(page);
    searchBox->setObjectName(QStringLiteral("addressSearchBox"));
    Kit::asCard(searchBox, Kit::Panel::panel, Kit::Fill::quiet);
    auto *searchRow = new QHBoxLayout(searchBox);
    searchRow->setContentsMargins(12, 4, 6, 4);
    auto *searchIcon = new QLabel(searchBox);
    searchIcon->setPixmap(svgIconPixmap(Icons::search, 20, Ink::muted(), devicePixelRatioF()));
    searchRow->addWidget(searchIcon);
    m_searchField = new QLineEdit(searchBox);
    m_searchField->setObjectName(QStringLiteral("addressSearchField"));
    m_searchField->setAccessibleName(QStringLiteral("Search addresses"));
    m_searchField->setPlaceholderText(QStringLiteral("Search for area, street name..."));
    Kit::bare(m_searchField);
    searchRow->addWidget(m_searchField, 1);
    m_clearButton = new QToolButton(searchBox);
    m_clearButton->setObjectName(QStringLiteral("clearAddressSearch"));
    m_clearButton->setAccessibleName(QStringLiteral("Clear"));
    m_clearButton->setAutoRaise(true);
    m_clearButton->setCursor(Qt::PointingHandCursor);
    m_clearButton->setIcon(QIcon(svgIconPixmap(Icons::close, 18, Ink::muted(), devicePixelRatioF())));
    // Hidden while the field is empty; updateBody() shows it from the first character.
    m_clearButton->hide();
    // Clearing changes the text, which runs onSearchChanged() and so brings back the full list
    // with no further code here.
    connect(m_clearButton, &QToolButton::clicked, m_searchField, &QLineEdit::clear);
    searchRow->addWidget(m_clearButton);
    column->addWidget(searchBox);

    m_countLabel = textLabel(QString(), AppTheme::TextStyle::BodySmall, Kit::Words::muted, page);
    m_countLabel->setObjectName(QStringLiteral("addressCount"));
    m_countLabel->hide();
    column->addWidget(m_countLabel);
    column->addWidget(buildAddRow(page));

    m_body = new QStackedWidget(page);
    auto *listPage = new QWidget(m_body);
    auto *listColumn = new QVBoxLayout(listPage);
    listColumn->setContentsMargins(0, 6, 0, 0);
    listColumn->setSpacing(8);
    auto *header = textLabel(QStringLiteral("SAVED ADDRESSES"), AppTheme::TextStyle::LabelMedium, Kit::Words::muted, listPage);
    header->setObjectName(QStringLiteral("savedAddressesHeader"));
    listColumn->addWidget(header);

    m_addresses = new SavedAddressListModel(this);
    m_shown = new SavedAddressFilterModel(this);
    // The view sees the filter, not the list itself. Row numbers in the view are therefore those
    // of the filtered list, and records are fetched through the index rather than by row.
    m_shown->setSourceModel(m_addresses);
    auto *list = new SavedAddressList(listPage);
    m_view = list;
    m_view->setObjectName(QStringLiteral("savedAddressList"));
    m_view->setAccessibleName(QStringLiteral("Saved addresses"));
    m_view->setModel(m_shown);
    // The delegate asks back on every measure and paint, so a change to the set of open ids takes
    // effect as soon as the cards are laid out again.
    m_delegate = new SavedAddressCardDelegate([this](const QString &id) { return isExpanded(id); }, m_view);
    list->setCardDelegate(m_delegate);
    PullToRefresh::install(m_view, [this]() { return !isLoading(); }, [this]() { refresh(); });
    // A tap on the card, or Enter or Space on it, opens or closes it.
    connect(m_view, &CardGridView::cardActivated, this, [this](const QModelIndex &index) {
        if (const Json *record = RecordListModel::recordAt(index))
            toggleExpanded(SavedAddressListModel::id(*record));
    });
    connect(m_view, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int action) {
        const Json *record = RecordListModel::recordAt(index);
        if (!record)
            return;
        switch (SavedAddressCardDelegate::Action(action)) {
        case SavedAddressCardDelegate::Action::Options:
            spawn(showAddressOptions());
            break;
        case SavedAddressCardDelegate::Action::Toggle:
            toggleExpanded(SavedAddressListModel::id(*record));
            break;
        case SavedAddressCardDelegate::Action::Select:
            // The record is copied into the coroutine. The pointer leads into the model, whose
            // records a refresh may replace while the flight is still shown.
            spawn(selectAddress(*record));
            break;
        }
    });
    listColumn->addWidget(m_view, 1);
    // The order of these two pages matters: updateBody() selects them by number, 0 for the list
    // and 1 for the empty state.
    m_body->addWidget(listPage);
    m_body->addWidget(buildEmptyState(m_body));
    column->addWidget(m_body, 1);
    setContent(new UniversalTranslationWrapper(
        page, {QStringLiteral("@"), QStringLiteral(".com"), QStringLiteral("+"), QStringLiteral("ID:")}));

    connect(m_searchField, &QLineEdit::textChanged, this, &SavedAddressesScreen::onSearchChanged);
    // Comes after every widget and model has been made, since it uses them all. It gives the empty
    // state its texts before the first load starts.
    updateBody();
    refresh();
}

SavedAddressesScreen::~SavedAddressesScreen() = default;

// A button that carries a layout of its own labels instead of a text, which is why its accessible
// name is set by hand.
QWidget *SavedAddressesScreen::buildAddRow(QWidget *parent)
{
    auto *row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("addAddressButton"));
    row->setAccessibleName(QStringLiteral("Add address"));
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(52);
    Kit::asCard(row, Kit::Panel::panel);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 0, 14, 0);
    auto *plus = new QLabel(row);
    plus->setPixmap(svgIconPixmap(Icons::add, 22, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF()));
    layout->addWidget(plus);
    auto *text = textLabel(QStringLiteral("Add address"), AppTheme::TextStyle::TitleSmall, Kit::Role::accent, row);
    layout->addWidget(text, 1);
    auto *chevron = new QLabel(row);
    chevron->setPixmap(svgIconPixmap(Icons::chevronRight, 22, Ink::muted(), devicePixelRatioF()));
    layout->addWidget(chevron);
    // Without this the labels would take the mouse presses that land on them, and clicks on the
    // text or icons might not reach the button.
    for (QWidget *label : std::initializer_list<QWidget *>{plus, text, chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(row, &QPushButton::clicked, this, [this] { spawn(addAddress()); });
    return row;
}

// Creates the icon and both texts empty; updateBody() fills them, because they differ between a
// search without hits and a list without addresses.
QWidget *SavedAddressesScreen::buildEmptyState(QWidget *parent)
{
    auto *empty = new QWidget(parent);
    empty->setObjectName(QStringLiteral("emptyAddresses"));
    auto *column = new QVBoxLayout(empty);
    column->addStretch();
    m_emptyIcon = new QLabel(empty);
    column->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_emptyTitle = textLabel(QString(), AppTheme::TextStyle::TitleMedium, Kit::Words::text, empty);
    m_emptyTitle->setObjectName(QStringLiteral("emptyTitle"));
    column->addWidget(m_emptyTitle, 0, Qt::AlignHCenter);
    m_emptyText = textLabel(QString(), AppTheme::TextStyle::BodyMedium, Kit::Words::muted, empty);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    column->addWidget(m_emptyText, 0, Qt::AlignHCenter);
    column->addStretch();
    return empty;
}

// 1 gives "1 address found"; 0 and 2 give "0 addresses found" and "2 addresses found".
QString SavedAddressesScreen::countText(int count)
{
    return QString::number(count) + QStringLiteral(" address") + (count == 1 ? QString() : QStringLiteral("es")) +
           QStringLiteral(" found");
}

// Loads first, then translates the whole list in one call, so the model receives records that are
// ready to show. An exception from either step passes to whoever awaits the task, and apply() is
// not reached with half a result.
QCoro::Task<Json> SavedAddressesScreen::fetch()
{
    Json records = co_await AddressesApi::getUserAddresses();
    co_return co_await EnhancedTranslationService::instance().translateApiResponseList(
        std::move(records), untranslatedKeys(), translatedKeys());
}

void SavedAddressesScreen::apply(Json records)
{
    // The search text stays and goes on filtering the new list.
    m_addresses->replaceRecords(records);
    // Moves the records away, so it has to follow the model's copy above.
    setData(std::move(records));
    // Counts the filtered rows, so it needs the model already filled. Open ids are not cleared
    // here: an address that comes back with the same id stays open after a refresh.
    updateBody();
}

void SavedAddressesScreen::onSearchChanged()
{
    // The filter changes first, because updateBody() reads the number of rows left.
    m_shown->setQuery(m_searchField->text());
    updateBody();
}

void SavedAddressesScreen::updateBody()
{
    // Taken from the raw text, as the filter does, so a single space already counts as a search.
    const bool searching = !m_searchField->text().isEmpty();
    const int shown = m_shown->rowCount();
    m_clearButton->setVisible(searching);
    m_countLabel->setVisible(searching);
    m_countLabel->setText(countText(shown));
    m_body->setCurrentIndex(shown > 0 ? 0 : 1);
    const QColor muted = Ink::muted();
    // The same page serves two cases: a search without hits shows the magnifier and advises other
    // words, while an empty list shows the pin and invites adding an address.
    m_emptyIcon->setPixmap(svgIconPixmap(searching ? Icons::search : Icons::locationPin, 64, muted, devicePixelRatioF()));
    m_emptyTitle->setText(searching ? QStringLiteral("No addresses found") : QStringLiteral("No saved addresses"));
    m_emptyText->setText(searching ? QStringLiteral("Try searching with different keywords")
                                   : QStringLiteral("Add your first address to get started"));
}

void SavedAddressesScreen::toggleExpanded(const QString &id)
{
    // remove() tells whether the id was there, so a single call both closes an open card and finds
    // out that a closed one must be opened. Several cards can be open at once. Records without an
    // id share the empty one and open together.
    if (!m_expandedAddressIds.remove(id))
        m_expandedAddressIds.insert(id);
    // Cards change height: the view lays them out again.
    m_view->doItemsLayout();
    m_view->viewport()->update();
}

// Keeps the address, shows the flight for a while, then leaves the screen with the result. The
// record is taken by value because it is needed again after the wait.
QCoro::Task<> SavedAddressesScreen::selectAddress(Json record)
{
    // Ignores further taps while a choice is under way. Nothing is awaited between this test and
    // setting the flag, so a second tap on the UI thread cannot slip in between.
    if (m_selecting)
        co_return;
    QPointer<SavedAddressesScreen> self(this);
    try {
        // Every value is converted before anything is written.
        ChosenAddress::writeAll(ChosenAddress::fromSavedAddress(record));
        // Set after the write: if that throws, no flight has been shown and the flag is still
        // false.
        m_selecting = true;
        const QString name = jsonString(record, "address_name", QStringLiteral("Address"));
        // A QPointer, because the dialog may be gone after the wait: showFlight() deletes it when
        // there is no overlay host, and the host may have closed it.
        QPointer<QWidget> flight = new FlightDialog(name, kFlightDuration);
        spawn(showFlight(OverlayHost::of(this), flight));
        co_await QCoro::sleepFor(m_selectionDelay);
        // The screen may have been destroyed during the wait. From here on members are used, so
        // this test has to come first.
        if (!self)
            co_return;
        if (flight)
            OverlayHost::close(flight);
        // Cleared before leaving, so a screen that stays in place, for want of a navigator or
        // route, can take another choice.
        m_selecting = false;
        const Json result{{"addressSelected", true}, {"addressData", record}};
        // The result goes back through this screen's own route, not whichever is on top. Without a
        // navigator or a route nothing is returned, though the address has been written.
        if (Navigator *navigator = Navigator::of(this); navigator && navigator->routeOf(this))
            navigator->removeRouteOf(this, QVariant::fromValue(result));
    } catch (...) {
        // Held in a variable because it is used twice: in full for the log and in the user's words
        // for the message.
        const std::exception_ptr failure = std::current_exception();
        qCWarning(lcConsole).noquote() << "❌ Error selecting address: " + exceptionText(failure);
        // The exception may arrive after the wait, when the screen no longer exists; then it is
        // logged and nothing more.
        if (self) {
            m_selecting = false;
            showSnackMessage(this, ownerText(failure, {.prefix = QStringLiteral("Error selecting address: ")}),
                             SnackKind::Error);
        }
    }
}

// Opens the location picker and waits for its route to end. Only a result reloads the list; going
// back without one leaves it as it is.
QCoro::Task<> SavedAddressesScreen::addAddress()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer<SavedAddressesScreen> self(this);
    ScreenArgs args;
    args.forStoreCreation = false;
    QWidget *picker = ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::LocationSelection), args);
    const std::optional<QVariant> result = co_await navigator->push(picker);
    if (self && result)
        refresh();
}

// Shows the options in a bottom sheet and acts on the one chosen. Each row closes the sheet with a
// short word, and that word is what the await below returns.
QCoro::Task<> SavedAddressesScreen::showAddressOptions()
{
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    QPointer<SavedAddressesScreen> self(this);
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("addressOptions"));
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(12, 16, 12, 16);
    // Captures the two pointers by value and is used only while the menu is being built.
    const auto addRow = [menu, column](QStringView icon, Kit::Tone color, const QString &text, const QString &objectName,
                                       const QString &value) {
        auto *row = new QPushButton(text, menu);
        row->setObjectName(objectName);
        row->setProperty("variant", QStringLiteral("text"));
        row->setIcon(QIcon(svgIconPixmap(icon, 22, color.color(), menu->devicePixelRatioF())));
        Kit::asListRow(row);
        row->setCursor(Qt::PointingHandCursor);
        // The value is copied into the handler, since the reference passed to addRow is gone by
        // the time of the click. The menu is the connection's context, so the handler goes when
        // the menu does.
        QObject::connect(row, &QPushButton::clicked, menu, [menu, value] { OverlayHost::close(menu, value); });
        column->addWidget(row);
    };
    addRow(Icons::edit, Kit::Role::accent, QStringLiteral("Edit address"), QStringLiteral("editAddressOption"),
           QStringLiteral("edit"));
    addRow(Icons::deleteBin, Kit::Tone(Kit::Role::negative, Kit::Shade::deep), QStringLiteral("Delete address"),
           QStringLiteral("deleteAddressOption"), QStringLiteral("delete"));
    BottomSheetOptions options;
    options.objectName = QStringLiteral("addressOptionsSheet");
    const std::optional<QString> choice = co_await host->showBottomSheetFor<QString>(menu, options);
    // No choice means the sheet was dismissed. The screen is tested as well, because it may have
    // gone while the sheet was open.
    if (!self || !choice)
        co_return;
    // The rows send "edit" or "delete", so anything other than "edit" goes on to the confirmation.
    if (*choice == QLatin1String("edit"))
        showSnackMessage(this, QStringLiteral("Edit address coming soon!"), SnackKind::Plain);
    else
        co_await showDeleteConfirmation();
}

// Asks before going on. Cancel carries false and Delete true, and a dialog closed without a button
// gives no value.
QCoro::Task<> SavedAddressesScreen::showDeleteConfirmation()
{
    QPointer<SavedAddressesScreen> self(this);
    QList<DialogAction> actions;
    actions.append({QStringLiteral("Cancel"), false, DialogAction::Style::Text, QStringLiteral("cancelDeleteButton")});
    actions.append({QStringLiteral("Delete"), true, DialogAction::Style::Destructive, QStringLiteral("confirmDeleteButton")});
    const std::optional<QVariant> choice = co_await AlertDialog::show(
        this, QStringLiteral("Delete Address"), QStringLiteral("Are you sure you want to delete this address?"), actions);
    // All three tests are needed: the screen still there, a value present, and that value true.
    // Cancel returns a value too, so its presence alone would not be consent.
    if (self && choice && choice->toBool())
        showSnackMessage(this, QStringLiteral("Delete functionality coming soon!"), SnackKind::Plain);
}

void SavedAddressesScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // No layout manages the bar, so its width has to follow the screen here on each resize. It
    // fills the strip that the top content margin leaves free.
    m_bar->setGeometry(0, 0, width(), kAppBarHeight);
}
