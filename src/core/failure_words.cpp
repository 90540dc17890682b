#include "core/failure_words.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "core/private/refusal_made.h"
#include "core/spawn.h"
#include <QRegularExpression>

namespace {

// Back-end words go into one line of the window: a runaway text (a whole page) is cut there.
constexpr qsizetype kMaxWordsShown = 500;

const QString &somethingWentWrong()
{
    static const QString text = QStringLiteral("Something went wrong.");
    return text;
}

// A message without the machinery around it: the class names of its wrappings ("ApiException: ")
// and the request road's "Network error: ".
QString withoutMachinery(QString text)
{
    static const QRegularExpression wrapping(QStringLiteral("\\b[A-Za-z]*Exception: |\\bNetwork error: "));
    text.remove(wrapping);
    text = text.trimmed();
    return text.isEmpty() ? somethingWentWrong() : text;
}

QString cut(const QString &words)
{
    return words.size() <= kMaxWordsShown ? words : words.left(kMaxWordsShown).trimmed() + QStringLiteral("…");
}

// The failure a chain of leads wraps at last; the leads are added to `leads` outermost first.
std::exception_ptr unwrapLeads(std::exception_ptr failure, QString &leads)
{
    for (;;) {
        try {
            std::rethrow_exception(failure);
        } catch (const GeneralException &wrapping) {
            if (!wrapping.cause())
                return failure;
            leads += wrapping.lead();
            failure = wrapping.cause();
            continue;
        } catch (...) {
        }
        return failure;
    }
}

// The back-end's own words in the body of an answer outside 2xx: its "message", else a "response" text.
QString bodyWords(const std::optional<Json> &body)
{
    if (!body || !body->is_object())
        return {};
    for (const char *key : {"message", "response"}) {
        const auto it = body->find(key);
        if (it != body->end() && it->is_string())
            if (const QString words = QString::fromStdString(it->get<std::string>()).trimmed(); !words.isEmpty())
                return cut(words);
    }
    return {};
}

// Whether the failure's words are a call's own fallback for a refusal without words ("Failed to load
// parties"), or its words for an answer with nothing to read: they name what failed already.
bool wordedByTheCall(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRefusal &refusal) {
        return !refusal.worded() && refusal.message() != refusedWithoutWords(RefusalMade::status(refusal));
    } catch (const MalformedAnswer &unread) {
        return !unread.words().isEmpty();
    } catch (...) {
    }
    return false;
}

QString refusalWords(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRefusal &refusal) {
        return refusal.message();
    } catch (const ApiException &refused) {
        if (const QString words = bodyWords(refused.body()); !words.isEmpty())
            return words;
        if (refused.httpStatus() > 0)
            return QStringLiteral("The server refused (HTTP %1).").arg(refused.httpStatus());
        return refusedWithoutWords(Json());
    } catch (const GeneralException &refused) {
        return withoutMachinery(refused.message());
    } catch (const std::exception &refused) {
        return withoutMachinery(QString::fromUtf8(refused.what()));
    } catch (...) {
    }
    return refusedWithoutWords(Json());
}

QString otherWords(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Json::exception &) {
        // A field read as a type it is not.
        return QStringLiteral("The answer could not be read.");
    } catch (const ApiException &e) {
        return withoutMachinery(e.message());
    } catch (const GeneralException &e) {
        return withoutMachinery(e.message());
    } catch (const NetworkFailure &e) {
        return withoutMachinery(e.text());
    } catch (const std::exception &e) {
        return withoutMachinery(QString::fromUtf8(e.what()));
    } catch (...) {
    }
    return somethingWentWrong();
}

// An answer that could not be read: in the call's own words where it has them (an answer with nothing
// to read, MalformedAnswer::inWords).
QString unreadWords(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MalformedAnswer &unread) {
        if (!unread.words().isEmpty())
            return unread.words();
    } catch (...) {
    }
    return QStringLiteral("The answer could not be read.");
}

QString kindWords(std::exception_ptr failure)
{
    switch (failureKind(failure)) {
    case FailureKind::Timeout:
        return QStringLiteral("No answer in time.");
    case FailureKind::Network:
        return QStringLiteral("Could not reach the server. Check the connection and try again.");
    case FailureKind::Malformed:
        return unreadWords(failure);
    case FailureKind::Authentication:
        return QStringLiteral("Your sign-in has ended. Sign in again.");
    case FailureKind::Refusal:
    case FailureKind::Gateway:
        return refusalWords(failure);
    case FailureKind::Other:
        break;
    }
    return otherWords(failure);
}

} // namespace

QString ownerText(std::exception_ptr failure, const FailureSubject &subject)
{
    if (!failure)
        return subject.prefix + somethingWentWrong();
    QString leads;
    const std::exception_ptr inner = unwrapLeads(failure, leads);
    if (!subject.unread.isEmpty() && failureKind(inner) == FailureKind::Malformed) {
        qCInfo(lcMain).noquote() << "Failure told as" << subject.unread << "| in full:" << exceptionText(failure);
        return subject.unread;
    }
    const QString words = kindWords(inner);
    QString text = leads + words;
    if (leads.isEmpty() && subject.prefix.isEmpty() && !subject.what.isEmpty() && !wordedByTheCall(inner))
        text = QStringLiteral("Could not load %1: %2").arg(subject.what, words);
    text.prepend(subject.prefix);
    qCInfo(lcMain).noquote() << "Failure told as" << text << "| in full:" << exceptionText(failure);
    return text;
}

std::function<QString(std::exception_ptr)> wordsFor(FailureSubject subject)
{
    return [subject = std::move(subject)](std::exception_ptr failure) { return ownerText(failure, subject); };
}

QString refusedWithoutWords(const Json &status)
{
    if (status.is_null())
        return QStringLiteral("The server refused the request.");
    return QStringLiteral("The server refused (code %1).").arg(jsonText(status));
}
