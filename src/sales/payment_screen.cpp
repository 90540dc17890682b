#include "sales/payment_screen.h"
#include "core/format.h"
#include "core/spawn.h"
#include "sales/payment_details_dialog.h"
#include "sales/payment_service.h"
#include "sales/payment_table_model.h"
#include "sales/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/stat_box.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using PaymentStatus = PaymentRegister::Status;

QColor chipColor(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::Posted:
        return AppTheme::palette().positiveLight;
    case PaymentStatus::Draft:
        return AppTheme::palette().warningLight;
    case PaymentStatus::All:
        break;
    }
    return AppTheme::palette().infoLight;
}
} // namespace

PaymentScreen::PaymentScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)),
      m_arrived(std::make_shared<std::optional<Payments::PaymentResponse>>())
{
    setObjectName(QStringLiteral("PaymentScreen"));
    setTitle(QStringLiteral("Payments"));

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelay);
    connect(m_searchTimer, &QTimer::timeout, this, &PaymentScreen::refilter);

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    auto *banner = new Kit::Banner(QStringLiteral("paymentsBanner"), QStringLiteral("Payments"),
                                             roleLabel(QStringLiteral("History & Transactions"), TextRole::Secondary), header);
    QToolButton *back = banner->setLeading({}, Icons::arrowBack, QStringLiteral("backButton"), QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, [this]() {
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    m_searchButton = banner->addAction(QStringLiteral("SEARCH"), Icons::search, QStringLiteral("searchButton"));
    connect(m_searchButton, &QToolButton::clicked, this, &PaymentScreen::toggleSearch);
    headerLayout->addWidget(banner);
    m_searchRow = new QWidget(header);
    auto *searchLayout = new QVBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(16, 10, 16, 0);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search by voucher or party..."));
    m_searchField->addAction(QIcon(svgIconPixmap(Icons::search, 18, AppTheme::palette().hint, 2.0)),
                             QLineEdit::LeadingPosition);
    m_searchField->setMinimumHeight(40);
    connect(m_searchField, &QLineEdit::textChanged, this, [this]() { m_searchTimer->start(); });
    searchLayout->addWidget(m_searchField);
    m_searchRow->hide();
    headerLayout->addWidget(m_searchRow);
    setHeader(header);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 12, 16, 8);
    bodyLayout->setSpacing(10);
    auto *stats = new QWidget(body);
    m_statsGrid = new QGridLayout(stats);
    m_statsGrid->setContentsMargins(0, 0, 0, 0);
    m_statsGrid->setSpacing(10);
    m_count = new Kit::StatBox(QStringLiteral("Total Payments"), Icons::receipt,
                                         AppTheme::palette().indigo, false, QStringLiteral("totalPaymentsStat"), stats);
    m_amount = new Kit::StatBox(QStringLiteral("Total Amount"), Icons::wallet, AppTheme::palette().infoLight,
                                          true, QStringLiteral("totalAmountStat"), stats);
    m_posted = new Kit::StatBox(QStringLiteral("Posted"), Icons::checkCircle, AppTheme::palette().positiveLight,
                                          false, QStringLiteral("postedStat"), stats);
    bodyLayout->addWidget(stats);
    m_note = roleLabel(QString(), TextRole::Muted, body);
    m_note->setObjectName(QStringLiteral("totalsNote"));
    m_note->hide();
    bodyLayout->addWidget(m_note);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (PaymentStatus status : {PaymentStatus::All, PaymentStatus::Posted, PaymentStatus::Draft}) {
        const QString label = status == PaymentStatus::All    ? QStringLiteral("All")
                              : status == PaymentStatus::Posted ? QStringLiteral("Posted")
                                                                : QStringLiteral("Draft");
        auto *chip = new QPushButton(label, body);
        chip->setObjectName(QStringLiteral("statusChip"));
        chip->setProperty("status", int(status));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, status]() { selectStatus(status); });
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch();
    bodyLayout->addLayout(chips);

    m_model = new PaymentTableModel(this);
    m_views = new RegisterViews(m_model, {2, 2, 3, 2, 2, 1}, PaymentTableModel::Status, body);
    m_views->setObjectName(QStringLiteral("paymentViews"));
    connect(m_views, &RegisterViews::rowOpened, this, [this](int row) { spawn(showDetails(row)); });
    bodyLayout->addWidget(withEmptyState(m_views, {.title = QStringLiteral("No payments found"),
                                                   .text = QString(),
                                                   .icon = Icons::paymentCard,
                                                   .objectName = QStringLiteral("noPaymentsState")}),
                          1);
    setContent(body);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_views->table()),
                                    static_cast<QAbstractItemView *>(m_views->cards())})
        PullToRefresh::install(view, [this]() { return !isLoading(); }, [this]() { refresh(); });

    // Every failed load is also told in a snack bar; what was shown stays.
    connect(this, &Screen::errorTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            showSnackMessage(this, text, SnackKind::Error);
    });
    m_count->setValue(QStringLiteral("0"));
    m_amount->setValue(Format::rupeesGrouped(0));
    m_posted->setValue(QStringLiteral("0"));
    Kit::setActionHighlighted(m_searchButton, Icons::search, false);
    updateChips();
    updateLayout();
    refresh();
}

PaymentScreen::~PaymentScreen() = default;

void PaymentScreen::setSearchDelay(std::chrono::milliseconds delay) { m_searchTimer->setInterval(delay); }

QCoro::Task<Json> PaymentScreen::fetch()
{
    // The typed page waits in the slot; only the latest load reaches apply().
    auto arrived = m_arrived;
    *arrived = co_await PaymentService::fetchPayments(m_storeId);
    co_return Json();
}

void PaymentScreen::apply(Json)
{
    if (m_arrived->has_value()) {
        m_register.replace(std::move(**m_arrived));
        m_arrived->reset();
    }
    m_count->setValue(QString::number(m_register.totalCount()));
    m_amount->setValue(Format::rupeesGrouped(m_register.totalAmount()));
    m_posted->setValue(QString::number(m_register.postedCount()));
    m_note->setText(m_register.totalsNote());
    m_note->setVisible(!m_note->text().isEmpty());
    markLoaded();
    refilter();
}

QString PaymentScreen::errorTextFor(std::exception_ptr error) const { return exceptionText(error); }

void PaymentScreen::refilter()
{
    m_register.setQuery(m_searchField->text());
    m_model->setPayments(m_register.filtered());
    setEmpty(m_model->rowCount() == 0);
}

void PaymentScreen::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    m_searchRow->setVisible(m_searchOpen);
    Kit::setActionHighlighted(m_searchButton, m_searchOpen ? Icons::close : Icons::search, m_searchOpen);
    m_searchButton->setAccessibleName(m_searchOpen ? QStringLiteral("Close search") : QStringLiteral("Search"));
    if (m_searchOpen) {
        m_searchField->setFocus();
        return;
    }
    m_searchTimer->stop();
    {
        const QSignalBlocker blocker(m_searchField);
        m_searchField->clear();
    }
    refilter();
}

void PaymentScreen::selectStatus(PaymentStatus status)
{
    m_register.setStatus(status);
    updateChips();
    refilter();
}

void PaymentScreen::updateChips()
{
    for (QPushButton *chip : m_chips) {
        const auto status = PaymentStatus(chip->property("status").toInt());
        const bool selected = status == m_register.status();
        const QColor color = chipColor(status);
        QColor tint = color;
        tint.setAlpha(30);
        chip->setChecked(selected);
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                                           " border-radius: 16px; padding: 6px 16px; font-weight: 600; }"
                                           "QPushButton:focus { border: 2px solid %4; }")
                                .arg(selected ? tint.name(QColor::HexArgb) : AppTheme::palette().surface.name(),
                                     selected ? color.name() : AppTheme::palette().muted.name(),
                                     selected ? color.name() : AppTheme::palette().lineStrong.name(),
                                     AppTheme::palette().accent.name()));
    }
}

void PaymentScreen::updateLayout()
{
    const bool wide = width() >= kWideFrom;
    m_views->setWide(wide);
    if (m_wideStats == wide)
        return;
    m_wideStats = wide;
    for (QWidget *box : {static_cast<QWidget *>(m_count), static_cast<QWidget *>(m_amount), static_cast<QWidget *>(m_posted)})
        m_statsGrid->removeWidget(box);
    for (int column = 0; column < 4; ++column)
        m_statsGrid->setColumnStretch(column, 0);
    if (wide) {
        // Total Payments, Total Amount, Posted at 1 : 2 : 1.
        m_statsGrid->addWidget(m_count, 0, 0);
        m_statsGrid->addWidget(m_amount, 0, 1, 1, 2);
        m_statsGrid->addWidget(m_posted, 0, 3);
        for (int column = 0; column < 4; ++column)
            m_statsGrid->setColumnStretch(column, 1);
    } else {
        m_statsGrid->addWidget(m_amount, 0, 0, 1, 2);
        m_statsGrid->addWidget(m_count, 1, 0);
        m_statsGrid->addWidget(m_posted, 1, 1);
        m_statsGrid->setColumnStretch(0, 1);
        m_statsGrid->setColumnStretch(1, 1);
    }
}

void PaymentScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateLayout();
}

QCoro::Task<> PaymentScreen::showDetails(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    OverlayHost *host = OverlayHost::of(this);
    if (!host)
        co_return;
    DialogOptions options;
    options.objectName = QStringLiteral("paymentDetailsCard");
    co_await host->showDialog(new PaymentDetailsDialog(m_model->payment(row), m_storeId), options);
}
