#include "gst/gst_rates_screen.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/write_once.h"
#include "core/spawn.h"
#include "gst/gst_api.h"
#include "sales/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/kit/stat_box.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/record_list_model.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using Gst::GstRate;

// ---- model ----

int GstRatesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rates.size()); }

int GstRatesModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString GstRatesModel::percentText(const QString &rate) { return rate + QLatin1Char('%'); }

QString GstRatesModel::effectiveText(const GstRate &rate)
{
    return rate.effectiveTo.isEmpty() ? rate.effectiveFrom : rate.effectiveFrom + QStringLiteral(" To: ") + rate.effectiveTo;
}

QVariant GstRatesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rates.size())
        return {};
    const GstRate &rate = m_rates.at(index.row());
    const QString status = rate.isActive ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (index.column()) {
        case HsnCode:
            return rate.hsnCode;
        case Description:
            return rate.hsnDescription;
        case Cgst:
            return percentText(rate.cgstPercent);
        case Sgst:
            return percentText(rate.sgstPercent);
        case Igst:
            return percentText(rate.igstPercent);
        case Cess:
            return percentText(rate.cessPercent);
        case EffectiveFrom:
            return effectiveText(rate);
        case Status:
            return status;
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        return QStringLiteral("HSN %1, %2, CGST %3, SGST %4, IGST %5, CESS %6, %7")
            .arg(rate.hsnCode, rate.hsnDescription, percentText(rate.cgstPercent), percentText(rate.sgstPercent),
                 percentText(rate.igstPercent), percentText(rate.cessPercent), status);
    case Qt::TextAlignmentRole:
        if (index.column() >= Cgst && index.column() <= Cess)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (index.column() == HsnCode)
            return AppTheme::palette().infoLight;
        return {};
    case RegisterRoles::Emphasis:
        return index.column() == HsnCode;
    case RegisterRoles::CardTitle:
        return QStringLiteral("HSN ") + rate.hsnCode;
    case RegisterRoles::CardLines:
        return QStringList{rate.hsnDescription,
                           QStringLiteral("CGST %1 · SGST %2 · IGST %3 · CESS %4")
                               .arg(percentText(rate.cgstPercent), percentText(rate.sgstPercent),
                                    percentText(rate.igstPercent), percentText(rate.cessPercent))};
    case RegisterRoles::CardAmount:
        return QString();
    case RegisterRoles::BadgeText:
        return status;
    case RegisterRoles::BadgeColor:
        return rate.isActive ? AppTheme::palette().positiveLight : AppTheme::palette().muted;
    default:
        return {};
    }
}

QVariant GstRatesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const QStringList titles{QStringLiteral("HSN Code"), QStringLiteral("Description"), QStringLiteral("CGST"),
                                    QStringLiteral("SGST"),     QStringLiteral("IGST"),        QStringLiteral("CESS"),
                                    QStringLiteral("Effective From"), QStringLiteral("Status"), QString()};
    return section >= 0 && section < titles.size() ? titles.at(section) : QVariant();
}

void GstRatesModel::replaceRates(QList<GstRate> rates)
{
    beginResetModel();
    m_rates = std::move(rates);
    endResetModel();
}

void GstRatesModel::appendRates(const QList<GstRate> &rates)
{
    if (rates.isEmpty())
        return;
    beginInsertRows({}, int(m_rates.size()), int(m_rates.size() + rates.size()) - 1);
    m_rates += rates;
    endInsertRows();
}

int GstRatesModel::activeCount() const
{
    return int(std::count_if(m_rates.cbegin(), m_rates.cend(), [](const GstRate &rate) { return rate.isActive; }));
}

// ---- narrow cards ----

namespace {
void paintPill(QPainter *painter, const QRectF &box, const QString &text, const QColor &color, qreal radius)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::withAlpha(color, 30));
    painter->drawRoundedRect(box, radius, radius);
    painter->setPen(color);
    painter->drawText(box, Qt::AlignCenter, text);
}
} // namespace

void GstRateCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto &colors = AppTheme::palette();
    const auto &extra = AppTheme::palette();
    const auto cell = [&](int column) { return index.sibling(index.row(), column).data().toString(); };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(12, 6, -12, -6);
    painter->setPen(QPen((option.state & QStyle::State_HasFocus) ? colors.accent : extra.divider, 1));
    painter->setBrush(colors.surface);
    painter->drawRoundedRect(card, 12, 12);
    const QRectF inner = card.adjusted(16, 12, -16, -12);

    // The top row: the HSN code in a blue-tinted chip, the status badge at the right.
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    chipFont.setWeight(QFont::Bold);
    const QFontMetrics chipMetrics(chipFont);
    painter->setFont(chipFont);
    const QString hsn = cell(GstRatesModel::HsnCode);
    const qreal chipHeight = chipMetrics.height() + 8;
    const qreal chipWidth = std::min<qreal>(chipMetrics.horizontalAdvance(hsn) + 20, inner.width() / 2);
    paintPill(painter, QRectF(inner.left(), inner.top(), chipWidth, chipHeight),
              chipMetrics.elidedText(hsn, Qt::ElideRight, int(chipWidth) - 12), extra.infoLight, 8);
    QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    badgeFont.setWeight(QFont::Bold);
    painter->setFont(badgeFont);
    const QString status = index.data(RegisterRoles::BadgeText).toString();
    const qreal badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(status) + 16;
    const qreal badgeHeight = QFontMetrics(badgeFont).height() + 6;
    paintPill(painter, QRectF(inner.right() - badgeWidth, inner.top() + (chipHeight - badgeHeight) / 2, badgeWidth, badgeHeight),
              status, index.data(RegisterRoles::BadgeColor).value<QColor>(), badgeHeight / 2);
    qreal y = inner.top() + chipHeight + 8;

    QFont body = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    const QFontMetrics bodyMetrics(body);
    painter->setFont(body);
    painter->setPen(extra.inkBody);
    painter->drawText(QRectF(inner.left(), y, inner.width(), bodyMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      bodyMetrics.elidedText(cell(GstRatesModel::Description), Qt::ElideRight, int(inner.width())));
    y += bodyMetrics.height() + 8;
    painter->setPen(QPen(extra.divider, 1));
    painter->drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
    y += 8;

    // Four equal columns: a small grey heading over the rate.
    QFont heading = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    const QFontMetrics headingMetrics(heading);
    QFont value = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    value.setWeight(QFont::DemiBold);
    const QFontMetrics valueMetrics(value);
    const qreal quarter = inner.width() / 4;
    const struct
    {
        const char *heading;
        int column;
    } taxes[] = {{"CGST", GstRatesModel::Cgst}, {"SGST", GstRatesModel::Sgst}, {"IGST", GstRatesModel::Igst},
                 {"CESS", GstRatesModel::Cess}};
    for (int i = 0; i < 4; ++i) {
        const QRectF column(inner.left() + i * quarter, y, quarter, headingMetrics.height() + 2 + valueMetrics.height());
        painter->setFont(heading);
        painter->setPen(extra.muted);
        painter->drawText(QRectF(column.left(), column.top(), column.width(), headingMetrics.height()), Qt::AlignCenter,
                          QString::fromLatin1(taxes[i].heading));
        painter->setFont(value);
        painter->setPen(colors.ink);
        painter->drawText(QRectF(column.left(), column.top() + headingMetrics.height() + 2, column.width(),
                                 valueMetrics.height()),
                          Qt::AlignCenter, cell(taxes[i].column));
    }
    painter->restore();
}

QSize GstRateCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    chipFont.setWeight(QFont::Bold);
    const int height = 12 + 12 + QFontMetrics(chipFont).height() + 8 + 8 +
                       QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium)).height() + 8 + 1 + 8 +
                       QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall)).height() + 2 +
                       QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::BodyMedium)).height() + 12 + 12;
    return {option.rect.width(), height};
}

// ---- screen ----

namespace {

// One page of rates: the rows as sent for the loader, the typed rows and the back-end's count beside them.
QCoro::Task<Page> ratesPage(QString storeId, int page, QString search)
{
    const int offset = (page - PageLoader::kFirstPage) * GstService::kRatesPageSize;
    Gst::GstResponse answer = co_await GstService::fetchGstRates(storeId, offset, search);
    Page result{answer.rawRows, answer.rows.size() >= GstService::kRatesPageSize, answer.skipped};
    result.total = answer.count;
    result.typed = std::vector<Gst::GstRate>(answer.rows.begin(), answer.rows.end());
    co_return result;
}

} // namespace

GstRatesScreen::GstRatesScreen(QString storeId, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("GstRatesScreen"));
    setTitle(QStringLiteral("GST Rates"));

    m_model = new GstRatesModel(this);
    m_loader = new PageLoader(
        [this](int page) {
            // Only the latest first page lands: the text it was asked with becomes the list's.
            if (page == PageLoader::kFirstPage)
                m_askedSearch = m_search;
            return ratesPage(m_storeId, page, page == PageLoader::kFirstPage ? m_search : m_listSearch);
        },
        this);
    connect(m_loader, &PageLoader::firstPageLoaded, this, &GstRatesScreen::takeFirstPage);
    connect(m_loader, &PageLoader::pageLoaded, this, &GstRatesScreen::takeNextPage);

    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(kSearchDelay);
    connect(m_searchTimer, &QTimer::timeout, this, &GstRatesScreen::applySearch);

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    auto *tag = new QLabel(QStringLiteral("TAX CONFIGURATION"));
    tag->setObjectName(QStringLiteral("taxConfigurationTag"));
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setBold(true);
    tagFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    tag->setFont(tagFont);
    setLabelColor(tag, AppTheme::palette().infoLight);
    auto *banner = new Kit::Banner(QStringLiteral("gstRatesBanner"), title(), tag, header);
    QToolButton *back = banner->setLeading({}, Icons::arrowBack, QStringLiteral("backButton"), QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, [this]() {
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    m_searchButton = banner->addAction(QStringLiteral("SEARCH"), Icons::search, QStringLiteral("searchButton"));
    Kit::setActionHighlighted(m_searchButton, Icons::search, false);
    m_searchButton->setAccessibleName(QStringLiteral("Search"));
    connect(m_searchButton, &QToolButton::clicked, this, &GstRatesScreen::toggleSearch);
    headerLayout->addWidget(banner);

    m_searchRow = new QWidget(header);
    auto *searchLayout = new QVBoxLayout(m_searchRow);
    searchLayout->setContentsMargins(16, 10, 16, 4);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search by HSN code or description..."));
    m_searchField->setAccessibleName(QStringLiteral("Search by HSN code or description"));
    m_searchField->setMinimumHeight(40);
    m_searchField->addAction(QIcon(svgIconPixmap(Icons::search, 18, AppTheme::palette().hint, 2.0)),
                             QLineEdit::LeadingPosition);
    connect(m_searchField, &QLineEdit::textEdited, this, [this]() { m_searchTimer->start(); });
    connect(m_searchField, &QLineEdit::returnPressed, this, [this]() {
        // Return asks at once rather than after the pause.
        if (m_searchTimer->isActive()) {
            m_searchTimer->stop();
            applySearch();
        }
    });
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
    m_totalBox = new Kit::StatBox(QStringLiteral("Total Rates"), Icons::listBulleted,
                                            AppTheme::palette().infoLight, false, QStringLiteral("totalRatesStat"), stats);
    m_activeBox = new Kit::StatBox(QStringLiteral("Active Rates"), Icons::checkCircle,
                                             AppTheme::palette().positiveLight, false, QStringLiteral("activeRatesStat"), stats);
    m_viewBox = new Kit::StatBox(QStringLiteral("Current View"), Icons::eye,
                                           AppTheme::palette().warningLight, false, QStringLiteral("currentViewStat"), stats);
    bodyLayout->addWidget(stats);

    m_views = new RegisterViews(m_model, {12, 25, 10, 10, 10, 10, 12, 8}, GstRatesModel::Status, body);
    m_views->setObjectName(QStringLiteral("gstRateViews"));
    // The rate master is read-only: rows open nothing.
    m_views->table()->setColumnHidden(GstRatesModel::Chevron, true);
    m_views->table()->viewport()->setCursor(Qt::ArrowCursor);
    m_views->cards()->viewport()->setCursor(Qt::ArrowCursor);
    m_views->cards()->setItemDelegate(new GstRateCardDelegate(m_views->cards()));
    bodyLayout->addWidget(m_views, 1);
    m_moreSpinner = new Spinner(24, AppTheme::palette().accent, body);
    m_moreSpinner->setObjectName(QStringLiteral("loadingMoreSpinner"));
    m_moreSpinner->hide();
    bodyLayout->addWidget(m_moreSpinner, 0, Qt::AlignHCenter);
    m_endLine = roleLabel(QStringLiteral("No more rates to load"), TextRole::Hint, body);
    m_endLine->setObjectName(QStringLiteral("noMoreRates"));
    m_endLine->setAlignment(Qt::AlignCenter);
    m_endLine->hide();
    bodyLayout->addWidget(m_endLine);
    m_skipped = roleLabel(QString(), TextRole::Muted, body);
    m_skipped->setObjectName(QStringLiteral("ratesSkipped"));
    m_skipped->setAlignment(Qt::AlignCenter);
    m_skipped->hide();
    bodyLayout->addWidget(m_skipped);
    setContent(body);

    connect(m_loader, &PageLoader::loadingChanged, this, [this](bool loading) {
        m_moreSpinner->setVisible(loading && m_model->rowCount() > 0 && !isLoading());
        updateCounters();
    });
    connect(m_loader, &PageLoader::errorChanged, this, [this]() {
        // A failed first page is told by apply(); a failed further page here, and asked again on scrolling.
        if (m_loader->error() && !isLoading())
            showSnackMessage(this, QStringLiteral("Error loading more: ") +
                                       (failureKind(m_loader->error()) == FailureKind::Malformed
                                            ? ownerText(m_loader->error())
                                            : exceptionText(m_loader->error())),
                             SnackKind::Error);
    });
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_views->table()),
                                    static_cast<QAbstractItemView *>(m_views->cards())}) {
        PullToRefresh::install(view, [this]() { return !isLoading(); }, [this]() { refresh(); });
        loadPagesOnScroll(view, m_loader);
    }

    updateCounters();
    updateLayout();
    refresh();
}

GstRatesScreen::~GstRatesScreen() = default;

bool GstRatesScreen::hasMore() const { return m_loader->hasNext(); }

QStringList GstRatesScreen::counterTexts() const
{
    return {m_totalBox->valueLabel()->text(), m_activeBox->valueLabel()->text(), m_viewBox->valueLabel()->text()};
}

QCoro::Task<Json> GstRatesScreen::fetch()
{
    PageLoader *loader = m_loader;
    const bool listShown = hasData();
    try {
        co_await loader->reload();
    } catch (...) {
        // Before any list the failure takes the list's place, with Retry: never counters of 0. A list
        // shown stays, and its paging; the failure is told beside it.
        if (!listShown)
            throw;
        co_return Json::object({{"error", toStd(errorTextFor(std::current_exception()))}});
    }
    co_return Json::object();
}

void GstRatesScreen::apply(Json data)
{
    markLoaded();
    updateCounters();
    if (data.is_object() && data.contains("error"))
        showSnackMessage(this, jsonString(data, "error"), SnackKind::Error);
}

QString GstRatesScreen::errorTextFor(std::exception_ptr error) const
{
    if (failureKind(error) == FailureKind::Malformed)
        return ownerText(error);
    return QStringLiteral("Error: ") + exceptionText(error);
}

void GstRatesScreen::takeFirstPage()
{
    const Page &page = m_loader->landed();
    const std::vector<Gst::GstRate> &rates = page.typedRecords<Gst::GstRate>();
    m_listSearch = m_askedSearch;
    m_offset = 0;
    m_total = int(page.total.value_or(0));
    m_skippedCount = page.skipped;
    m_model->replaceRates(QList<Gst::GstRate>(rates.begin(), rates.end()));
    updateCounters();
}

void GstRatesScreen::takeNextPage()
{
    const Page &page = m_loader->landed();
    const std::vector<Gst::GstRate> &rates = page.typedRecords<Gst::GstRate>();
    m_skippedCount += page.skipped;
    if (!rates.empty()) {
        // The page that landed is the one before the loader's next.
        m_offset = (m_loader->nextPage() - 1 - PageLoader::kFirstPage) * GstService::kRatesPageSize;
        m_model->appendRates(QList<Gst::GstRate>(rates.begin(), rates.end()));
    }
    updateCounters();
}

void GstRatesScreen::updateCounters()
{
    m_totalBox->setValue(QString::number(m_total));
    m_activeBox->setValue(QString::number(m_model->activeCount()));
    m_viewBox->setValue(QString::number(m_model->rowCount()));
    m_endLine->setVisible(!m_loader->hasNext() && !m_loader->isLoading() && m_model->rowCount() > 0);
    m_skipped->setText(skippedText(m_skippedCount));
    m_skipped->setVisible(m_skippedCount > 0);
}

void GstRatesScreen::applySearch()
{
    m_search = m_searchField->text();
    refresh();
}

void GstRatesScreen::toggleSearch()
{
    m_searchOpen = !m_searchOpen;
    m_searchRow->setVisible(m_searchOpen);
    Kit::setActionHighlighted(m_searchButton, m_searchOpen ? Icons::close : Icons::search, m_searchOpen);
    m_searchButton->setAccessibleName(m_searchOpen ? QStringLiteral("Close search") : QStringLiteral("Search"));
    if (m_searchOpen) {
        m_searchField->setFocus();
        return;
    }
    // A pause still pending belongs to the closed bar: it asks nothing.
    m_searchTimer->stop();
    m_searchField->clear();
    m_search.clear();
    refresh();
}

void GstRatesScreen::updateLayout()
{
    const bool wide = width() >= kWideFrom;
    m_views->setWide(wide);
    if (m_wideStats == wide)
        return;
    m_wideStats = wide;
    for (QWidget *box : {static_cast<QWidget *>(m_totalBox), static_cast<QWidget *>(m_activeBox),
                         static_cast<QWidget *>(m_viewBox)})
        m_statsGrid->removeWidget(box);
    for (int column = 0; column < 3; ++column)
        m_statsGrid->setColumnStretch(column, 0);
    if (wide) {
        m_statsGrid->addWidget(m_totalBox, 0, 0);
        m_statsGrid->addWidget(m_activeBox, 0, 1);
        m_statsGrid->addWidget(m_viewBox, 0, 2);
        for (int column = 0; column < 3; ++column)
            m_statsGrid->setColumnStretch(column, 1);
    } else {
        m_statsGrid->addWidget(m_totalBox, 0, 0);
        m_statsGrid->addWidget(m_activeBox, 0, 1);
        m_statsGrid->addWidget(m_viewBox, 1, 0, 1, 2);
        m_statsGrid->setColumnStretch(0, 1);
        m_statsGrid->setColumnStretch(1, 1);
    }
}

void GstRatesScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateLayout();
}
