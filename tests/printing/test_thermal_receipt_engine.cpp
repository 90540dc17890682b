/*
 * Renders order payloads through ThermalReceiptEngine and checks the ESC/POS output. Most tests
 * build a layout with only the sections they need, render it at a fixed time, and decode the bytes
 * into readable tokens, which body() strips of the reset and the closing feeds. A few tests
 * compare raw bytes instead, where the decoder would hide the exact commands. A text token such as
 * "C01|Dosa Corner" holds the alignment, the size byte in hex and the printed line. Layouts are
 * passed in directly and never saved, so the tests share no stored state and can run in any order.
 */
#include "core/preferences.h"
#include "printing/esc_pos_writer.h"
#include "printing/escpos_decoder.h"
#include "printing/print_fixtures.h"
#include "printing/invoice_print_service.h"
#include "printing/thermal_receipt_engine.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_thermal_receipt_engine {

namespace {
// Passed into each render in place of the clock, so expected dates stay fixed. The 42 seconds are
// there to show that they are dropped: the print-outs read 14:07.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 42));

// The type's default layout with just the paper width changed, so a test that uses it also depends
// on the default sections and their switches.
ReceiptLayoutConfig layout(const char *type, int width)
{
    ReceiptLayoutConfig config{QString::fromLatin1(type)};
    config.paperWidthChars = width;
    return config;
}

// A layout holding only the given sections, in this order.
ReceiptLayoutConfig only(const char *type, int width, const QList<ReceiptSection> &sections)
{
    ReceiptLayoutConfig config = layout(type, width);
    config.sections = sections;
    // sectionOf and storedAs give every section order 0. Numbering them by position makes the
    // print sequence explicit and overrides any order the caller had set.
    for (int i = 0; i < config.sections.size(); ++i)
        config.sections[i].order = i;
    return config;
}

// A section as the editor stores it: its default switches (the bill's, else the ticket's) with
// `options` laid over them.
ReceiptSection sectionOf(const char *id, const Json &options = Json::object())
{
    Json stored = Json::object();
    // The bill's defaults are searched first and the loop stops at the first hit. This matters for
    // store_name, which both types have: even a ticket test gets the bill's showAddress, showPhone
    // and showGST.
    for (const char *type : {ReceiptLayoutConfig::kReceiptType, ReceiptLayoutConfig::kKotType}) {
        bool found = false;
        for (const ReceiptSection &d : ReceiptLayoutConfig::defaultSections(QString::fromLatin1(type))) {
            if (d.id != QLatin1String(id))
                continue;
            found = true;
            for (auto it = d.options.begin(); it != d.options.end(); ++it) {
                // Only boolean options are copied. Default texts such as the footer's message or
                // the ticket's title stay out, so a test that passes no "text" really has none and
                // can reach the layout's fallback.
                if (it.value().is_boolean())
                    stored[it.key()] = it.value();
            }
        }
        if (found)
            break;
    }
    // Runs after the defaults, so a value from the caller replaces the default of the same name,
    // whatever its type.
    for (auto it = options.begin(); it != options.end(); ++it)
        stored[it.key()] = it.value();
    return ReceiptSection{QString::fromLatin1(id), QString(), true, 0, stored};
}

// A section holding exactly `options`, nothing from the defaults.
ReceiptSection storedAs(const char *id, Json options)
{
    // Needed where a missing option is itself the case under test, since sectionOf would fill the
    // default switch back in.
    return ReceiptSection{QString::fromLatin1(id), QString(), true, 0, std::move(options)};
}

// Turns a failed render or undecodable bytes into a one-element list that names the problem. The
// comparison then fails with a readable text, and an empty optional is never dereferenced.
QStringList tokensOf(const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return {QStringLiteral("<render failed>")};
    const EscPosDecoded decoded = decodeEscPos(*bytes);
    if (!decoded.ok())
        return {QStringLiteral("<undecodable: ") + decoded.error + QLatin1Char('>')};
    return decoded.tokens;
}

QStringList invoiceTokens(const Json &payload, const ReceiptLayoutConfig &config)
{
    return tokensOf(ThermalReceiptEngine::renderInvoice(payload, config, kNow));
}

QStringList ticketTokens(const Json &payload, const ReceiptLayoutConfig &config)
{
    return tokensOf(ThermalReceiptEngine::renderTicket(payload, config, kNow));
}

// The printed lines between INIT and the closing line feeds.
QStringList body(QStringList tokens)
{
    // Only line feeds at the very end are removed; one between two sections stays. With a cut as
    // the last token nothing is stripped at the end, which is why the feed and cut tests compare
    // the full token list.
    if (!tokens.isEmpty() && tokens.first() == QLatin1String("INIT"))
        tokens.removeFirst();
    while (!tokens.isEmpty() && tokens.last() == QLatin1String("LF"))
        tokens.removeLast();
    return tokens;
}

// The token of a divider across the paper: left-aligned, standard size, one character per column.
// The default '-' matches the "dashed" style that default layouts use.
QString rule(int width, char c = '-')
{
    return QStringLiteral("L00|") + QString(width, QLatin1Char(c));
}

// Every print-out ends with these three feeds, even an otherwise empty one. An automatic cut adds
// its own feeds after them.
const QStringList kClose{QStringLiteral("LF"), QStringLiteral("LF"), QStringLiteral("LF")};
} // namespace

class TestThermalReceiptEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Once for the whole class is enough here, as no test writes to the store.
    void initTestCase() { Preferences::useInMemoryStore(); }

    // The whole bill and ticket with the default layouts, at both paper widths.
    void goldenPrintOuts_data()
    {
        QTest::addColumn<QString>("printType");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");

        // The same heading and foot at both widths; the dividers and the tables differ.
        const auto head = [](int width) {
            return QStringList{
                "INIT",
                "C01|Dosa Corner",
                "C00|12 MG Road, Bengaluru",
                "C00|Ph: 9876543210",
                "C00|GSTIN: 29ABCDE1234F1Z5",
                rule(width),
                "L00|Bill No: B-101",
                "L00|Token No: 7",
                "L00|Date: 2024-03-05 14:07",
                rule(width),
                "L00|Customer: Asha",
                "L00|Phone: 9123456780",
                rule(width),
            };
        };
        // The QR token carries the module size 6 and the level M. It has a line feed on either
        // side, and neither it nor the footer is followed by a divider.
        const auto foot = [](int width) {
            return QStringList{rule(width), "LF", "QR 6 M https://pay.example/q/55", "LF", "C00|Thank you for your visit!"}
                   + kClose;
        };
        // Columns at 48 are 28 for the name, 8 for the quantity and 12 for the amount. The amounts
        // 240.0, 45.00 and 10 keep the form they have in the payload; nothing rounds or pads them
        // to two decimals.
        const QStringList table48{
            "BOLD ON",
            "L00|Item                             Qty         Amt",
            "BOLD OFF",
            "L00| ",
            "L00|Masala Dosa                        2       240.0",
            "L00| ",
            "L00|Filter Coffee                      1       45.00",
            rule(48),
            "L00|Subtotal                                   285.0",
            "L00|GST 5%                                     14.25",
            "L00|Packing                                       10",
            rule(48),
            "BOLD ON",
            "L01|GRAND TOTAL                               309.25",
            "BOLD OFF",
        };
        QTest::newRow("bill at 48") << "invoice" << 48 << head(48) + table48 + foot(48);

        // Columns at 32 shrink to 18, 6 and 8. Totals split into 24 for the label and 8 for the
        // value, against 36 and 12 on the wide paper.
        const QStringList table32{
            "BOLD ON",
            "L00|Item                 Qty     Amt",
            "BOLD OFF",
            "L00| ",
            "L00|Masala Dosa            2   240.0",
            "L00| ",
            "L00|Filter Coffee          1   45.00",
            rule(32),
            "L00|Subtotal                   285.0",
            "L00|GST 5%                     14.25",
            "L00|Packing                       10",
            rule(32),
            "BOLD ON",
            "L01|GRAND TOTAL               309.25",
            "BOLD OFF",
        };
        QTest::newRow("bill at 32") << "invoice" << 32 << head(32) + table32 + foot(32);

        // No line here is padded into columns, so the two widths differ in the dividers alone. The
        // ticket's special instructions section is on by default but adds no line for this
        // payload, and its footer is off.
        const auto ticket = [](int width) {
            return QStringList{
                "INIT",
                "C01|KITCHEN TICKET",
                rule(width),
                "L00|Store: Dosa Corner",
                "L00|Order ID: ORD-55",
                "L00|Token No: 7",
                "L00|Customer: Asha",
                "L00|Date: 2024-03-05 14:07",
                rule(width),
                "L00|ITEMS:",
                "L00|2x Masala Dosa",
                "L00| ",
                "L00|1x Filter Coffee",
                rule(width),
            } + kClose;
        };
        QTest::newRow("ticket at 48") << "ticket" << 48 << ticket(48);
        QTest::newRow("ticket at 32") << "ticket" << 32 << ticket(32);
    }

    void goldenPrintOuts()
    {
        QFETCH(QString, printType);
        QFETCH(int, width);
        QFETCH(QStringList, expected);

        QString error;
        // Both layouts are handed over whatever the print type is; the type decides which of them
        // is used.
        const std::optional<QByteArray> bytes = ThermalReceiptEngine::render(
            printType, orderPayload(), layout("receipt", width), layout("kot", width), kNow, &error);
        QVERIFY2(bytes, qPrintable(error));
        QCOMPARE(tokensOf(bytes), expected);
    }

    // Every byte of a small print-out: reset and code page, alignment, size, text, feeds and cut.
    void exactBytesOfSmallTicket()
    {
        ReceiptLayoutConfig config = only("kot", 32, {sectionOf("kot_header", {{"title", "KOT"}})});
        // At size step 1 the title's size byte is 0x11, double width and height, while ordinary
        // lines use 0x01, double height only.
        config.globalFontSize = 1;
        config.breakLineStyle = QStringLiteral("double");
        config.autoCutEnabled = true;
        config.autoCutFeedLines = 2;

        // The length is given explicitly because the code page argument is a zero byte, which
        // would end a plain C string and shorten the expected bytes.
        QByteArray expected("\x1b\x40\x1b\x74\x00", 5);                      // ESC @, ESC t 0
        expected += QByteArray("\x1b\x61\x01\x1d\x21\x11", 6) + "KOT\n";      // centred, title one step up
        // The divider returns to left alignment and the ordinary size before its 32 characters, so
        // it does not inherit the title's centring or size.
        expected += QByteArray("\x1b\x61\x00\x1d\x21\x01", 6) + QByteArray(32, '=') + '\n';
        expected += "\n\n\n";                                                 // closing feeds
        // The 2 appears twice: as two line feeds and as the last byte of the cut command GS V 66.
        expected += "\n\n" + QByteArray("\x1d\x56\x42\x02", 4);               // feed, then cut
        QCOMPARE(ThermalReceiptEngine::renderTicket(orderPayload(), config, kNow).value(), expected);
    }

    // Size steps: ordinary lines at S, titles at S + 1.
    void sizeSteps_data()
    {
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::newRow("standard") << 0 << "C01|Dosa Corner" << "C00|Ph: 9876543210";
        QTest::newRow("bold and medium") << 1 << "C11|Dosa Corner" << "C01|Ph: 9876543210";
        QTest::newRow("large") << 2 << "C22|Dosa Corner" << "C11|Ph: 9876543210";
        // The steps are 00, 01, 11 and 22. Step 7 is held at the last one, and the title, having
        // no step above it, prints at 22 as well.
        QTest::newRow("beyond large prints as large") << 7 << "C22|Dosa Corner" << "C22|Ph: 9876543210";
        // The title is still one step up at 01. So the size is raised to 0 before the title's step
        // is added; -3 + 1 would have given the title the standard size too.
        QTest::newRow("below standard prints standard") << -3 << "C01|Dosa Corner" << "C00|Ph: 9876543210";
    }

    void sizeSteps()
    {
        QFETCH(int, fontSize);
        QFETCH(QString, title);
        QFETCH(QString, line);
        // With address and GST number switched off, the first two lines are the title and the
        // phone, one sample of each size. showPhone stays on from the defaults.
        ReceiptLayoutConfig config = only("receipt", 48, {sectionOf("store_name", {{"showAddress", false}, {"showGST", false}})});
        config.globalFontSize = fontSize;
        QCOMPARE(body(invoiceTokens(orderPayload(), config)).mid(0, 2), (QStringList{title, line}));
    }

    // Product rows: names cut at the name column; long quantities or amounts move to a line of their own.
    void productRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Json>("quantity");
        QTest::addColumn<Json>("amount");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("30 characters at 48: 28 on the row, 2 below")
            << 48 << "Paneer Butter Masala with Na" "an" << Json(3) << Json("450.00")
            << QStringList{"L00|Paneer Butter Masala with Na       3      450.00", "L00|an"};
        // A name of exactly 28 characters fills its column and must not leave an empty
        // continuation line.
        QTest::newRow("exactly the name column")
            << 48 << "Paneer Butter Masala with Na" << Json(3) << Json("450.00")
            << QStringList{"L00|Paneer Butter Masala with Na       3      450.00"};
        // The cut goes by characters, not words: 40 characters split into 18, 18 and 4. Quantity
        // and amount stand beside the first piece only.
        QTest::newRow("name cut twice at 32")
            << 32 << "Paneer Butter Masala with Naan and Raita" << Json(1) << Json(99)
            << QStringList{"L00|Paneer Butter Masa     1      99", "L00|la with Naan and R", "L00|aita"};
        QTest::newRow("amount of 11 at 48 stays on the row")
            << 48 << "Thali" << Json(1) << Json("12345678.50")
            << QStringList{"L00|Thali                              1 12345678.50"};
        // An amount must leave one blank before it, so a column of 12 holds at most 11 characters.
        // 12345678.50 has 11 and stays; 123456789.50 has 12 and moves down, together with the
        // quantity, below the last piece of the name.
        QTest::newRow("amount of 12 at 48 moves below the name")
            << 48 << "Paneer Butter Masala with Naan" << Json(1) << Json("123456789.50")
            << QStringList{"L00|Paneer Butter Masala with Na", "L00|an",
                           "L00|                                   1 123456789.50"};
        QTest::newRow("amount of 8 at 32 moves below, a blank before it")
            << 32 << "Thali" << Json(3) << Json(1234567.5)
            << QStringList{"L00|Thali", "L00|                       3 1234567.5"};
        QTest::newRow("quantity of 8 at 48 moves below")
            << 48 << "Rice" << Json(12345.125) << Json(5)
            << QStringList{"L00|Rice", "L00|                            12345.125           5"};
        // A missing name prints as blanks, and a null quantity or amount prints as 0, so the row
        // keeps its shape.
        QTest::newRow("no name, no quantity, no amount")
            << 48 << "" << Json() << Json()
            << QStringList{"L00|                                   0           0"};
    }

    void productRows()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(Json, quantity);
        QFETCH(Json, amount);
        QFETCH(QStringList, expected);

        Json product{{"product_name", toStd(name)}, {"quantity", quantity},
                     {"pricing_details", {{"selling_amount_including_tax", amount}}}};
        // The empty name stands for a product without the member, not for one with an empty text.
        if (name.isEmpty())
            product.erase("product_name");
        const Json payload{{"products", Json::array({product})}};
        // Without the column header the first product row is the first token, so the expected rows
        // need no bold switches or heading in front.
        const ReceiptLayoutConfig config = only("receipt", width, {sectionOf("products_table", {{"showHeader", false}})});
        QCOMPARE(body(invoiceTokens(payload, config)), expected + QStringList{rule(width)});
    }

    // Rows with a right-hand amount: long labels are cut, long values go to a line of their own.
    void amountRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("long label at 32")
            << 32 << "Delivery charge for orders beyond 5 km" << "40"
            << QStringList{"L00|Delivery charge for orde      40", "L00|rs beyond 5 km"};
        // The value column is 12 wide but must keep a blank before the value, so 12 characters no
        // longer fit beside the label. On the line of its own the value ends at column 48, after
        // 36 blanks.
        QTest::newRow("value of 12 at 48")
            << 48 << "Subtotal" << "123456789.50"
            << QStringList{"L00|Subtotal", "L00|                                    123456789.50"};
        // 34 characters exceed the paper. The value is neither cut nor wrapped by the engine; it
        // follows a single blank and the line runs over the width.
        QTest::newRow("value wider than the line keeps one blank")
            << 32 << "Total" << "1234567890123456789012345678901234"
            << QStringList{"L00|Total", "L00| 1234567890123456789012345678901234"};
    }

    void amountRows()
    {
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        const Json payload{{"cart_total", {{{"title", toStd(title)}, {"value", toStd(value)}}}}};
        const ReceiptLayoutConfig config = only("receipt", width, {sectionOf("cart_totals")});
        // The expected rows end without a divider, because the totals section does not print one.
        QCOMPARE(body(invoiceTokens(payload, config)), expected);
    }

    void dividers_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("expected");
        QTest::newRow("dashed") << true << "dashed" << rule(48, '-');
        QTest::newRow("solid") << true << "solid" << rule(48, '_');
        QTest::newRow("dotted") << true << "dotted" << rule(48, '.');
        QTest::newRow("double") << true << "double" << rule(48, '=');
        QTest::newRow("unknown style is dashed") << true << "wavy" << rule(48, '-');
        // Hiding the dividers does not remove the line. A blank line takes its place, so the
        // sections stay apart, and the chosen style no longer matters.
        QTest::newRow("hidden is an empty line") << false << "double" << "L00| ";
    }

    // Which sections take a divider: none after the totals, one after the fees even without fees.
    void dividers()
    {
        QFETCH(bool, show);
        QFETCH(QString, style);
        QFETCH(QString, expected);
        // Of these four sections only the fees close with a divider, so the row's expected divider
        // must appear exactly once, after Packing.
        ReceiptLayoutConfig config = only("receipt", 48, {sectionOf("cart_totals"), sectionOf("platform_fees"),
                                                          sectionOf("qr_code"), sectionOf("footer_message")});
        config.showBreakLine = show;
        config.breakLineStyle = style;
        QCOMPARE(body(invoiceTokens(orderPayload(), config)),
                 (QStringList{"L00|Subtotal                                   285.0",
                              "L00|GST 5%                                     14.25",
                              "L00|Packing                                       10", expected, "LF",
                              "QR 6 M https://pay.example/q/55", "LF", "C00|Thank you for your visit!"}));

        Json noFees = orderPayload();
        noFees.erase("platform_fees");
        noFees.erase("cart_total");
        // This layout is built anew and takes the default dashed style, so the expected divider is
        // the same for every row.
        QCOMPARE(body(invoiceTokens(noFees, only("receipt", 48, {sectionOf("cart_totals"), sectionOf("platform_fees")}))),
                 QStringList{rule(48)});
    }

    void footers_data()
    {
        QTest::addColumn<Json>("options");
        QTest::addColumn<QString>("footerText");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("own text") << Json{{"text", "Visit again"}} << "Fallback" << QStringList{"C00|Visit again"};
        QTest::newRow("no text: the layout's") << Json::object() << "Fallback" << QStringList{"C00|Fallback"};
        QTest::newRow("null text: the layout's") << Json{{"text", nullptr}} << "Fallback" << QStringList{"C00|Fallback"};
        // An empty text counts as set, so the fallback is not used and the section prints nothing.
        // Missing and null texts do fall back.
        QTest::newRow("empty text prints nothing") << Json{{"text", ""}} << "Fallback" << QStringList{};
        QTest::newRow("empty layout text prints nothing") << Json::object() << "" << QStringList{};
    }

    void footers()
    {
        QFETCH(Json, options);
        QFETCH(QString, footerText);
        QFETCH(QStringList, expected);
        ReceiptLayoutConfig config = only("receipt", 48, {sectionOf("footer_message", options)});
        config.footerText = footerText;
        QCOMPARE(body(invoiceTokens(orderPayload(), config)), expected);

        // The ticket's footer has no fallback of its own.
        ReceiptLayoutConfig ticket = only("kot", 48, {sectionOf("kot_footer", options)});
        // Works out what the ticket must print: the section's own text if it is one, otherwise
        // nothing. The ticket layout still has its default footerText, so a fallback to it would
        // show up here.
        const QString own = options.contains("text") && options["text"].is_string() ? fromStd(options["text"]) : QString();
        QCOMPARE(body(ticketTokens(orderPayload(), ticket)),
                 own.isEmpty() ? QStringList{} : QStringList{QStringLiteral("C00|") + own});
    }

    void qrCode()
    {
        const ReceiptLayoutConfig config = only("receipt", 48, {sectionOf("qr_code")});
        // After the reset and code page comes a line feed, then centring. Explicit lengths are
        // needed throughout, as several of these commands contain zero bytes.
        QByteArray expected("\x1b\x40\x1b\x74\x00\n\x1b\x61\x01", 9);
        expected += QByteArray("\x1d\x28\x6b\x04\x00\x31\x41\x32\x00", 9);   // model 2
        expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x43\x06", 8);       // module 6 dots
        expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x45\x31", 8);       // level M
        // Stores the link in the printer. The length field counts three command bytes as well as
        // the data: 24 characters + 3 = 27, which is 0x1b.
        expected += QByteArray("\x1d\x28\x6b\x1b\x00\x31\x50\x30", 8) + "https://pay.example/q/55";
        expected += QByteArray("\x1d\x28\x6b\x03\x00\x31\x51\x30", 8);       // print
        // One line feed belongs to the code and three are the closing feeds.
        expected += "\n\n\n\n";
        QCOMPARE(ThermalReceiptEngine::renderInvoice(orderPayload(), config, kNow).value(), expected);

        Json noLink = orderPayload();
        // An empty or missing link drops the whole section, including the line feeds around the
        // code.
        noLink["qr_code_url"] = "";
        QCOMPARE(invoiceTokens(noLink, config), QStringList{"INIT"} + kClose);
        noLink.erase("qr_code_url");
        QCOMPARE(invoiceTokens(noLink, config), QStringList{"INIT"} + kClose);
    }

    void feedAndCut_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("feedLines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("off") << false << 3 << (QStringList{"INIT"} + kClose);
        // Six feeds in all: the three closing ones, then the three of the cut setting.
        QTest::newRow("three lines") << true << 3 << (QStringList{"INIT"} + kClose + kClose + QStringList{"CUT 3"});
        QTest::newRow("no lines") << true << 0 << (QStringList{"INIT"} + kClose + QStringList{"CUT 0"});
        // Has no token list, since the test checks the raw bytes for this count.
        QTest::newRow("count kept to one byte") << true << 258 << QStringList{};
    }

    // All sections off: only the closing feeds, then the cut when it is on.
    void feedAndCut()
    {
        QFETCH(bool, enabled);
        QFETCH(int, feedLines);
        QFETCH(QStringList, expected);
        for (const char *type : {"receipt", "kot"}) {
            ReceiptLayoutConfig config = layout(type, 48);
            for (ReceiptSection &s : config.sections)
                s.enabled = false;
            config.autoCutEnabled = enabled;
            config.autoCutFeedLines = feedLines;
            const QByteArray bytes = QString::fromLatin1(type) == QLatin1String("kot")
                                         ? ThermalReceiptEngine::renderTicket(orderPayload(), config, kNow).value()
                                         : ThermalReceiptEngine::renderInvoice(orderPayload(), config, kNow).value();
            // All 258 feeds are sent, 261 with the closing ones. The cut command has a single byte
            // for the count, so it carries 258 - 256 = 2.
            if (feedLines == 258) {
                QCOMPARE(bytes.count('\n'), 3 + 258);
                QVERIFY(bytes.endsWith(QByteArray("\x1d\x56\x42\x02", 4)));
            } else {
                QCOMPARE(tokensOf(bytes), expected);
            }
        }
        // The service's helper gives the cut command alone, without the line feeds that the engine
        // sends before it.
        QCOMPARE(InvoicePrintService::getAutoCutBytes(3), QByteArray("\x1d\x56\x42\x03", 4));
    }

    void quickPrintIsTicketTicketBill()
    {
        // The two layouts differ in width and feed count, so a print-out made with the wrong one
        // would not match.
        ReceiptLayoutConfig receipt = layout("receipt", 48);
        ReceiptLayoutConfig kot = layout("kot", 32);
        receipt.autoCutEnabled = true;
        kot.autoCutEnabled = true;
        kot.autoCutFeedLines = 1;
        const QByteArray ticket = ThermalReceiptEngine::renderTicket(orderPayload(), kot, kNow).value();
        const QByteArray bill = ThermalReceiptEngine::renderInvoice(orderPayload(), receipt, kNow).value();
        // Three closing feeds and one from the setting, then the cut with count 1. The bill below
        // has 3 + 3 feeds and count 3.
        QVERIFY(ticket.endsWith(QByteArray("\n\n\n\n\x1d\x56\x42\x01", 8)));
        QVERIFY(bill.endsWith(QByteArray("\n\n\n\n\n\n\x1d\x56\x42\x03", 10)));

        // Each of the three parts keeps its own reset, feeds and cut, so the quick print is the
        // plain joining of separate print-outs and the paper is cut after each of them.
        QCOMPARE(ThermalReceiptEngine::render("quick", orderPayload(), receipt, kot, kNow).value(), ticket + ticket + bill);
        QCOMPARE(ThermalReceiptEngine::render("ticket", orderPayload(), receipt, kot, kNow).value(), ticket);
        QCOMPARE(ThermalReceiptEngine::render("invoice", orderPayload(), receipt, kot, kNow).value(), bill);
    }

    void unknownPrintTypePrintsNothing_data()
    {
        QTest::addColumn<QString>("printType");
        // Even the name of a layout type is refused. Print types are matched exactly, with no
        // trimming and no change of case.
        QTest::newRow("other word") << "receipt";
        QTest::newRow("case differs") << "Quick";
        QTest::newRow("padded") << "invoice ";
        QTest::newRow("empty") << "";
    }

    void unknownPrintTypePrintsNothing()
    {
        QFETCH(QString, printType);
        QString error;
        QVERIFY(!ThermalReceiptEngine::render(printType, orderPayload(), layout("receipt", 48), layout("kot", 48), kNow,
                                              &error));
        // The rejected type is repeated unchanged in the error, and isKnownPrintType must agree
        // with what render accepts.
        QCOMPARE(error, QStringLiteral("Unknown print type: ") + printType);
        QVERIFY(!ThermalReceiptEngine::isKnownPrintType(printType));
    }

    // A stored switch prints its line only when it holds the boolean true; missing, null, the text
    // "true" or a number leave the line out, whatever the default layout has.
    void optionsOnOrOff_data()
    {
        QTest::addColumn<Json>("options");
        QTest::addColumn<QStringList>("expected");
        const QString bill = QStringLiteral("L00|Bill No: B-101");
        const QStringList rest{"L00|Token No: 7", "L00|Date: 2024-03-05 14:07"};
        const Json others{{"showTokenNo", true}, {"showDate", true}};
        // Copies the other switches and then adds showBillNo last. The bill number still prints
        // first, so the line sequence comes from the section and not from the order of its
        // options.
        const auto with = [&others](const Json &billNo) {
            Json options = others;
            options["showBillNo"] = billNo;
            return options;
        };
        QTest::newRow("true") << with(true) << QStringList{bill} + rest;
        QTest::newRow("missing") << others << rest;
        QTest::newRow("null") << with(nullptr) << rest;
        QTest::newRow("text true") << with("true") << rest;
        QTest::newRow("false") << with(false) << rest;
        QTest::newRow("one") << with(1) << rest;
        QTest::newRow("nothing stored") << Json::object() << QStringList{};
    }

    void optionsOnOrOff()
    {
        QFETCH(Json, options);
        QFETCH(QStringList, expected);
        // Uses storedAs, because sectionOf would put showBillNo back as true and the "missing" row
        // would test nothing.
        const ReceiptLayoutConfig config = only("receipt", 48, {storedAs("bill_info", options)});
        // The divider follows even when no switch is on, so the "nothing stored" row still prints
        // one line.
        QCOMPARE(body(invoiceTokens(orderPayload(), config)), expected + QStringList{rule(48)});
    }

    // The default layouts' own switches are stored, so a fresh layout prints its default lines;
    // an option the default has on is off once a stored section lacks it.
    void defaultLayoutsCarryTheirSwitches()
    {
        const ReceiptLayoutConfig config = layout("receipt", 48);
        QVERIFY(config.isOptionOn(sectionOf("bill_info"), "showDate"));
        const ReceiptSection products = sectionOf("products_table");
        QVERIFY(!config.isOptionOn(products, "showTax"));
        QVERIFY(config.isOptionOn(products, "showHeader"));
        // The same option as above, but with an empty stored section: the default layout's true is
        // not consulted, and the answer is off.
        QVERIFY(!config.isOptionOn(storedAs("products_table", Json::object()), "showHeader"));
        QVERIFY(!config.isOptionOn(storedAs("no_such_section", Json::object()), "showHeader"));
        QVERIFY(!layout("kot", 48).isOptionOn(storedAs("order_info", Json::object()), "showCustomerName"));
    }

    // Customers: "Guest" on the bill when there is none; the ticket leaves the line out, also for "unnamed user".
    void customerLines_data()
    {
        QTest::addColumn<Json>("user");
        QTest::addColumn<QStringList>("bill");
        QTest::addColumn<QStringList>("ticket");
        QTest::newRow("named") << Json{{"name", "Asha"}} << QStringList{"L00|Customer: Asha"}
                               << QStringList{"L00|Customer: Asha"};
        QTest::newRow("no user_info") << Json() << QStringList{"L00|Customer: Guest"} << QStringList{};
        QTest::newRow("null name") << Json{{"name", nullptr}, {"phone", 98}}
                                   << QStringList{"L00|Customer: Guest", "L00|Phone: 98"} << QStringList{};
        QTest::newRow("unnamed user") << Json{{"name", "unnamed user"}} << QStringList{"L00|Customer: unnamed user"}
                                      << QStringList{};
        // "Customer: " takes 10 of the 32 columns, leaving 22 for the first piece of the name; the
        // rest continues at the left edge. The ticket sends the name as one uncut line.
        QTest::newRow("long name is cut at 32")
            << Json{{"name", "Venkatanarasimharajuvaripeta Srinivasan"}}
            << QStringList{"L00|Customer: Venkatanarasimharajuva", "L00|ripeta Srinivasan"}
            << QStringList{"L00|Customer: Venkatanarasimharajuvaripeta Srinivasan"};
    }

    void customerLines()
    {
        QFETCH(Json, user);
        QFETCH(QStringList, bill);
        QFETCH(QStringList, ticket);
        Json payload = orderPayload();
        // A null row means that the member is absent, so it is removed instead of being stored as
        // null.
        if (user.is_null())
            payload.erase("user_info");
        else
            payload["user_info"] = user;
        QCOMPARE(body(invoiceTokens(payload, only("receipt", 32, {sectionOf("customer_info")}))), bill + QStringList{rule(32)});
        // The switches for order number, token and date are turned off to leave the customer line
        // alone. showTableNo stays on but adds no line for this payload.
        const ReceiptLayoutConfig kot =
            only("kot", 32, {sectionOf("order_info", {{"showOrderId", false}, {"showTokenNo", false}, {"showDate", false}})});
        QCOMPARE(body(ticketTokens(payload, kot)), ticket + QStringList{rule(32)});
    }

    // The ticket takes the top-level token number when the store has none; the bill does not.
    void tokenNumberFallback()
    {
        Json payload = orderPayload();
        payload["store_info"].erase("token_number");
        payload["token_number"] = "T-9";
        QCOMPARE(body(ticketTokens(payload, only("kot", 48, {sectionOf("order_info", {{"showOrderId", false},
                                                                                         {"showCustomerName", false},
                                                                                         {"showDate", false}})}))),
                 (QStringList{"L00|Token No: T-9", rule(48)}));
        // The bill reads the store's token only. It still prints the label, with nothing after it,
        // although a top-level number is present.
        QCOMPARE(body(invoiceTokens(payload, only("receipt", 48, {sectionOf("bill_info", {{"showBillNo", false},
                                                                                            {"showDate", false}})}))),
                 (QStringList{"L00|Token No: ", rule(48)}));
    }

    // Values print as the back-end sent them.
    void valuesAsText_data()
    {
        QTest::addColumn<QByteArray>("grandTotal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << QByteArray("450") << "450";
        // 450 and 450.0 are kept apart: the decimal point survives parsing and printing, so the
        // paper shows the total in the form it was sent.
        QTest::newRow("whole real") << QByteArray("450.0") << "450.0";
        QTest::newRow("real") << QByteArray("12.5") << "12.5";
        QTest::newRow("shortest real") << QByteArray("12.345") << "12.345";
        QTest::newRow("text unchanged") << QByteArray("\"450.00\"") << "450.00";
        QTest::newRow("negative") << QByteArray("-20") << "-20";
        QTest::newRow("boolean") << QByteArray("true") << "true";
        QTest::newRow("null is the fallback 0") << QByteArray("null") << "0";
    }

    void valuesAsText()
    {
        QFETCH(QByteArray, grandTotal);
        QFETCH(QString, shown);
        Json payload = orderPayload();
        payload["grand_total"] = *parseJson(grandTotal);
        const QStringList tokens = body(invoiceTokens(payload, only("receipt", 48, {sectionOf("grand_total")})));
        // Bold on, the total, bold off and the divider. The size is checked before tokens[1] is
        // read.
        QCOMPARE(tokens.size(), 4);
        // "GRAND TOTAL" has 11 characters, and right-aligning the value in 37 fills the 48
        // columns.
        QCOMPARE(tokens[1], QStringLiteral("L01|GRAND TOTAL") + shown.rightJustified(37));
    }

    // Print data of the wrong shape renders nothing and says why.
    void wrongShapeRendersNothing_data()
    {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("error");
        QTest::newRow("store name a number") << QByteArray(R"({"store_info": {"name": 5}})") << "\"name\" is not a text";
        QTest::newRow("store_info a list") << QByteArray(R"({"store_info": [1]})") << "\"store_info\" is not an object";
        QTest::newRow("products an object") << QByteArray(R"({"products": {}})") << "\"products\" is not a list";
        QTest::newRow("a product a number") << QByteArray(R"({"products": [1]})")
                                            << "\"products\" is not a list of objects";
        QTest::newRow("product name a number")
            << QByteArray(R"({"products": [{"product_name": 12}]})") << "\"product_name\" is not a text";
        // The code is one of the last sections of the bill. An error this late still discards
        // everything rendered before it, so no half-finished print-out is returned.
        QTest::newRow("QR link an object") << QByteArray(R"({"qr_code_url": {}})") << "\"qr_code_url\" is not a text";
    }

    void wrongShapeRendersNothing()
    {
        QFETCH(QByteArray, patch);
        QFETCH(QString, error);
        Json payload = orderPayload();
        // Lays the bad member over an otherwise valid payload, so the reported error can only come
        // from that member.
        payload.update(*parseJson(patch));
        QString got;
        QVERIFY(!ThermalReceiptEngine::render("invoice", payload, layout("receipt", 48), layout("kot", 48), kNow, &got));
        QCOMPARE(got, error);
    }

    // One byte per UTF-16 unit, so columns hold; nothing in a text can become a printer command.
    void textEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "Dosa 2x" << QByteArray("Dosa 2x");
        QTest::newRow("rupee sign") << QStringLiteral("₹45") << QByteArray("?45");
        // These letters exist in code page 437, which the print-out selects with ESC t 0, and
        // become one byte each, such as 0x82 for é.
        QTest::newRow("code page 437 letters") << QStringLiteral("Café ñ £") << QByteArray("Caf\x82 \xa4 \x9c");
        QTest::newRow("devanagari") << QStringLiteral("चाय") << QByteArray("???");
        // U+1F355 lies outside the basic plane and is a surrogate pair in a QString. Two question
        // marks keep the encoded length equal to the QString length that the column padding
        // counts.
        QTest::newRow("emoji is two units") << QStringLiteral("a\U0001F355b") << QByteArray("a??b");
        QTest::newRow("typographic marks") << QStringLiteral("\u2212 \u2013 \u2018x\u2019 \u201Cy\u201D")
                                           << QByteArray("- - 'x' \"y\"");
        // ESC, GS, the line feed and DEL each become a blank. Sent as they are, ESC @ inside a
        // name would reset the printer and a line feed would break the row.
        QTest::newRow("control characters blank") << QStringLiteral("A\x1b@B\x1dV\nC\x7f") << QByteArray("A @B V C ");
    }

    void textEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(EscPosWriter::encodeText(text), bytes);
    }

    // A product name with a rupee sign and a Devanagari word still fills the row exactly.
    void nonAsciiKeepsColumns()
    {
        // The name has 13 UTF-16 units, so it fits the 18 columns and gets 5 blanks. In UTF-8 it
        // takes 21 bytes; padding by bytes would cut it and shift the numbers.
        const Json payload{{"products", {{{"product_name", "चाय ₹ Special"}, {"quantity", 1},
                                          {"pricing_details", {{"selling_amount_including_tax", 20}}}}}}};
        const QByteArray bytes =
            ThermalReceiptEngine::renderInvoice(payload, only("receipt", 32, {sectionOf("products_table", {{"showHeader", false}})}), kNow)
                .value();
        QVERIFY(bytes.contains(QByteArray("??? ? Special          1      20\n")));
    }

    // Unsupported narrow widths still end: the name column never drops below one character.
    void narrowWidthEnds()
    {
        // A name cut into pieces of zero characters would never be used up, so the main point is
        // that this call returns. The layout of the rows at this width is left open.
        const QStringList tokens = body(invoiceTokens(orderPayload(), only("receipt", 10, {sectionOf("products_table")})));
        QVERIFY(!tokens.isEmpty());
        QCOMPARE(tokens.first(), QStringLiteral("BOLD ON"));
    }

    void dateText()
    {
        // Month, day, hour and minute are padded to two digits, and the 59 seconds are dropped
        // without rounding up to 00:06.
        QCOMPARE(ThermalReceiptEngine::dateText(QDateTime(QDate(2025, 1, 9), QTime(0, 5, 59))),
                 QStringLiteral("2025-01-09 00:05"));
        QCOMPARE(ThermalReceiptEngine::dateText(QDateTime(QDate(2025, 12, 31), QTime(23, 59))),
                 QStringLiteral("2025-12-31 23:59"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestThermalReceiptEngine)
} // namespace test_thermal_receipt_engine

#include "test_thermal_receipt_engine.moc"
