#include "demo_store.h"
#include "support/fake_backend.h"
#include <QCoreApplication>
#include <QSet>
#include <cstdio>

namespace {

// How the demo store answers, switched while the application runs, so a screen can be tried against a
// back-end that refuses or one that never answers:
//   curl -X POST 'http://127.0.0.1:8765/api/v1/walk-mode/?mode=refuse'   (or silent, or normal)
// Signing in and the session's refresh keep working in every mode.
enum class WalkMode { normal, refuse, silent };

void installWalkMode(FakeBackend &backend)
{
    auto mode = std::make_shared<WalkMode>(WalkMode::normal);
    static const QSet<QString> alwaysAnswered{QStringLiteral("/walk-mode/"), QStringLiteral("/send-otp/"),
                                              QStringLiteral("/sign-up/"), QStringLiteral("/auth/refresh/")};
    backend.setOverride([mode](const RecordedRequest &request) -> std::optional<FakeResponse> {
        if (request.path == QStringLiteral("/walk-mode/")) {
            const QString asked = request.query.section(QStringLiteral("mode="), 1).section(QLatin1Char('&'), 0, 0);
            if (asked == QStringLiteral("refuse"))
                *mode = WalkMode::refuse;
            else if (asked == QStringLiteral("silent"))
                *mode = WalkMode::silent;
            else if (asked == QStringLiteral("normal"))
                *mode = WalkMode::normal;
            else
                return FakeResponse::envelope(400, Json(), QStringLiteral("mode is one of normal, refuse, silent"));
            std::fprintf(stderr, "fake-backend: walk mode %s\n", qPrintable(asked));
            return FakeResponse::envelope(200, Json(), asked);
        }
        if (*mode == WalkMode::normal || alwaysAnswered.contains(request.path))
            return std::nullopt;
        if (*mode == WalkMode::silent)
            return FakeResponse::hang();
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
