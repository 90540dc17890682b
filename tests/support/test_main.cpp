/*
 * Runs the registered test classes in one process under one application object. Classes enter the
 * list during static initialisation, before main starts; main then picks the one named by the
 * first argument, or all of them, and adds up their failures as the exit code.
 */
#include "support/test_main.h"
#include "ui/kit/accessible_scroll_area.h"
#include "ui/theme/widget_rules.h"
#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {
struct Entry
{
    const char *className;
    const char *sourceFile;
    TestMain::App app;
    TestMain::Run run;
};

std::vector<Entry> &entries()
{
    // Built on first use, so registrations from other source files can come in any order.
    static std::vector<Entry> all;
    return all;
}
} // namespace

bool TestMain::add(const char *className, const char *sourceFile, App app, Run run)
{
    entries().push_back({className, sourceFile, app, std::move(run)});
    return true;
}

// `program Class [QTest options]` runs one class, as its own program did; without a class name
// every class runs in turn.
int main(int argc, char *argv[])
{
    std::vector<const Entry *> chosen;
    std::vector<char *> args(argv, argv + argc);
    if (argc > 1) {
        for (const Entry &entry : entries())
            if (std::strcmp(entry.className, argv[1]) == 0)
                chosen.push_back(&entry);
        // QTest would read the class name as a test function, so `program SomeTest -v2` becomes
        // `program -v2`. A name that matches no class stays in, and every class runs with it.
        if (!chosen.empty())
            args.erase(args.begin() + 1);
    }
    if (chosen.empty())
        for (const Entry &entry : entries())
            chosen.push_back(&entry);
    // The application keeps a reference to this count and may take out options it knows; the
    // classes get what is left.
    int count = int(args.size());
    const bool widgets =
        std::any_of(chosen.begin(), chosen.end(), [](const Entry *e) { return e->app == TestMain::App::Widgets; });
    std::unique_ptr<QCoreApplication> app(widgets ? new QApplication(count, args.data())
                                                  : new QCoreApplication(count, args.data()));
    app->setAttribute(Qt::AA_Use96Dpi, true);
    if (widgets) {
        // as the application does
        installAccessibleScrollAreas();
        installWidgetRules(*static_cast<QApplication *>(app.get()));
    }
    int failed = 0;
    for (const Entry *entry : chosen) {
        QTest::setMainSourcePath(entry->sourceFile);
        failed += entry->run(count, args.data());
    }
    return failed;
}
