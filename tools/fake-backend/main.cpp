#include "demo_store.h"
#include "support/fake_backend.h"
#include <QCoreApplication>
#include <cstdio>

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
    std::printf("%s\n", qPrintable(backend.baseUrl()));
    std::fflush(stdout);
    return app.exec();
}
