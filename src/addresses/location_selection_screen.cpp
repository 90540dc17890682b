/*
 * Lets the user choose a point by moving a map under a fixed pin, then hands that point on as an
 * address. Typing, taps and camera moves go to the LocationPickerModel, and its changed signal
 * comes back through refresh, which rewrites texts, button states and visibility, refills the
 * result list and then places the overlays by hand. Confirming and entering by hand both pass
 * through openSheet, where m_sheetOpen admits one sheet at a time. The model calls back for its
 * two dialogs, so these are handed over before the location request is started from the event
 * loop.
 */
#include "addresses/location_selection_screen.h"
#include "addresses/address_details_bottom_sheet.h"
#include "ui/theme/icons.h"
#include "core/spawn.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include "ui/navigation/navigator.h"
#include "ui/keyboard/onscreen_keyboard_controller.h"
#include "ui/keyboard/onscreen_keyboard_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

using DialogChoice = LocationPickerModel::DialogChoice;

// The pin over the camera target: an orange disc with a white pin that bobs while shown, over
// a shadow whose centre is the point the picker hands on.
class CentrePin : public QWidget
{
public:
    static constexpr int kSize = 80;
    static constexpr int kDisc = 60;
    // One period is one full rise and fall, because paintEvent maps the phase onto half a sine
    // wave.
    static constexpr std::chrono::milliseconds kBobPeriod{1400};

    explicit CentrePin(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("centrePin"));
        // The pin lies over the middle of the map, so drags and taps that start on it have to pass
        // through to the map beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kSize, kSize);
        m_bob = new QVariantAnimation(this);
        m_bob->setStartValue(0.0);
        m_bob->setEndValue(1.0);
        m_bob->setDuration(int(kBobPeriod.count()));
        // A loop count of -1 repeats until stopped, so hideEvent is what ends it.
        m_bob->setLoopCount(-1);
        connect(m_bob, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_phase = v.toDouble();
            update();
        });
    }

    // Where the pinned point stands inside the widget.
    static QPoint tip() { return {kSize / 2, kSize - 4}; }

protected:
    // Bobbing is tied to visibility: a pin hidden behind the keyboard causes no repaints, and
    // showing it again restarts the movement from the resting position.
    void showEvent(QShowEvent *) override { m_bob->start(); }
    void hideEvent(QHideEvent *) override { m_bob->stop(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF point = tip();
        // The sine runs from 0 to 1 and back as the phase goes from 0 to 1, so the lift goes 0, 6,
        // 0 and the loop restarts without a jump. At phase 0.5 the pin stands 6 px up.
        const double lift = 6 * std::sin(3.14159265358979 * m_phase);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::withAlpha(Ground::scrim(), 60));
        // The shadow stays centred on the tip and narrows as the pin rises: its half-width falls
        // from 9 at rest to 6 at full lift. Only the disc and the stem move, so the marked point
        // holds still.
        p.drawEllipse(point, 9 - lift / 2, 3.5);
        const QColor accent = Kit::Tone(Kit::Role::warning, Kit::Shade::light).color();
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
        // The stem grows with the lift, so its upper end meets the bottom of the disc at every
        // phase.
        p.drawLine(point, point - QPointF(0, 10 + lift));
        // With the tip at y = 76 the disc's top edge lies at 6 when resting and at 0 when fully
        // lifted, so a larger disc or lift needs a larger kSize as well.
        const QRectF disc(point.x() - kDisc / 2.0, point.y() - 10 - lift - kDisc, kDisc, kDisc);
        p.setPen(QPen(Ground::surface(), 2));
        p.setBrush(accent);
        p.drawEllipse(disc);
        paintSvgIcon(p, disc.adjusted(15, 14, -15, -16), Icons::locationPin, Ground::surface());
    }

private:
    QVariantAnimation *m_bob;
    double m_phase = 0;
};

namespace {

// Lifts a control above the map.
void addShadow(QWidget *widget)
{
    // A widget holds one graphics effect and owns it; setting another on the same widget later
    // would delete this shadow.
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 2);
    shadow->setColor(AppTheme::withAlpha(Ground::scrim(), 60));
    widget->setGraphicsEffect(shadow);
}

// The map's plain grid in the theme's quiet colours.
QPalette mapPalette(QPalette palette)
{
    for (const auto role : {QPalette::Base, QPalette::Window})
        palette.setColor(role, Ground::quiet());
    palette.setColor(QPalette::Midlight, Edge::divider());
    palette.setColor(QPalette::Mid, Edge::outline());
    palette.setColor(QPalette::Highlight, Kit::Tone(Kit::Role::accent).color());
    palette.setColor(QPalette::Text, Ink::text());
    return palette;
}

// One row of the place list: pin, name (one line), address (two lines), north-west arrow.
QWidget *resultRow(const Json &record, QWidget *parent)
{
    auto *row = new QWidget(parent);
    // The row lies on top of its list item. If it took the mouse itself, the list would not see
    // the press and itemClicked would not fire.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    auto *pin = new QLabel(row);
    pin->setPixmap(svgIconPixmap(Icons::locationPin, 20, Ink::muted(), row->devicePixelRatioF()));
    layout->addWidget(pin, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new TranslatedText(jsonString(record, "name"), row);
    name->setMaxLines(1);
    name->setOverflow(Qt::ElideRight);
    name->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    texts->addWidget(name);
    const QString address = jsonString(record, "formatted_address");
    // A record without an address gets no second text, so its row is shorter; refreshResults sets
    // the lower limit for the height.
    if (!address.isEmpty()) {
        auto *line = new TranslatedText(address, row);
        line->setMaxLines(2);
        line->setOverflow(Qt::ElideRight);
        line->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, Ink::muted());
        line->setPalette(palette);
        texts->addWidget(line);
    }
    layout->addLayout(texts, 1);
    auto *arrow = new QLabel(row);
    arrow->setPixmap(svgIconPixmap(Icons::northWest, 18, Ink::muted(), row->devicePixelRatioF()));
    layout->addWidget(arrow);
    return row;
}
} // namespace

// The order of construction matters. The map is created first so that its later siblings lie above
// it, and each widget that refresh reads must exist before the first call to refresh near the end.
LocationSelectionScreen::LocationSelectionScreen(bool forStoreCreation, QWidget *parent)
    : Screen(parent), m_model(new LocationPickerModel(forStoreCreation, this))
{
    setObjectName(QStringLiteral("LocationSelectionScreen"));
    setTitle(QStringLiteral("Select Location"));
    m_stack = new QWidget(this);
    m_stack->setObjectName(QStringLiteral("pickerStack"));
    // The overlays are children of the stack and follow its size, which can change after the
    // screen's own resize event; eventFilter catches that moment.
    m_stack->installEventFilter(this);

    // The three callbacks only forward to the model, so the screen redraws on the model's signals
    // and not on the map's.
    m_map = buildOptimizedMap(
        m_model->cameraPosition(), {}, [this] { m_model->onCameraIdle(); },
        [this](const CameraPosition &position) { m_model->onCameraMove(position); },
        [this](MapController *controller) { m_model->onMapCreated(controller); }, QMargins(), m_stack);
    m_map->installEventFilter(this);
    m_map->setPalette(mapPalette(m_map->palette()));

    m_topBar = buildTopBar(m_stack);

    m_results = new QListWidget(m_stack);
    m_results->setObjectName(QStringLiteral("placeResults"));
    m_results->setAccessibleName(QStringLiteral("Places found"));
    // The rule under each item is a sub-control's (::item), which a look cannot reach.
    m_results->setStyleSheet(QStringLiteral("QListWidget { border-radius: 12px; border: none; background: %1; }"
                                            "QListWidget::item { border-bottom: 1px solid %2; }")
                                 .arg(AppTheme::css(Ground::surface()), AppTheme::css(Edge::divider())));
    m_results->hide();
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Row numbers match indexes in m_shownResults because refreshResults fills the list and
        // that copy together, in the same order.
        const int row = m_results->row(item);
        if (row < 0 || row >= m_shownResults.size())
            return;
        // This is a copy, not a reference: if selecting the place leads to a refresh with other
        // results, m_shownResults is replaced and a reference into it would dangle.
        const Json record = m_shownResults.at(row);
        m_searchField->clearFocus();
        m_model->selectPlace(record);
    });

    m_pin = new CentrePin(m_stack);
    m_pinHint = new TranslatedText(QStringLiteral("Move the pin to change location"), m_stack);
    m_pinHint->setObjectName(QStringLiteral("pinHint"));
    // Like the pin, the hint must let map drags through.
    m_pinHint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pinHint->setAlignment(Qt::AlignCenter);
    m_pinHint->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelMedium));
    Kit::ground(m_pinHint, Kit::Panel::chip, Kit::Fill::veil);
    m_pinHint->setAttribute(Qt::WA_StyledBackground);
    addShadow(m_pinHint);

    m_useCurrent = new QPushButton(QStringLiteral("Use Current Location"), m_stack);
    m_useCurrent->setObjectName(QStringLiteral("useCurrentLocationButton"));
    m_useCurrent->setCursor(Qt::PointingHandCursor);
    m_useCurrent->setFixedHeight(40);
    m_useCurrent->setIcon(QIcon(svgIconPixmap(Icons::myLocation, 18, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF())));
    Kit::asButton(m_useCurrent, Kit::ButtonKind::secondary);
    connect(m_useCurrent, &QPushButton::clicked, m_model, &LocationPickerModel::useCurrentLocation);
    addShadow(m_useCurrent);

    m_panel = buildPanel(m_stack);
    m_panel->installEventFilter(this);   // its texts change height after a translation
    addShadow(m_panel);
    addShadow(m_results);

    setContent(new UniversalTranslationWrapper(
        m_stack, {QStringLiteral("+"), QStringLiteral("°"), QStringLiteral("API"), QStringLiteral("GPS")}));

    // Both dialogs are set before the location request below is started, so the model can ask its
    // questions from the first step on.
    m_model->setLocationServicesDialog([this] { return showLocationServicesDialog(); });
    m_model->setPermissionDeniedDialog([this] { return showPermissionDeniedDialog(); });
    connect(m_model, &LocationPickerModel::changed, this, &LocationSelectionScreen::refresh);
    connect(m_model, &LocationPickerModel::searchTextReplaced, this, [this](const QString &text) {
        // The text comes from the model here, so the field's signals are held back while it is
        // written and the change is not reported as new input.
        const QSignalBlocker quiet(m_searchField);
        m_searchField->setText(text);
        // The clear button's visibility depends on the field's text, which has just changed
        // without a signal, so the refresh is called directly.
        refresh();
    });
    // There may be no on-screen keyboard host; isKeyboardVisible then returns false and the pin
    // and panel stay shown.
    if (OnscreenKeyboardHost *keyboard = OnscreenKeyboardHost::instance())
        connect(keyboard->controller(), &OnscreenKeyboardController::openChanged, this, &LocationSelectionScreen::refresh);
    // Brings the widgets in line with the model's starting state, before any signal has arrived.
    refresh();

    // The road starts once the screen stands in the navigator.
    QPointer<LocationPickerModel> model(m_model);
    // A zero timer runs on the next pass of the event loop, after the constructor has returned.
    // The model is the timer's context, so the call is dropped if the model is destroyed first.
    QTimer::singleShot(0, m_model, [model] {
        if (model)
            spawn(model->requestLocationPermissionAndGetLocation());
    });
}

LocationSelectionScreen::~LocationSelectionScreen() = default;

// Besides returning the bar, this sets m_searchField, m_searchSpinner and m_clearButton, which
// refresh uses without a null check. The bar's own position comes from layoutOverlays.
QWidget *LocationSelectionScreen::buildTopBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pickerTopBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::picture, bar);
    back->setObjectName(QStringLiteral("pickerBackButton"));
    connect(back, &QToolButton::clicked, this, &LocationSelectionScreen::goBack);
    row->addWidget(back);

    auto *box = new QFrame(bar);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setFixedHeight(48);
    Kit::ground(box, Kit::Panel::round, Kit::Fill::surface);
    auto *inner = new QHBoxLayout(box);
    inner->setContentsMargins(16, 0, 10, 0);
    auto *icon = new QLabel(box);
    icon->setPixmap(svgIconPixmap(Icons::search, 20, Ink::muted(), devicePixelRatioF()));
    inner->addWidget(icon);
    m_searchField = new QLineEdit(box);
    m_searchField->setObjectName(QStringLiteral("locationSearchField"));
    m_searchField->setAccessibleName(QStringLiteral("Search for a place"));
    m_searchField->setPlaceholderText(QStringLiteral("Search for area, street name..."));
    m_searchField->setProperty("variant", QStringLiteral("bare"));
    // Lets eventFilter report taps on the field to the model.
    m_searchField->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText, so text put in by the model does
    // not start another search.
    connect(m_searchField, &QLineEdit::textEdited, m_model, &LocationPickerModel::searchTextChanged);
    connect(m_searchField, &QLineEdit::returnPressed, m_model, &LocationPickerModel::submitSearch);
    inner->addWidget(m_searchField, 1);
    // The spinner and the clear button share the right end of the box; refresh shows at most one
    // of them.
    m_searchSpinner = new Spinner(20, Kit::Tone(Kit::Role::accent).color(), box);
    m_searchSpinner->setObjectName(QStringLiteral("searchSpinner"));
    inner->addWidget(m_searchSpinner);
    m_clearButton = new QToolButton(box);
    m_clearButton->setObjectName(QStringLiteral("clearSearchButton"));
    m_clearButton->setAccessibleName(QStringLiteral("Clear"));
    m_clearButton->setCursor(Qt::PointingHandCursor);
    m_clearButton->setIcon(QIcon(svgIconPixmap(Icons::close, 18, Ink::muted(), devicePixelRatioF())));
    m_clearButton->setAutoRaise(true);
    connect(m_clearButton, &QToolButton::clicked, m_model, &LocationPickerModel::clearSearch);
    inner->addWidget(m_clearButton);
    row->addWidget(box, 1);
    addShadow(box);
    return bar;
}

// Also sets the place labels and both buttons that refresh updates. The panel has no fixed height:
// layoutOverlays takes its size hint, so a longer address makes it grow upwards from the bottom
// edge.
QWidget *LocationSelectionScreen::buildPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("confirmPanel"));
    Kit::asSheet(panel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(12);
    auto *handle = sheetGrip(panel);
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto *heading = new TranslatedText(QStringLiteral("Confirm Location"), panel);
    heading->setObjectName(QStringLiteral("confirmHeading"));
    heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    column->addWidget(heading);

    auto *card = new QFrame(panel);
    card->setObjectName(QStringLiteral("pickerPlaceCard"));
    Kit::ground(card, Kit::Panel::panel, Kit::Fill::page);
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(12, 12, 12, 12);
    auto *pin = new QLabel(card);
    pin->setPixmap(svgIconPixmap(Icons::locationPin, 24, Kit::Tone(Kit::Role::accent).color(), devicePixelRatioF()));
    cardRow->addWidget(pin, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_placeTitle = new QLabel(card);
    m_placeTitle->setObjectName(QStringLiteral("placeTitle"));
    m_placeTitle->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    texts->addWidget(m_placeTitle);
    m_placeSubtitle = new TranslatedText(QString(), card);
    m_placeSubtitle->setObjectName(QStringLiteral("placeSubtitle"));
    m_placeSubtitle->setMaxLines(2);
    m_placeSubtitle->setOverflow(Qt::ElideRight);
    m_placeSubtitle->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    texts->addWidget(m_placeSubtitle);
    cardRow->addLayout(texts, 1);
    column->addWidget(card);

    // The mode is read once here, so the label keeps the mode the screen was created with.
    m_confirm = new QPushButton(forStoreCreation() ? QStringLiteral("Confirm Store Location") : QStringLiteral("Confirm Location"), panel);
    m_confirm->setObjectName(QStringLiteral("confirmLocationButton"));
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setMinimumHeight(50);
    // A click handler cannot await, so spawn starts the coroutine and the click returns at once. A
    // second click while the sheet is open is stopped in openSheet.
    connect(m_confirm, &QPushButton::clicked, this, [this] { spawn(showAddressDetailsBottomSheet()); });
    column->addWidget(m_confirm);
    m_byHand = new QPushButton(QStringLiteral("Enter address manually"), panel);
    m_byHand->setObjectName(QStringLiteral("enterByHandButton"));
    m_byHand->setProperty("variant", QStringLiteral("text"));
    m_byHand->setCursor(Qt::PointingHandCursor);
    connect(m_byHand, &QPushButton::clicked, this, [this] { spawn(showHandEntrySheet()); });
    column->addWidget(m_byHand);
    return panel;
}

bool LocationSelectionScreen::isKeyboardVisible() const
{
    const OnscreenKeyboardHost *keyboard = OnscreenKeyboardHost::instance();
    return keyboard && keyboard->isOpen();
}

// Derives the whole visible state from the model, the keyboard and m_sheetOpen, so it can be
// called at any time and any number of times. New state belongs here and not in single signal
// handlers.
void LocationSelectionScreen::refresh()
{
    const LocationPickerModel &m = *m_model;
    m_placeTitle->setText(m.cardTitle());
    m_placeSubtitle->setText(m.cardSubtitle());
    // Confirming needs a usable location and no open sheet; openSheet calls refresh on both sides
    // of its wait to switch this off and on.
    m_confirm->setEnabled(m.hasValidLocationData() && !m_sheetOpen);
    m_byHand->setVisible(m.canEnterByHand());
    m_byHand->setEnabled(!m_sheetOpen);
    m_searchSpinner->setVisible(m.isSearching());
    m_clearButton->setVisible(!m.isSearching() && !m_searchField->text().isEmpty());
    const bool keyboard = isKeyboardVisible();
    m_pin->setVisible(!keyboard);
    m_pinHint->setVisible(!keyboard);
    m_useCurrent->setVisible(!keyboard);
    m_panel->setVisible(!keyboard);
    refreshResults();
    // Comes last because the panel height and the list height depend on the texts and rows set
    // above.
    layoutOverlays();
}

void LocationSelectionScreen::refreshResults()
{
    const bool show = m_model->showSearchResults() && !m_model->searchResults().isEmpty();
    // The rows are rebuilt only when the records differ. Other refreshes, such as one for the
    // keyboard, keep the existing row widgets and the scroll position.
    if (m_model->searchResults() != m_shownResults) {
        m_shownResults = m_model->searchResults();
        m_results->clear();
        for (const Json &record : m_shownResults) {
            auto *item = new QListWidgetItem(m_results);
            // The visible texts belong to the row widget and the item itself has none, so
            // assistive tools get the name and address from here.
            item->setData(Qt::AccessibleTextRole, jsonString(record, "name") + QStringLiteral(", ") +
                                                      jsonString(record, "formatted_address"));
            QWidget *row = resultRow(record, m_results);
            // An item does not take its height from the widget set on it, so the height is given
            // here, at least 56: a row that needs 44 gets 56, one that needs 72 keeps 72.
            // layoutOverlays adds up the same hints.
            item->setSizeHint(QSize(0, std::max(56, row->sizeHint().height())));
            m_results->setItemWidget(item, row);
        }
    }
    m_results->setVisible(show);
    // The pin, hint and panel were created after the list and would otherwise cover it.
    if (show)
        m_results->raise();
}

// The stack has no layout manager, so each overlay's place is worked out here from the current
// size. It runs after refreshes, resizes and layout requests of the panel, and must give the same
// result when repeated.
void LocationSelectionScreen::layoutOverlays()
{
    // The panel is the last of the placed widgets to be created, so this one test covers the
    // others too.
    if (!m_panel)
        return;   // still being built
    const int w = m_stack->width();
    const int h = m_stack->height();
    m_map->setGeometry(0, 0, w, h);
    // At a height of 800 the padding is 70 above and 280 below. Geometry and padding are set
    // before targetSpot is read, so the pin is placed by the sizes of this pass.
    m_map->setPadding(QMargins(0, kTopInset, 0, int(h * kBottomInsetShare)));
    // The bar spans y = 10 to 58, which leaves 12 px before the result list at kTopInset.
    m_topBar->setGeometry(16, 10, std::max(0, w - 32), 48);

    int listHeight = 0;
    // The extra pixel per row is for the rule drawn under each item.
    for (int i = 0; i < m_results->count(); ++i)
        listHeight += m_results->item(i)->sizeHint().height() + 1;
    // The list is as tall as its rows up to 40% of the height, then scrolls. Three rows of 56 make
    // 171, plus 4 is 175; in a stack 400 high the limit of 160 applies.
    m_results->setGeometry(16, kTopInset, std::max(0, w - 32), std::min(listHeight + 4, int(h * 0.4)));

    const QPoint spot = m_map->targetSpot().toPoint();
    // Puts the tip, not the widget's corner, on the target: for a spot at (200, 300) and a tip at
    // (40, 76) the widget goes to (160, 224).
    m_pin->move(spot - CentrePin::tip());
    // Measured from the current text on each pass, with 14 px of room at either side and 6 above
    // and below.
    const QSize hint(m_pinHint->fontMetrics().horizontalAdvance(m_pinHint->text()) + 28,
                     m_pinHint->fontMetrics().height() + 12);
    m_pinHint->setGeometry(spot.x() - hint.width() / 2, spot.y() + 20, hint.width(), hint.height());

    // On wide windows the panel stops at 720 and is centred: at a width of 1000 it starts at x =
    // 140.
    const int panelWidth = std::min(w, 720);
    const int panelHeight = m_panel->sizeHint().height();
    m_panel->setGeometry((w - panelWidth) / 2, h - panelHeight, panelWidth, panelHeight);
    const QSize button = m_useCurrent->sizeHint();
    // The button's right edge stays 16 px inside the panel's right edge, at 844 for a width of
    // 1000, and its bottom 12 px above the panel, so it moves up when the panel grows.
    m_useCurrent->setGeometry((w + panelWidth) / 2 - 16 - button.width(), h - panelHeight - 12 - button.height(),
                              button.width(), button.height());
    m_topBar->raise();
    if (m_results->isVisible())
        m_results->raise();
}

void LocationSelectionScreen::resizeEvent(QResizeEvent *event)
{
    // The stack may still have its old size at this point; its own resize event then places the
    // overlays once more.
    Screen::resizeEvent(event);
    layoutOverlays();
}

// Only observes: each event is passed on to the base class, so the map and the field still handle
// their presses.
bool LocationSelectionScreen::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_stack && event->type() == QEvent::Resize) ||
        (watched == m_panel && event->type() == QEvent::LayoutRequest))
        layoutOverlays();
    if (watched == m_map && event->type() == QEvent::MouseButtonPress) {
        // A tap outside the controls: the list goes and the field lets go of the keyboard.
        m_model->hideSearchResults();
        m_searchField->clearFocus();
    }
    // Listens for the press and not for focus, so a tap on a field that already has focus counts
    // as well.
    if (watched == m_searchField && event->type() == QEvent::MouseButtonPress)
        m_model->searchFieldTapped();
    return Screen::eventFilter(watched, event);
}

void LocationSelectionScreen::goBack()
{
    Navigator *navigator = Navigator::of(this);
    // Without a navigator or a route of its own the screen has nothing to go back to, so it closes
    // as a plain widget.
    if (!navigator || !navigator->routeOf(this)) {
        close();
        return;
    }
    if (navigator->depth() > 1) {
        // Removes this screen's own route and passes no value, unlike the removal in openSheet,
        // which hands over an address.
        navigator->removeRouteOf(this);
        return;
    }
    // The only page: sign-in takes its place.
    QWidget *login = ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::Login));
    (void)navigator->pushReplacement(login);
}

QCoro::Task<> LocationSelectionScreen::showAddressDetailsBottomSheet()
{
    // The button is disabled in this state, but the method is public and can be called without it.
    if (!m_model->hasValidLocationData())
        co_return;
    co_await openSheet(m_model->sheetInput());
}

QCoro::Task<> LocationSelectionScreen::showHandEntrySheet()
{
    if (!m_model->canEnterByHand())
        co_return;
    co_await openSheet(m_model->handEntryInput());
}

// The input is taken by value because the coroutine outlives the call expression: a reference to
// the caller's temporary would be dangling after the first suspension.
QCoro::Task<> LocationSelectionScreen::openSheet(AddressSheetInput input)
{
    if (m_sheetOpen)
        co_return;
    // The screen can be destroyed while the sheet is open. The guarded pointer is checked after
    // the wait, before any member is touched.
    QPointer<LocationSelectionScreen> self(this);
    m_sheetOpen = true;
    refresh();
    const std::optional<Json> address = co_await AddressDetailsBottomSheet::show(this, input);
    if (!self)
        co_return;
    // Cleared before the result is looked at, so a sheet closed without an address leaves both
    // buttons usable again.
    m_sheetOpen = false;
    refresh();
    if (!address)
        co_return;
    // Store mode: the opener receives exactly the sheet's map.
    if (Navigator *navigator = Navigator::of(this); navigator && navigator->routeOf(this))
        navigator->removeRouteOf(this, QVariant::fromValue(*address));
}

// The awaited dialog yields the choice the model acts on; nothing is decided here.
QCoro::Task<DialogChoice> LocationSelectionScreen::showLocationServicesDialog()
{
    QList<DialogAction> actions;
    actions.append({QStringLiteral("Use Default"), int(DialogChoice::UseDefault), DialogAction::Style::Text,
                    QStringLiteral("useDefaultButton")});
    actions.append({QStringLiteral("Retry"), int(DialogChoice::Retry), DialogAction::Style::Filled,
                    QStringLiteral("retryLocationButton")});
    const std::optional<QVariant> choice = co_await AlertDialog::show(
        this, QStringLiteral("Location Services Disabled"),
        QStringLiteral("Please enable location services in your device settings to use this feature. "
                       "We'll use a default location for now."),
        actions);
    // The button's value travels as an int and is turned back into the enum. Closing the dialog
    // without a button gives no value and counts as Dismissed.
    co_return choice ? DialogChoice(choice->toInt()) : DialogChoice::Dismissed;
}

// Works like the services dialog, but offers the settings in place of a retry, since asking again
// does not help after a permanent denial.
QCoro::Task<DialogChoice> LocationSelectionScreen::showPermissionDeniedDialog()
{
    QList<DialogAction> actions;
    actions.append({QStringLiteral("Use Default"), int(DialogChoice::UseDefault), DialogAction::Style::Text,
                    QStringLiteral("useDefaultButton")});
    actions.append({QStringLiteral("Open Settings"), int(DialogChoice::OpenSettings), DialogAction::Style::Filled,
                    QStringLiteral("openSettingsButton")});
    const std::optional<QVariant> choice = co_await AlertDialog::show(
        this, QStringLiteral("Location Permission Required"),
        QStringLiteral("Location access has been permanently denied. Please enable it in your device settings "
                       "or use the default location."),
        actions);
    co_return choice ? DialogChoice(choice->toInt()) : DialogChoice::Dismissed;
}
