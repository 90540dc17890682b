#include "books/create_year_form.h"
#include "books/books_api.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/write_once.h"
#include <QPointer>

CreateYearForm::CreateYearForm(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_write(new WriteOnce(QStringLiteral("financial year"), this))
{
    connect(m_write, &WriteOnce::changed, this, &CreateYearForm::changed);
}

bool CreateYearForm::canCreate() const { return m_start && m_end && m_write->isOpen(); }

bool CreateYearForm::isBusy() const { return m_write->isBusy(); }

void CreateYearForm::chooseStart(const QDate &date)
{
    m_start = date;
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
    if (m_start && m_end && *m_end < *m_start)
        return QStringLiteral("End date must not be before the start date.");
    return {};
}

QCoro::Task<WriteEnd> CreateYearForm::create()
{
    if (!canCreate())
        co_return WriteEnd::Ignored;
    m_error = problem();
    if (!m_error.isEmpty()) {
        Q_EMIT changed();
        co_return WriteEnd::Refused;
    }
    QPointer<CreateYearForm> self(this);
    auto send = [storeId = m_storeId, startDate = Format::date(*m_start), endDate = Format::date(*m_end),
                 active = m_active, locked = m_locked](const WritePass &pass) {
        return BooksApi::createFinancialYear(pass, storeId, startDate, endDate, active, locked);
    };
    const WriteResult<ApiCall::WriteOutcome> result = co_await m_write->run<ApiCall::WriteOutcome>(std::move(send));
    if (!self)
        co_return result.end;
    m_error = result.text;
    Q_EMIT changed();
    co_return result.end;
}
