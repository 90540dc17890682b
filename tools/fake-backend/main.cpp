#include "demo_store.h"
#include "support/fake_backend.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>

namespace {

// How the demo store answers, switched while the application runs, so a screen can be tried against a
// back-end that refuses or one that never answers:
//   curl -X POST 'http://127.0.0.1:8765/api/v1/walk-mode/?mode=refuse'   (or silent, late, or normal)
// "late" carries a write out at once and answers it after the client's time-out, so a form shows that
// the record may have been saved and its list, read again at once, shows it. Signing in and the
// session's refresh keep working in every mode.
enum class WalkMode { normal, refuse, silent, late };

// Past the client's 30 s time-out.
constexpr int kLateAnswerMs = 35000;

// The demo store answers reads and writes on the same paths; a write is told by its method, its path,
// a verb in its body ({"create": true}, {"action": "create"}) or the answer the store gave it.
bool isWrite(const RecordedRequest &request, const FakeResponse &answer)
{
    if (request.method != "GET" && request.method != "POST")
        return true;
    if (request.method == "GET")
        return false;
    static const QRegularExpression writePath(
        QStringLiteral("create|add-|place-order|generate-opening|register|carry-forward|set-cart|increment|decrement|"
                       "apply-|update|link-qr|sync-menu"));
    if (writePath.match(request.path).hasMatch())
        return true;
    static const QSet<std::string> verbs{"create", "update", "delete", "produce", "add", "edit", "remove", "lock",
                                         "close", "transfer", "toggle"};
    const Json body = request.json();
    if (body.is_object()) {
        for (auto it = body.begin(); it != body.end(); ++it) {
            if (verbs.contains(it.key()) && it.value() == Json(true))
                return true;
            if (it.value().is_string() && verbs.contains(it.value().get<std::string>()))
                return true;
        }
    }
    static const QRegularExpression writeWords(
        QStringLiteral("\\b(created|updated|saved|added|registered|deleted|removed|placed|produced|transferred)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const Json answered = parseJson(answer.body).value_or(Json());
    return answered.is_object() &&
           (answered.value("status", Json()) == Json(201) ||
            writeWords.match(QString::fromStdString(answered.value("message", std::string()))).hasMatch());
}

void installWalkMode(FakeBackend &backend)
{
    auto mode = std::make_shared<WalkMode>(WalkMode::normal);
    static const QSet<QString> alwaysAnswered{QStringLiteral("/walk-mode/"), QStringLiteral("/send-otp/"),
                                              QStringLiteral("/sign-up/"), QStringLiteral("/auth/refresh/")};
    backend.setOverride([mode, &backend](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.path == QStringLiteral("/walk-mode/")) {
            const QString asked = request.query.section(QStringLiteral("mode="), 1).section(QLatin1Char('&'), 0, 0);
            if (asked == QStringLiteral("refuse"))
                *mode = WalkMode::refuse;
            else if (asked == QStringLiteral("silent"))
                *mode = WalkMode::silent;
            else if (asked == QStringLiteral("late"))
                *mode = WalkMode::late;
            else if (asked == QStringLiteral("normal"))
                *mode = WalkMode::normal;
            else
                return FakeResponse::envelope(400, Json(), QStringLiteral("mode is one of normal, refuse, silent, late"));
            std::fprintf(stderr, "fake-backend: walk mode %s\n", qPrintable(asked));
            return FakeResponse::envelope(200, Json(), asked);
        }
        if (*mode == WalkMode::normal || alwaysAnswered.contains(request.path))
            return std::nullopt;
        if (*mode == WalkMode::silent)
            return FakeResponse::hang();
        if (*mode == WalkMode::late) {
            FakeResponse answer = backend.scriptedAnswer(request);
            if (isWrite(request, answer))
                answer.delayMs = kLateAnswerMs;
            return answer;
        }
        return FakeResponse::envelope(403, Json(), QStringLiteral("This store's records are not open to you"));
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const quint16 port = argc > 1 ? quint16(QByteArray(argv[1]).toUShort()) : 0;
    FakeBackend backend;
    if (!backend.start(port)) {
        std::fprintf(stderr, "fake-backend: cannot listen on 127.0.0.1:%u\n", unsigned(port));
        return 1;
    }
    installDemoStore(backend);
    installWalkMode(backend);
    std::printf("%s\n", qPrintable(backend.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
