#pragma once
#include "sales/sales_register.h"
#include "ui/kit/list_shell.h"
#include <QDate>
#include <chrono>
#include <memory>
#include <optional>

class PageLoader;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class RegisterViews;
class SalesFilterPanel;
class SalesTableModel;
class QVBoxLayout;
namespace Kit {
class StatBox;
}

// The store's sales register: the sales page by page (200 a page, by offset), figures over every
// sale held, a search on voucher number or customer, the posted status and a date range, three
// sorts, and a sale's detail. Search, filters and sorts work on what is held and send nothing.
class SalesScreen : public Kit::ListShell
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

    // The banner's actions and the filter panel's controls.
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
    void searchChanged(const QString &text) override;
    void searchToggled(bool open) override;
    void widthChanged(bool wide) override;

private:
    void buildBanner();
    QWidget *buildControls();
    void buildStats();
    void takeArrived(bool firstPage);
    void refilter();
    void updateStats();
    void updateControlsGap();
    void updateDateButtons();
    void updateActions();

    QString m_storeId;
    SalesRegister m_register;
    // The typed page the last answer brought, taken when the loader hands its page on.
    SalesTableModel *m_model = nullptr;
    PageLoader *m_loader = nullptr;
    RegisterViews *m_views = nullptr;
    QToolButton *m_filterButton = nullptr;
    QToolButton *m_sortButton = nullptr;
    QVBoxLayout *m_controls = nullptr;
    SalesFilterPanel *m_filters = nullptr;
    QPushButton *m_dateFromButton = nullptr;
    QPushButton *m_dateToButton = nullptr;
    QComboBox *m_statusBox = nullptr;
    Kit::StatBox *m_revenue = nullptr;
    Kit::StatBox *m_invoices = nullptr;
    Kit::StatBox *m_totalSales = nullptr;
    Kit::StatBox *m_totalTax = nullptr;
    bool m_filtersOpen = false;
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
