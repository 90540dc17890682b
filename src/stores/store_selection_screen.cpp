#include "stores/store_selection_screen.h"
#include "core/api_exception.h"
#include "core/api_service.h"
#include "core/mobile_services.h"
#include "core/preferences.h"
#include "core/session_sign_out.h"
#include "core/spawn.h"
#include "ui/app_theme.h"
#include "ui/cached_network_image.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
#include "ui/screen_names.h"
#include "ui/screen_registry.h"
#include "ui/store_icons.h"
#include "ui/svg_icon.h"
#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {
const QColor kIndigoText(0x43, 0x38, 0xCA);
const QColor kIndigoBack(0xEE, 0xF2, 0xFF);
const QColor kFuchsiaText(0xA2, 0x1C, 0xAF);
const QColor kFuchsiaBack(0xFD, 0xF4, 0xFF);
const QColor kActiveGreen(0x16, 0xA3, 0x4A);

// The first of the keys that is present and not null.
const Json *firstPresent(const Json &record, std::initializer_list<const char *> keys)
{
    if (!record.is_object())
        return nullptr;
    for (const char *key : keys) {
        auto it = record.find(key);
        if (it != record.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

// The back-end refused the store list and said why.
class StoreListRefused : public GeneralException
{
public:
    using GeneralException::GeneralException;
};

QString textOr(const Json *value, const QString &fallback) { return value ? jsonText(*value) : fallback; }

// What is remembered must be a text; a whole-number id is taken as its digits.
QString rememberedText(const Json *value, const QString &fallback, const char *what)
{
    if (!value)
        return fallback;
    if (value->is_string() || value->is_number_integer())
        return jsonText(*value);
    throw GeneralException(QStringLiteral("the store %1 is not a text: %2").arg(QLatin1String(what), jsonText(*value)));
}

QString storeName(const Json &store) { return textOr(firstPresent(store, {"name", "store_name"}), QStringLiteral("Store")); }

QString rgb(const QColor &c) { return c.name(QColor::HexRgb); }

// A one-line label that cuts its text with an ellipsis.
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
        setAccessibleName(text);
        QLabel::setText(text);
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        QLabel::setText(fontMetrics().elidedText(m_full, Qt::ElideRight, contentsRect().width()));
    }

private:
    QString m_full;
};

QLabel *badge(const QString &text, const QColor &fg, const QColor &bg, QWidget *parent, const QString &name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 3px 8px;"
                                        " font-size: 11px; font-weight: 700; }")
                             .arg(rgb(fg), bg.alpha() == 255 ? rgb(bg)
                                                             : QStringLiteral("rgba(%1,%2,%3,%4)")
                                                                   .arg(bg.red())
                                                                   .arg(bg.green())
                                                                   .arg(bg.blue())
                                                                   .arg(bg.alpha())));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The picture part of a card: the logo as a cover picture, or a gradient with a
// storefront; a shade darkens its bottom, and the category badge sits at the bottom right.
class CardPicture : public QWidget
{
public:
    CardPicture(const Json &store, QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const Json *logo = firstPresent(store, {"store_logo_img_url"});
        if (logo && logo->is_string() && !logo->get<std::string>().empty() && logo->get<std::string>() != "undefined") {
            m_image = new CustomCachedNetworkImage(jsonText(*logo), std::nullopt, std::nullopt, 0,
                                                   Qt::KeepAspectRatioByExpanding, this);
            m_image->setObjectName(QStringLiteral("storeLogo"));
            m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        m_shade = new Shade(this);
        m_category = badge(jsonString(store, "store_category_name", QStringLiteral("Retail")).toUpper(), Qt::white,
                           QColor(0, 0, 0, 120), this, QStringLiteral("storeCategory"));
    }

    bool hasLogo() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0xE8, 0xEE, 0xF7));
        gradient.setColorAt(1, QColor(0xD3, 0xDD, 0xEC));
        painter.fillRect(rect(), gradient);
        const double size = qMin(64.0, height() * 0.4);
        paintSvgIcon(painter, QRectF(width() / 2.0 - size / 2, height() / 2.0 - size / 2, size, size),
                     StoreIcons::storefront, QColor(0x90, 0xA4, 0xBE));
    }
    void resizeEvent(QResizeEvent *) override
    {
        if (m_image)
            m_image->setGeometry(rect());
        m_shade->setGeometry(0, height() / 2, width(), height() - height() / 2);
        m_category->adjustSize();
        m_category->move(width() - m_category->width() - 12, height() - m_category->height() - 12);
        m_shade->raise();
        m_category->raise();
    }

private:
    class Shade : public QWidget
    {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            QLinearGradient gradient(0, 0, 0, height());
            gradient.setColorAt(0, QColor(0, 0, 0, 0));
            gradient.setColorAt(1, QColor(0, 0, 0, 110));
            painter.fillRect(rect(), gradient);
        }
    };

    CustomCachedNetworkImage *m_image = nullptr;
    Shade *m_shade = nullptr;
    QLabel *m_category = nullptr;
};

// One store: the whole card is one tap target.
class StoreCard : public QAbstractButton
{
public:
    StoreCard(const Json &store, bool inGrid, QWidget *parent) : QAbstractButton(parent)
    {
        const QString name = storeName(store);
        setObjectName(QStringLiteral("storeCard"));
        setText(name);
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(0);
        layout->addWidget(new CardPicture(store, this), inGrid ? 68 : 65);

        auto *details = new QWidget(this);
        details->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *detailLayout = new QVBoxLayout(details);
        detailLayout->setContentsMargins(16, 10, 16, 12);
        detailLayout->setSpacing(4);

        auto *titleRow = new QHBoxLayout;
        auto *title = new ElidedLabel(name, details);
        title->setObjectName(QStringLiteral("storeName"));
        title->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
        QFont titleFont = title->font();
        titleFont.setWeight(QFont::Bold);
        title->setFont(titleFont);
        titleRow->addWidget(title, 1);
        // Shown on every card, whatever the store's state.
        titleRow->addWidget(badge(QStringLiteral("● ACTIVE"), kActiveGreen, QColor(0xDC, 0xFC, 0xE7), details,
                                  QStringLiteral("storeActive")));
        detailLayout->addLayout(titleRow);

        auto *locationRow = new QHBoxLayout;
        locationRow->setSpacing(4);
        auto *pin = new QLabel(details);
        pin->setPixmap(svgIconPixmap(StoreIcons::locationPin, 14, QColor(0x75, 0x75, 0x75), devicePixelRatioF()));
        locationRow->addWidget(pin);
        auto *location = new ElidedLabel(StoreSelectionScreen::locationLine(store), details);
        location->setObjectName(QStringLiteral("storeLocation"));
        location->setStyleSheet(QStringLiteral("color: #616161;"));
        locationRow->addWidget(location, 1);
        detailLayout->addLayout(locationRow);
        detailLayout->addStretch();

        auto *bottomRow = new QHBoxLayout;
        const QString role = jsonString(store, "role_name", QStringLiteral("ADMIN")).toUpper();
        const bool senior = role.contains(QLatin1String("ADMIN")) || role.contains(QLatin1String("OWNER"));
        auto *roleBadge = badge(role, senior ? kIndigoText : kFuchsiaText, senior ? kIndigoBack : kFuchsiaBack, details,
                                QStringLiteral("storeRole"));
        roleBadge->setProperty("tone", senior ? QStringLiteral("indigo") : QStringLiteral("fuchsia"));
        bottomRow->addWidget(roleBadge);
        bottomRow->addStretch();
        auto *arrow = new QLabel(details);
        arrow->setObjectName(QStringLiteral("storeArrow"));
        arrow->setFixedSize(28, 28);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setStyleSheet(QStringLiteral("background: #111111; border-radius: 14px;"));
        arrow->setPixmap(svgIconPixmap(StoreIcons::arrowForward, 16, Qt::white, devicePixelRatioF()));
        bottomRow->addWidget(arrow);
        detailLayout->addLayout(bottomRow);
        layout->addWidget(details, inGrid ? 32 : 35);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(hasFocus() ? QPen(AppTheme::colors().primary, 2) : QPen(QColor(0, 0, 0, 26), 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};
} // namespace

namespace store_selection_detail {
// The cards, placed as a grid or a column by the body's width.
class StoreCardArea : public QWidget
{
public:
    using S = StoreSelectionScreen;
    explicit StoreCardArea(QWidget *parent) : QWidget(parent) { setObjectName(QStringLiteral("storeCards")); }

    void setStores(const Json &stores, std::function<void(const Json &)> onSelect)
    {
        qDeleteAll(m_cards);
        m_cards.clear();
        for (const Json &store : stores) {
            auto *card = new StoreCard(store, m_grid, this);
            connect(card, &QAbstractButton::clicked, this, [onSelect, store]() { onSelect(store); });
            card->show();
            m_cards.append(card);
        }
        m_stores = stores;
        m_onSelect = std::move(onSelect);
        place();
    }

    void setBodyWidth(int width)
    {
        const bool grid = width > S::kGridBreakpoint;
        m_bodyWidth = width;
        if (grid != m_grid) {
            m_grid = grid;
            // The cards' proportions differ between the two layouts.
            setStores(Json(m_stores), m_onSelect);
            return;
        }
        place();
    }

    bool isGrid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        const int count = int(m_cards.size());
        int height = 0;
        if (m_grid) {
            const int usable = qMax(0, width() - 2 * S::kGridMargin);
            const int columns = qMax(1, int(std::ceil(double(usable) / (S::kGridMaxCellWidth + S::kGridSpacing))));
            const double cell = (usable - S::kGridSpacing * (columns - 1)) / double(columns);
            for (int i = 0; i < count; ++i) {
                const int row = i / columns;
                const int column = i % columns;
                m_cards[i]->setGeometry(int(S::kGridMargin + column * (cell + S::kGridSpacing)),
                                        S::kGridMargin + row * (S::kGridCellHeight + S::kGridSpacing), int(cell),
                                        S::kGridCellHeight);
            }
            const int rows = (count + columns - 1) / columns;
            height = 2 * S::kGridMargin + rows * S::kGridCellHeight + qMax(0, rows - 1) * S::kGridSpacing;
        } else {
            const int cardWidth = qMax(0, width() - 2 * S::kColumnSideMargin);
            for (int i = 0; i < count; ++i)
                m_cards[i]->setGeometry(S::kColumnSideMargin,
                                        S::kColumnVerticalMargin + i * (S::kColumnCardHeight + S::kColumnSpacing),
                                        cardWidth, S::kColumnCardHeight);
            height = 2 * S::kColumnVerticalMargin + count * S::kColumnCardHeight
                     + qMax(0, count - 1) * S::kColumnSpacing;
        }
        setMinimumHeight(height);
    }

    QList<QAbstractButton *> m_cards;
    Json m_stores = Json::array();
    std::function<void(const Json &)> m_onSelect;
    bool m_grid = false;
    int m_bodyWidth = 0;
};
} // namespace store_selection_detail

using store_selection_detail::StoreCardArea;

StoreSelectionScreen::StoreSelectionScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("StoreSelectionScreen"));
    setTitle(QStringLiteral("Select Store"));
    // The header stands above every state of the body.
    setContentsMargins(0, kHeaderHeight, 0, 0);
    m_header = buildCreativeHeader();

    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("storeBody"));
    auto *empty = new QLabel(QStringLiteral("No stores found"), m_body);
    empty->setObjectName(QStringLiteral("noStoresText"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setStyleSheet(QStringLiteral("color: #757575; font-size: 16px;"));
    m_body->addWidget(empty);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("storeList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cards = new StoreCardArea(m_scroll);
    m_scroll->setWidget(m_cards);
    m_scroll->viewport()->installEventFilter(this);
    m_body->addWidget(m_scroll);
    setContent(m_body);
    // The error view: an error icon above "Unable to load stores" and a "Retry" text button.
    if (auto *panel = findChild<QWidget *>(QStringLiteral("errorPanel"))) {
        if (auto *box = qobject_cast<QVBoxLayout *>(panel->layout())) {
            auto *icon = new QLabel(panel);
            icon->setObjectName(QStringLiteral("errorIcon"));
            icon->setPixmap(svgIconPixmap(StoreIcons::error, 48, AppTheme::colors().error, devicePixelRatioF()));
            box->insertWidget(1, icon, 0, Qt::AlignHCenter);
        }
        if (auto *retry = panel->findChild<QPushButton *>(QStringLiteral("retryButton")))
            retry->setProperty("variant", QStringLiteral("text"));
    }

    connect(m_searchField, &QLineEdit::textChanged, this, &StoreSelectionScreen::applyFilter);
    connect(this, &Screen::loadingChanged, this, &StoreSelectionScreen::updateHeader);
    connect(this, &Screen::errorTextChanged, this, &StoreSelectionScreen::updateHeader);

    setLoading(true);
    spawn(NotificationService::createNotificationToken());
    // Once this screen stands in the navigator.
    QPointer<StoreSelectionScreen> self(this);
    QTimer::singleShot(0, this, [self]() {
        if (self)
            spawn(self->checkExistingStoreSelection());
    });
    updateHeader();
}

StoreSelectionScreen::~StoreSelectionScreen() = default;

QString StoreSelectionScreen::greetingFor(const QTime &time)
{
    if (time.hour() < 12)
        return QStringLiteral("Good morning,");
    if (time.hour() < 17)
        return QStringLiteral("Good afternoon,");
    return QStringLiteral("Good evening,");
}

QString StoreSelectionScreen::dateText(const QDate &date)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1 %2, %3").arg(date.day()).arg(QLatin1String(months[date.month() - 1])).arg(date.year(), 4, 10, QLatin1Char('0'));
}

Json StoreSelectionScreen::filterStores(const Json &stores, const QString &query)
{
    const QString needle = query.toLower();
    if (needle.isEmpty())
        return stores;
    Json shown = Json::array();
    for (const Json &store : stores) {
        const QString name = textOr(firstPresent(store, {"name", "store_name"}), {}).toLower();
        const QString city = jsonString(store, "city").toLower();
        const QString area = jsonString(store, "area").toLower();
        if (name.contains(needle) || city.contains(needle) || area.contains(needle))
            shown.push_back(store);
    }
    return shown;
}

QString StoreSelectionScreen::locationLine(const Json &store)
{
    const QString city = jsonString(store, "city", QStringLiteral("City N/A"));
    const QString area = jsonString(store, "area", QStringLiteral("Area"));
    return area.isEmpty() ? city : area + QStringLiteral(", ") + city;
}

bool StoreSelectionScreen::usesGrid() const { return m_cards->isGrid(); }

QCoro::Task<> StoreSelectionScreen::checkExistingStoreSelection()
{
    const std::optional<QString> storeId = Preferences::maybeString(kStoreIdKey);
    const std::optional<QString> name = Preferences::maybeString(kStoreNameKey);
    if (storeId && name) {
        // The loading view stays until the dashboard covers it; nothing is asked of the back-end.
        openDashboard(*storeId, *name);
        co_return;
    }
    co_await reload();
}

QCoro::Task<Json> StoreSelectionScreen::fetch()
{
    const ApiResult result = co_await ApiService::post(QStringLiteral("/user-stores/"), std::nullopt, true);
    const Json *envelope = result.envelope();
    if (result.statusCode != 200 || !envelope)
        throw GeneralException(QStringLiteral("unexpected answer"));
    auto status = envelope->find("status");
    auto response = envelope->find("response");
    if (status == envelope->end() || *status != 200) {
        // A refusal shows the back-end's own reason under the error text.
        const QString reason = jsonString(*envelope, "message");
        if (!reason.isEmpty())
            throw StoreListRefused(reason);
        throw GeneralException(QStringLiteral("the store list was refused"));
    }
    if (response == envelope->end() || response->is_null())
        throw GeneralException(QStringLiteral("the store list was refused"));
    co_return response->is_array() ? *response : Json::array();
}

void StoreSelectionScreen::apply(Json stores)
{
    m_allStores = std::move(stores);
    // The search text stays in the field; the list it shows follows it.
    m_shownStores = filterStores(m_allStores, m_searchField->text());
    setData(m_allStores);
    rebuildList();
}

QString StoreSelectionScreen::errorTextFor(std::exception_ptr error) const
{
    const QString text = QStringLiteral("Unable to load stores");
    try {
        std::rethrow_exception(error);
    } catch (const StoreListRefused &refusal) {
        return text + QLatin1Char('\n') + refusal.message();
    } catch (...) {
    }
    return text;
}

void StoreSelectionScreen::applyFilter()
{
    m_shownStores = filterStores(m_allStores, m_searchField->text());
    rebuildList();
}

void StoreSelectionScreen::rebuildList()
{
    QPointer<StoreSelectionScreen> self(this);
    m_cards->setStores(m_shownStores, [self](const Json &store) {
        if (self)
            spawn(self->selectStore(store));
    });
    m_body->setCurrentIndex(m_shownStores.empty() ? 0 : 1);
    updateHeader();
}

QCoro::Task<> StoreSelectionScreen::selectStore(Json store)
{
    QPointer<StoreSelectionScreen> self(this);
    try {
        const QString id = rememberedText(firstPresent(store, {"id", "store_id"}), QString(), "id");
        const QString name = rememberedText(firstPresent(store, {"name", "store_name"}), QStringLiteral("Store"), "name");
        Preferences::setString(kStoreIdKey, id);
        Preferences::setString(kStoreNameKey, name);
        if (self)
            self->openDashboard(id, name);
    } catch (...) {
        const QString text = exceptionText(std::current_exception());
        if (self) {
            if (OverlayHost *host = OverlayHost::of(self)) {
                SnackBarOptions options;
                options.background = AppTheme::colors().error;
                (void)host->showSnackBar(QStringLiteral("Error selecting store: ") + text, options);
            }
        }
    }
    co_return;
}

void StoreSelectionScreen::openDashboard(const QString &storeId, const QString &storeName)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    ScreenArgs args;
    args.storeId = storeId;
    args.storeName = storeName;
    QWidget *dashboard = ScreenRegistry::instance().build(ScreenNames::StoreOwnerDashboard, args);
    // This screen's own route is replaced; the routes below it stay.
    if (navigator->currentPage() == this || !navigator->routeOf(this)) {
        (void)navigator->pushReplacement(dashboard);
    } else {
        (void)navigator->push(dashboard);
        navigator->removeRouteOf(this);
    }
}

QCoro::Task<> StoreSelectionScreen::logout()
{
    // Taken first: the sign-in screen must follow the sign-out even if this screen is gone by then.
    QPointer<Navigator> navigator(Navigator::of(this));
    co_await SessionSignOut::signOut();
    if (navigator)
        (void)navigator->pushAndRemoveUntil(ScreenRegistry::instance().build(ScreenNames::Login),
                                            Navigator::removeAll());
}

void StoreSelectionScreen::openCreateStore()
{
    // Its result is not read, and the list is not reloaded when it closes.
    if (Navigator *navigator = Navigator::of(this))
        (void)navigator->push(ScreenRegistry::instance().build(ScreenNames::CreateStore));
}

QWidget *StoreSelectionScreen::buildActionButton(const QString &label, QStringView icon, bool isPrimary,
                                                 const QString &objectName, std::function<void()> onTap)
{
    auto *column = new QWidget(m_header);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *caption = new QLabel(label, column);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: #475569; font-size: 10px; font-weight: 700;"));
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    auto *button = new QToolButton(column);
    button->setObjectName(objectName);
    button->setText(label);
    button->setAccessibleName(label);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(48, 48);
    button->setIconSize(QSize(22, 22));
    button->setIcon(QIcon(svgIconPixmap(icon, 22, isPrimary ? QColor(Qt::white) : QColor(0xDC, 0x26, 0x26), 2.0)));
    button->setStyleSheet(isPrimary ? QStringLiteral("QToolButton { background: #2563EB; border: none; border-radius: 24px; }"
                                                     "QToolButton:hover { background: #1D4ED8; }")
                                    : QStringLiteral("QToolButton { background: white; border: 1px solid #E2E8F0;"
                                                     " border-radius: 24px; } QToolButton:hover { background: #FEF2F2; }"));
    connect(button, &QToolButton::clicked, this, [onTap = std::move(onTap)]() { onTap(); });
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return column;
}

QWidget *StoreSelectionScreen::buildCreativeHeader()
{
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("storeSelectionHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setStyleSheet(QStringLiteral("#storeSelectionHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                           " stop:0 #EFF6FF, stop:1 #F8FAFC); border-bottom: 1px solid #E2E8F0; }"));
    auto *layout = new QVBoxLayout(m_header);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(10);

    auto *top = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *greetingRow = new QHBoxLayout;
    greetingRow->setSpacing(10);
    m_greeting = new QLabel(m_header);
    m_greeting->setObjectName(QStringLiteral("greetingText"));
    m_greeting->setStyleSheet(QStringLiteral("color: #64748B; font-size: 11px; font-weight: 700; letter-spacing: 1px;"));
    greetingRow->addWidget(m_greeting);
    auto *chip = new QWidget(m_header);
    chip->setObjectName(QStringLiteral("dateChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#dateChip { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }"));
    auto *chipLayout = new QHBoxLayout(chip);
    chipLayout->setContentsMargins(8, 2, 8, 2);
    chipLayout->setSpacing(4);
    auto *calendar = new QLabel(chip);
    calendar->setPixmap(svgIconPixmap(StoreIcons::calendar, 12, QColor(0x64, 0x74, 0x8B), devicePixelRatioF()));
    chipLayout->addWidget(calendar);
    m_date = new QLabel(chip);
    m_date->setObjectName(QStringLiteral("dateText"));
    m_date->setStyleSheet(QStringLiteral("color: #334155; font-size: 11px;"));
    chipLayout->addWidget(m_date);
    greetingRow->addWidget(chip);
    greetingRow->addStretch();
    texts->addLayout(greetingRow);
    auto *select = new QLabel(QStringLiteral("Select"), m_header);
    select->setStyleSheet(QStringLiteral("color: #64748B; font-size: 20px;"));
    texts->addWidget(select);
    auto *outlet = new QLabel(QStringLiteral("Store Outlet"), m_header);
    outlet->setStyleSheet(QStringLiteral("color: #0F172A; font-size: 26px; font-weight: 800;"));
    texts->addWidget(outlet);
    top->addLayout(texts, 1);
    top->addWidget(buildActionButton(QStringLiteral("LOGOUT"), StoreIcons::logout, false, QStringLiteral("logoutButton"),
                                     [this]() { spawn(logout()); }));
    top->addSpacing(12);
    top->addWidget(buildActionButton(QStringLiteral("NEW STORE"), StoreIcons::addStore, true,
                                     QStringLiteral("newStoreButton"), [this]() { openCreateStore(); }));
    layout->addLayout(top);

    m_searchField = new QLineEdit(m_header);
    m_searchField->setObjectName(QStringLiteral("storeSearchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search for an outlet..."));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setMinimumHeight(44);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #E2E8F0;"
                                                " border-radius: 12px; padding: 0 12px; font-size: 14px; }"
                                                "QLineEdit:focus { border: 1px solid #2563EB; }"));
    m_searchField->addAction(QIcon(svgIconPixmap(StoreIcons::search, 20, QColor(0x94, 0xA3, 0xB8), 2.0)),
                             QLineEdit::LeadingPosition);
    layout->addWidget(m_searchField);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    return m_header;
}

void StoreSelectionScreen::updateHeader()
{
    // Computed at each rebuild, not on a timer.
    const QDateTime now = QDateTime::currentDateTime();
    m_greeting->setText(greetingFor(now.time()).toUpper());
    m_date->setText(dateText(now.date()));
}

void StoreSelectionScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    m_header->raise();
    m_cards->setBodyWidth(width());
}

void StoreSelectionScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    updateHeader();
}

bool StoreSelectionScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Pulling down past the top of the list refreshes it, as a pull-down gesture would.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int dy = wheel->angleDelta().y();
        if (dy > 0 && m_scroll->verticalScrollBar()->value() == m_scroll->verticalScrollBar()->minimum()) {
            m_pullDistance += dy;
            if (m_pullDistance >= kPullRefreshDistance && !isLoading()) {
                m_pullDistance = 0;
                refresh();
            }
        } else {
            m_pullDistance = 0;
        }
    }
    return Screen::eventFilter(watched, event);
}
