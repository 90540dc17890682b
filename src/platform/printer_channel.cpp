#include "platform/printer_channel.h"
#include <QFile>
#include <QFileInfo>

FilePrinterChannel::FilePrinterChannel(QString path)
    : m_path(std::move(path))
{
}

QCoro::Task<bool> FilePrinterChannel::write(QByteArray bytes)
{
    co_return writeAll(bytes);
}

bool FilePrinterChannel::writeAll(const QByteArray &bytes)
{
    m_error.clear();
    QFile file(m_path);
    // Unbuffered, so that a device that refuses bytes says so at the write, not at a later flush.
    // A capture file grows with each job; a device file (a character device) cannot seek to its end.
    const QFileInfo info(m_path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (!info.exists() || info.isFile())
        mode |= QIODevice::Append;
    if (!file.open(mode)) {
        m_error = QStringLiteral("Cannot open %1: %2").arg(m_path, file.errorString());
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            m_error = QStringLiteral("Writing to %1 failed after %2 of %3 bytes: %4")
                          .arg(m_path)
                          .arg(done)
                          .arg(bytes.size())
                          .arg(file.errorString());
            return false;
        }
        done += n;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        m_error = QStringLiteral("Closing %1 failed: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}
