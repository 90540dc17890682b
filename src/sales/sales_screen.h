#pragma once
#include "sales/sales_register.h"
#include "ui/navigation/screen.h"
#include <QDate>
#include <chrono>
#include <memory>
#include <optional>

class PageLoader;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class RegisterViews;
class SalesFilterPanel;
class SalesTableModel;
class Spinner;
namespace Kit {
class StatBox;
}

// The store's sales register: the sales page by page (200 a page, by offset), figures over every
// sale held, a search on voucher number or customer, the posted status and a date range, three
// sorts, and a sale's detail. Search, filters and sorts work on what is held and send nothing.
class SalesScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kWideFrom = 768;   // this wide and more: a table, else cards
    static constexpr std::chrono::milliseconds kSearchDelay{300};
    static inline const QDate kFirstPickable{2020, 1, 1};
    static inline const QDate kLastPickable{2030, 1, 1};

    explicit SalesScreen(QString storeId, QWidget *parent = nullptr);
    ~SalesScreen() override;

    QString storeId() const { return m_storeId; }
    const SalesRegister &sales() const { return m_register; }
    SalesTableModel *model() const { return m_model; }
    PageLoader *loader() const { return m_loader; }
    RegisterViews *views() const { return m_views; }
    SalesFilterPanel *filterPanel() const { return m_filters; }
    QLineEdit *searchField() const { return m_searchField; }
    bool isWide() const;
    void setSearchDelay(std::chrono::milliseconds delay);

    // The banner's actions and the filter panel's controls.
    void toggleSearch();
    void toggleFilters();
    void setDateFrom(std::optional<QDate> date);
    void setDateTo(std::optional<QDate> date);
    void selectStatus(SalesRegister::Status status);
    void sortBy(SalesRegister::SortKey key);
    QCoro::Task<> pickDateFrom();
    QCoro::Task<> pickDateTo();
    QCoro::Task<> showSortOptions();
    // Opens the detail of the shown sale in that row.
    QCoro::Task<> showDetails(int row);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    QString errorTextFor(std::exception_ptr error) const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildBanner();
    QWidget *buildControls();
    QWidget *buildStats();
    void takeArrived(bool firstPage);
    void refilter();
    void updateStats();
    void updateLayout();
    void updateDateButtons();
    void updateActions();

    QString m_storeId;
    SalesRegister m_register;
    // The typed page the last answer brought, taken when the loader hands its page on.
    SalesTableModel *m_model = nullptr;
    PageLoader *m_loader = nullptr;
    RegisterViews *m_views = nullptr;
    Spinner *m_moreSpinner = nullptr;
    QTimer *m_searchTimer = nullptr;
    QToolButton *m_searchButton = nullptr;
    QToolButton *m_filterButton = nullptr;
    QToolButton *m_sortButton = nullptr;
    QWidget *m_searchRow = nullptr;
    QLineEdit *m_searchField = nullptr;
    SalesFilterPanel *m_filters = nullptr;
    QPushButton *m_dateFromButton = nullptr;
    QPushButton *m_dateToButton = nullptr;
    QComboBox *m_statusBox = nullptr;
    QGridLayout *m_statsGrid = nullptr;
    Kit::StatBox *m_revenue = nullptr;
    Kit::StatBox *m_invoices = nullptr;
    Kit::StatBox *m_totalSales = nullptr;
    Kit::StatBox *m_totalTax = nullptr;
    bool m_searchOpen = false;
    bool m_filtersOpen = false;
    bool m_wideStats = true;
};

// The filter panel: the two date fields and the posted status in one row when wider than
// kOneRowAbove, else the dates in one row and the status under them.
class SalesFilterPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kOneRowAbove = 600;
    SalesFilterPanel(QWidget *dateFrom, QWidget *dateTo, QWidget *status, QWidget *parent = nullptr);
    bool inOneRow() const { return m_oneRow; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange(bool oneRow);
    QGridLayout *m_grid = nullptr;
    QWidget *m_dateFrom;
    QWidget *m_dateTo;
    QWidget *m_status;
    bool m_oneRow = false;
};
