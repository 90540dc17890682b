#pragma once
#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

// A printer reached as a raw byte stream (ESC/POS).
class PrinterChannel
{
public:
    virtual ~PrinterChannel() = default;

    // Hands the bytes to the printer: true only once every byte has been taken.
    virtual QCoro::Task<bool> write(QByteArray bytes) = 0;
    // Why the last write failed.
    virtual QString errorString() const = 0;
};

// Appends the byte stream to a file: a printer reached as a device file (/dev/usb/lp0), or a
// capture of what would have been printed.
class FilePrinterChannel : public PrinterChannel
{
public:
    explicit FilePrinterChannel(QString path);

    QString path() const { return m_path; }
    QCoro::Task<bool> write(QByteArray bytes) override;
    QString errorString() const override { return m_error; }

    // The same write, without a task.
    bool writeAll(const QByteArray &bytes);

private:
    QString m_path;
    QString m_error;
};
