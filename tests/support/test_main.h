#pragma once
// Test classes register themselves, so that the test files of an area can share one program
// (and one compile): the program runs the class its first argument names.
#include <QtTest>
#include <functional>

namespace TestMain {
enum class App { Widgets, Core };
using Run = std::function<int(int argc, char **argv)>;
bool add(const char *className, const char *sourceFile, App app, Run run);
} // namespace TestMain

#define DORMEK_TEST_REGISTER(TestObject, app)                                                                   \
    [[maybe_unused]] static const bool dormekTestRegistered = TestMain::add(                                   \
        #TestObject, __FILE__, app, [](int argc, char **argv) {                                                \
            TestObject test;                                                                                   \
            return QTest::qExec(&test, argc, argv);                                                            \
        });

// In place of QTEST_MAIN / QTEST_GUILESS_MAIN.
#define DORMEK_TEST_MAIN(TestObject) DORMEK_TEST_REGISTER(TestObject, TestMain::App::Widgets)
#define DORMEK_TEST_GUILESS_MAIN(TestObject) DORMEK_TEST_REGISTER(TestObject, TestMain::App::Core)
