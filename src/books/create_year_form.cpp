/*
 * Holds the state of a new financial year and derives the preview texts, the date check and the
 * creating request from it. Choosing a date emits changed() so that a view can read everything
 * again; the two switches are set silently. creation() freezes the current values into a function
 * that runs createYear() later.
 */
#include "books/create_year_form.h"
#include "books/books_api.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/write_pass.h"

namespace {
QCoro::Task<std::optional<QString>> createYear(const WritePass &pass, QString storeId, QString startDate,
                                               QString endDate, bool active, bool locked)
{
    const ApiCall::WriteOutcome outcome =
        co_await BooksApi::createFinancialYear(pass, storeId, startDate, endDate, active, locked);
    // A refusal is returned as text; no text means the year was made.
    if (!outcome.accepted)
        co_return outcome.message;
    co_return std::nullopt;
}
} // namespace

CreateYearForm::CreateYearForm(QString storeId, QObject *parent) : QObject(parent), m_storeId(std::move(storeId)) {}

void CreateYearForm::chooseStart(const QDate &date)
{
    m_start = date;
    // For 2025-04-01 this gives 2026-04-01 less a day, 2026-03-31. A later change of the start
    // leaves the end alone, even one filled in here.
    if (!m_end)
        m_end = date.addYears(1).addDays(-1);
    Q_EMIT changed();
}

void CreateYearForm::chooseEnd(const QDate &date)
{
    m_end = date;
    Q_EMIT changed();
}

QDate CreateYearForm::pickerStart(bool startField, const QDate &today) const
{
    const std::optional<QDate> &chosen = startField ? m_start : m_end;
    return chosen.value_or(today);
}

QString CreateYearForm::fieldText(const std::optional<QDate> &date)
{
    return date ? Format::englishDate(*date, QStringLiteral("MM/dd/yyyy")) : QString();
}

QString CreateYearForm::previewTitle() const
{
    if (!m_start || !m_end)
        return {};
    // The end year is cut to two padded digits: 2026 gives "26" and 2100 gives "00".
    return QStringLiteral("FY %1 - %2").arg(m_start->year()).arg(m_end->year() % 100, 2, 10, QLatin1Char('0'));
}

QString CreateYearForm::previewDates() const
{
    if (!m_start || !m_end)
        return {};
    const QString pattern = QStringLiteral("MMM dd, yyyy");
    return Format::englishDate(*m_start, pattern) + QStringLiteral("  \u2014  ") + Format::englishDate(*m_end, pattern);
}

QString CreateYearForm::problem() const
{
    // Equal dates pass, so a year of one day is allowed.
    if (m_start && m_end && *m_end < *m_start)
        return QStringLiteral("End date must not be before the start date.");
    return {};
}

CreateYearForm::Creation CreateYearForm::creation() const
{
    // The assertion is absent from release builds, and reading an empty date is undefined, so
    // callers must check isComplete() first.
    Q_ASSERT(isComplete());
    return [storeId = m_storeId, startDate = Format::date(*m_start), endDate = Format::date(*m_end), active = m_active,
            locked = m_locked](const WritePass &pass) {
        return createYear(pass, storeId, startDate, endDate, active, locked);
    };
}
