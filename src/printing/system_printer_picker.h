#pragma once
#include "platform/system_printing.h"
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

// What the system printer picker shows: the installed printers in the service's order, the saved
// printer marked by its name, and whether "Clear" is offered.
struct SystemPrinterPickerModel
{
    QList<SystemPrinter> printers;
    std::optional<QString> savedName;

    bool isEmpty() const { return printers.isEmpty(); }
    bool isSaved(int row) const { return savedName && printers[row].name == *savedName; }
    // Only when printers are listed and one is saved (even one no longer installed).
    bool canClear() const { return !printers.isEmpty() && savedName.has_value(); }
    QString title() const;
    QString closeLabel() const;   // "OK" with no printer installed, else "Cancel"
    static QString noPrintersText();
};

// The picker dialog's body. A tap on a row closes it with the row's index; "Clear" forgets the saved
// printer and closes it with nothing, as the close button does.
class SystemPrinterPicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;
    static constexpr int kMaxListHeight = 360;

    explicit SystemPrinterPicker(SystemPrinterPickerModel model, QWidget *parent = nullptr);
    const SystemPrinterPickerModel &model() const { return m_model; }

private:
    SystemPrinterPickerModel m_model;
};

// Lists the system's printers in a picker over `context` and keeps the one chosen as the default;
// false when none was chosen or the page went.
QCoro::Task<bool> pickSystemPrinter(QWidget *context);
