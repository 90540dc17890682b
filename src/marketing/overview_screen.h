#pragma once
#include "marketing/sales_overview.h"
#include "ui/kit/role.h"
#include "ui/kit/tone.h"
#include "ui/navigation/screen.h"
#include <QDateTime>
#include <functional>
#include <optional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QWidget;
class ShimmerBox;

namespace OverviewParts {
class ChartCard;
}

// How the store sells over a chosen period: the greeting with today's date and the period's
// drop-down, the custom dates, the revenue and orders cards and five charts of what the back-end
// computed. Each fetch asks the five queries together; only the latest fetch shows. A failed fetch
// is told with Retry, and figures from an earlier success stay, marked as not current.
class OverviewScreen : public Screen
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using Period = SalesOverview::Period;

    OverviewScreen(QString storeId, QString ownerName, Clock clock = {}, QWidget *parent = nullptr);
    ~OverviewScreen() override;

    Period period() const { return m_period; }
    SalesOverview::Dates dates() const { return m_dates; }
    SalesOverview::Dates customDates() const { return m_custom; }
    // Whether a fetch has succeeded, and whether what is shown is its latest fetch's.
    bool hasFigures() const { return m_figures.has_value(); }
    bool figuresAreCurrent() const { return m_figures && errorText().isEmpty(); }
    // The width the page lays its cards out in.
    int availableWidth() const;

    // As choosing the entry in the drop-down (also the one shown).
    void choosePeriod(Period period);
    // As picking the custom card's dates.
    void setCustomStart(QDate date);
    void setCustomEnd(QDate date);
    // As "Apply Filter".
    void applyCustomDates();

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Figures
    {
        Period period = Period::Daily;
        SalesOverview::Answers answers;
        SalesOverview::Totals totals;
    };

    QDate today() const;
    QWidget *buildBanner();
    QWidget *buildCustomCard(QWidget *parent);
    QWidget *buildStatCard(QWidget *parent, const QString &objectName, QStringView icon, Kit::Tone hue,
                           Kit::Role fill, QLabel **label, QLabel **value, ShimmerBox **shimmer);
    QCoro::Task<> pickCustomDate(bool start);
    void updateCustomCard();
    void updateLayout();
    void showFigures();

    QString m_storeId;
    QString m_ownerName;
    Clock m_clock;
    Period m_period = Period::Daily;
    SalesOverview::Dates m_dates;
    SalesOverview::Dates m_custom;
    std::optional<Figures> m_figures;

    QComboBox *m_periodBox = nullptr;
    QLabel *m_greeting = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_customCard = nullptr;
    QPushButton *m_startField = nullptr;
    QPushButton *m_endField = nullptr;
    QLabel *m_staleNote = nullptr;
    QBoxLayout *m_cardsRow = nullptr;
    QBoxLayout *m_middleRow = nullptr;
    QBoxLayout *m_bottomRow = nullptr;
    QLabel *m_revenueLabel = nullptr;
    QLabel *m_revenueValue = nullptr;
    ShimmerBox *m_revenueShimmer = nullptr;
    QLabel *m_ordersLabel = nullptr;
    QLabel *m_ordersValue = nullptr;
    ShimmerBox *m_ordersShimmer = nullptr;
    OverviewParts::ChartCard *m_revenueChart = nullptr;
    OverviewParts::ChartCard *m_paymentChart = nullptr;
    OverviewParts::ChartCard *m_channelChart = nullptr;
    OverviewParts::ChartCard *m_sentimentChart = nullptr;
    OverviewParts::ChartCard *m_volumeChart = nullptr;
};
