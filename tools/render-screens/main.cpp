// render-screens: the same states of the application drawn into PNG files, to compare its looks
// before and after a change (scripts/render-screens.sh builds and runs it).
//   render-screens OUTDIR [--only NAME,...] [--size WIDTHxHEIGHT] [--wait MS] [--port PORT]
//       every screen of the registry, opened on the demo store: OUTDIR/<screen name>.png
//   render-screens --compare BEFORE_DIR AFTER_DIR OUTDIR
//       the pairs that differ, side by side, and the share of their pixels that differ
#include "compare.h"
#include "render.h"
#include "app/theme_manager.h"
#include "ui/kit/accessible_scroll_area.h"
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <cstdio>

namespace {
int usage()
{
    std::fputs("usage: render-screens OUTDIR [--only NAME,...] [--size WIDTHxHEIGHT] [--wait MS] [--port PORT]\n"
                "       render-screens --compare BEFORE_DIR AFTER_DIR OUTDIR\n",
                stderr);
    return 2;
}

std::optional<RenderOptions> parse(const QStringList &args)
{
    RenderOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--only") && hasValue) {
            options.only = args.at(++i).split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (arg == QLatin1String("--size") && hasValue) {
            const QStringList parts = args.at(++i).split(QLatin1Char('x'));
            if (parts.size() != 2 || parts[0].toInt() <= 0 || parts[1].toInt() <= 0)
                return std::nullopt;
            options.size = QSize(parts[0].toInt(), parts[1].toInt());
        } else if (arg == QLatin1String("--wait") && hasValue) {
            options.loadBound = std::chrono::milliseconds(args.at(++i).toInt());
        } else if (arg == QLatin1String("--port") && hasValue) {
            options.port = quint16(args.at(++i).toUInt());
        } else if (!arg.startsWith(QLatin1String("--")) && options.outDir.isEmpty()) {
            options.outDir = arg;
        } else {
            return std::nullopt;
        }
    }
    if (options.outDir.isEmpty())
        return std::nullopt;
    return options;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--compare") == 0) {
        QCoreApplication app(argc, argv);
        const QStringList args = app.arguments();
        return args.size() == 5 ? compareRenders(args[2], args[3], args[4]) : usage();
    }
    // Offscreen unless told otherwise: the pictures are the same whatever display the machine has.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    const std::optional<RenderOptions> options = parse(app.arguments().mid(1));
    if (!options)
        return usage();
    // As the application starts (its settings stay in memory: the machine's are not touched), with no
    // blinking caret to catch half-way.
    ThemeManager::applyTheme(app);
    installAccessibleScrollAreas();
    QApplication::setCursorFlashTime(0);
    // The application's running commentary (the demo's defaults, its refusals) would bury the tool's own
    // lines; Qt's warnings and uncategorised ones stay.
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\nqt.*.warning=true\ndefault.warning=true"));
    return renderScreens(*options);
}
