#include "books/year_end_answer.h"
#include "books/books_api.h"
#include "core/api_call.h"

namespace YearEndAnswer {
QString tryAgain()
{
    return QStringLiteral("An error occurred. Please try again.");
}

qint64 status(const Json &envelope)
{
    const std::optional<qint64> status = BooksApi::wholeStatus(envelope);
    if (!status)
        throw MalformedAnswer("FormatException: the answer's status is not a whole number");
    return *status;
}

void refuse(const QString &words, const Json &envelope)
{
    throw ApiRefusal(words, envelope.is_object() ? envelope.value("status", Json()) : Json());
}
} // namespace YearEndAnswer
