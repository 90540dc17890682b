#pragma once
#include "platform/bluetooth_printer.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>
#include <optional>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

// What the Bluetooth printer picker shows: the bonded devices split into printers and others
// (each in the channel's order), the printers alone or all of them, and the saved printer marked.
class BluetoothPrinterPickerModel : public QObject
{
    Q_OBJECT
public:
    struct Row
    {
        int deviceIndex = -1;   // into the bonded devices as given
        bool isPrinter = false;
        bool isSaved = false;
        QString title;          // the name, or "Unknown Device"
        QString subtitle;       // the address
    };

    BluetoothPrinterPickerModel(QList<BluetoothDevice> bonded, std::optional<QString> savedAddress,
                                QObject *parent = nullptr);

    const QList<BluetoothDevice> &bonded() const { return m_bonded; }
    int printerCount() const { return int(m_printers.size()); }
    int otherCount() const { return int(m_others.size()); }

    // The printers, then (with "show all" on) the others.
    QList<Row> rows() const;
    bool showAll() const { return m_showAll; }
    void toggleShowAll();
    // Offered only when there are devices beside the printers.
    bool hasToggle() const { return !m_others.isEmpty(); }
    QString toggleText() const;
    // "Clear" is offered only while a printer is saved.
    bool canClear() const { return m_savedAddress.has_value(); }

Q_SIGNALS:
    void changed();

private:
    Row row(int deviceIndex, bool isPrinter) const;

    QList<BluetoothDevice> m_bonded;
    std::optional<QString> m_savedAddress;
    QList<int> m_printers;
    QList<int> m_others;
    bool m_showAll = false;
};

// The picker dialog's body. A tap on a row closes it with that device's index in the bonded
// list; "Clear" forgets the saved printer and closes it with nothing, as "Cancel" does.
class BluetoothPrinterPicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinWidth = 340;
    static constexpr int kMaxWidth = 400;
    static constexpr int kMaxListHeight = 360;

    // Takes ownership of the model.
    explicit BluetoothPrinterPicker(BluetoothPrinterPickerModel *model, QWidget *parent = nullptr);
    BluetoothPrinterPickerModel *model() const { return m_model; }

private:
    void rebuild();

    BluetoothPrinterPickerModel *m_model;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QPushButton *m_toggle = nullptr;
};
