#pragma once
#include "ui/navigation/screen.h"
#include <QWidget>

class CarryForwardFlow;
class GenerateVoucherFlow;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TrialBalancePicker;
class YearListLoader;

// One year field of the year-end dialogs: a spinner while the years load, the error with
// "  Tap to retry." (a tap reloads), else a drop-down over every year with its chips.
class YearField : public QWidget
{
    Q_OBJECT
public:
    // `choosable` says whether a row can be chosen (the voucher's rows need an id).
    YearField(YearListLoader *years, const QString &hint, bool withCurrent, QColor accent,
              std::function<bool(int)> choosable, QWidget *parent = nullptr);
    QComboBox *box() const { return m_box; }
    QPushButton *retryButton() const { return m_retry; }
    void sync();

Q_SIGNALS:
    void chosen(int row);

private:
    YearListLoader *m_years;
    bool m_withCurrent;
    std::function<bool(int)> m_choosable;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_box = nullptr;
    QPushButton *m_retry = nullptr;
    int m_shownRows = -1;
};

// "Generate Opening Voucher": the year, the confirmation, the one request and its outcome.
class GenerateVoucherDialog : public QWidget
{
    Q_OBJECT
public:
    explicit GenerateVoucherDialog(QString storeId, QWidget *parent = nullptr);
    GenerateVoucherFlow *flow() const { return m_flow; }
    YearField *yearField() const { return m_field; }

private:
    void sync();
    GenerateVoucherFlow *m_flow;
    QStackedWidget *m_pages = nullptr;
    YearField *m_field = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_confirm = nullptr;
    QWidget *m_result = nullptr;
    QLabel *m_headline = nullptr;
    QLabel *m_line = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_badge = nullptr;
};

// "Year-End Carry Forward": two years, the checks, a confirmation, the one request and its counts.
class CarryForwardDialog : public QWidget
{
    Q_OBJECT
public:
    explicit CarryForwardDialog(QString storeId, QWidget *parent = nullptr);
    CarryForwardFlow *flow() const { return m_flow; }
    YearField *sourceField() const { return m_source; }
    YearField *targetField() const { return m_target; }

private:
    void sync();
    CarryForwardFlow *m_flow;
    QStackedWidget *m_pages = nullptr;
    YearField *m_source = nullptr;
    YearField *m_target = nullptr;
    QLabel *m_refusal = nullptr;
    QLabel *m_warning = nullptr;
    QPushButton *m_initiate = nullptr;
    QLabel *m_confirm = nullptr;
    QWidget *m_result = nullptr;
    QWidget *m_success = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_accounts = nullptr;
    QLabel *m_items = nullptr;
    QLabel *m_profit = nullptr;
    QWidget *m_voucherDone = nullptr;
    QLabel *m_voucherError = nullptr;
    QLabel *m_error = nullptr;
};

// The trial balance's year picker; VIEW closes it and opens the trial balance of the chosen year.
class TrialBalancePickerDialog : public QWidget
{
    Q_OBJECT
public:
    TrialBalancePickerDialog(QString storeId, std::function<void(QString, QString)> open, QWidget *parent = nullptr);
    TrialBalancePicker *picker() const { return m_picker; }
    YearField *yearField() const { return m_field; }

private:
    TrialBalancePicker *m_picker;
    YearField *m_field = nullptr;
    QPushButton *m_view = nullptr;
};

// The year-level operations on the books: the opening-balance voucher, the carry-forward and the
// trial balance.
class OBOperationsScreen : public Screen
{
    Q_OBJECT
public:
    OBOperationsScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    QCoro::Task<> showGenerateVoucher();
    QCoro::Task<> showCarryForward();
    QCoro::Task<> showTrialBalancePicker();

private:
    QString m_storeId;
};
