/*
 * Checks how a scanned invoice reading becomes a purchase entry, through three stages: the review
 * of its lines, the payment step and the entry body. The input is a small Json reading; line
 * review tests edit it through the review object and look at field texts, links and the outgoing
 * payload. Tests that load lists or search templates talk to one fake backend shared by the whole
 * class, so its answers must be registered before load() is awaited. The payment and entry tests
 * need no backend answers and work on values alone. Expected Json is compared as dumped text,
 * which makes key order and number form part of the result.
 */
#include "core/api_service.h"
#include "purchases/invoice_road_state.h"
#include "purchases/purchases_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QRegularExpression>
#include <QtTest>

namespace test_invoice_road_state {

namespace {
// Malformed text makes parse throw, so a typing slip in a test literal fails loudly instead of
// turning into an empty value.
Json J(const char *text) { return Json::parse(text); }

// The same constants register the fake answers and check the recorded request paths, so a path is
// changed in one place.
const QString kUnits = QStringLiteral("/units/");
const QString kGodowns = QStringLiteral("/godowns/");
const QString kRacks = QStringLiteral("/racks/");
const QString kTemplates = QStringLiteral("/product-combinations-templates/");

// A reading with these lines.
Json readingOf(const Json &lines, const char *invoiceDate = "2024-03-15")
{
    // The invoice id, date and supplier are filled in so that a test has to give only what it is
    // about. Passing an empty array as lines gives a reading with no products, which problems()
    // uses.
    return Json{{"job_status", "done"},
                {"response", Json{{"supplier_details", Json{{"supplier_name", "Kaveri Foods"}}},
                                  {"invoice_id", "INV-9"},
                                  {"invoice_date", invoiceDate},
                                  {"product_data", lines}}}};
}

// Makes generated barcodes predictable: the id comes back as GEN-ABCD1234. Every call gives the
// same id, so it cannot serve a test that needs barcodes to differ.
InvoiceLineReview::IdSource fixedId()
{
    return []() { return QStringLiteral("ABCD1234"); };
}
} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data fills the table for the slot
// without that ending. Because the Q_OBJECT class sits in a .cpp file, the moc include at the end
// is needed for it to link.
class TestInvoiceRoadState : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Templates by query: each search answers the list kept for its query, none for others.
    void answerSearches(const QMap<QString, Json> &byQuery)
    {
        // The map is captured by value because the handler runs later, during load(), when the
        // caller's temporary map is gone. A query without an entry gets a successful empty list,
        // which is different from a failed search: the pass goes on to the next line.
        backend->onHandler("POST", kTemplates, [byQuery](const RecordedRequest &r) {
            const QString query = fromStd(r.json().value("query", std::string()));
            return FakeResponse::envelope(200, byQuery.value(query, Json::array()));
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The backend is started once for the class; a failed start stops here, before init()
        // dereferences the pointer.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // Runs before each test function and each data row, so handlers and recorded requests of
        // one do not reach the next. The token update is awaited, so it has finished before the
        // test sends its first request.
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }

    // ---- the line review ----

    // The fields' start texts from a read line.
    void startTexts_data()
    {
        QTest::addColumn<QString>("line");
        // The order of these texts must match the list of fields built in startTexts(), as they
        // are compared by position.
        QTest::addColumn<QStringList>("want");   // quantity, rate, MRP, sell price, barcode, HSN
        QTest::newRow("whole decimal") << R"({"quantity": 2.0, "rate": 12.5, "mrp": 120, "selling_price": 99.5})"
                                       << QStringList{"2", "12.5", "120", "99.5", "GEN-ABCD1234", ""};
        // The MRP and sell price fields format differently: the read 99.5 shows as 99.50 in the
        // MRP field, while the sell price, absent here and so taken from the MRP, shows 99.5. The
        // numeric HSN code becomes text.
        QTest::newRow("fraction") << R"({"quantity": 2.5, "rate": "10", "mrp": 99.5, "hsn_sac_code": 1006})"
                                  << QStringList{"2.5", "10", "99.50", "99.5", "GEN-ABCD1234", "1006"};
        // A quantity goes as read, never cut to two decimals.
        QTest::newRow("loose weight") << R"({"quantity": 1.125, "rate": 10.125})"
                                      << QStringList{"1.125", "10.125", "0", "0", "GEN-ABCD1234", ""};
        QTest::newRow("loose weight as text") << R"({"quantity": "0.375", "rate": "480"})"
                                              << QStringList{"0.375", "480", "0", "0", "GEN-ABCD1234", ""};
        // An empty line still gets usable start values: quantity 1, zero amounts and a generated
        // barcode. Only the HSN stays empty.
        QTest::newRow("absent") << R"({})" << QStringList{"1", "0", "0", "0", "GEN-ABCD1234", ""};
        // A selling price of 0 counts as not read and gives way to the MRP. A barcode that was
        // read is kept, here turned from a number into text, and no GEN- one is made.
        QTest::newRow("selling 0 takes mrp") << R"({"selling_price": 0, "mrp": 120, "barcode": 890123})"
                                             << QStringList{"1", "0", "120", "120", "890123", ""};
        // An MRP that is not a number is shown as read instead of being replaced by 0. The
        // unreadable selling price then takes the MRP's text, so both fields show n/a for the user
        // to correct.
        QTest::newRow("texts") << R"({"quantity": "3", "mrp": "n/a", "selling_price": "abc"})"
                               << QStringList{"3", "0", "n/a", "n/a", "GEN-ABCD1234", ""};
    }
    void startTexts()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, want);
        InvoiceLineReview review(readingOf(Json::array({Json::parse(line.toStdString())})), std::nullopt,
                                 QStringLiteral("store-1"), fixedId());
        using F = InvoiceLineReview;
        // The inner parentheses are needed: without them the macro would split the braced list at
        // its commas.
        QCOMPARE((QStringList{review.field(0, F::Quantity), review.field(0, F::Rate), review.field(0, F::Mrp),
                              review.field(0, F::SellingPrice), review.field(0, F::Barcode), review.field(0, F::Hsn)}),
                 want);
        QCOMPARE(review.invoiceNumber(), QStringLiteral("INV-9"));
    }

    // Leaves out the id source, so the review's own generator is used. Two reviews of the same
    // reading must get different barcodes, each with eight upper-case hex digits after GEN-.
    void generatedBarcodesAreNewEachTime()
    {
        const Json reading = readingOf(Json::array({Json::object()}));
        InvoiceLineReview a(reading, std::nullopt, QStringLiteral("store-1"));
        InvoiceLineReview b(reading, std::nullopt, QStringLiteral("store-1"));
        const QRegularExpression form(QStringLiteral("^GEN-[0-9A-F]{8}$"));
        QVERIFY(form.match(a.field(0, InvoiceLineReview::Barcode)).hasMatch());
        QVERIFY(a.field(0, InvoiceLineReview::Barcode) != b.field(0, InvoiceLineReview::Barcode));
    }

    // A unit is chosen by its name or its code, wherever it stands in the list, so Pieces wins
    // over an earlier Kilogram. When nothing matches, the first unit is taken: Box with id 7,
    // although Kilogram has the lower id.
    void defaultUnit_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("want");
        QTest::newRow("Pieces by its name") << R"([{"id": 1, "name": "Kilogram", "code": "KG"}, {"id": 2, "name": "Pieces", "code": "PC"}])" << "2";
        QTest::newRow("first without a match") << R"([{"id": 7, "name": "Box"}, {"id": 1, "name": "Kilogram", "code": "KG"}])" << "7";
        // The name Numbers does not decide this row; the code nos does, and it is matched in lower
        // case too.
        QTest::newRow("code nos") << R"([{"id": 1, "name": "Kilogram"}, {"id": 3, "name": "Numbers", "code": "nos"}])" << "3";
    }
    void defaultUnit()
    {
        QFETCH(QString, units);
        QFETCH(QString, want);
        const Json list = Json::parse(units.toStdString());
        QCOMPARE(InvoiceLineReview::defaultUnitId(QList<Json>(list.begin(), list.end())), std::optional<QString>(want));
    }

    // The lists load in turn, then the defaults: a read unit stays, the first godown and its first rack
    // fill the gaps, a read rack of another godown goes, a godown without racks leaves none.
    void listsThenDefaults()
    {
        backend->on("POST", kUnits, FakeResponse::envelope(200, J(R"([{"id": 1, "name": "Kilogram", "code": "KG"}, {"id": 2, "name": "Pieces"}])")));
        backend->on("POST", kGodowns, FakeResponse::envelope(200, J(R"([{"id": 10, "name": "Main"}, {"id": 11, "name": "Back"}])")));
        // Rack 100 comes first in the list but belongs to godown 11. The first rack of godown 10
        // is therefore 101, which shows that racks are filtered by godown before the first is
        // taken.
        backend->on("POST", kRacks, FakeResponse::envelope(200, J(R"([{"id": 100, "godown": 11}, {"id": 101, "godown": 10}, {"id": 102, "godown": 10}])")));
        answerSearches({});
        const Json lines = J(R"([{"product_name": "A"}, {"product_name": "B", "unit_id": 1, "godown_id": 10, "rack_id": 100},
                                 {"product_name": "C", "godown_id": 12}])");
        InvoiceLineReview review(readingOf(lines), std::nullopt, QStringLiteral("store-1"), fixedId());
        QVERIFY(awaitTask(review.load()).ok());
        // The positions count from the reset in init(), so a request sent before load() would
        // shift them. They also prove that units, godowns and racks are asked for one after the
        // other.
        QCOMPARE(backend->requests().at(0).path, kUnits);
        QCOMPARE(backend->requests().at(1).path, kGodowns);
        QCOMPARE(backend->requests().at(2).path, kRacks);
        QCOMPARE(review.unitId(0), std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(review.godownId(0), std::optional<QString>(QStringLiteral("10")));
        QCOMPARE(review.rackId(0), std::optional<QString>(QStringLiteral("101")));
        QCOMPARE(review.unitId(1), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(review.rackId(1), std::optional<QString>(QStringLiteral("101")));
        QCOMPARE(review.rackId(2), std::optional<QString>());
        // A godown change drops the rack: the payload then sends none.
        review.setGodown(0, QStringLiteral("11"));
        // Godown 11 does have a rack, but changing the godown does not pick it: the defaults are
        // filled in by load(), and a later change leaves the rack open for the user.
        QCOMPARE(review.rackId(0), std::optional<QString>());
        QCOMPARE(review.racksOf(QStringLiteral("11")).size(), 1);
        // The key stays in the payload with a null value; it is not removed.
        QVERIFY(review.updatedData()["response"]["product_data"][0]["rack_id"].is_null());
        QVERIFY(!review.isLoading());
    }

    // Failed lists leave no defaults; smart linking runs all the same.
    void failedListsStillLink()
    {
        backend->on("POST", kUnits, FakeResponse::envelope(200, J(R"([{"id": 1, "name": "Pieces"}])")));
        // The short timeout turns the hanging godown answer into a failure after 200 ms, so the
        // test does not wait for the normal limit.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(200));
        backend->on("POST", kGodowns, FakeResponse::hang());
        answerSearches({{QStringLiteral("Milk"), J(R"([{"product_name": "Milk"}])")}});
        InvoiceLineReview review(readingOf(J(R"([{"product_name": "Milk"}])")), std::nullopt, QStringLiteral("s"), fixedId());
        QVERIFY(awaitTask(review.load()).ok());
        // The units were answered, yet the list is empty: one failed list discards the ones
        // already loaded. The failure also ends the sequence before racks are asked for, while
        // load() itself still reports success.
        QVERIFY(review.units().isEmpty());
        QCOMPARE(review.unitId(0), std::optional<QString>());
        QCOMPARE(backend->countOf("POST", kRacks), 0);
        QCOMPARE(review.suggestions(0).size(), 1);
    }

    // Ranking has three groups and ignores case: a name equal to the query, then names that
    // contain it, then the rest. Within a group the order found is kept, so Fresh Milk 500ml stays
    // before MILK SHAKE and Curd before Butter. The equal name milk comes from the other name key,
    // so both keys are read.
    void ranking()
    {
        const QList<Json> found{J(R"({"product_name": "Curd"})"), J(R"({"product_name": "Fresh Milk 500ml"})"),
                                J(R"({"product_combination_template_name": "milk"})"), J(R"({"product_name": "Butter"})"),
                                J(R"({"product_name": "MILK SHAKE"})")};
        QStringList names;
        for (const Json &t : InvoiceLineReview::ranked(found, QStringLiteral("Milk")))
            names << InvoiceLineReview::templateName(t);
        QCOMPARE(names, (QStringList{"milk", "Fresh Milk 500ml", "MILK SHAKE", "Curd", "Butter"}));
    }

    // One search per named line in order; the banner counts unlinked lines with a close match, and
    // "Link All" links only those; "Quick Link" takes the first suggestion whatever its name.
    void smartLinkingAndBanner()
    {
        backend->on("POST", kUnits, FakeResponse::envelope(200, Json::array()));
        backend->on("POST", kGodowns, FakeResponse::envelope(200, Json::array()));
        backend->on("POST", kRacks, FakeResponse::envelope(200, Json::array()));
        answerSearches({{QStringLiteral("Milk"), J(R"([{"product_name": "Curd", "id": 1}, {"product_name": "Milk", "id": 2}])")},
                        {QStringLiteral("Rice"), J(R"([{"product_name": "Basmati Rice 5kg", "id": 3}])")},
                        {QStringLiteral("Dal"), J(R"([{"product_name": "Lentils", "id": 4}])")}});
        // The second line has no name and causes no search. Soap is searched but has no entry in
        // the answers, so it gets an empty list.
        const Json lines = J(R"([{"product_name": "Milk"}, {}, {"product_name": "Rice"}, {"product_name": "Dal"}, {"product_name": "Soap"}])");
        InvoiceLineReview review(readingOf(lines), std::nullopt, QStringLiteral("store-1"), fixedId());
        QVERIFY(awaitTask(review.load()).ok());
        QStringList queries;
        for (const RecordedRequest &r : backend->requestsTo("POST", kTemplates))
            queries << fromStd(r.json().value("query", std::string()));
        QCOMPARE(queries, (QStringList{"Milk", "Rice", "Dal", "Soap"}));
        QVERIFY(!review.isSmartLinking());
        // Milk and Rice count, because a suggestion contains their name. Dal has only Lentils,
        // which is no close match, and Soap has no suggestion at all.
        QCOMPARE(review.bannerCount(), 2);
        review.link(4, J(R"({"product_name": "Lux Soap", "id": 9})"), InvoiceLineReview::LinkKind::Search);
        // Soap was not among the counted lines, so linking it by hand leaves the count at 2.
        QCOMPARE(review.bannerCount(), 2);
        review.linkAll();
        QVERIFY(review.isLinked(0) && review.isLinked(2) && !review.isLinked(3));
        // Template 2 was answered after Curd but is linked, because linking takes the first
        // suggestion after ranking, not the first one received.
        QCOMPARE(review.linkedTemplateId(0), QStringLiteral("2"));
        QVERIFY(!review.showsBanner());
        // An unnamed line is called by its position counted from 1, so index 1 appears as Item 2.
        QCOMPARE(review.unlinkedMessage(),
                 QStringLiteral("Please link all products before continuing. Unlinked: Item 2, Dal"));
        review.quickLink(3);
        QCOMPARE(review.linkedTemplateId(3), QStringLiteral("4"));
        // Dal is linked now, but the unnamed line at index 1 still is not, so the whole review is
        // not either.
        QVERIFY(!review.allLinked());
    }

    // A failed search ends the pass: the lines before keep their suggestions.
    void aFailedSearchStopsSmartLinking()
    {
        ApiService::setTimeoutOverride(std::chrono::milliseconds(200));
        backend->on("POST", kUnits, FakeResponse::envelope(200, Json::array()));
        backend->on("POST", kGodowns, FakeResponse::envelope(200, Json::array()));
        backend->on("POST", kRacks, FakeResponse::envelope(200, Json::array()));
        // The third answer is there to be left unused. If the pass went on after the Rice timeout,
        // Dal would receive it and the request count would be 3 instead of 2.
        backend->onSequence("POST", kTemplates, {FakeResponse::envelope(200, J(R"([{"product_name": "Milk"}])")),
                                                 FakeResponse::hang(),
                                                 FakeResponse::envelope(200, J(R"([{"product_name": "Dal"}])"))});
        InvoiceLineReview review(readingOf(J(R"([{"product_name": "Milk"}, {"product_name": "Rice"}, {"product_name": "Dal"}])")),
                                 std::nullopt, QStringLiteral("store-1"), fixedId());
        QVERIFY(awaitTask(review.load()).ok());
        QCOMPARE(backend->countOf("POST", kTemplates), 2);
        QCOMPARE(review.suggestions(0).size(), 1);
        QVERIFY(review.suggestions(2).isEmpty());
        // The flag must be cleared on the failure path as well, or the page would show linking as
        // still running.
        QVERIFY(!review.isSmartLinking());
    }

    // A smart link writes "120", a search link "120.0"; without prices the sell price is the MRP
    // field's number.
    void linkFormats_data()
    {
        QTest::addColumn<QString>("templ");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QStringList>("want");   // MRP, sell price, HSN, barcode, title, id
        // When several ids are present, products_combination_template_id wins: 5 is used, not 6.
        // The template has an MRP but no selling price, so the sell price becomes 120 and the 45
        // that was read is lost.
        QTest::newRow("smart") << R"({"products_combination_template_id": 5, "id": 6, "product_name": "Milk 1L", "mrp": 120, "gst_data": {"hsn_code": "0401"}})"
                               << false << QStringList{"120", "120", "0401", "GEN-ABCD1234", "Milk 1L", "5"};
        // What the template lacks stays as it was, here HSN 11. The MRP arrives as text and is
        // still parsed, giving 120.0, and the id is taken from product_id.
        QTest::newRow("search") << R"({"product_id": 7, "product_combination_template_name": "Milk", "mrp": "120", "selling_price": 99.5, "barcode": 8901})"
                                << true << QStringList{"120.0", "99.5", "11", "8901", "Milk", "7"};
        // Without prices the MRP field keeps its 40, but the sell price is still rewritten from
        // it, replacing the 45 that was read. A template without a name gets the title Unknown
        // Product.
        QTest::newRow("smart, no prices") << R"({"id": 8})" << false << QStringList{"40", "40", "11", "GEN-ABCD1234", "Unknown Product", "8"};
        QTest::newRow("search, no prices") << R"({})" << true << QStringList{"40", "40.0", "11", "GEN-ABCD1234", "Unknown Product", ""};
    }
    void linkFormats()
    {
        QFETCH(QString, templ);
        QFETCH(bool, search);
        QFETCH(QStringList, want);
        InvoiceLineReview review(readingOf(J(R"([{"product_name": "milk", "mrp": 40, "selling_price": 45, "hsn_sac_code": 11}])")),
                                 std::nullopt, QStringLiteral("store-1"), fixedId());
        review.link(0, Json::parse(templ.toStdString()), search ? InvoiceLineReview::LinkKind::Search : InvoiceLineReview::LinkKind::Smart);
        using F = InvoiceLineReview;
        QCOMPARE((QStringList{review.field(0, F::Mrp), review.field(0, F::SellingPrice), review.field(0, F::Hsn),
                              review.field(0, F::Barcode), review.lineTitle(0), review.linkedTemplateId(0)}),
                 want);
        // Holds for the row with an empty template too: a line counts as linked because link() was
        // called, even when the linked id is empty.
        QVERIFY(review.isLinked(0));
        review.unlink(0);
        QVERIFY(!review.isLinked(0));
        // Unlinking brings back the name from the reading, as the template's title goes with the
        // link.
        QCOMPARE(review.lineTitle(0), QStringLiteral("milk"));
        QCOMPARE(review.field(0, F::Mrp), want.at(0));   // the fields a link wrote stay
    }

    // The reviewed reading as the page shows it, every other key passed through.
    void payloadIsWhatThePageShows()
    {
        const Json lines = J(R"([{"product_name": "Milk", "quantity": 2.75, "rate": 10, "mrp": 30, "unit_id": 1, "godown_id": 10, "rack_id": 100, "extra": "kept"}])");
        Json reading = readingOf(lines, "15/03/2024");
        reading["response"]["supplier_details"]["supplier_gst_in"] = "29ABCDE1234F1Z5";
        InvoiceLineReview review(reading, QStringLiteral("501"), QStringLiteral("store-1"), fixedId());
        // Links, unlinks and links again, so that the payload shows only the last template: id 45
        // and nothing of 44. The HSN is set after the links because a link may overwrite that
        // field.
        review.link(0, J(R"({"id": 44, "product_name": "Milk 1L", "gst_data": {"hsn_code": "0401"}})"), InvoiceLineReview::LinkKind::Search);
        review.unlink(0);
        review.link(0, J(R"({"id": 45, "product_name": "Milk 500ml"})"), InvoiceLineReview::LinkKind::Smart);
        review.setField(0, InvoiceLineReview::Hsn, QStringLiteral("0402"));
        review.setField(0, InvoiceLineReview::SellingPrice, QStringLiteral("35"));
        review.setField(0, InvoiceLineReview::ExpiryDate, QStringLiteral("2026-12-31"));
        review.setGodown(0, QStringLiteral("11"));
        review.setInvoiceNumber(QStringLiteral(" INV-10 "));
        // The date is still 15/03/2024, so the review accepts a date read in another form and
        // passes it on unchanged.
        QVERIFY(!review.problem());
        // Keys that were in the reading keep their place and new ones follow at the end. Amounts
        // go out as decimals, so 10 becomes 10.0, while unit and godown ids become text. The
        // spaces around the invoice number are kept.
        QCOMPARE(fromStd(review.updatedData().dump()),
                 QStringLiteral(R"({"job_status":"done","response":{"supplier_details":{"supplier_name":"Kaveri Foods",)"
                                R"("supplier_gst_in":"29ABCDE1234F1Z5"},"invoice_id":" INV-10 ","invoice_date":"15/03/2024",)"
                                R"("product_data":[{"product_name":"Milk","quantity":2.75,"rate":10.0,"mrp":30.0,"unit_id":"1",)"
                                R"("godown_id":"11","rack_id":null,"extra":"kept","products_combination_template_id":"45",)"
                                R"("hsn_sac_code":"0402","barcode":"GEN-ABCD1234","manufactured_on_date":"1999-01-01",)"
                                R"("expiry_date":"2026-12-31","selling_price":35.0}]}})"));
        // 2.75 times 10 is 27.5, so the total uses the full quantity and is not rounded to whole
        // units.
        QCOMPARE(review.total(), 27.5);
    }

    void problems_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("want");
        QTest::addColumn<bool>("invoiceTab");
        // A field of -1 means that no field is edited, and an empty wanted text means no problem.
        // The line here is not linked to a template, so problem() does not cover linking;
        // allLinked() tells that separately.
        QTest::newRow("fine") << R"([{"product_name": "Milk"}])" << "2024-03-15" << -1 << "" << "" << false;
        QTest::newRow("no lines") << "[]" << "2024-03-15" << -1 << "" << "No invoice lines to enter" << false;
        QTest::newRow("quantity") << R"([{"product_name": "Milk"}])" << "2024-03-15" << int(InvoiceLineReview::Quantity) << ""
                                  << "Milk: Quantity is not a number" << false;
        QTest::newRow("cost") << R"([{"product_name": "Milk"}])" << "2024-03-15" << int(InvoiceLineReview::Rate) << "ten"
                              << "Milk: Cost Price is not a number" << false;
        // A decimal comma is not accepted as a number. The message names an unnamed line by its
        // position.
        QTest::newRow("unnamed sell") << R"([{}])" << "2024-03-15" << int(InvoiceLineReview::SellingPrice) << "1,5"
                                      << "Item 1: Sell Price is not a number" << false;
        // Month 13 does not exist, so the text cannot be read as a date. This is the row whose
        // problem belongs to the invoice tab.
        QTest::newRow("date") << R"([{"product_name": "Milk"}])" << "2024-13-45" << -1 << "" << "Please enter the invoice date as yyyy-MM-dd" << true;
    }
    void problems()
    {
        QFETCH(QString, lines);
        QFETCH(QString, date);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, want);
        QFETCH(bool, invoiceTab);
        InvoiceLineReview review(readingOf(Json::parse(lines.toStdString()), "2024-03-15"), std::nullopt, QStringLiteral("s"), fixedId());
        review.setInvoiceDate(date);
        if (field >= 0)
            review.setField(0, InvoiceLineReview::Field(field), text);
        const auto problem = review.problem();
        QCOMPARE(problem ? problem->text : QString(), want);
        // When there is no problem, the left side is false without reading the empty optional.
        QCOMPARE(problem && problem->onInvoiceTab, invoiceTab);
    }

    // The generator's published template as a line links to it.
    void publishedTemplate_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<QString>("want");
        // The first combination supplies the id and name, so 71 and Tea 250g replace 70 and Tea.
        // The child category is preferred to the parent. The id is written under three keys,
        // including the one that a link reads first.
        QTest::newRow("combinations")
            << R"({"product_template_id": 70, "product_name": "Tea", "child_category": "Leaf", "parent_category": "Drinks", "hsn_code": "0902",
                  "combinations": [{"combination_id": 71, "combination_name": "Tea 250g"}, {"combination_id": 72}]})"
            << R"({"id":71,"product_id":71,"products_combination_template_id":71,"product_name":"Tea 250g","product_combination_template_name":"Tea 250g","category_name":"Leaf","gst_data":{"hsn_code":"0902"}})";
        // With an empty combinations list the product's own id and name are used, the parent
        // category fills in for the missing child, and an absent HSN code becomes null.
        QTest::newRow("none") << R"({"id": 80, "product_name": "Coffee", "parent_category": "Drinks", "combinations": []})"
                              << R"({"id":80,"product_id":80,"products_combination_template_id":80,"product_name":"Coffee","product_combination_template_name":"Coffee","category_name":"Drinks","gst_data":{"hsn_code":null}})";
    }
    void publishedTemplate()
    {
        QFETCH(QString, published);
        QFETCH(QString, want);
        QCOMPARE(fromStd(InvoiceLineReview::templateFromPublished(Json::parse(published.toStdString())).dump()), want);
    }

    // ---- the payment step ----

    void amountDue_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<double>("due");
        QTest::newRow("40") << "40" << 75.0;
        QTest::newRow("200") << "200" << 0.0;
        // A negative payment counts as nothing paid and cannot raise the amount due above the
        // total. An overpayment such as 200 stops at 0 in the same way.
        QTest::newRow("-10") << "-10" << 115.0;
        QTest::newRow("empty") << "" << 115.0;
        QTest::newRow("text") << "abc" << 115.0;
    }
    void amountDue()
    {
        QFETCH(QString, paid);
        QFETCH(double, due);
        // 2 times 50 plus 1.5 times 10 gives 115. The third line has no quantity and adds nothing,
        // unlike in the line review, where an absent quantity starts at 1; it still counts as an
        // item.
        PaymentStepValue value(readingOf(J(R"([{"quantity": 2, "rate": 50}, {"quantity": "1.5", "rate": "10"}, {"rate": 5}])")));
        QCOMPARE(value.itemCount(), 3);
        QCOMPARE(value.total(), 115.0);
        QCOMPARE(value.due(), 115.0);
        value.setStatus(PaymentStepValue::kPartial);
        value.setAmountPaidText(paid);
        QCOMPARE(value.due(), due);
    }

    // "Paid" writes the total and sends it, "Unpaid" empties and sends 0, a part needs a number
    // between 0 and the total.
    void statuses_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("typed");   // after choosing; "-" types nothing
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<double>("sent");
        QTest::newRow("paid") << "Paid" << "-" << "1500.00" << "" << 1500.0;
        QTest::newRow("unpaid") << "Unpaid" << "-" << "" << "" << 0.0;
        QTest::newRow("part") << "Partially Paid" << "400" << "400" << "" << 400.0;
        // Choosing Paid first wrote the total, and switching to a part keeps that text. A part
        // equal to the total is refused until the user types a smaller amount.
        QTest::newRow("part kept from paid") << "Partially Paid" << "-" << "1500.00" << "A partial payment must be above 0 and below the total" << 1500.0;
        QTest::newRow("part, text") << "Partially Paid" << "x" << "x" << "Enter a valid amount paid" << 0.0;
        QTest::newRow("part, 0") << "Partially Paid" << "0" << "0" << "A partial payment must be above 0 and below the total" << 0.0;
        // A part goes in paise, checked as it goes.
        QTest::newRow("part, three decimals") << "Partially Paid" << "400.456" << "400.456" << "" << 400.46;
        // Rounding comes before the limits are checked: 0.004 becomes 0.00 and is refused as not
        // above 0. In the next row 1499.999 becomes 1500.00 and is refused as not below the total.
        QTest::newRow("part, under half a paisa") << "Partially Paid" << "0.004" << "0.004"
                                                  << "A partial payment must be above 0 and below the total" << 0.0;
        QTest::newRow("part, a hair under the total") << "Partially Paid" << "1499.999" << "1499.999"
                                                      << "A partial payment must be above 0 and below the total" << 1500.0;
    }
    void statuses()
    {
        QFETCH(QString, status);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QFETCH(double, sent);
        PaymentStepValue value(readingOf(J(R"([{"quantity": 3, "rate": 500}])")));
        // Starts from Paid so that the text already holds 1500.00. This lets the unpaid row prove
        // that the text is emptied and the kept row that it is not.
        value.setStatus(PaymentStepValue::kPaid);
        value.setStatus(status);
        // Typing has to follow the status, because setStatus() may write or empty the text itself.
        if (typed != QLatin1String("-"))
            value.setAmountPaidText(typed);
        QCOMPARE(value.amountPaidText(), text);
        QCOMPARE(value.problem().value_or(QString()), problem);
        QCOMPARE(value.amountToSend(), sent);
    }

    // ---- the entry ----

    void dateReader_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("want");
        QTest::newRow("iso") << "2024-03-15" << "2024-03-15";
        QTest::newRow("dd-MMM-yyyy") << "15-Mar-2024" << "2024-03-15";
        // The fifteenth is used because no month has that number, so day-first and month-first
        // texts can each be read in only one way.
        QTest::newRow("dd/MM/yyyy") << "15/03/2024" << "2024-03-15";
        QTest::newRow("MM/dd/yyyy") << "03/15/2024" << "2024-03-15";
        QTest::newRow("dd-MM-yyyy") << "15-03-2024" << "2024-03-15";
        QTest::newRow("yyyy/MM/dd") << "2024/03/15" << "2024-03-15";
        QTest::newRow("MMM dd, yyyy") << "Mar 15, 2024" << "2024-03-15";
        QTest::newRow("d-MMM-yyyy") << "5-Mar-2024" << "2024-03-05";
        QTest::newRow("not a date") << "2024-13-45" << "";
        // The whole text must fit a format; a valid date followed by other words is refused.
        QTest::newRow("left over") << "15/03/2024 extra" << "";
        QTest::newRow("empty") << "" << "";
    }
    void dateReader()
    {
        QFETCH(QString, text);
        QFETCH(QString, want);
        const std::optional<QDate> date = InvoiceEntry::readDate(text);
        // An unreadable text gives no date at all, which the comparison turns into an empty
        // string.
        QCOMPARE(date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QString(), want);
    }

    void items_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("want");
        // The selling price goes out as text, 35.0 in quotes, while cost and MRP stay numbers. A
        // null rack becomes an empty string.
        QTest::newRow("fraction kept")
            << R"({"products_combination_template_id": "45", "quantity": 2.75, "rate": 10, "mrp": 30.0, "selling_price": 35.0,
                  "godown_id": "10", "rack_id": null, "unit_id": "1", "barcode": "GEN-1", "manufactured_on_date": "2024-01-01", "expiry_date": "2025-01-01"})"
            << R"({"products_combination_template_id":"45","qty":2.75,"cost_amount_including_tax":10.0,"mrp":30.0,"selling_price_including_tax":"35.0","godown_id":"10","rack_id":"","unit_id":"1","barcode":"GEN-1","manufactured_on_date":"2024-01-01","expiry_date":"2025-01-01","purchase_date":"2024-03-15"})";
        // A quantity of 2.0 is sent as the whole number 2. Missing amounts become zero, missing
        // ids empty texts, and both dates get fixed defaults.
        QTest::newRow("whole, absent")
            << R"({"quantity": 2.0})"
            << R"({"products_combination_template_id":"","qty":2,"cost_amount_including_tax":0.0,"mrp":0.0,"selling_price_including_tax":"0.0","godown_id":"","rack_id":"","unit_id":"","barcode":"","manufactured_on_date":"1999-01-01","expiry_date":"2050-01-01","purchase_date":"2024-03-15"})";
        // An MRP that is present but unreadable falls back to the cost, 12.5, and the missing
        // selling price follows it. An absent MRP is treated differently: in body() it stays 0.0
        // although the rate is 50.
        QTest::newRow("mrp text, no selling price")
            << R"({"quantity": "3", "rate": "12.5", "mrp": "n/a"})"
            << R"({"products_combination_template_id":"","qty":3,"cost_amount_including_tax":12.5,"mrp":12.5,"selling_price_including_tax":"12.5","godown_id":"","rack_id":"","unit_id":"","barcode":"","manufactured_on_date":"1999-01-01","expiry_date":"2050-01-01","purchase_date":"2024-03-15"})";
        // With a readable MRP the missing selling price takes that, 120, and not the cost of 100.
        QTest::newRow("mrp 120, no selling price")
            << R"({"quantity": 1, "rate": 100, "mrp": 120})"
            << R"({"products_combination_template_id":"","qty":1,"cost_amount_including_tax":100.0,"mrp":120.0,"selling_price_including_tax":"120.0","godown_id":"","rack_id":"","unit_id":"","barcode":"","manufactured_on_date":"1999-01-01","expiry_date":"2050-01-01","purchase_date":"2024-03-15"})";
    }
    void items()
    {
        QFETCH(QString, line);
        QFETCH(QString, want);
        QCOMPARE(fromStd(InvoiceEntry::item(Json::parse(line.toStdString()), QStringLiteral("2024-03-15")).dump()), want);
    }

    void body_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("code");
        QTest::newRow("paid") << "Paid" << "PAID";
        QTest::newRow("part") << "Partially Paid" << "PARTIAL";
        QTest::newRow("unpaid") << "Unpaid" << "UNPAID";
    }
    void body()
    {
        QFETCH(QString, status);
        QFETCH(QString, code);
        const Json reading = readingOf(J(R"([{"quantity": 2, "rate": 50, "products_combination_template_id": "45"}])"), "15-Mar-2024");
        // The amount of 40 is passed on as given for all three statuses, so working out what was
        // paid is left to PaymentStepValue. The date is dereferenced directly, which needs a text
        // that readDate() can read.
        const auto fields = InvoiceEntry::fields(reading, QStringLiteral("store-1"), std::nullopt, status, 40,
                                                 *InvoiceEntry::readDate(QStringLiteral("15-Mar-2024")));
        // The date read as 15-Mar-2024 is sent in yyyy-MM-dd form, both for the entry and as the
        // purchase date of its item. The %1 is filled with the status code of the row.
        QCOMPARE(fromStd(PurchasesApi::entryBody(fields).dump()),
                 QStringLiteral(R"({"store_id":"store-1","store_access":true,"purchased_from_store_id":"","supplier_invoice_id":"INV-9",)"
                                R"("date":"2024-03-15","items":[{"products_combination_template_id":"45","qty":2,"cost_amount_including_tax":50.0,)"
                                R"("mrp":0.0,"selling_price_including_tax":"0.0","godown_id":"","rack_id":"","unit_id":"","barcode":"",)"
                                R"("manufactured_on_date":"1999-01-01","expiry_date":"2050-01-01","purchase_date":"2024-03-15"}],)"
                                R"("auto_post":true,"payment_status":"%1","amount_paid":40.0,"status":"PENDING"})").arg(code));
    }
};

DORMEK_TEST_MAIN(TestInvoiceRoadState)
} // namespace test_invoice_road_state

#include "test_invoice_road_state.moc"
