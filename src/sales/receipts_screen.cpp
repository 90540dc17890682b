/*
 * Runs the receipt register. A PageLoader fetches pages through SalesApi, its two signals fill the
 * ReceiptTableModel, and RegisterViews shows that model as a table or as cards. Each page that
 * lands also renews the count badge and the empty state. A search sets the loader's query and
 * refreshes, and an opened row becomes a ReceiptDetailsScreen built from the JSON already held.
 */
#include "sales/receipts_screen.h"
#include "core/api_exception.h"
#include "core/spawn.h"
#include "ui/kit/badge_look.h"
#include "ui/navigation/drawer_service.h"
#include "sales/receipt_details_screen.h"
#include "sales/receipt_table_model.h"
#include "ui/kit/register_views.h"
#include "sales/sales_api.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QTableView>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <qcoro/qcorotimer.h>

ReceiptsScreen::ReceiptsScreen(QString storeId, QString storeName, std::function<void()> onOpenDrawer, QWidget *parent)
    : ListShell(parent), m_storeId(std::move(storeId)), m_storeName(std::move(storeName)),
      m_onOpenDrawer(std::move(onOpenDrawer))
{
    setObjectName(QStringLiteral("ReceiptsScreen"));
    setTitle(QStringLiteral("Receipts"));

    // The fetch function holds its own copy of the store id and so doesn't reach into the screen.
    m_loader = new PageLoader(
        [store = m_storeId](int page, const Json &query) {
            return SalesApi::receiptsPage(store, page, jsonString(query, "search"));
        },
        this);
    m_model = new ReceiptTableModel(this);
    // The model is changed before takeTotal, which reads its row count to decide on the empty
    // state.
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this](const Json &rows) {
        m_model->replaceRecords(rows);
        takeTotal();
    });
    connect(m_loader, &PageLoader::pageLoaded, this, [this](const Json &rows) {
        m_model->appendRecords(rows);
        takeTotal();
    });

    m_badge = new QLabel;
    m_badge->setObjectName(QStringLiteral("receiptsBadge"));
    QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    badgeFont.setWeight(QFont::Bold);
    m_badge->setFont(badgeFont);
    Kit::asBadge(m_badge, Kit::Role::positive);
    Kit::Banner *banner = addBanner(QStringLiteral("receiptsBanner"), m_badge);
    QToolButton *menu = banner->setLeading(QStringLiteral("MENU"), Icons::menu, QStringLiteral("menuButton"), QStringLiteral("Menu"));
    connect(menu, &QToolButton::clicked, this, &ReceiptsScreen::openMenu);
    // The button's parent box is kept, not the button, so widthChanged shows or hides the whole
    // box.
    m_refreshBox = addRefresh()->parentWidget();
    QToolButton *filter = banner->addAction(QStringLiteral("FILTER"), Icons::tune, QStringLiteral("filterButton"));
    connect(filter, &QToolButton::clicked, this,
            [this]() { showSnackMessage(this, QStringLiteral("Filters coming soon"), SnackKind::Plain); });
    Kit::setActionHighlighted(filter, Icons::tune, false);
    addSearch({.placeholder = QStringLiteral("Search by voucher number...")});
    searchField()->setMaximumWidth(800);

    m_views = new RegisterViews(m_model, {2, 2, 4, 3, 2, 2}, ReceiptTableModel::Status, body());
    m_views->setObjectName(QStringLiteral("receiptViews"));
    connect(m_views, &RegisterViews::rowOpened, this, [this](int row) { spawn(openReceipt(row)); });
    addList(m_views, EmptyState{.title = QStringLiteral("No receipts found"),
                                .text = QString(),
                                .icon = Icons::receiptLong,
                                .objectName = QStringLiteral("noReceiptsState")});
    followPages(m_loader, {m_views->table(), m_views->cards()}, [this]() { return m_model->rowCount() > 0; });
    showBadge();
    relayout();
    // The first load starts last, when the loader, model, views and badge are all connected.
    refresh();
}

ReceiptsScreen::~ReceiptsScreen() = default;

// Tries the units from the largest down and takes the first that fits; a count below 1000 in size
// falls through to plain digits.
QString ReceiptsScreen::compactCount(qint64 count)
{
    const std::pair<double, const char *> units[] = {{1e3, "K"}, {1e6, "M"}, {1e9, "B"}};
    // Converted to double before std::abs, because the lowest qint64 has no positive counterpart.
    const double magnitude = std::abs(double(count));
    for (qsizetype i = qsizetype(std::size(units)) - 1; i >= 0; --i) {
        const auto &[size, suffix] = units[i];
        if (magnitude < size)
            continue;
        // 1234 becomes 1.234 and shows as 1.2K, while 12345 becomes 12.345 and shows as 12K.
        const double value = double(count) / size;
        // Two significant digits at least, as the short compact form writes them: 1.5K, 12K, 123K.
        const double shown = std::abs(value) < 10 ? std::round(value * 10) / 10 : double(std::llround(value));
        // Rounded up to a thousand of its unit, it is one of the next: 999,950 is 1M, not 1000K.
        if (std::abs(shown) >= 1000 && i + 1 < qsizetype(std::size(units)))
            return (count < 0 ? QStringLiteral("-1") : QStringLiteral("1")) + QString::fromLatin1(units[i + 1].second);
        // The decimals follow the value before rounding. 9960 is 9.96, rounds to 10, prints as
        // "10.0" and loses its ".0" below, giving 10K.
        QString text = QString::number(shown, 'f', std::abs(value) < 10 ? 1 : 0);
        if (text.endsWith(QStringLiteral(".0")))
            text.chop(2);
        return text + QString::fromLatin1(suffix);
    }
    return QString::number(count);
}

QString ReceiptsScreen::badgeText() const
{
    return m_totalItems ? compactCount(*m_totalItems) + QStringLiteral(" RECEIPTS") : QString();
}

void ReceiptsScreen::showBadge()
{
    m_badge->setText(badgeText());
    m_badge->setVisible(m_totalItems.has_value());
}

// A loader without a total counts as 0, so once a page has landed the badge is visible, if only as
// "0 RECEIPTS".
void ReceiptsScreen::takeTotal()
{
    m_totalItems = m_loader->total().value_or(0);
    showBadge();
    setEmpty(m_model->rowCount() == 0);
}

QString ReceiptsScreen::committedQuery() const { return jsonString(m_loader->shownQuery(), "search"); }

void ReceiptsScreen::submitSearch() { searchChanged(searchField()->text()); }

// The query must be set before refresh(), so that the reload asks for the new text.
void ReceiptsScreen::searchChanged(const QString &text)
{
    m_loader->setQuery(Json{{"search", toStd(text)}});
    refresh();
}

void ReceiptsScreen::openMenu()
{
    if (m_onOpenDrawer) {
        m_onOpenDrawer();
        return;
    }
    DrawerService::open(window(), m_storeId, m_storeName);
}

// Opens the detail after a short wait. A row outside the model is ignored.
QCoro::Task<> ReceiptsScreen::openReceipt(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    // A copy, not a reference: the model may be reset or grow during the wait, which would leave a
    // reference dangling.
    const Json receipt = m_model->record(row);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    // The screen may be destroyed during the wait. This pointer lives in the coroutine and turns
    // null then, so it is tested before a member is touched.
    QPointer<ReceiptsScreen> self(this);
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(m_openDelay);
    co_await wait;
    if (!self || !self->isVisible())
        co_return;
    if (Navigator *nav = self->navigator())
        (void)nav->push(new ReceiptDetailsScreen(receipt));
}

// The views follow the body's width as judged by isWide, while the refresh box follows the
// screen's own width. At exactly 600 the box is hidden.
void ReceiptsScreen::widthChanged(bool wide)
{
    m_views->setWide(wide);
    m_refreshBox->setVisible(width() > kRefreshAbove);
}

// The table or the cards follow the body's own width, which the page's margins make narrower.
bool ReceiptsScreen::isWide() const
{
    // With side margins of 16, a body of 620 leaves 588 for the list and gets cards.
    const QMargins margins = body()->layout()->contentsMargins();
    return body()->width() - margins.left() - margins.right() > kTableAbove;
}
