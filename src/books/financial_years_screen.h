#pragma once
#include "ui/navigation/screen.h"
#include <qcoro/qcorotask.h>

class FinancialYearsState;
class QTableWidget;
class QVBoxLayout;
class QLabel;
class QPushButton;

// The store's financial years: three counts, a filter bar, a table on a wide window or cards on a
// narrow one (a card opens the year's report hub), and a sheet that creates a year.
class FinancialYearsScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kWideAbove = 900;

    explicit FinancialYearsScreen(QString storeId, QWidget *parent = nullptr);

    FinancialYearsState *state() const { return m_state; }
    bool isWide() const { return m_wide; }
    QCoro::Task<> load(QString filter);
    // The new-year sheet; the list reloads after a creation, and after one that may have been made.
    QCoro::Task<> createYear();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();

    QString m_storeId;
    FinancialYearsState *m_state;
    QLabel *m_skipped = nullptr;
    bool m_wide = false;
    QList<QLabel *> m_figures;
    QList<QPushButton *> m_filters;
    QTableWidget *m_table = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardColumn = nullptr;
};
