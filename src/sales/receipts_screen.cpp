#include "sales/receipts_screen.h"
#include "core/api_exception.h"
#include "core/spawn.h"
#include "ui/navigation/drawer_service.h"
#include "sales/receipt_details_screen.h"
#include "sales/receipt_table_model.h"
#include "sales/register_views.h"
#include "sales/sales_service.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/record_list_model.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcoro/qcorotimer.h>

ReceiptsScreen::ReceiptsScreen(QString storeId, QString storeName, std::function<void()> onOpenDrawer, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_storeName(std::move(storeName)),
      m_onOpenDrawer(std::move(onOpenDrawer))
{
    setObjectName(QStringLiteral("ReceiptsScreen"));
    setTitle(QStringLiteral("Receipts"));

    m_loader = new PageLoader(
        [this, store = m_storeId](int page) {
            // Every page of a list carries the query its first page was asked with.
            return SalesService::receiptsPage(store, page, m_query);
        },
        this);
    m_model = new ReceiptTableModel(this);
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this](const Json &rows) {
        m_model->replaceRecords(rows);
        takeTotal();
    });
    connect(m_loader, &PageLoader::pageLoaded, this, [this](const Json &rows) {
        m_model->appendRecords(rows);
        takeTotal();
    });
    connect(m_loader, &PageLoader::errorChanged, this, [this]() {
        // With rows shown, a failed page is told in a snack bar; without, the error panel tells it.
        if (m_loader->error() && m_model->rowCount() > 0)
            showSnackMessage(this, m_loader->errorText(), SnackKind::Error);
    });

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    auto *badge = new QLabel(header);
    badge->setObjectName(QStringLiteral("receiptsBadge"));
    QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    badgeFont.setWeight(QFont::Bold);
    badge->setFont(badgeFont);
    QColor wash = AppTheme::palette().positiveLight;
    wash.setAlpha(36);
    setLabelColor(badge, AppTheme::palette().success, wash);
    m_badge = badge;
    auto *banner = new Kit::Banner(QStringLiteral("receiptsBanner"), QStringLiteral("Receipts"), badge, header);
    QToolButton *menu = banner->setLeading(QStringLiteral("MENU"), Icons::menu, QStringLiteral("menuButton"), QStringLiteral("Menu"));
    connect(menu, &QToolButton::clicked, this, &ReceiptsScreen::openMenu);
    QToolButton *refreshButton = banner->addAction(QStringLiteral("REFRESH"), Icons::refresh, QStringLiteral("refreshButton"));
    connect(refreshButton, &QToolButton::clicked, this, [this]() { refresh(); });
    m_refreshBox = refreshButton->parentWidget();
    QToolButton *filter = banner->addAction(QStringLiteral("FILTER"), Icons::tune, QStringLiteral("filterButton"));
    connect(filter, &QToolButton::clicked, this,
            [this]() { showSnackMessage(this, QStringLiteral("Filters coming soon"), SnackKind::Plain); });
    m_searchButton = banner->addAction(QStringLiteral("SEARCH"), Icons::search, QStringLiteral("searchButton"));
    connect(m_searchButton, &QToolButton::clicked, this, &ReceiptsScreen::toggleSearch);
    for (QToolButton *button : {refreshButton, filter})
        Kit::setActionHighlighted(button, button == filter ? Icons::tune : Icons::refresh, false);
    Kit::setActionHighlighted(m_searchButton, Icons::search, false);
    headerLayout->addWidget(banner);

    m_searchRow = new QWidget(header);
    auto *searchLayout = new QHBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(16, 10, 16, 4);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search by voucher number..."));
    m_searchField->setMaximumWidth(800);
    m_searchField->setMinimumHeight(40);
    m_searchField->addAction(QIcon(svgIconPixmap(Icons::search, 18, AppTheme::palette().hint, 2.0)),
                             QLineEdit::LeadingPosition);
    connect(m_searchField, &QLineEdit::returnPressed, this, &ReceiptsScreen::submitSearch);
    searchLayout->addWidget(m_searchField);
    m_searchRow->hide();
    headerLayout->addWidget(m_searchRow);
    setHeader(header);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 12, 16, 8);
    m_views = new RegisterViews(m_model, {2, 2, 4, 3, 2, 2}, ReceiptTableModel::Status, body);
    m_views->setObjectName(QStringLiteral("receiptViews"));
    connect(m_views, &RegisterViews::rowOpened, this, [this](int row) { spawn(openReceipt(row)); });
    bodyLayout->addWidget(withEmptyState(m_views, {.title = QStringLiteral("No receipts found"),
                                                   .text = QString(),
                                                   .icon = Icons::receiptLong,
                                                   .objectName = QStringLiteral("noReceiptsState")}));
    setContent(body);
    // The table or the cards follow the body's own width, which the page's margins make narrower.
    m_body = body;
    body->installEventFilter(this);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_views->table()),
                                    static_cast<QAbstractItemView *>(m_views->cards())}) {
        PullToRefresh::install(view, [this]() { return !isLoading(); }, [this]() { refresh(); });
        loadPagesOnScroll(view, m_loader);
    }
    static_cast<QLabel *>(m_badge)->setText(badgeText());
    updateLayout();
    refresh();
}

ReceiptsScreen::~ReceiptsScreen() = default;

QString ReceiptsScreen::compactCount(qint64 count)
{
    const std::pair<double, const char *> units[] = {{1e3, "K"}, {1e6, "M"}, {1e9, "B"}};
    const double magnitude = std::abs(double(count));
    for (qsizetype i = qsizetype(std::size(units)) - 1; i >= 0; --i) {
        const auto &[size, suffix] = units[i];
        if (magnitude < size)
            continue;
        const double value = double(count) / size;
        // Two significant digits at least, as the short compact form writes them: 1.5K, 12K, 123K.
        const double shown = std::abs(value) < 10 ? std::round(value * 10) / 10 : double(std::llround(value));
        // Rounded up to a thousand of its unit, it is one of the next: 999,950 is 1M, not 1000K.
        if (std::abs(shown) >= 1000 && i + 1 < qsizetype(std::size(units)))
            return (count < 0 ? QStringLiteral("-1") : QStringLiteral("1")) + QString::fromLatin1(units[i + 1].second);
        QString text = QString::number(shown, 'f', std::abs(value) < 10 ? 1 : 0);
        if (text.endsWith(QStringLiteral(".0")))
            text.chop(2);
        return text + QString::fromLatin1(suffix);
    }
    return QString::number(count);
}

QString ReceiptsScreen::badgeText() const { return compactCount(m_totalItems) + QStringLiteral(" RECEIPTS"); }

void ReceiptsScreen::takeTotal()
{
    m_totalItems = m_loader->total().value_or(0);
    static_cast<QLabel *>(m_badge)->setText(badgeText());
    setEmpty(m_model->rowCount() == 0);
}

QCoro::Task<Json> ReceiptsScreen::fetch()
{
    co_await m_loader->reload();
    co_return Json();
}

void ReceiptsScreen::apply(Json)
{
    markLoaded();
    setEmpty(m_model->rowCount() == 0);
}

QString ReceiptsScreen::errorTextFor(std::exception_ptr error) const { return exceptionText(error); }

void ReceiptsScreen::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    m_searchRow->setVisible(m_searchOpen);
    Kit::setActionHighlighted(m_searchButton, m_searchOpen ? Icons::close : Icons::search, m_searchOpen);
    m_searchButton->setAccessibleName(m_searchOpen ? QStringLiteral("Close search") : QStringLiteral("Search"));
    if (m_searchOpen) {
        m_searchField->setFocus();
        return;
    }
    m_searchField->clear();
    m_query.clear();
    refresh();
}

void ReceiptsScreen::submitSearch()
{
    m_query = m_searchField->text();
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

QCoro::Task<> ReceiptsScreen::openReceipt(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    const Json receipt = m_model->record(row);
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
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

void ReceiptsScreen::updateLayout()
{
    m_views->setWide(bodyWidth() > kTableAbove);
    m_refreshBox->setVisible(width() > kRefreshAbove);
}

int ReceiptsScreen::bodyWidth() const
{
    const QMargins margins = m_body->layout()->contentsMargins();
    return m_body->width() - margins.left() - margins.right();
}

bool ReceiptsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        updateLayout();
    return Screen::eventFilter(watched, event);
}

void ReceiptsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateLayout();
}
