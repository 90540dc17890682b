#include "core/api_exception.h"
#include "core/json.h"

const std::optional<Json> &ApiException::body() const
{
    static const std::optional<Json> none;
    return m_body ? *m_body : none;
}

ApiException &ApiException::withBody(std::optional<Json> body)
{
    m_body = body ? std::make_shared<const std::optional<Json>>(std::move(body)) : nullptr;
    return *this;
}

ApiException &ApiException::withBodyOf(std::exception_ptr cause)
{
    try {
        if (cause)
            std::rethrow_exception(cause);
    } catch (const ApiException &inner) {
        m_body = inner.m_body;
    } catch (...) {
    }
    return *this;
}
