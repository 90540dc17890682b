#include "orders/order_details_screen.h"
#include "core/spawn.h"
#include "orders/order_details_model.h"
#include "ui/theme/icons.h"
#include "orders/order_rules.h"
#include "orders/order_status_sheet.h"
#include "orders/order_widgets.h"
#include "platform/url_launcher.h"
#include "printing/pos_print_options_dialog.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/cached_network_image.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/shimmer.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace OrderRules;

namespace {
constexpr std::chrono::milliseconds kCopiedMessageDuration{2000};

// Section names, in the narrow order.
const char *const kStatus = "status";
const char *const kInfo = "info";
const char *const kProducts = "products";
const char *const kBilling = "billing";
const char *const kPayment = "payment";
const char *const kAdditional = "additional";
const char *const kPrice = "price";
const char *const kTransactions = "transactions";


QLabel *text(const QString &value, AppTheme::TextStyle style, const QColor &color, int weight = -1, QWidget *parent = nullptr)
{
    auto *label = new QLabel(value, parent);
    QFont font = AppTheme::textStyle(style);
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return label;
}

// A card: its heading above a white panel; answers the panel's layout.
QVBoxLayout *addCard(QVBoxLayout *into, const QString &heading, const QString &objectName)
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    auto *title = new QLabel(heading);
    title->setFont(font);
    setTextRole(title, TextRole::Muted);
    into->addWidget(title);
    auto *panel = new QFrame;
    panel->setObjectName(objectName);
    setOutlinedPanel(panel, 16, AppTheme::palette().surface);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    into->addWidget(panel);
    return layout;
}

void addDivider(QVBoxLayout *into)
{
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::withAlpha(AppTheme::palette().outline, 20).name(QColor::HexArgb)));
    into->addWidget(line);
}

// One information row; with a tap action the value takes the primary colour and a call icon follows.
QWidget *infoRow(const QString &label, const QString &value, QStringView icon, std::function<void()> onTap = {})
{
    const auto &colors = AppTheme::palette();
    QWidget *row = onTap ? static_cast<QWidget *>(new QPushButton) : new QWidget;
    row->setObjectName(QStringLiteral("infoRow"));
    row->setAccessibleName(label + QStringLiteral(": ") + value);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    layout->addWidget(iconLabel(icon, 20, AppTheme::withAlpha(colors.accent, 178), row));
    auto *stack = new QVBoxLayout;
    stack->setSpacing(2);
    auto *labelText = new TranslatedText(label, row);
    labelText->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    stack->addWidget(labelText);
    auto *valueText = new TranslatedText(value, row);
    valueText->setObjectName(QStringLiteral("infoValue"));
    QFont valueFont = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    valueFont.setWeight(QFont::DemiBold);
    valueText->setFont(valueFont);
    stack->addWidget(valueText);
    layout->addLayout(stack, 1);
    if (auto *button = qobject_cast<QPushButton *>(row)) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setProperty("variant", QStringLiteral("bare"));
        button->setMinimumHeight(48);
        valueText->setStyleSheet(QStringLiteral("color: %1;").arg(colors.accent.name()));
        layout->addWidget(iconLabel(Icons::phone, 18, colors.accent, row));
        QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    }
    return row;
}

QWidget *amountRow(const QString &title, const QString &amount, const QColor &color, int weight)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *left = new TranslatedText(title, row);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    left->setFont(font);
    layout->addWidget(left, 1);
    layout->addWidget(text(amount, AppTheme::TextStyle::BodyMedium, color, weight, row));
    return row;
}

QStringView infoIconPath(InfoIcon icon)
{
    switch (icon) {
    case InfoIcon::Table: return Icons::tableRestaurant;
    case InfoIcon::Receipt: return Icons::receiptLong;
    case InfoIcon::Bell: return Icons::bell;
    case InfoIcon::Pin: return Icons::locationPin;
    case InfoIcon::People: return Icons::people;
    case InfoIcon::Note: return Icons::note;
    case InfoIcon::Information: break;
    }
    return Icons::info;
}

bool isNonEmptyList(const Json &order, const char *key)
{
    const Json *value = firstPresent(order, {key});
    return value && value->is_array() && !value->empty();
}

} // namespace

OrderDetailsScreen::OrderDetailsScreen(QString orderId, QString storeId, QWidget *parent)
    : Screen(parent), m_orderId(std::move(orderId)), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("OrderDetailsScreen"));
    setTitle(QStringLiteral("Order Details"));
    m_model = new OrderDetailsModel(m_orderId, m_storeId, this);

    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#OrderDetailsScreen { background: %1; }").arg(AppTheme::palette().page.name()));
    // The banners stay while the order loads or failed to load: Back and the bottom bar's rules hold.
    setHeader(buildTopBanner());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("orderView"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("orderContent"));
    for (const char *section : {kStatus, kInfo, kProducts, kBilling, kPayment, kAdditional, kPrice, kTransactions}) {
        auto *host = new QWidget(m_content);
        host->setObjectName(QStringLiteral("section_") + QLatin1String(section));
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        m_sections.insert(QLatin1String(section), host);
    }
    m_scroll->setWidget(m_content);
    // Pulling the order view reloads the order and its products, not the history.
    PullToRefresh::install(m_scroll, [this]() { return !m_model->isLoading(); }, [this]() { retry(); });
    m_body = new QStackedWidget(this);
    m_body->addWidget(buildLoadingView());
    m_body->addWidget(m_scroll);
    setContent(m_body);
    setFooter(buildBottomBar());

    connect(m_model, &OrderDetailsModel::changed, this, &OrderDetailsScreen::onModelChanged);
    onModelChanged();
    m_model->start();
}

OrderDetailsScreen::~OrderDetailsScreen() { m_model->stopStatusPolling(); }

QWidget *OrderDetailsScreen::buildTopBanner()
{
    auto *banner = new QFrame;
    banner->setObjectName(QStringLiteral("orderTopBanner"));
    banner->setStyleSheet(QStringLiteral("#orderTopBanner { background: %1; }").arg(AppTheme::palette().page.name()));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *back = OrderWidgets::iconButton(Icons::arrowBack, AppTheme::palette().ink, QStringLiteral("Back"), QStringLiteral("backButton"));
    connect(back, &QToolButton::clicked, this, [this]() { AppBar::leavePage(this); });
    row->addWidget(back);
    m_customerName = text(QString(), AppTheme::TextStyle::TitleLarge, AppTheme::palette().ink, QFont::Bold, banner);
    m_customerName->setObjectName(QStringLiteral("customerName"));
    QVBoxLayout *names = OrderWidgets::titleBlock(m_customerName, QStringLiteral("ORDER DETAILS"), banner);
    // Stands in for the name until the order arrives.
    m_namePlaceholder = new ShimmerBox(6, banner);
    m_namePlaceholder->setObjectName(QStringLiteral("customerNamePlaceholder"));
    m_namePlaceholder->setFixedSize(180, 22);
    names->insertWidget(1, m_namePlaceholder);
    QFont nameFont = m_customerName->font();
    nameFont.setWeight(QFont::Bold);
    m_customerName->setFont(nameFont);
    row->addLayout(names, 1);
    m_chatButton = OrderWidgets::iconButton(Icons::chat, AppTheme::palette().warningLight, QStringLiteral("Chat"), QStringLiteral("chatButton"));
    connect(m_chatButton, &QToolButton::clicked, this, &OrderDetailsScreen::openChat);
    row->addWidget(m_chatButton);
    m_printButton = OrderWidgets::iconButton(Icons::print, AppTheme::palette().accent, QStringLiteral("Print"), QStringLiteral("printButton"));
    connect(m_printButton, &QToolButton::clicked, this, &OrderDetailsScreen::printOrder);
    row->addWidget(m_printButton);
    return banner;
}

QWidget *OrderDetailsScreen::buildLoadingView()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("orderLoadingView"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *blocks = new QWidget;
    auto *column = new QVBoxLayout(blocks);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    for (const int height : {120, 200, 150}) {
        auto *block = new ShimmerBox(16, blocks);
        block->setFixedHeight(height);
        column->addWidget(block);
    }
    column->addStretch();
    scroll->setWidget(blocks);
    return scroll;
}

QWidget *OrderDetailsScreen::buildBottomBar()
{
    m_bottomBar = new QFrame;
    m_bottomBar->setObjectName(QStringLiteral("orderBottomBar"));
    m_bottomBar->setProperty("role", QStringLiteral("bottomBar"));
    auto *row = new QHBoxLayout(m_bottomBar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    m_invoiceButton = new QPushButton(QStringLiteral("Download Invoice"), m_bottomBar);
    m_invoiceButton->setObjectName(QStringLiteral("invoiceButton"));
    m_invoiceButton->setIcon(QIcon(svgIconPixmap(Icons::download, 20, AppTheme::palette().accent, 2.0)));
    m_invoiceButton->setMinimumHeight(48);
    m_invoiceButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %2; border-radius: 12px; font-weight: 600; }")
                                       .arg(AppTheme::palette().surface.name(), AppTheme::palette().accent.name()));
    connect(m_invoiceButton, &QPushButton::clicked, this, [this]() { (void)launchInvoice(); });
    row->addWidget(m_invoiceButton, 1);
    m_statusButton = new QPushButton(QStringLiteral("Update Status"), m_bottomBar);
    m_statusButton->setObjectName(QStringLiteral("updateStatusButton"));
    m_statusButton->setMinimumHeight(48);
    m_statusButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; border-radius: 12px; font-weight: 600;"
                       " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3); }")
            .arg(AppTheme::palette().surface.name(), AppTheme::palette().accent.name(), detailStatusColor(QStringLiteral("placed")).name()));
    connect(m_statusButton, &QPushButton::clicked, this, [this]() {
        if (!m_model->isLoadingStatusOptions())
            spawn(showUpdateStatusSheet());
    });
    row->addWidget(m_statusButton, 1);
    return m_bottomBar;
}

void OrderDetailsScreen::onModelChanged()
{
    // A reload of the order brings the timeline back collapsed.
    if (m_model->isLoading() && !m_wasLoading)
        m_timelineExpanded = false;
    m_wasLoading = m_model->isLoading();
    refreshBanner();
    refreshBottomBar();
    // The base shows the loading and the failure: over the whole body before an order was shown,
    // above the order that stays once one was.
    const bool hasRecord = m_model->orderDetails().has_value();
    if (hasRecord)
        markLoaded();
    setErrorText(m_model->error());
    // Before the first order the body's own loading view shows (the base would show a spinner);
    // afterwards a reload runs under the base's progress bar, the order staying.
    setLoading(hasRecord && m_model->isLoading());
    m_body->setCurrentIndex(hasRecord ? 1 : 0);
    if (hasRecord)
        refreshSections();
}

void OrderDetailsScreen::refreshBanner()
{
    const std::optional<Json> &order = m_model->orderDetails();
    m_customerName->setText(order ? customerName(*order) : QString());
    m_customerName->setVisible(order.has_value());
    m_namePlaceholder->setVisible(!order.has_value());
    m_chatButton->setVisible(order.has_value());
    m_printButton->setVisible(order.has_value());
}

void OrderDetailsScreen::refreshBottomBar()
{
    const bool invoice = m_model->showsInvoiceButton();
    const bool status = m_model->showsStatusButton();
    m_invoiceButton->setVisible(invoice);
    m_statusButton->setVisible(status);
    m_bottomBar->setVisible(invoice || status);
    const bool waiting = m_model->isLoadingStatusOptions();
    m_statusButton->setIcon(QIcon(waiting ? Spinner::pixmap(18, AppTheme::palette().surface, 0)
                                          : svgIconPixmap(Icons::edit, 18, AppTheme::palette().surface, 2.0)));
}

QVBoxLayout *OrderDetailsScreen::host(const QString &section)
{
    return static_cast<QVBoxLayout *>(m_sections.value(section)->layout());
}

void OrderDetailsScreen::fill(const QString &section, const Json &input, const std::function<void(QVBoxLayout *)> &build)
{
    const QByteArray key = jsonBytes(input);
    if (m_filledWith.value(section) == key && m_filledWith.contains(section))
        return;
    m_filledWith.insert(section, key);
    QVBoxLayout *layout = host(section);
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    build(layout);
}

void OrderDetailsScreen::refreshSections()
{
    const Json &order = *m_model->orderDetails();
    fill(QLatin1String(kStatus),
         Json::array({m_model->orderStatuses(), m_model->isLoadingStatuses(), m_model->statusesError().toStdString(),
                      m_timelineExpanded, shownOrderId(order, m_orderId).toStdString()}),
         [this](QVBoxLayout *l) { buildStatusBanner(l); });
    fill(QLatin1String(kInfo), order, [this](QVBoxLayout *l) { buildOrderInfoCard(l); });
    fill(QLatin1String(kProducts),
         Json::array({m_model->orderedProducts(), m_model->isLoadingProducts(), m_model->productsError().toStdString()}),
         [this](QVBoxLayout *l) { buildProductsSection(l); });
    const bool billing = firstPresent(order, {"billing_details"}) != nullptr;
    const bool payment = firstPresent(order, {"payment_details"}) != nullptr;
    const bool additional = isNonEmptyList(order, "order_additional_data");
    const bool transactions = isNonEmptyList(order, "transaction_history");
    m_sections.value(QLatin1String(kBilling))->setVisible(billing);
    m_sections.value(QLatin1String(kPayment))->setVisible(payment);
    m_sections.value(QLatin1String(kAdditional))->setVisible(additional);
    m_sections.value(QLatin1String(kTransactions))->setVisible(transactions);
    if (billing)
        fill(QLatin1String(kBilling), order, [this](QVBoxLayout *l) { buildBillingDetailsCard(l); });
    if (payment)
        fill(QLatin1String(kPayment), order, [this](QVBoxLayout *l) { buildPaymentDetailsCard(l); });
    if (additional)
        fill(QLatin1String(kAdditional), order, [this](QVBoxLayout *l) { buildAdditionalInfoCard(l); });
    fill(QLatin1String(kPrice), order, [this](QVBoxLayout *l) { buildPriceBreakdownCard(l); });
    if (transactions)
        fill(QLatin1String(kTransactions), order, [this](QVBoxLayout *l) { buildTransactionHistoryCard(l); });
    arrange();
}

void OrderDetailsScreen::arrange()
{
    const int width = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : this->width();
    const bool two = width > kTwoColumnsFrom;
    if (m_arranged && two == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = two;
    QWidget *old = m_content->findChild<QWidget *>(QStringLiteral("orderColumns"), Qt::FindDirectChildrenOnly);
    if (old)
        old->setObjectName(QString());
    delete m_content->layout();
    auto *outer = new QHBoxLayout(m_content);
    outer->addStretch();
    const int margin = two ? 24 : 16;
    outer->setContentsMargins(margin, margin, margin, margin);
    auto *inner = new QWidget(m_content);
    inner->setObjectName(QStringLiteral("orderColumns"));
    inner->setMaximumWidth(two ? 1200 : 800);
    outer->addWidget(inner, 100);
    outer->addStretch();
    const auto sections = [this](std::initializer_list<const char *> names) {
        QList<QWidget *> list;
        for (const char *name : names)
            list.append(m_sections.value(QLatin1String(name)));
        return list;
    };
    const auto stack = [](QBoxLayout *into, const QList<QWidget *> &widgets) {
        auto *column = new QVBoxLayout;
        column->setSpacing(16);
        for (QWidget *w : widgets)
            column->addWidget(w);
        column->addStretch();
        into->addLayout(column);
        return column;
    };
    if (two) {
        auto *columns = new QHBoxLayout(inner);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(24);
        auto *left = stack(columns, sections({kStatus, kInfo, kBilling, kPayment, kAdditional}));
        auto *right = stack(columns, sections({kProducts, kPrice, kTransactions}));
        columns->setStretchFactor(left, 4);
        columns->setStretchFactor(right, 6);
    } else {
        auto *columns = new QVBoxLayout(inner);
        columns->setContentsMargins(0, 0, 0, 32);
        columns->setSpacing(16);
        for (QWidget *w : sections({kStatus, kInfo, kProducts, kBilling, kPayment, kAdditional, kPrice, kTransactions}))
            columns->addWidget(w);
        columns->addStretch();
    }
    // The sections have moved into the new columns; the old holder goes.
    if (old)
        old->deleteLater();
}

void OrderDetailsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    if (m_model->orderDetails())
        arrange();
}

void OrderDetailsScreen::buildStatusBanner(QVBoxLayout *into)
{
    const Json &history = m_model->orderStatuses();
    if (history.empty()) {
        if (m_model->isLoadingStatuses()) {
            auto *placeholder = new ShimmerBox(20);
            placeholder->setObjectName(QStringLiteral("statusPlaceholder"));
            placeholder->setFixedHeight(140);
            into->addWidget(placeholder);
        } else if (const QString failure = m_model->statusesError(); !failure.isEmpty()) {
            // A history that could not be loaded is said as such, never as an order without one.
            auto *box = new QFrame;
            box->setObjectName(QStringLiteral("statusHistoryFailure"));
            setOutlinedPanel(box, 20, AppTheme::palette().surface);
            auto *layout = new QHBoxLayout(box);
            layout->setContentsMargins(20, 16, 20, 16);
            layout->setSpacing(12);
            layout->addWidget(iconLabel(Icons::error, 24, AppTheme::palette().error, box));
            auto *message = new TranslatedText(failure, box);
            message->setObjectName(QStringLiteral("statusHistoryError"));
            message->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::palette().error.name()));
            layout->addWidget(message, 1);
            auto *retryButton = new QPushButton(QStringLiteral("Retry"), box);
            retryButton->setObjectName(QStringLiteral("statusRetryButton"));
            retryButton->setCursor(Qt::PointingHandCursor);
            connect(retryButton, &QPushButton::clicked, this, [this]() { m_model->retryOrderStatuses(); });
            layout->addWidget(retryButton);
            into->addWidget(box);
        }
        return;
    }
    const Json &current = history.back();
    const QString key = jsonString(current, "status");
    const auto [from, to] = detailStatusGradient(key);
    const QColor onColor = AppTheme::palette().surface;
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("liveStatusBanner"));
    box->setProperty("statusKey", key);
    box->setStyleSheet(QStringLiteral("#liveStatusBanner { border-radius: 20px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); }")
                           .arg(from.name(), to.name()));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);

    auto *header = new QPushButton(box);
    header->setObjectName(QStringLiteral("statusBannerHeader"));
    header->setFlat(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(iconLabel(Icons::timeline, 24, onColor, header));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *caption = new TranslatedText(QStringLiteral("Order Status"), header);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(onColor.name()));
    titles->addWidget(caption);
    const Json *title = firstPresent(current, {"status_title", "status"});
    auto *statusTitle = text(title ? jsonText(*title) : QStringLiteral("Unknown"), AppTheme::TextStyle::TitleLarge, onColor, QFont::Bold, header);
    statusTitle->setObjectName(QStringLiteral("currentStatusTitle"));
    titles->addWidget(statusTitle);
    headerRow->addLayout(titles, 1);
    headerRow->addWidget(iconLabel(m_timelineExpanded ? Icons::expandLess : Icons::expandMore, 24, onColor, header));
    header->setMinimumHeight(56);
    connect(header, &QPushButton::clicked, this, [this]() {
        m_timelineExpanded = !m_timelineExpanded;
        refreshSections();
    });
    layout->addWidget(header);

    auto *pill = new QPushButton(box);
    pill->setObjectName(QStringLiteral("orderIdPill"));
    const QString shown = shownOrderId(*m_model->orderDetails(), m_orderId);
    pill->setText(QStringLiteral("Order ID: #") + shown);
    pill->setIcon(QIcon(svgIconPixmap(Icons::copy, 16, onColor, 2.0)));
    pill->setLayoutDirection(Qt::RightToLeft);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border-radius: 14px; padding: 5px 12px; }")
                            .arg(onColor.name(), AppTheme::withAlpha(onColor, 46).name(QColor::HexArgb)));
    connect(pill, &QPushButton::clicked, this, &OrderDetailsScreen::copyOrderId);
    layout->addWidget(pill, 0, Qt::AlignLeft | Qt::AlignAbsolute);

    if (m_timelineExpanded) {
        auto *divider = new QFrame(box);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::withAlpha(onColor, 50).name(QColor::HexArgb)));
        layout->addWidget(divider);
        // Newest first.
        for (int i = int(history.size()) - 1; i >= 0; --i) {
            const Json &record = history[size_t(i)];
            const bool first = i == int(history.size()) - 1;
            auto *row = new QWidget(box);
            row->setObjectName(QStringLiteral("timelineRow"));
            auto *rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(0, 0, 0, 0);
            rowLayout->setSpacing(12);
            const auto [dateLine, timeLine] = timelineLines(record.is_object() ? record.value("timestamp", Json()) : Json());
            auto *when = new QVBoxLayout;
            when->setSpacing(0);
            auto *dateLabel = text(dateLine, AppTheme::TextStyle::BodySmall, onColor, QFont::DemiBold, row);
            dateLabel->setObjectName(QStringLiteral("timelineDate"));
            dateLabel->setAlignment(Qt::AlignRight);
            auto *timeLabel = text(timeLine, AppTheme::TextStyle::LabelSmall, AppTheme::withAlpha(onColor, 190), -1, row);
            timeLabel->setObjectName(QStringLiteral("timelineTime"));
            timeLabel->setAlignment(Qt::AlignRight);
            when->addWidget(dateLabel);
            when->addWidget(timeLabel);
            auto *whenBox = new QWidget(row);
            whenBox->setFixedWidth(100);
            whenBox->setLayout(when);
            rowLayout->addWidget(whenBox, 0, Qt::AlignTop);
            auto *dot = new QLabel(row);
            dot->setObjectName(first ? QStringLiteral("timelineDotCurrent") : QStringLiteral("timelineDot"));
            dot->setFixedSize(12, 12);
            dot->setStyleSheet(QStringLiteral("border: 2px solid %1; border-radius: 6px; background: %2;")
                                   .arg(first ? onColor.name() : AppTheme::withAlpha(onColor, 120).name(QColor::HexArgb),
                                        first ? onColor.name() : QStringLiteral("transparent")));
            // The dot, and under every dot but the oldest a line down to the next row.
            auto *track = new QVBoxLayout;
            track->setSpacing(2);
            track->addWidget(dot, 0, Qt::AlignHCenter);
            if (i > 0) {
                auto *line = new QFrame(row);
                line->setObjectName(QStringLiteral("timelineLine"));
                line->setFixedWidth(2);
                line->setMinimumHeight(16);
                line->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
                                        .arg(AppTheme::withAlpha(onColor, 150).name(QColor::HexArgb),
                                             AppTheme::withAlpha(onColor, 20).name(QColor::HexArgb)));
                track->addWidget(line, 1, Qt::AlignHCenter);
            } else {
                track->addStretch(1);
            }
            rowLayout->addLayout(track);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(0);
            auto *titleLabel = text(historyTitle(record), AppTheme::TextStyle::BodyMedium, onColor, QFont::Bold, row);
            titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
            texts->addWidget(titleLabel);
            if (const Json *subtitle = firstPresent(record, {"status_subtitle"})) {
                auto *sub = text(jsonText(*subtitle), AppTheme::TextStyle::BodySmall, AppTheme::withAlpha(onColor, 200), -1, row);
                sub->setWordWrap(true);
                sub->setTextInteractionFlags(Qt::TextSelectableByMouse);
                texts->addWidget(sub);
            }
            rowLayout->addLayout(texts, 1);
            layout->addWidget(row);
        }
    }
    into->addWidget(box);
}

void OrderDetailsScreen::buildOrderInfoCard(QVBoxLayout *into)
{
    const Json &order = *m_model->orderDetails();
    QVBoxLayout *card = addCard(into, QStringLiteral("ORDER INFORMATION"), QStringLiteral("orderInfoCard"));
    const auto orNa = [&](std::initializer_list<const char *> keys, const QString &fallback) {
        const Json *value = firstPresent(order, keys);
        return value ? jsonText(*value) : fallback;
    };
    const QString phone = orderPhone(order);
    const QString na = QStringLiteral("N/A");
    card->addWidget(infoRow(QStringLiteral("Customer"), customerName(order), Icons::person));
    addDivider(card);
    card->addWidget(infoRow(QStringLiteral("Phone"), phone.isNull() || phone.isEmpty() ? na : phone, Icons::phone, [this]() {
        const std::optional<Json> &record = m_model->orderDetails();
        const QString number = record ? orderPhone(*record).trimmed() : QString();
        if (number.isEmpty() || number == QLatin1String("N/A"))
            return;
        QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + number));
    }));
    addDivider(card);
    card->addWidget(infoRow(QStringLiteral("Store"), orNa({"store_name"}, na), Icons::storefront));
    addDivider(card);
    card->addWidget(infoRow(QStringLiteral("Order Method"), orNa({"order_method_name"}, na), Icons::truck));
    addDivider(card);
    card->addWidget(infoRow(QStringLiteral("Token Number"), orNa({"token_number"}, na), Icons::ticket));
    addDivider(card);
    card->addWidget(infoRow(QStringLiteral("Total Items"), orNa({"total_items"}, QStringLiteral("0")), Icons::shoppingBag));
}

void OrderDetailsScreen::buildBillingDetailsCard(QVBoxLayout *into)
{
    const Json billing = *firstPresent(*m_model->orderDetails(), {"billing_details"});
    QVBoxLayout *card = addCard(into, QStringLiteral("BILLING DETAILS"), QStringLiteral("billingCard"));
    auto *row = new QHBoxLayout;
    row->addWidget(iconLabel(Icons::locationPin, 22, AppTheme::palette().accent, nullptr), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    const Json *area = firstPresent(billing, {"area"});
    auto *areaText = new TranslatedText(area ? jsonText(*area) : QStringLiteral("N/A"));
    lines->addWidget(areaText);
    QString second;
    if (const Json *state = firstPresent(billing, {"state"}))
        second += jsonText(*state);
    second += QStringLiteral(" - ");
    if (const Json *pincode = firstPresent(billing, {"pincode"}))
        second += jsonText(*pincode);
    auto *secondText = new TranslatedText(second);
    secondText->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    lines->addWidget(secondText);
    row->addLayout(lines, 1);
    card->addLayout(row);
}

void OrderDetailsScreen::buildPaymentDetailsCard(QVBoxLayout *into)
{
    const Json payment = *firstPresent(*m_model->orderDetails(), {"payment_details"});
    QVBoxLayout *card = addCard(into, QStringLiteral("PAYMENT DETAILS"), QStringLiteral("paymentCard"));
    const auto value = [&](const char *key) {
        const Json *v = firstPresent(payment, {key});
        return v ? jsonText(*v) : QStringLiteral("N/A");
    };
    card->addWidget(infoRow(QStringLiteral("Payment Method"), value("payment_method_name"), Icons::paymentCard));
    addDivider(card);
    card->addWidget(infoRow(QStringLiteral("Status"), value("payment_status"), Icons::checkCircle));
}

void OrderDetailsScreen::buildAdditionalInfoCard(QVBoxLayout *into)
{
    const Json list = *firstPresent(*m_model->orderDetails(), {"order_additional_data"});
    QVBoxLayout *card = addCard(into, QStringLiteral("ADDITIONAL INFO"), QStringLiteral("additionalInfoCard"));
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            addDivider(card);
        const QString title = jsonString(list[i], "title");
        card->addWidget(infoRow(title, jsonString(list[i], "value"), infoIconPath(additionalInfoIcon(title))));
    }
}

void OrderDetailsScreen::buildPriceBreakdownCard(QVBoxLayout *into)
{
    const Json &order = *m_model->orderDetails();
    const auto &colors = AppTheme::palette();
    QVBoxLayout *card = addCard(into, QStringLiteral("PRICE BREAKDOWN"), QStringLiteral("priceCard"));
    if (const Json *totals = firstPresent(order, {"cart_total"}); totals && totals->is_array())
        for (const Json &row : *totals) {
            const Json *value = firstPresent(row, {"value"});
            card->addWidget(amountRow(jsonString(row, "title"), money(value ? decimalOf(*value) : 0.0), colors.ink, -1));
        }
    const QList<FeeRow> fees = platformFees(order);
    if (!fees.isEmpty()) {
        card->addSpacing(8);
        for (const FeeRow &fee : fees)
            card->addWidget(amountRow(fee.title, money(fee.amount), fee.saving ? AppTheme::palette().success : colors.ink,
                                      fee.saving ? QFont::DemiBold : -1));
    }
    addDivider(card);
    auto *total = amountRow(QStringLiteral("Grand Total"), money(decimalOf(order, "grand_total")), colors.accent, QFont::Bold);
    total->setObjectName(QStringLiteral("grandTotalRow"));
    card->addWidget(total);
}

void OrderDetailsScreen::buildTransactionHistoryCard(QVBoxLayout *into)
{
    const Json &order = *m_model->orderDetails();
    const Json list = *firstPresent(order, {"transaction_history"});
    QVBoxLayout *card = addCard(into, QStringLiteral("TRANSACTION HISTORY"), QStringLiteral("transactionsCard"));
    const std::optional<double> due = amountDue(order);
    const QColor badgeColor = due ? AppTheme::palette().negative : AppTheme::palette().success;
    auto *badge = text(due ? QStringLiteral("Due:  ") + money(*due) : QStringLiteral("Paid"), AppTheme::TextStyle::LabelLarge,
                       badgeColor, QFont::Bold);
    badge->setObjectName(QStringLiteral("dueBadge"));
    badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 4px 10px;")
                             .arg(badgeColor.name(), AppTheme::withAlpha(badgeColor, 20).name(QColor::HexArgb),
                                  AppTheme::withAlpha(badgeColor, 80).name(QColor::HexArgb)));
    card->addWidget(badge, 0, Qt::AlignRight);
    for (const Json &entry : list) {
        const bool incoming = isIncoming(entry);
        const QColor color = incoming ? AppTheme::palette().positiveLight : AppTheme::palette().accent;
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *circle = iconLabel(incoming ? Icons::download : Icons::receiptLong, 18, color, nullptr);
        row->addWidget(circle, 0, Qt::AlignTop);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto *first = new QHBoxLayout;
        const Json *title = firstPresent(entry, {"voucher_label", "voucher_type"});
        first->addWidget(text(title ? jsonText(*title) : QStringLiteral("Transaction"), AppTheme::TextStyle::BodyMedium,
                              AppTheme::palette().ink, QFont::DemiBold), 1);
        first->addWidget(text(money(decimalOf(entry, "net_amount")), AppTheme::TextStyle::BodyMedium, color, QFont::Bold));
        lines->addLayout(first);
        auto *second = new QHBoxLayout;
        const Json *number = firstPresent(entry, {"voucher_number"});
        second->addWidget(text(QStringLiteral("Ref: ") + (number ? jsonText(*number) : QStringLiteral("N/A")),
                               AppTheme::TextStyle::BodySmall, AppTheme::palette().hint), 1);
        second->addWidget(text(jsonString(entry, "date"), AppTheme::TextStyle::BodySmall, AppTheme::palette().hint));
        lines->addLayout(second);
        if (const QString narration = jsonString(entry, "narration"); !narration.isEmpty()) {
            auto *n = text(narration, AppTheme::TextStyle::BodySmall, AppTheme::palette().hint);
            n->setWordWrap(true);
            lines->addWidget(n);
        }
        row->addLayout(lines, 1);
        card->addLayout(row);
    }
}

void OrderDetailsScreen::buildProductsSection(QVBoxLayout *into)
{
    QVBoxLayout *card = addCard(into, QStringLiteral("PRODUCTS ORDERED"), QStringLiteral("productsCard"));
    if (m_model->isLoadingProducts()) {
        card->addWidget(new Spinner(28, AppTheme::palette().accent), 0, Qt::AlignHCenter);
        return;
    }
    const Json &lines = m_model->orderedProducts();
    if (lines.empty()) {
        // A failed load is said as such, never as an order without products.
        const QString failure = m_model->productsError();
        auto *none = new TranslatedText(failure.isEmpty() ? QStringLiteral("No products found") : failure);
        none->setObjectName(QStringLiteral("noProductsText"));
        none->setAlignment(Qt::AlignCenter);
        card->addWidget(none);
        return;
    }
    const auto &colors = AppTheme::palette();
    bool firstLine = true;
    for (const Json &line : lines) {
        if (!firstLine)
            addDivider(card);
        firstLine = false;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("productRow"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        const Json *picture = firstPresent(line, {"img_url", "image_url", "product_image"});
        const QString url = picture && picture->is_string() ? jsonText(*picture) : QString();
        if (!url.isEmpty())
            rowLayout->addWidget(new CustomCachedNetworkImage(url, 72, 72, 12), 0, Qt::AlignTop);
        else {
            auto *placeholder = new QLabel;
            placeholder->setFixedSize(72, 72);
            placeholder->setAlignment(Qt::AlignCenter);
            placeholder->setPixmap(svgIconPixmap(Icons::box, 32, colors.accent, 2.0).scaled(32, 32));
            placeholder->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(AppTheme::palette().accentFill.name()));
            rowLayout->addWidget(placeholder, 0, Qt::AlignTop);
        }
        auto *middle = new QVBoxLayout;
        middle->setSpacing(4);
        auto *name = text(displayProductName(line), AppTheme::TextStyle::BodyLarge, colors.ink, QFont::DemiBold);
        name->setObjectName(QStringLiteral("productName"));
        name->setWordWrap(true);
        middle->addWidget(name);
        auto *each = text(money(unitPrice(line)) + QStringLiteral(" each"), AppTheme::TextStyle::BodySmall, AppTheme::palette().muted);
        each->setObjectName(QStringLiteral("unitPrice"));
        middle->addWidget(each);
        auto *qty = text(QStringLiteral("Qty: ") + quantityText(line), AppTheme::TextStyle::LabelMedium, colors.accent, QFont::DemiBold);
        qty->setObjectName(QStringLiteral("quantityChip"));
        qty->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px; padding: 2px 8px;")
                               .arg(colors.accent.name(), AppTheme::palette().accentFill.name()));
        middle->addWidget(qty, 0, Qt::AlignLeft);
        rowLayout->addLayout(middle, 1);
        auto *amount = text(money(decimalOf(line, "amount_including_tax")), AppTheme::TextStyle::BodyLarge, colors.ink, QFont::DemiBold);
        amount->setObjectName(QStringLiteral("lineAmount"));
        rowLayout->addWidget(amount, 0, Qt::AlignTop);
        card->addWidget(row);

        if (!hasTax(line))
            continue;
        // The tax summary, collapsed at first.
        auto *toggle = new QPushButton(QStringLiteral("Tax Summary"));
        toggle->setObjectName(QStringLiteral("taxSummaryToggle"));
        toggle->setCheckable(true);
        toggle->setIcon(QIcon(svgIconPixmap(Icons::receiptLong, 16, AppTheme::palette().muted, 2.0)));
        toggle->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: %3; background: %1; border: 1px solid %2; border-radius: 8px; padding: 6px 10px; }")
                                  .arg(AppTheme::palette().surfaceAlt.name(), AppTheme::palette().divider.name(),
                                       AppTheme::palette().ink.name()));
        card->addWidget(toggle);
        auto *panel = new QFrame;
        panel->setObjectName(QStringLiteral("taxSummary"));
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->setContentsMargins(12, 4, 12, 8);
        const auto taxRow = [&](const QString &label, double value, bool isTotal) {
            panelLayout->addWidget(amountRow(label, money(value), isTotal ? colors.ink : AppTheme::palette().muted,
                                             isTotal ? QFont::Medium : -1));
        };
        taxRow(QStringLiteral("Base Price"), decimalOf(line, "amount_excluding_tax"), false);
        for (const auto &[key, label] : {std::pair{"cgst", "CGST"}, {"sgst", "SGST"}, {"igst", "IGST"}, {"cess", "Cess"}})
            if (const double value = decimalOf(line, key); value > 0)
                taxRow(QLatin1String(label), value, false);
        addDivider(panelLayout);
        taxRow(QStringLiteral("Total"), decimalOf(line, "amount_including_tax"), true);
        panel->hide();
        connect(toggle, &QPushButton::toggled, panel, &QWidget::setVisible);
        card->addWidget(panel);
    }
}

void OrderDetailsScreen::openChat()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    ScreenArgs args;
    args.orderId = m_orderId;
    (void)navigator->push(ScreenRegistry::instance().build(ScreenNames::Chat, args));
}

void OrderDetailsScreen::printOrder() { spawn(PosPrintOptionsDialog::openForOrder(this, m_orderId)); }

bool OrderDetailsScreen::launchInvoice()
{
    const std::optional<Json> &order = m_model->orderDetails();
    const Json *address = order ? firstPresent(*order, {"invoice_url"}) : nullptr;
    if (!address)
        return false;
    // Only web addresses are opened; anything else is refused with the same message as a failure.
    const QUrl url(jsonText(*address));
    if (UrlLauncher::launch(url))
        return true;
    showSnackMessage(this, QStringLiteral("Could not open invoice"), SnackKind::Error);
    return false;
}

void OrderDetailsScreen::copyOrderId()
{
    const std::optional<Json> &order = m_model->orderDetails();
    QApplication::clipboard()->setText(order ? shownOrderId(*order, m_orderId) : m_orderId);
    showSnackMessage(this, QStringLiteral("Order ID copied to clipboard"), SnackKind::Plain, kCopiedMessageDuration);
}

QCoro::Task<> OrderDetailsScreen::showUpdateStatusSheet()
{
    QPointer<OrderDetailsScreen> self(this);
    const bool updated = co_await OrderStatusSheet::open(this, m_model);
    if (self && updated)
        showSnackMessage(self, QStringLiteral("Order status updated"), SnackKind::Success);
}

QCoro::Task<Json> OrderDetailsScreen::fetch()
{
    // "Retry": the order and its products again. The model keeps what they bring and says how they
    // went (onModelChanged); the base only waits for them.
    QCoro::Task<> details = m_model->fetchOrderDetails();
    QCoro::Task<> products = m_model->fetchOrderProducts();
    co_await std::move(details);
    co_await std::move(products);
    co_return Json();
}

void OrderDetailsScreen::apply(Json)
{
    // What the loads brought is in the model and already shown.
}

void OrderDetailsScreen::retry()
{
    spawn(m_model->fetchOrderDetails());
    spawn(m_model->fetchOrderProducts());
}
