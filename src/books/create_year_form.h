#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class WritePass;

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

    // Both dates chosen. A missing date has no words: Create does nothing.
    bool isComplete() const { return m_start && m_end; }
    // What stands in the way of creating two chosen dates: the end before the start; empty when
    // nothing does.
    QString problem() const;

    // The creation of the year as entered now, for the sheet's save: sent with the road's pass, it
    // answers the refusal's words, or none when the year was made; a failed request raises. Only
    // for a complete form.
    using Creation = std::function<QCoro::Task<std::optional<QString>>(const WritePass &pass)>;
    Creation creation() const;

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    std::optional<QDate> m_start;
    std::optional<QDate> m_end;
    bool m_active = true;
    bool m_locked = false;
};
