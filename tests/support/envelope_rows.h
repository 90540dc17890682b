#pragma once
#include "core/json.h"
#include "support/test_helpers.h"
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class FakeBackend;

// A store call tried under the four envelopes every call meets (status 200, a refusal with status 400,
// 201, a null response) and then an HTTP 500: each time the request it sends, and what it answers.
namespace EnvelopeRows {

using Call = std::function<QCoro::Task<Json>()>;

// `expected` lists the four answers: a JSON result, "$env" (the whole envelope), "$resp" (the response
// in it), "!refused" (a failure with the call's prefix and the envelope's message) or "!malformed" (a
// failure whose answer could not be read). After the HTTP 500 a call with a prefix fails with it; one
// without answers `onFailure`. Fails the running test at the first difference.
void checkEveryAnswer(FakeBackend &backend, const Call &call, const QByteArray &method, const QString &path,
                      const QByteArray &body, const QByteArray &response, const QByteArray &expected,
                      const QString &failurePrefix, const QByteArray &onFailure);

// Starts `backend`, points the calls at it and signs in with the token "tok-1" (memory stores only).
bool startSignedIn(FakeBackend &backend);
// One call's answer, the backend's record of requests cleared first.
Outcome<Json> answer(FakeBackend &backend, const Call &call);

// The same as a data-driven test: its columns, one row (an empty prefix: the call never raises), and the
// check of the running row.
void addColumns();
void row(const char *name, Call call, const QByteArray &method, const QString &path, const QByteArray &body,
         const QByteArray &response, const QByteArray &expected, const QString &failurePrefix,
         const QByteArray &onFailure = {});
void checkRow(FakeBackend &backend);

// Answers off the four envelopes (a list entry that is not a map, a response of the wrong kind), one row each:
// the call, the request it sends, the answer given, and the result as JSON or, when it fails, its words.
void addOddColumns();
void checkOddRow(FakeBackend &backend);

} // namespace EnvelopeRows
Q_DECLARE_METATYPE(EnvelopeRows::Call)
