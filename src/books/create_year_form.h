#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class WriteOnce;
enum class WriteEnd;

// The new-year sheet without a window: two dates, the end filled from the start, two switches, a
// preview and the creation.
class CreateYearForm : public QObject
{
    Q_OBJECT
public:
    explicit CreateYearForm(QString storeId, QObject *parent = nullptr);

    const std::optional<QDate> &start() const { return m_start; }
    const std::optional<QDate> &end() const { return m_end; }
    // A start fills the end once, when none is chosen yet: a year later less one day.
    void chooseStart(const QDate &date);
    void chooseEnd(const QDate &date);
    // The picker's first date for a field: the chosen one, else today.
    QDate pickerStart(bool startField, const QDate &today) const;
    // "04/01/2025"; empty while not chosen.
    static QString fieldText(const std::optional<QDate> &date);
    // "FY 2025 - 26" and "Apr 01, 2025  —  Mar 31, 2026"; empty while a date is missing.
    QString previewTitle() const;
    QString previewDates() const;

    bool isActive() const { return m_active; }
    void setActive(bool on) { m_active = on; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool on) { m_locked = on; }

    // What stands in the way of creating: both dates, the end not before the start; empty when
    // nothing does. A missing date has no words: the button does nothing.
    QString problem() const;
    bool canCreate() const;
    bool isBusy() const;
    // The creation's write: one at a time, and none after one that may have made the year.
    WriteOnce *write() const { return m_write; }

    // Sends the year, through the write road. A refusal (or the form's own check) ends Refused and a
    // request that never left NotSent, with the text in error() and the entries kept; MaybeSaved
    // (error() says so) locks the form; Ignored when nothing was sent.
    QCoro::Task<WriteEnd> create();
    const QString &error() const { return m_error; }

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    bool m_active = true;
    bool m_locked = false;
    WriteOnce *m_write;
    QString m_error;
};
