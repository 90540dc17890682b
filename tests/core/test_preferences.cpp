/*
 * Checks three small stores: typed preferences, secrets, and the selected store, which is kept as
 * two preference keys. All of it runs on in-memory stores that are replaced before each test, so
 * no test sees what another one wrote. The tests write through the public setters and read back
 * through each getter. They also check that secrets and preferences stay apart. The secret store
 * works through tasks, so its calls are awaited and their outcome checked before the value.
 */
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/selected_store.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_preferences {

class TestPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // Runs before each test function and also before each data row, so every row of typedValues()
    // finds the key "k" unset.
    void init()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // What each getter makes of a value stored with each setter; the store keeps the type.
    void typedValues_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("asString");
        // The number columns hold the fallback itself where the stored value cannot be read as a
        // number.
        QTest::addColumn<qint64>("asInt");      // fallback -9
        QTest::addColumn<double>("asDouble");   // fallback -1.5
        QTest::addColumn<int>("asBool");        // 1 true, 0 false, -1 fallback

        const qint64 fbInt = -9;
        // This is 2^53 + 1, the first whole number a double cannot hold. As a double it becomes
        // 9007199254740992, while the integer and text forms must keep the final 3.
        const qint64 big = 9007199254740993LL;
        QTest::newRow("int") << QVariant::fromValue(qint64(42)) << int(QMetaType::LongLong) << "42" << qint64(42) << 42.0 << 1;
        QTest::newRow("int beyond double precision")
            << QVariant::fromValue(big) << int(QMetaType::LongLong) << "9007199254740993" << big << 9007199254740992.0 << 1;
        QTest::newRow("zero") << QVariant::fromValue(qint64(0)) << int(QMetaType::LongLong) << "0" << qint64(0) << 0.0 << 0;
        QTest::newRow("bool true") << QVariant(true) << int(QMetaType::Bool) << "true" << qint64(1) << 1.0 << 1;
        QTest::newRow("bool false") << QVariant(false) << int(QMetaType::Bool) << "false" << qint64(0) << 0.0 << 0;
        // A whole double loses its decimals as text, "2" and not "2.0", and reads as true because
        // it is not zero.
        QTest::newRow("whole double") << QVariant(2.0) << int(QMetaType::Double) << "2" << qint64(2) << 2.0 << 1;
        QTest::newRow("string") << QVariant(QStringLiteral("abc")) << int(QMetaType::QString) << "abc" << fbInt << -1.5 << -1;
        // Text is parsed on reading: "12" works as a number but not as a bool, although the stored
        // number 12 would be true.
        QTest::newRow("number as text") << QVariant(QStringLiteral("12")) << int(QMetaType::QString) << "12" << qint64(12)
                                        << 12.0 << -1;
        // The reverse case: the words true and false read as bools but not as numbers, unlike a
        // stored bool, which reads as 1 or 0.
        QTest::newRow("true as text") << QVariant(QStringLiteral("true")) << int(QMetaType::QString) << "true" << fbInt
                                      << -1.5 << 1;
        QTest::newRow("false as text") << QVariant(QStringLiteral("false")) << int(QMetaType::QString) << "false" << fbInt
                                       << -1.5 << 0;
        QTest::newRow("empty text") << QVariant(QString()) << int(QMetaType::QString) << "" << fbInt << -1.5 << -1;
    }

    void typedValues()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, typeId);
        QFETCH(QString, asString);
        QFETCH(qint64, asInt);
        QFETCH(double, asDouble);
        QFETCH(int, asBool);

        const QString key = QStringLiteral("k");
        // The type of the row's value picks the setter, so a new row of another type needs its own
        // case here or it is stored as text.
        switch (stored.typeId()) {
        case QMetaType::LongLong: Preferences::setInt(key, stored.toLongLong()); break;
        case QMetaType::Bool: Preferences::setBool(key, stored.toBool()); break;
        case QMetaType::Double: Preferences::setDouble(key, stored.toDouble()); break;
        default: Preferences::setString(key, stored.toString()); break;
        }

        QVERIFY(Preferences::contains(key));
        // Reading through another getter converts only the answer; the store must still hold the
        // type that was set.
        QCOMPARE(Preferences::value(key).typeId(), typeId);
        QCOMPARE(Preferences::value(key), stored);
        QCOMPARE(Preferences::getString(key, QStringLiteral("fb")), asString);
        QCOMPARE(Preferences::maybeString(key), std::optional<QString>(asString));
        QCOMPARE(Preferences::getInt(key, -9), asInt);
        // -9 stands for "no number", so maybeInt() must be empty there. This works as long as no
        // row stores -9 itself.
        QCOMPARE(Preferences::maybeInt(key), asInt == -9 ? std::nullopt : std::optional<qint64>(asInt));
        QCOMPARE(Preferences::getDouble(key, -1.5), asDouble);
        // Both fallbacks are tried, because with one alone a value wrongly read as that bool would
        // pass unnoticed.
        if (asBool == -1) {
            QCOMPARE(Preferences::getBool(key, true), true);
            QCOMPARE(Preferences::getBool(key, false), false);
        } else {
            // The fallback is the opposite of the expected answer. For asBool 1 it is 1 == 0, so
            // false, and the getter must still say true.
            QCOMPARE(Preferences::getBool(key, asBool == 0), asBool == 1);
        }
    }

    void missingKeysGiveFallbacks()
    {
        const QString key = QStringLiteral("absent");
        QVERIFY(!Preferences::contains(key));
        // A missing key gives an invalid QVariant, which tells it apart from any stored value.
        QVERIFY(!Preferences::value(key).isValid());
        QCOMPARE(Preferences::getString(key, QStringLiteral("fb")), QStringLiteral("fb"));
        QCOMPARE(Preferences::maybeString(key), std::nullopt);
        QCOMPARE(Preferences::getInt(key, 7), qint64(7));
        QCOMPARE(Preferences::maybeInt(key), std::nullopt);
        QCOMPARE(Preferences::getDouble(key, 2.5), 2.5);
        QCOMPARE(Preferences::getBool(key, true), true);
        QCOMPARE(Preferences::getBool(key, false), false);
    }

    void overwriteRemoveAndClear()
    {
        Preferences::setInt(QStringLiteral("a"), 1);
        Preferences::setString(QStringLiteral("b"), QStringLiteral("x"));
        Preferences::setBool(QStringLiteral("c"), true);
        QCOMPARE(Preferences::keys(), QStringList({"a", "b", "c"}));

        // A new value of another type replaces the old one whole.
        Preferences::setString(QStringLiteral("a"), QStringLiteral("one"));
        QCOMPARE(Preferences::value(QStringLiteral("a")).typeId(), int(QMetaType::QString));
        // "one" is not a number, so the fallback has to come back; a 1 here would mean the old
        // integer had survived.
        QCOMPARE(Preferences::getInt(QStringLiteral("a"), -1), qint64(-1));

        Preferences::setDouble(QStringLiteral("f"), 0.1);
        QCOMPARE(Preferences::getDouble(QStringLiteral("f"), -1), 0.1);
        // The text is the short form "0.1", not the longer digits of the binary value nearest to
        // it.
        QCOMPARE(Preferences::getString(QStringLiteral("f")), QStringLiteral("0.1"));
        // Taken out again so that the list of keys checked below holds only "a" and "c".
        Preferences::remove(QStringLiteral("f"));

        Preferences::remove(QStringLiteral("b"));
        QVERIFY(!Preferences::contains(QStringLiteral("b")));
        QVERIFY(Preferences::contains(QStringLiteral("a")));
        // Removing a key that was never set is allowed and leaves the others alone.
        Preferences::remove(QStringLiteral("never set"));
        QCOMPARE(Preferences::keys(), QStringList({"a", "c"}));

        Preferences::clear();
        QVERIFY(Preferences::keys().isEmpty());
        QVERIFY(!Preferences::contains(QStringLiteral("c")));

        // Switching to a fresh in-memory store starts empty.
        Preferences::setInt(QStringLiteral("d"), 4);
        Preferences::useInMemoryStore();
        QVERIFY(!Preferences::contains(QStringLiteral("d")));
    }

    void secureStorageInMemory()
    {
        QVERIFY(SecureStorage::isMemoryOnly());
        const QString key = QStringLiteral("access_token");

        // Two layers are checked: the task itself succeeds, and the optional it carries is empty
        // because nothing was stored.
        auto missing = awaitTask(SecureStorage::read(key));
        QVERIFY(missing.ok());
        QCOMPARE(*missing.value, std::nullopt);

        QVERIFY(awaitTask(SecureStorage::write(key, QStringLiteral("first"))).ok());
        // Replaces the first value, with characters outside ASCII that must come back unchanged.
        QVERIFY(awaitTask(SecureStorage::write(key, QStringLiteral("sëcond ₹"))).ok());
        // A second key, to show later that remove() takes away only the key it is given.
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("other"), QStringLiteral("o"))).ok());
        auto read = awaitTask(SecureStorage::read(key));
        QVERIFY(read.ok());
        QCOMPARE(*read.value, std::optional<QString>(QStringLiteral("sëcond ₹")));

        // An empty secret is a stored value, not a missing one.
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("empty"), QString())).ok());
        QCOMPARE(*awaitTask(SecureStorage::read(QStringLiteral("empty"))).value, std::optional<QString>(QString()));

        QVERIFY(awaitTask(SecureStorage::remove(key)).ok());
        QCOMPARE(*awaitTask(SecureStorage::read(key)).value, std::nullopt);
        QCOMPARE(*awaitTask(SecureStorage::read(QStringLiteral("other"))).value, std::optional<QString>(QStringLiteral("o")));
        // Removing an unknown key counts as success, not as an error.
        QVERIFY(awaitTask(SecureStorage::remove(QStringLiteral("never stored"))).ok());

        // Starting memory-only again forgets everything.
        SecureStorage::useMemoryOnly();
        QCOMPARE(*awaitTask(SecureStorage::read(QStringLiteral("other"))).value, std::nullopt);
    }

    // Secrets never reach the preferences, even in memory-only mode.
    void secretsStayOutOfPreferences()
    {
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("refresh_token"), QStringLiteral("r-123"))).ok());
        // init() left the preferences empty, so any key found here would have come from the write
        // above.
        QVERIFY(Preferences::keys().isEmpty());
    }

    // The selected store is remembered only as a whole: an id without a name asks for a store again.
    void selectedStore()
    {
        QVERIFY(!SelectedStore::read());
        SelectedStore::write(QStringLiteral("st-7"), QStringLiteral("Ram Traders"));
        // The two keys are read by their literal names, so renaming them in the store breaks this
        // test; saved selections depend on the same names.
        QCOMPARE(Preferences::getString(QStringLiteral("selected_store_id")), QStringLiteral("st-7"));
        QCOMPARE(Preferences::getString(QStringLiteral("selected_store_name")), QStringLiteral("Ram Traders"));
        const auto store = SelectedStore::read();
        QVERIFY(store);
        QCOMPARE(store->id, QStringLiteral("st-7"));
        QCOMPARE(store->name, QStringLiteral("Ram Traders"));

        // Leaves the id without its name, and read() must then give nothing instead of half a
        // store.
        Preferences::remove(SelectedStore::kNameKey);
        QVERIFY(!SelectedStore::read());

        SelectedStore::write(QStringLiteral("st-8"), QString());
        // A key that does not belong to the selected store, so the last check can show that
        // clear() removes the id and the name but nothing else.
        Preferences::setString(QStringLiteral("first_name"), QStringLiteral("Ram"));
        SelectedStore::clear();
        QVERIFY(!SelectedStore::read());
        QCOMPARE(Preferences::keys(), QStringList{QStringLiteral("first_name")});
    }
};

DORMEK_TEST_GUILESS_MAIN(TestPreferences)
} // namespace test_preferences

#include "test_preferences.moc"
