#pragma once
#include <QWidget>
#include <functional>

class QPushButton;
class TrialBalancePicker;
class YearField;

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
