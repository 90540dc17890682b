#pragma once
#include <QDebug>
#include <QString>
#include <utility>

// A failure's text form in full, class names and all: for the log and the crash report only. It
// never turns into a QString, so no label, snack or message box can take it; what the owner reads
// comes from ownerText.
class LogText
{
public:
    LogText() = default;
    explicit LogText(QString text) : m_text(std::move(text)) {}

    bool isEmpty() const { return m_text.isEmpty(); }
    // The same text with a secret it may quote (a key in an address) blotted out.
    LogText masked(const QString &secret) const;

    friend LogText operator+(const QString &before, const LogText &text) { return LogText(before + text.m_text); }
    friend LogText operator+(const LogText &text, const QString &after) { return LogText(text.m_text + after); }
    friend LogText operator+(const char *before, const LogText &text)
    {
        return LogText(QString::fromUtf8(before) + text.m_text);
    }
    friend LogText operator+(const LogText &text, const char *after) { return LogText(text.m_text + QString::fromUtf8(after)); }
    friend QDebug operator<<(QDebug debug, const LogText &text) { return debug << text.m_text; }

private:
    friend struct LogTextReader;
    QString m_text;
};
