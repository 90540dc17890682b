#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class PrintChoiceRow;
class PrintSettingsModel;
class QLabel;
class QPushButton;
class StatePanel;
class QToolButton;

// The counter's "Print Settings" dialog: connection, printer and paper size rows, the auto-print
// chips, the copy steppers and "Customize Layout". Every change is stored at once; there is no
// save button, and a tap outside closes it.
class PrintSettingsDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 380;
    static constexpr int kMaxWidth = 440;

    // The system printer picker that the Connection and Printer rows open: answers true when a
    // printer was chosen. Empty: the installed printers' picker (tests put a stand-in).
    using SystemPrinterPicker = std::function<QCoro::Task<bool>(QWidget *context)>;
    static void setSystemPrinterPicker(SystemPrinterPicker picker);

    // Opens the dialog over `context` (the counter) and completes when it closes.
    static QCoro::Task<> open(QWidget *context);

    explicit PrintSettingsDialog(QWidget *context, QWidget *parent = nullptr);
    PrintSettingsModel *model() const { return m_model; }

private:
    QCoro::Task<> chooseConnection();
    QCoro::Task<> choosePrinter();
    QCoro::Task<> choosePaperSize();
    QCoro::Task<bool> pickSystemPrinter();
    void customizeLayout();
    void refresh();
    QWidget *buildCopiesStepper(int which, const QString &label);

    QPointer<QWidget> m_context;
    PrintSettingsModel *m_model;
    StatePanel *m_panel = nullptr;
    PrintChoiceRow *m_connectionRow = nullptr;
    PrintChoiceRow *m_printerRow = nullptr;
    PrintChoiceRow *m_paperRow = nullptr;
    QList<QPushButton *> m_chips;
    QLabel *m_counts[2] = {nullptr, nullptr};
    QToolButton *m_minus[2] = {nullptr, nullptr};
    QToolButton *m_plus[2] = {nullptr, nullptr};
};
