#include "platform/bluetooth_printer.h"
#include "platform/camera_capture.h"
#include "platform/chart_module.h"
#include "platform/code_scanner.h"
#include "platform/geolocation.h"
#include "platform/plugin_modules.h"
#include "platform/system_printing.h"
#include "platform/video_recorder.h"
#include "platform/web_engine_view.h"
#include "platform/web_view.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QFile>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace test_plugin_modules {

namespace {
// What only a plugin may bring into the process: the web engine (with Qt Quick and the GL
// driver), the charts, the camera, the system printers and Bluetooth. (The tests link Qt
// Positioning and zxing-cpp themselves.)
QStringList heavyLibrariesMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    const QString text = QString::fromLatin1(maps.readAll());
    QStringList found;
    for (const char *name : {"libQt6WebEngineCore", "libQt6Quick.", "libQt6Qml.", "libQt6Charts", "libQt6Multimedia",
                             "libQt6PrintSupport", "libcups", "libLLVM", "_dri.so", "libQt6Bluetooth"}) {
        if (text.contains(QLatin1String(name)))
            found << QLatin1String(name);
    }
    return found;
}

// The plugins are looked for in `folder` alone while this lives.
struct PluginFolder
{
    explicit PluginFolder(const QString &folder) { qputenv(PluginModules::kFolderVariable, folder.toUtf8()); }
    ~PluginFolder() { qunsetenv(PluginModules::kFolderVariable); }
};

template <typename Error, typename Call>
QString errorOf(Call call)
{
    try {
        call();
    } catch (const Error &e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no error>");
}
} // namespace

// The heavy capabilities come from plugins loaded when first needed; without one the
// capability says why instead of failing later.
class TestPluginModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The library links none of the heavy parts: with the application made, nothing of them is
    // mapped until a plugin is loaded, from the build's plugins folder, once.
    void heavyPartsWaitForTheirPlugin()
    {
        QCOMPARE(heavyLibrariesMapped(), QStringList());
        auto *charts = PluginModules::load<ChartModule>(QString::fromLatin1(ChartModule::kPluginName));
        QVERIFY(charts);
        QCOMPARE(heavyLibrariesMapped(), QStringList{QStringLiteral("libQt6Charts")});
        QCOMPARE(PluginModules::load<ChartModule>(QString::fromLatin1(ChartModule::kPluginName)), charts);

        QWidget window;
        QWidget *view = charts->createView(&window);
        view->resize(480, 320);
        BarChartSpec bars;
        bars.labels = QStringList{QStringLiteral("Mon"), QStringLiteral("Tue")};
        bars.values = {3, 5};
        bars.valueFormat = QStringLiteral("%.0f");
        charts->showBars(view, bars);
        auto *graphics = qobject_cast<QGraphicsView *>(view);
        QVERIFY(graphics && graphics->scene());
        QStringList texts;
        for (QGraphicsItem *item : graphics->scene()->items()) {
            if (auto *label = qgraphicsitem_cast<QGraphicsTextItem *>(item))
                texts << label->toPlainText();
        }
        QVERIFY2(texts.contains(QStringLiteral("Tue")), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // An installation without its plugins: the web view, the scanner, the recorder, the photo, the
    // printers, Bluetooth and the position each fail with the reason, and the missing file is named;
    // a picture yields no code.
    void missingPluginsFailCleanly()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        PluginFolder folder(empty.path());

        QVERIFY(errorOf<PluginUnavailable>([] { PluginModules::load(QStringLiteral("dormek-none")); })
                    .contains(QLatin1String("dormek-none.so is missing")));

        installWebEngineViews();
        const QString web = errorOf<WebViewUnavailable>([] { WebView::create(WebViewSettings{}, nullptr); });
        WebView::setFactory({});
        QVERIFY2(web.startsWith(QLatin1String("The web engine cannot start.")) && web.contains(QLatin1String("dormek-webengine.so")),
                 qPrintable(web));

        CameraCodeSource scanner;
        QVERIFY(!scanner.isAvailable());
        QVERIFY(!scanner.createView(nullptr));
        QVERIFY2(scanner.unavailableText().contains(QLatin1String("dormek-camera.so")), qPrintable(scanner.unavailableText()));

        QVERIFY(CameraRecorders::cameras().isEmpty());
        QVERIFY(errorOf<VideoRecorderError>([] { CameraRecorders::create(CameraInfo{"front", QString(), true}); })
                    .contains(QLatin1String("dormek-camera.so")));

        // No printers to list, and nothing prints.
        SystemPrinting::setInstance(nullptr);
        const auto printers = awaitTask(SystemPrinting::instance().listPrinters());
        QVERIFY(printers.finished && printers.error);
        QVERIFY(errorOf<std::runtime_error>([&] { std::rethrow_exception(printers.error); })
                    .startsWith(QLatin1String("Printing is not available: The plugin dormek-printing.so is missing")));
        const auto printed = awaitTask(SystemPrinting::instance().printDirect(
            SystemPrinter{QStringLiteral("pdf"), QString(), true}, QPageLayout(), QStringLiteral("Bill"),
            [](QPagedPaintDevice *) { return true; }));
        QVERIFY(printed.ok() && !*printed.value);
        SystemPrinting::setInstance(nullptr);

        const auto photo = awaitTask(CameraCapture::takePhoto());
        QVERIFY(photo.finished && photo.error);
        QVERIFY(errorOf<CameraCaptureError>([&] { std::rethrow_exception(photo.error); })
                    .contains(QLatin1String("dormek-camera.so")));
        // Bluetooth printing finds no adapter and no printer; connecting says why.
        const auto bluetooth = BluetoothPrinterChannel::createDefault();
        QCOMPARE(bluetooth->isAvailable(), std::optional<bool>(false));
        QCOMPARE(bluetooth->isConnected(), std::optional<bool>(false));
        const auto bonded = awaitTask(bluetooth->getBondedDevices());
        QVERIFY(bonded.ok() && bonded.value->isEmpty());
        BluetoothDevice printer;
        printer.address = QStringLiteral("AA:BB:CC:DD:EE:FF");
        const auto connected = awaitTask(bluetooth->connectDevice(printer));
        QVERIFY(connected.finished && connected.error);
        QVERIFY(errorOf<BluetoothError>([&] { std::rethrow_exception(connected.error); })
                    .contains(QLatin1String("dormek-bluetooth.so")));
        QVERIFY(!bluetooth->connection());

        LocationSettings settings;
        settings.timeLimit = std::chrono::milliseconds(200);
        const auto position = awaitTask(Geolocation::desktopPlatform()->getCurrentPosition(settings));
        QVERIFY(position.finished && position.error);
        QCOMPARE(errorOf<LocationUnavailable>([&] { std::rethrow_exception(position.error); }),
                 QStringLiteral("No position source on this device"));

        QImage picture(64, 64, QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        QVERIFY(CodeDecoder::decode(picture).codes.isEmpty());

        const QStringList mapped = heavyLibrariesMapped();
        QVERIFY2(!mapped.contains(QLatin1String("libQt6Bluetooth")) && !mapped.contains(QLatin1String("libQt6Multimedia")) && !mapped.contains(QLatin1String("libQt6WebEngineCore")),
                 qPrintable(mapped.join(QLatin1Char(' '))));
    }

    // A file of the plugin's name that is no plugin is refused with the loader's reason.
    void aBrokenPluginIsRefused()
    {
        QTemporaryDir folderPath;
        QFile broken(folderPath.filePath(QStringLiteral("dormek-broken.so")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a library");
        broken.close();
        PluginFolder folder(folderPath.path());
        const QString error = errorOf<PluginUnavailable>([] { PluginModules::load(QStringLiteral("dormek-broken")); });
        QVERIFY2(error.startsWith(QLatin1String("The plugin dormek-broken.so could not be loaded: ")), qPrintable(error));
    }
};

DORMEK_TEST_MAIN(TestPluginModules)
} // namespace test_plugin_modules

#include "test_plugin_modules.moc"
