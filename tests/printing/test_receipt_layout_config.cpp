/*
 * Checks how ReceiptLayoutConfig and its sections travel between objects, JSON text and the
 * preferences store. Much of the checking compares whole serialised texts, so member order, number
 * form and every default are part of what is fixed here. A slot ending in _data supplies rows, and
 * the slot of the same name fetches them one by one. The usual path is to save a layout or plant a
 * text under a key, load it again, and compare fields or text. Each test writes whatever stored
 * state it needs, since init prepares the in-memory store before every test and row.
 */
#include "core/preferences.h"
#include "printing/receipt_layout_config.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_receipt_layout_config {

namespace {
const QString kReceiptKey = QStringLiteral("receipt_layout_config");
const QString kKotKey = QStringLiteral("kot_layout_config");

// The full text a default "kot" layout saves. It is matched byte for byte, so a new member, a
// changed default or a different member order in the layout's JSON must be repeated here.
// Everything after the sections array also serves as the expected text for the receipt.
const QString kDefaultKotText = QStringLiteral(
    "{\"type\":\"kot\",\"sections\":["
    "{\"id\":\"kot_header\",\"label\":\"KOT Header Title\",\"enabled\":true,\"order\":0,"
    "\"options\":{\"title\":\"KITCHEN TICKET\",\"showBold\":true}},"
    "{\"id\":\"store_name\",\"label\":\"Store Name\",\"enabled\":true,\"order\":1,\"options\":{}},"
    "{\"id\":\"order_info\",\"label\":\"Order ID & Details\",\"enabled\":true,\"order\":2,"
    "\"options\":{\"showOrderId\":true,\"showTokenNo\":true,\"showCustomerName\":true,\"showDate\":true,\"showTableNo\":true}},"
    "{\"id\":\"items_list\",\"label\":\"Items List\",\"enabled\":true,\"order\":3,"
    "\"options\":{\"showQuantity\":true,\"showPrice\":false,\"fontSize\":\"large\",\"showNotes\":true}},"
    "{\"id\":\"special_instructions\",\"label\":\"Special Instructions\",\"enabled\":true,\"order\":4,\"options\":{}},"
    "{\"id\":\"kot_footer\",\"label\":\"KOT Footer\",\"enabled\":false,\"order\":5,\"options\":{\"text\":\"\"}}],"
    "\"autoCutEnabled\":false,\"autoCutFeedLines\":3,\"showBreakLine\":true,\"breakLineStyle\":\"dashed\","
    "\"footerText\":\"Thank you for your visit!\",\"showOrderNumber\":true,\"showDateTime\":true,"
    "\"productDisplayFormat\":\"compact\",\"globalFontSize\":0,\"paperWidthChars\":48,\"printerDpi\":200.0}");

// Only the sections array, brackets included, because it is swapped into the text above in place
// of the ticket's array. Each order equals the section's index, 0 to 9, and later tests address
// sections by that index, such as 4 for products_table.
const QString kDefaultReceiptSectionsText = QStringLiteral(
    "[{\"id\":\"store_logo\",\"label\":\"Store Logo\",\"enabled\":true,\"order\":0,\"options\":{\"size\":\"medium\"}},"
    "{\"id\":\"store_name\",\"label\":\"Store Name & Info\",\"enabled\":true,\"order\":1,"
    "\"options\":{\"showAddress\":true,\"showPhone\":true,\"showGST\":true}},"
    "{\"id\":\"bill_info\",\"label\":\"Bill & Token Number\",\"enabled\":true,\"order\":2,"
    "\"options\":{\"showBillNo\":true,\"showTokenNo\":true,\"showDate\":true}},"
    "{\"id\":\"customer_info\",\"label\":\"Customer Information\",\"enabled\":true,\"order\":3,"
    "\"options\":{\"showName\":true,\"showPhone\":true}},"
    "{\"id\":\"products_table\",\"label\":\"Products / Items\",\"enabled\":true,\"order\":4,"
    "\"options\":{\"showHeader\":true,\"showUnitPrice\":false,\"showTax\":false,\"format\":\"compact\"}},"
    "{\"id\":\"cart_totals\",\"label\":\"Cart Totals\",\"enabled\":true,\"order\":5,\"options\":{}},"
    "{\"id\":\"platform_fees\",\"label\":\"Platform Fees\",\"enabled\":true,\"order\":6,\"options\":{}},"
    "{\"id\":\"grand_total\",\"label\":\"Grand Total\",\"enabled\":true,\"order\":7,\"options\":{}},"
    "{\"id\":\"qr_code\",\"label\":\"QR Code\",\"enabled\":true,\"order\":8,"
    "\"options\":{\"size\":\"medium\",\"position\":\"center\"}},"
    "{\"id\":\"footer_message\",\"label\":\"Footer Message\",\"enabled\":true,\"order\":9,"
    "\"options\":{\"text\":\"Thank you for your visit!\",\"alignment\":\"center\"}}]");

// Serialises a layout without touching the store, so two layouts can be compared on all their
// stored members at once, and a loaded layout can be held against the text it came from.
QString textOf(const ReceiptLayoutConfig &layout)
{
    return QString::fromUtf8(jsonBytes(layout.toJson()));
}

// Keeps the ids in list order, so a comparison on the result checks which sections are there and
// in what sequence, but not their labels or options.
QStringList idsOf(const QList<ReceiptSection> &sections)
{
    QStringList ids;
    for (const ReceiptSection &s : sections)
        ids << s.id;
    return ids;
}
} // namespace

// Qt Test finds the private slots through the meta-object. As Q_OBJECT stands in a source file
// here, the generated .moc has to be included at the end of the file, or the class does not link.
class TestReceiptLayoutConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test and each data row. The count of two keys and the load
    // from a fresh store hold only when nothing from an earlier test is left behind.
    void init() { Preferences::useInMemoryStore(); }

    // The stored text of the defaults, byte for byte: member order, "200.0", every option.
    void defaultsAreStoredExactly()
    {
        ReceiptLayoutConfig(QStringLiteral("kot")).save();
        QCOMPARE(Preferences::getString(kKotKey), kDefaultKotText);

        ReceiptLayoutConfig(QStringLiteral("receipt")).save();
        QString expected = kDefaultKotText;
        // The first "[" of the ticket text opens its sections. The end is found by the bracket in
        // front of "autoCutEnabled", and the + 1 takes that bracket into the replaced range,
        // because the replacement brings both of its own.
        const qsizetype from = expected.indexOf(QLatin1String("["));
        const qsizetype to = expected.indexOf(QLatin1String("],\"autoCutEnabled\"")) + 1;
        expected.replace(from, to - from, kDefaultReceiptSectionsText);
        // With the sections swapped, the type is the last difference: all settings after the
        // sections have the same defaults for both types.
        expected.replace(QLatin1String("{\"type\":\"kot\""), QLatin1String("{\"type\":\"receipt\""));
        QCOMPARE(Preferences::getString(kReceiptKey), expected);
        // Each type writes one key of its own and nothing else, so two saves leave two entries.
        QCOMPARE(Preferences::keys().size(), 2);
    }

    // Whatever is saved loads back and saves again to the same bytes, options in their own order.
    void roundTripKeepsBytes()
    {
        ReceiptLayoutConfig layout(QStringLiteral("receipt"));
        // Added as "zeta" before "alpha", and "b" before "a" inside it, so a JSON type that sorted
        // its members would change the saved text and fail the comparison below.
        layout.sections[4].options["zeta"] = Json{{"b", 1.0}, {"a", nullptr}};
        layout.sections[4].options["alpha"] = 2;
        layout.sections[0].enabled = false;
        // An order of 11 on the first section, and -2 on the one appended last, contradict the
        // list positions on purpose: order is data to be kept, not an instruction to move the
        // section on save or load.
        layout.sections[0].order = 11;
        layout.sections.append(ReceiptSection{QStringLiteral("custom"), QStringLiteral("Ünïcode ₹"), true, -2, Json::object()});
        layout.autoCutEnabled = true;
        layout.autoCutFeedLines = 5;
        layout.showBreakLine = false;
        layout.breakLineStyle = QStringLiteral("double");
        // The quotes inside the text must be escaped on save and unescaped on load for the bytes
        // to match.
        layout.footerText = QStringLiteral("Dhanyavaad \"ji\"");
        layout.globalFontSize = 2;
        layout.paperWidthChars = 32;
        layout.printerDpi = 203.5;
        layout.save();

        const QString stored = Preferences::getString(kReceiptKey);
        QVERIFY(stored.contains(QLatin1String("\"options\":{\"showHeader\":true,\"showUnitPrice\":false,\"showTax\":false,"
                                              "\"format\":\"compact\",\"zeta\":{\"b\":1.0,\"a\":null},\"alpha\":2}")));
        QVERIFY(stored.endsWith(QLatin1String("\"globalFontSize\":2,\"paperWidthChars\":32,\"printerDpi\":203.5}")));
        const ReceiptLayoutConfig loaded = ReceiptLayoutConfig::load(QStringLiteral("receipt"));
        QCOMPARE(textOf(loaded), stored);
        // Ten default sections plus the appended one. That one has the lowest order, -2, and would
        // come first if saving or loading sorted the list; it is still last.
        QCOMPARE(loaded.sections.size(), 11);
        QCOMPARE(loaded.sections.last().label, QStringLiteral("Ünïcode ₹"));
    }

    // Missing or null members take their defaults.
    void fromJsonFillsDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("sectionIds");
        QTest::addColumn<int>("paperWidthChars");
        QTest::addColumn<double>("printerDpi");

        const QStringList bill{"store_logo", "store_name", "bill_info", "customer_info", "products_table",
                               "cart_totals", "platform_fees", "grand_total", "qr_code", "footer_message"};
        const QStringList kot{"kot_header", "store_name", "order_info", "items_list", "special_instructions", "kot_footer"};
        QTest::newRow("empty object") << QByteArray("{}") << "receipt" << bill << 48 << 200.0;
        QTest::newRow("nulls") << QByteArray(R"({"type":null,"sections":null,"paperWidthChars":null,"printerDpi":null})")
                               << "receipt" << bill << 48 << 200.0;
        QTest::newRow("kot without sections") << QByteArray(R"({"type":"kot"})") << "kot" << kot << 48 << 200.0;
        // A list that is present but empty is a choice and stays empty. Only a missing or null
        // member brings the default sections back.
        QTest::newRow("empty sections") << QByteArray(R"({"type":"kot","sections":[]})") << "kot" << QStringList{} << 48
                                        << 200.0;
        QTest::newRow("other type gets bill sections") << QByteArray(R"({"type":"bill","paperWidthChars":32})") << "bill"
                                                       << bill << 32 << 200.0;
        QTest::newRow("whole dpi") << QByteArray(R"({"printerDpi":300})") << "receipt" << bill << 48 << 300.0;
        // Two equal orders with the ids in reverse alphabetical sequence: the result "b", "a"
        // shows that loading sorts neither by id nor by order.
        QTest::newRow("sections kept in stored order")
            << QByteArray(R"({"sections":[{"id":"b","order":0},{"id":"a","order":0}]})") << "receipt"
            << QStringList{"b", "a"} << 48 << 200.0;
    }

    void fromJsonFillsDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, type);
        QFETCH(QStringList, sectionIds);
        QFETCH(int, paperWidthChars);
        QFETCH(double, printerDpi);

        QString error;
        // The parse result is dereferenced unchecked, so each row has to hold valid JSON. Text
        // that does not parse belongs in the rows of loadFallsBackToDefaults.
        const std::optional<ReceiptLayoutConfig> layout = ReceiptLayoutConfig::fromJson(*parseJson(json), &error);
        QVERIFY2(layout, qPrintable(error));
        QCOMPARE(layout->type, type);
        QCOMPARE(idsOf(layout->sections), sectionIds);
        QCOMPARE(layout->paperWidthChars, paperWidthChars);
        QCOMPARE(layout->printerDpi, printerDpi);
        // No row sets any of the members from here on, so their expected values are the same for
        // all rows.
        QCOMPARE(layout->globalFontSize, 0);
        QCOMPARE(layout->breakLineStyle, QStringLiteral("dashed"));
        QVERIFY(layout->showBreakLine);
        QVERIFY(!layout->autoCutEnabled);
        QCOMPARE(layout->autoCutFeedLines, 3);
        QCOMPARE(layout->footerText, QStringLiteral("Thank you for your visit!"));
    }

    // A whole dpi comes back as a real and is saved back as one.
    void wholeDpiSavesAsReal()
    {
        Preferences::setString(kReceiptKey, QStringLiteral("{\"printerDpi\":300}"));
        ReceiptLayoutConfig::load(QStringLiteral("receipt")).save();
        QVERIFY(Preferences::getString(kReceiptKey).endsWith(QLatin1String("\"printerDpi\":300.0}")));
    }

    void sectionDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("only an id") << QByteArray(R"({"id":"x"})");
        QTest::newRow("nulls") << QByteArray(R"({"id":"x","label":null,"enabled":null,"order":null,"options":null})");
    }

    void sectionDefaults()
    {
        QFETCH(QByteArray, json);
        const std::optional<ReceiptSection> s = ReceiptSection::fromJson(*parseJson(json));
        QVERIFY(s);
        QCOMPARE(s->id, QStringLiteral("x"));
        // A null and an empty QString compare equal, so this accepts either; the text below shows
        // that the label is written as "" and not as null.
        QCOMPARE(s->label, QString());
        QVERIFY(s->enabled);
        QCOMPARE(s->order, 0);
        // All five members are written even when the input had only an id, so a section saved once
        // no longer depends on the defaults for missing members.
        QCOMPARE(jsonBytes(s->toJson()), QByteArray(R"({"id":"x","label":"","enabled":true,"order":0,"options":{}})"));
    }

    // Whatever cannot be read loads the type's defaults and leaves the stored text alone;
    // decoding and type errors are logged, a value that is not an object falls back silently.
    void loadFallsBackToDefaults_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("logged");   // empty: nothing logged

        const QString kot = QStringLiteral("kot");
        QTest::newRow("not JSON") << kot << "{\"type\":\"kot\"," << "the stored text is not JSON";
        QTest::newRow("a list") << kot << "[1,2]" << "";
        QTest::newRow("a text") << "receipt" << "\"layout\"" << "";
        // One bad section rejects the whole text. It is not skipped, and the result is the full
        // default list rather than an empty one.
        QTest::newRow("section without id") << kot << R"({"sections":[{"label":"x"}]})" << "\"id\" is not a text";
        QTest::newRow("section id a number") << kot << R"({"sections":[{"id":5}]})" << "\"id\" is not a text";
        QTest::newRow("section not an object") << kot << R"({"sections":["kot_header"]})" << "a section is not an object";
        // 1.0 is a whole number but stored as a real, and an integer member refuses it. The other
        // direction is allowed: printerDpi accepts 300.
        QTest::newRow("order a real") << kot << R"({"sections":[{"id":"x","order":1.0}]})" << "\"order\" is not an integer";
        QTest::newRow("options a list") << kot << R"({"sections":[{"id":"x","options":[]}]})" << "\"options\" is not an object";
        QTest::newRow("sections an object") << kot << R"({"sections":{}})" << "\"sections\" is not a list";
        QTest::newRow("font size as text") << kot << R"({"globalFontSize":"1"})" << "\"globalFontSize\" is not an integer";
        // 99999999999 is a valid JSON integer but exceeds 2147483647, the largest 32-bit int, so
        // it is rejected instead of being cut down to a wrong width.
        QTest::newRow("width beyond int") << kot << R"({"paperWidthChars":99999999999})"
                                          << "\"paperWidthChars\" is not an integer";
        QTest::newRow("cut as text") << kot << R"({"autoCutEnabled":"true"})" << "\"autoCutEnabled\" is not a boolean";
        QTest::newRow("dpi as text") << kot << R"({"printerDpi":"200"})" << "\"printerDpi\" is not a number";
        QTest::newRow("type a number") << "receipt" << R"({"type":1})" << "\"type\" is not a text";
    }

    void loadFallsBackToDefaults()
    {
        QFETCH(QString, type);
        QFETCH(QString, stored);
        QFETCH(QString, logged);

        Preferences::setString(ReceiptLayoutConfig::prefKey(type), stored);
        // Capturing starts after the text is planted and just before the load, so the lines
        // compared below come from loading alone.
        LogCapture log({QStringLiteral("console")});
        const ReceiptLayoutConfig layout = ReceiptLayoutConfig::load(type);
        QCOMPARE(textOf(layout), textOf(ReceiptLayoutConfig(type)));
        QCOMPARE(Preferences::getString(ReceiptLayoutConfig::prefKey(type)), stored);
        // The whole list is compared, so a logged row must give exactly one line, and a row with
        // an empty "logged" must give none.
        QCOMPARE(log.lines(), logged.isEmpty() ? QStringList{}
                                               : QStringList{"[ReceiptLayoutConfig] ERROR loading " + type + " config: " + logged});
    }

    void freshStoreLoadsDefaults()
    {
        const ReceiptLayoutConfig bill = ReceiptLayoutConfig::load(QStringLiteral("receipt"));
        QCOMPARE(bill.sections.size(), 10);
        QCOMPARE(bill.enabledSections().size(), 10);
        QCOMPARE(bill.paperWidthChars, 48);
        QCOMPARE(bill.globalFontSize, 0);
        QVERIFY(bill.showBreakLine && !bill.autoCutEnabled);

        const ReceiptLayoutConfig kot = ReceiptLayoutConfig::load(QStringLiteral("kot"));
        QCOMPARE(kot.sections.size(), 6);
        // The ticket's last section, kot_footer, is off by default, so the enabled list ends one
        // section earlier.
        QCOMPARE(idsOf(kot.enabledSections()).last(), QStringLiteral("special_instructions"));
        QVERIFY(!kot.sections.last().enabled);

        // Any type but "kot" is a bill under the bill's key, keeping its own type text.
        Preferences::setString(kKotKey, kDefaultKotText);
        // The ticket key is filled at this point, so a "bill" wrongly read from that key would
        // show ticket sections in the comparison below.
        const ReceiptLayoutConfig other = ReceiptLayoutConfig::load(QStringLiteral("bill"));
        QCOMPARE(other.type, QStringLiteral("bill"));
        QCOMPARE(idsOf(other.sections), idsOf(bill.sections));
        QCOMPARE(ReceiptLayoutConfig::prefKey(QStringLiteral("bill")), kReceiptKey);
        // The match on "kot" is case-sensitive: "KOT" counts as any other type and shares the
        // receipt's key.
        QCOMPARE(ReceiptLayoutConfig::prefKey(QStringLiteral("KOT")), kReceiptKey);
        other.save();
        QVERIFY(Preferences::getString(kReceiptKey).startsWith(QLatin1String("{\"type\":\"bill\",")));
    }

    // Sorted by order, equal orders in list order; disabled sections are listed but not enabled.
    void sortedAndEnabled()
    {
        ReceiptLayoutConfig layout(QStringLiteral("kot"));
        layout.sections = {ReceiptSection{"c", "", true, 2, Json::object()}, ReceiptSection{"a1", "", true, 0, Json::object()},
                           ReceiptSection{"off", "", false, 1, Json::object()}, ReceiptSection{"a2", "", true, 0, Json::object()},
                           ReceiptSection{"neg", "", true, -1, Json::object()}};
        // The orders -1, 0, 0, 1, 2 give neg, a1, a2, off, c. a1 stays ahead of a2 because it
        // comes first in the list, which requires a stable sort.
        QCOMPARE(idsOf(layout.sortedSections()), (QStringList{"neg", "a1", "a2", "off", "c"}));
        QCOMPARE(idsOf(layout.enabledSections()), (QStringList{"neg", "a1", "a2", "c"}));
        // Both calls return new lists. The layout's own list keeps its sequence, so asking for the
        // sorted sections does not alter what a later save writes.
        QCOMPARE(idsOf(layout.sections), (QStringList{"c", "a1", "off", "a2", "neg"}));
    }

    void resetToDefaultsForgetsOneType()
    {
        ReceiptLayoutConfig kot(QStringLiteral("kot"));
        kot.paperWidthChars = 32;
        kot.save();
        ReceiptLayoutConfig bill(QStringLiteral("receipt"));
        bill.globalFontSize = 2;
        bill.save();

        // Both types hold a non-default value by now, so the checks can tell a reset of one type
        // from a reset of both. The key itself is removed, and the next load finds nothing and
        // builds the defaults.
        ReceiptLayoutConfig::resetToDefaults(QStringLiteral("kot"));
        QVERIFY(!Preferences::contains(kKotKey));
        QCOMPARE(ReceiptLayoutConfig::load(QStringLiteral("kot")).paperWidthChars, 48);
        QCOMPARE(ReceiptLayoutConfig::load(QStringLiteral("receipt")).globalFontSize, 2);
    }

    // Each layout gets sections of its own: changing one leaves the defaults of the next alone.
    void defaultSectionsAreFresh()
    {
        ReceiptLayoutConfig first(QStringLiteral("receipt"));
        first.sections[1].options["showPhone"] = false;
        // The second layout is built after the first was changed. If both shared one set of
        // default options, showPhone would read false here.
        QCOMPARE(ReceiptLayoutConfig(QStringLiteral("receipt")).sections[1].options["showPhone"], Json(true));
        QVERIFY(first.isOptionOn(first.sections[2], "showDate"));
        QVERIFY(!first.isOptionOn(first.sections[1], "showPhone"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestReceiptLayoutConfig)
} // namespace test_receipt_layout_config

#include "test_receipt_layout_config.moc"
