/*
 * Carries a failure's kind, body and HTTP status through each wrapping, so callers can test the
 * kind whatever the words say. failureKind rethrows the stored exception to learn its type, and
 * both withCause and the wrapping GeneralException constructor build on it.
 */
#include "core/api_exception.h"
#include "core/private/failure_text.h"
#include "core/api_call.h"
#include "core/json.h"

const std::optional<Json> &ApiException::body() const
{
    static const std::optional<Json> none;
    return m_body ? *m_body : none;
}

ApiException &ApiException::withBody(std::optional<Json> body)
{
    // Copies of the exception share one body. An empty optional clears the pointer, and body()
    // then returns its static none.
    m_body = body ? std::make_shared<const std::optional<Json>>(std::move(body)) : nullptr;
    return *this;
}

ApiException &ApiException::withHttpStatus(int status)
{
    m_httpStatus = status;
    return *this;
}

ApiException &ApiException::withCause(std::exception_ptr cause)
{
    m_kind = failureKind(cause);
    try {
        if (cause)
            std::rethrow_exception(cause);
    } catch (const ApiException &inner) {
        // Only an ApiException has these to give; for other causes the present values stay.
        m_body = inner.m_body;
        m_httpStatus = inner.m_httpStatus;
    } catch (...) {
    }
    return *this;
}

GeneralException::GeneralException(QString lead, std::exception_ptr cause)
    : GeneralException(lead + ApiCall::failureTextOf(cause), failureKind(cause))
{
    // Moved only now, because the delegated constructor above still reads both.
    m_lead = std::move(lead);
    m_cause = std::move(cause);
}

FailureKind failureKind(std::exception_ptr failure)
{
    if (!failure)
        return FailureKind::Other;
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        return e.kind();
    } catch (const NetworkFailure &e) {
        return e.kind();
    } catch (const GeneralException &e) {
        return e.kind();
    } catch (const MalformedAnswer &) {
        return FailureKind::Malformed;
    } catch (...) {
    }
    return FailureKind::Other;
}
