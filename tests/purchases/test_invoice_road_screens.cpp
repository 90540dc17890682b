/*
 * Drives the purchase-invoice pages against a fake HTTP backend, from reviewing the read lines
 * through the product search sheet and the payment step to the confirmation that creates the
 * entry. A test scripts the backend's answers, opens the window, pushes a page built from a small
 * invoice reading, acts on it by mouse and keyboard, and then checks labels, the navigator and the
 * recorded requests. The backend is shared and reset before each run, so answers have to be
 * scripted inside the test and before the page or sheet that asks for them. Where the order of
 * replies or an in-between state matters, a path is held and its requests are released one at a
 * time.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/event_bus.h"
#include "core/network_analyzer_service.h"
#include "core/spawn.h"
#include "purchases/invoice_road_state.h"
#include "purchases/payment_review_screens.h"
#include "purchases/product_details_screen.h"
#include "purchases/purchase_register.h"
#include "purchases/purchase_screen.h"
#include "support/pixels.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/write_button.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

namespace test_invoice_road_screens {

namespace {
Json J(const char *text) { return Json::parse(text); }

// The same constants are used to script, hold and count requests, so a path changed here moves the
// answers and the checks together.
const QString kTemplates = QStringLiteral("/product-combinations-templates/");
const QString kCreate = QStringLiteral("/create-purchase-entry/");
const QString kEntries = QStringLiteral("/view-purchase-entry/");

// Wraps the lines as a finished reading job. Supplier, invoice number and date are fixed, and
// later checks rely on them: the golden body expects "INV-9" and "2024-03-15", so changing either
// here breaks those comparisons.
Json readingOf(const Json &lines)
{
    return Json{{"job_status", "done"},
                {"response", Json{{"supplier_details", Json{{"supplier_name", "Kaveri Foods"}, {"supplier_gst_in", "33AAGCK4821M1Z7"}}},
                                  {"invoice_id", "INV-9"},
                                  {"invoice_date", "2024-03-15"},
                                  {"product_data", lines}}}};
}

// Lists the search words in the order the backend returns its recorded requests. A request without
// a query adds an empty string rather than being skipped, so positions in the list still match the
// requests and callers can use count() or mid() on it.
QStringList queries(const FakeBackend &backend)
{
    QStringList sent;
    for (const RecordedRequest &r : backend.requestsTo("POST", kTemplates))
        sent << fromStd(r.json().value("query", std::string()));
    return sent;
}
} // namespace

// Qt Test runs init and cleanup around each data row, not just around each test function, so no
// row can lean on what an earlier row opened or scripted.
class TestInvoiceRoadScreens : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase and used by every test; init clears what the previous run left in
    // it.
    FakeBackend *backend = nullptr;

    void openWindow()
    {
        // A fixed size keeps layout the same from run to run. The tests call this before they push
        // a page, since the navigator they push to belongs to the fixture's window.
        f.openWindow(QSize(1280, 800));
        f.showWindow();
    }

    // Templates by query; none for other queries.
    void answerSearches(const QMap<QString, Json> &byQuery)
    {
        // The map is captured by value because the handler is called long after this function has
        // returned. A query missing from the map gets a 200 with an empty array, so it counts as a
        // search that found nothing, not as a failed one.
        backend->onHandler("POST", kTemplates, [byQuery](const RecordedRequest &r) {
            return FakeResponse::envelope(200, byQuery.value(fromStd(r.json().value("query", std::string())), Json::array()));
        });
    }

    ProductDetailsScreen *openLines(const Json &lines)
    {
        // Searches must be scripted before this call, because smart linking asks for the line
        // names as soon as the page is up. The function returns once loading and linking are over,
        // or after five seconds; the wait's result is dropped, so a timeout shows up in the
        // caller's next check.
        auto *page = new ProductDetailsScreen(readingOf(lines), QStringLiteral("501"), QStringLiteral("store-1"));
        (void)f.navigator->push(page);
        // The guarded pointer turns null if the page is destroyed during the wait, which ends the
        // wait instead of reading a dead object.
        QPointer<ProductDetailsScreen> alive(page);
        (void)QTest::qWaitFor([alive]() { return !alive || (!alive->review()->isLoading() && !alive->review()->isSmartLinking()); }, 5000);
        return page;
    }

    QString text(QWidget *root, const QString &name) const
    {
        auto *label = root->findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If the backend does not start, the check below fails initTestCase, and Qt Test then runs
        // none of the test functions, which would otherwise dereference a null backend.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        // Waiting here means the access token is in place before a screen sends its first request.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        // Points the network probe at the fake backend, which answers it with 2048 bytes on the
        // next line, so probing does not depend on a real network.
        AdaptiveNetworkAnalyzerService::instance().setProbeUrls({backend->baseUrl() + QStringLiteral("/probe")});
        backend->on("GET", QStringLiteral("/probe"), FakeResponse::text(200, QByteArray(2048, 'x')));
        // Kilogram is listed before Pieces on purpose for the checks: a line that starts on "PC"
        // shows that the default unit is not simply the first in the list.
        backend->on("POST", QStringLiteral("/units/"), FakeResponse::envelope(200, J(R"([{"id": 2, "name": "Kilogram", "code": "KG"}, {"id": 1, "name": "Pieces", "code": "PC"}])")));
        backend->on("POST", QStringLiteral("/godowns/"), FakeResponse::envelope(200, J(R"([{"id": 10, "name": "Main"}, {"id": 11, "name": "Back"}])")));
        // Each godown has exactly one rack, R1 in 10 and B1 in 11, so a rack list filtered by
        // godown is recognised by its single entry.
        backend->on("POST", QStringLiteral("/racks/"), FakeResponse::envelope(200, J(R"([{"id": 100, "name": "R1", "godown": 10}, {"id": 101, "name": "B1", "godown": 11}])")));
    }
    void cleanup()
    {
        // Cleanup also runs after a test that failed early, so the host may not exist yet. Sheets
        // are closed from the top down until none is left, before the window that carries them
        // goes.
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // ---- the line review ----

    // The banner counts close matches ("1 smart match found", "2 smart matches found"); until every
    // line is linked the button names the unlinked lines; "Link All" hides the banner.
    void bannerAndUnlinkedLines_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("unlinked");
        // Milk has a template and Soap has none, so one match is counted and Soap is the line
        // still unlinked after "Link All".
        QTest::newRow("one") << R"([{"product_name": "Milk"}, {"product_name": "Soap"}])" << "1 smart match found" << "Soap";
        // "Rice" is answered with "Rice 5kg", which still counts as a close match. The third line
        // has no name and is therefore called by its position: index 2 becomes "Item 3".
        QTest::newRow("two") << R"([{"product_name": "Milk"}, {"product_name": "Rice"}, {}])" << "2 smart matches found" << "Item 3";
    }
    void bannerAndUnlinkedLines()
    {
        QFETCH(QString, lines);
        QFETCH(QString, banner);
        QFETCH(QString, unlinked);
        // Only Milk and Rice have templates here; Soap and the nameless line fall through to the
        // empty answer.
        answerSearches({{QStringLiteral("Milk"), J(R"([{"product_name": "Milk", "id": 1, "mrp": 30}])")},
                        {QStringLiteral("Rice"), J(R"([{"product_name": "Rice 5kg", "id": 2}])")}});
        openWindow();
        ProductDetailsScreen *page = openLines(Json::parse(lines.toStdString()));
        // The page opens on its tabs, not on the back arrow that a stray key would press.
        QTRY_VERIFY(page->tabs()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == page->tabs());
        QCOMPARE(text(page, "bannerText"), banner);
        QVERIFY(page->findChild<QWidget *>(QStringLiteral("smartLinkBanner"))->isVisibleTo(page));
        // By keyboard: Tab goes from the tabs to "Link All".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(page->findChild<QPushButton *>(QStringLiteral("linkAllButton"))->hasFocus());
        auto *next = page->findChild<QPushButton *>(QStringLiteral("continueButton"));
        QCOMPARE(next->text(), QStringLiteral("Link all the products"));
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("linkAllButton")), Qt::LeftButton);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("smartLinkBanner"))->isVisibleTo(page));
        // The button still takes the press while lines are unlinked; it answers with a message
        // naming them and leaves the page where it is.
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please link all products before continuing. Unlinked: ") + unlinked);
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(page));
        QCOMPARE(text(page->findChild<QWidget *>(QStringLiteral("lineCard0")), "lineTitle"),
                 InvoiceLineReview::templateName(page->review()->suggestions(0).first()));
    }

    // Once all are linked: an unreadable invoice date opens "Invoice Info" with its message; a
    // readable one goes on to the payment step with the reviewed reading.
    void continueChecksTheInvoiceDate()
    {
        answerSearches({{QStringLiteral("Milk"), J(R"([{"product_name": "Milk", "id": 1, "mrp": 30}])")}});
        openWindow();
        ProductDetailsScreen *page = openLines(J(R"([{"product_name": "Milk", "quantity": 2, "rate": 25}])"));
        // The total is already worked out before the line is linked: 2 × 25 = 50.00.
        QCOMPARE(text(page, "totalValue"), QStringLiteral("₹50.00"));
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("quickLinkButton")), Qt::LeftButton);
        auto *next = page->findChild<QPushButton *>(QStringLiteral("continueButton"));
        QCOMPARE(next->text(), QStringLiteral("Continue to Payment"));
        auto *date = page->findChild<QLineEdit *>(QStringLiteral("invoiceDateField"));
        date->clear();
        // The text has a proper date shape but names a day that does not exist, so checking the
        // pattern alone would let it through.
        QTest::keyClicks(date, QStringLiteral("31/02/2024"));
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please enter the invoice date as yyyy-MM-dd"));
        // Index 1 is the "Invoice Info" tab, the one that holds the field to correct.
        QCOMPARE(page->tabs()->currentIndex(), 1);
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(page));
        date->clear();
        // A month written as a word is accepted too, although the message names only yyyy-MM-dd.
        QTest::keyClicks(date, QStringLiteral("15-Mar-2024"));
        QTest::mouseClick(next, Qt::LeftButton);
        // The cast gives null until the payment page is current, so the wait ends on the right
        // kind of page and the cast below it cannot be null.
        QTRY_VERIFY(qobject_cast<PaymentInformationScreen *>(f.navigator->currentPage()));
        auto *payment = qobject_cast<PaymentInformationScreen *>(f.navigator->currentPage());
        QCOMPARE(payment->value().total(), 50.0);
        QCOMPARE(text(payment, "totalProductsValue"), QStringLiteral("1 Items"));
    }

    // The unit and godown drop-downs show the defaults; a godown change clears the rack.
    void godownChangeClearsTheRack()
    {
        // With no templates at all the line stays unlinked, which shows that its unit, godown and
        // rack can be chosen regardless.
        answerSearches({});
        openWindow();
        ProductDetailsScreen *page = openLines(J(R"([{"product_name": "Milk"}])"));
        auto *card = page->findChild<QWidget *>(QStringLiteral("lineCard0"));
        QCOMPARE(card->findChild<QComboBox *>(QStringLiteral("unitChoice"))->currentText(), QStringLiteral("PC"));
        auto *godown = card->findChild<QComboBox *>(QStringLiteral("godownChoice"));
        auto *rack = card->findChild<QComboBox *>(QStringLiteral("rackChoice"));
        QCOMPARE(godown->currentText(), QStringLiteral("Main"));
        QCOMPARE(rack->currentText(), QStringLiteral("R1"));
        // Scrolling the page over a drop-down does not change it.
        card->findChild<QLineEdit *>(QStringLiteral("quantityField"))->setFocus();
        // An angle delta of -120 is one wheel notch down, which would move an ordinary combo box
        // from "Main" to "Back". The quantity field has been given the focus first, so the
        // drop-down meets the wheel unfocused.
        QWheelEvent wheel(QPointF(5, 5), godown->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(godown, &wheel);
        QCOMPARE(godown->currentText(), QStringLiteral("Main"));
        // The review's own value is checked as well as the visible text, since the two could drift
        // apart.
        QCOMPARE(page->review()->godownId(0), std::optional<QString>(QStringLiteral("10")));
        godown->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to stand for the user's pick.
        Q_EMIT godown->activated(1);
        QCOMPARE(page->review()->rackId(0), std::optional<QString>());
        // An index of -1 means no rack is selected. The old rack R1 belongs to godown 10, and the
        // list now offers just B1 of godown 11, without picking it for the user.
        QCOMPARE(rack->currentIndex(), -1);
        QCOMPARE(rack->count(), 1);
        QCOMPARE(rack->itemText(0), QStringLiteral("B1"));
    }

    // ---- the search sheet ----

    // The line's name is searched at once; typing waits for a pause and sends one search; the
    // latest query's answer is shown; a chosen card links the line in the search form and closes.
    void searchSheet()
    {
        // "s" has no entry and so gets an empty answer. That makes a late reply to "s" easy to
        // notice: it would wipe out the card found for "sun".
        answerSearches({{QStringLiteral("Oil"), J(R"([{"product_name": "Groundnut Oil", "id": 3}])")},
                        {QStringLiteral("sun"), J(R"([{"product_name": "Sunflower Oil 5 L", "id": 4, "mrp": 900,
                                                       "gst_data": {"hsn_code": "1512", "cgst_percent": 2.5}}])")}});
        openWindow();
        ProductDetailsScreen *page = openLines(J(R"([{"product_name": "Oil", "mrp": 800}])"));
        // The search is started without waiting for it, because it stays open with the sheet and
        // the test has to work that sheet meanwhile.
        spawn(page->searchAndLink(0));
        QTRY_VERIFY(qobject_cast<ProductSearchSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<ProductSearchSheet *>(f.host->topModalContent());
        QCOMPARE(sheet->searchField()->text(), QStringLiteral("Oil"));
        QTRY_VERIFY(sheet->searchField()->hasFocus());
        QTRY_COMPARE(sheet->results().size(), 1);
        QCOMPARE(queries(*backend).count(QStringLiteral("Oil")), 2);   // smart linking, then the sheet

        // From here replies wait until the test releases them, which lets it answer the later
        // query before the earlier one.
        backend->hold("POST", kTemplates);
        sheet->searchField()->clear();
        QTest::keyClicks(sheet->searchField(), QStringLiteral("s"));
        QTRY_COMPARE(backend->heldCount("POST", kTemplates), 1);
        // Two more letters typed in one go lead to one more request, for "sun"; "su" is never
        // asked.
        QTest::keyClicks(sheet->searchField(), QStringLiteral("un"));
        QTRY_COMPARE(backend->heldCount("POST", kTemplates), 2);
        // The first two entries are the searches for "Oil". Exactly "s" and "sun" follow, so
        // emptying the field sent no search of its own.
        QCOMPARE(queries(*backend).mid(2), (QStringList{"s", "sun"}));
        // The newest request, "sun", is answered first and ends the loading, even though "s" is
        // still open.
        QVERIFY(backend->release("POST", kTemplates, FakeBackend::Which::Newest));
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->results().size(), 1);
        // Now the outdated empty answer to "s" arrives. The check after it makes sure the
        // sunflower card is still there.
        QVERIFY(backend->release("POST", kTemplates));
        QTRY_COMPARE(backend->heldCount("POST", kTemplates), 0);
        QCOMPARE(InvoiceLineReview::templateName(sheet->results().first()), QStringLiteral("Sunflower Oil 5 L"));

        // By keyboard: Tab goes from the field to the first card, Space links it.
        auto *card = sheet->findChild<QPushButton *>(QStringLiteral("templateCard0"));
        QTRY_VERIFY(card->isVisible());
        sheet->searchField()->setFocus();
        QTRY_VERIFY(sheet->searchField()->hasFocus());
        QTest::keyClick(sheet->searchField(), Qt::Key_Tab);
        QVERIFY(card->hasFocus());
        QTest::keyClick(card, Qt::Key_Space);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QVERIFY(page->review()->isLinked(0));
        // The template's price replaces the 800 read from the invoice, and the whole number 900
        // becomes the text "900.0".
        QCOMPARE(page->review()->field(0, InvoiceLineReview::Mrp), QStringLiteral("900.0"));
        QCOMPARE(page->review()->field(0, InvoiceLineReview::Hsn), QStringLiteral("1512"));
    }

    // A template whose publish may have been carried out closes the generator saying so, and the search
    // sheet that opened it asks its query again: the results show whether it was published, instead of
    // offering to add the same product again.
    void aTemplateThatMayHaveBeenPublishedIsSearchedAgain()
    {
        answerSearches({{QStringLiteral("Oil"), J(R"([{"product_name": "Groundnut Oil", "id": 3}])")}});
        backend->on("POST", "/create-product-template-from-ai/",
                    FakeResponse::envelope(200, J(R"({"product_template_id": "tpl-7", "product_name": "Oil",
                                                      "slug": "oil", "combinations": []})"), "ok"));
        // Creating the template is answered but publishing it hangs, so the client times out
        // without knowing whether the publish was carried out.
        backend->on("PUT", "/update-product-template/", FakeResponse::hang());
        openWindow();
        registerAppScreens(ScreenRegistry::instance());
        ProductDetailsScreen *page = openLines(J(R"([{"product_name": "Oil"}])"));
        spawn(page->searchAndLink(0));
        QTRY_VERIFY(qobject_cast<ProductSearchSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<ProductSearchSheet *>(f.host->topModalContent());
        QTRY_COMPARE(sheet->results().size(), 1);
        // Taken as a starting count, so the later check asks for one more search, however many
        // smart linking and the sheet have sent so far.
        const qsizetype asked = queries(*backend).count(QStringLiteral("Oil"));

        sheet->findChild<QPushButton *>(QStringLiteral("addNewProductButton"))->click();
        QWidget *generator = nullptr;
        // The assignment sits inside the condition because the macro evaluates it again on each
        // try, until a sheet other than the search sheet is on top.
        QTRY_VERIFY((generator = f.host->topModalContent()) && generator != sheet);
        generator->findChild<QPushButton *>(QStringLiteral("aiGenerateButton"))->click();
        QTRY_COMPARE(generator->findChild<QLineEdit *>(QStringLiteral("slug"))->text(), QStringLiteral("oil"));
        // Shortened only after the generated form has been filled, so the generation itself keeps
        // the usual timeout and the hanging publish is given up after 300 ms.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        generator->findChild<QPushButton *>(QStringLiteral("aiPublishButton"))->click();
        QTRY_COMPARE(f.host->topModalContent(), sheet);
        QTRY_COMPARE(queries(*backend).count(QStringLiteral("Oil")), asked + 1);
        // The publish went out once: after the timeout the search is repeated, not the write.
        QCOMPARE(backend->countOf("PUT", "/update-product-template/"), 1);
        QVERIFY(!page->review()->isLinked(0));
    }

    // After cards of one search, a new search that fails (no answer, a refusal) shows no cards but its
    // failure in place with Retry, which searches again; one that finds nothing says so; loading shows at once.
    void aFailedSearchIsNotStaleCards_data()
    {
        QTest::addColumn<QString>("answer");
        // The panel state is stored as an int, a type Qt Test can hold in a column and print
        // without any registration.
        QTest::addColumn<int>("showing");
        QTest::addColumn<QString>("emptyTitle");
        QTest::newRow("no answer") << "hang" << int(StatePanel::Showing::Failure) << QString();
        QTest::newRow("refused") << "refuse" << int(StatePanel::Showing::Failure) << QString();
        QTest::newRow("nothing found") << "empty" << int(StatePanel::Showing::Empty) << "No products found";
        QTest::newRow("found") << "found" << int(StatePanel::Showing::Content) << QString();
    }

    void aFailedSearchIsNotStaleCards()
    {
        QFETCH(QString, answer);
        QFETCH(int, showing);
        QFETCH(QString, emptyTitle);
        const Json groundnut = J(R"([{"product_name": "Groundnut Oil", "id": 3}])");
        answerSearches({{QStringLiteral("Oil"), groundnut}});
        openWindow();
        ProductDetailsScreen *page = openLines(J(R"([{"product_name": "Oil"}])"));
        spawn(page->searchAndLink(0));
        QTRY_VERIFY(qobject_cast<ProductSearchSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<ProductSearchSheet *>(f.host->topModalContent());
        // With no typing pause the single key below searches at once.
        sheet->setSearchDelay(std::chrono::milliseconds(0));
        auto *panel = sheet->findChild<StatePanel *>(QStringLiteral("searchPanel"));
        QVERIFY(panel);
        // The cards of the first search must be there before the second begins, or the test could
        // not tell stale cards from none.
        QTRY_COMPARE(sheet->results().size(), 1);
        QCOMPARE(panel->showing(), StatePanel::Showing::Content);

        const bool hangs = answer == QStringLiteral("hang");
        if (hangs) {
            // A second is long enough to see the loading state before the hanging request times
            // out.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(1000));
            backend->on("POST", kTemplates, FakeResponse::hang());
        } else if (answer == QStringLiteral("refuse")) {
            backend->on("POST", kTemplates, FakeResponse::json(500, Json::object({{"message", "Search is down"}})));
        } else {
            answerSearches({{QStringLiteral("Oilx"), answer == QStringLiteral("found") ? J(R"([{"product_name": "Oil X", "id": 5}])")
                                                                                       : Json::array()}});
        }
        // A hanging request stays in loading by itself. The other answers would come back too
        // quickly to observe that, so they are held until the progress bar has been checked.
        if (!hangs)
            backend->hold("POST", kTemplates);
        // The letter is added to the "Oil" already in the field, so the query becomes "Oilx", the
        // key scripted above.
        QTest::keyClicks(sheet->searchField(), QStringLiteral("x"));
        QTRY_VERIFY(sheet->isLoading());
        // The cards of "Oil" stay under the bar only while "Oilx" is asked.
        QVERIFY(panel->findChild<QWidget *>(QStringLiteral("screenProgress"))->isVisible());
        if (!hangs) {
            QTRY_COMPARE(backend->heldCount("POST", kTemplates), 1);
            QVERIFY(backend->release("POST", kTemplates));
        }
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(int(panel->showing()), showing);
        // The outcome is told inside the sheet alone, so no snack bar may appear, not even for a
        // failure.
        QCOMPARE(snackText(f.host), QString());
        if (showing == int(StatePanel::Showing::Content)) {
            QCOMPARE(InvoiceLineReview::templateName(sheet->results().first()), QStringLiteral("Oil X"));
            QTRY_VERIFY(sheet->findChild<QPushButton *>(QStringLiteral("templateCard0"))->isVisible());
            return;
        }
        QVERIFY(sheet->results().isEmpty());
        // Waits for the card widget to be gone altogether, not merely hidden, since a widget may
        // be deleted in a later turn of the event loop.
        QTRY_VERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("templateCard0")));
        if (showing == int(StatePanel::Showing::Empty)) {
            QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), emptyTitle);
            return;
        }
        auto *words = panel->findChild<QLabel *>(QStringLiteral("searchError"));
        QVERIFY(words && words->isVisible() && !words->text().isEmpty());
        auto *retry = panel->findChild<QPushButton *>(QStringLiteral("searchRetry"));
        QVERIFY(retry && retry->isVisible());
        // The override is lifted before the retry, so the second attempt is not cut short by the
        // timeout that made the first one fail.
        ApiService::setTimeoutOverride(std::nullopt);
        answerSearches({{QStringLiteral("Oilx"), groundnut}});
        retry->click();
        // The hold set earlier still applies to these rows, so their retry has to be released too;
        // the hanging row never set one.
        if (!hangs) {
            QTRY_COMPARE(backend->heldCount("POST", kTemplates), 1);
            QVERIFY(backend->release("POST", kTemplates));
        }
        QTRY_COMPARE(sheet->results().size(), 1);
        QCOMPARE(panel->showing(), StatePanel::Showing::Content);
        QTRY_VERIFY(sheet->findChild<QPushButton *>(QStringLiteral("templateCard0"))->isVisible());
    }

    // ---- the payment step ----

    void paymentStatuses()
    {
        openWindow();
        // The total is 2 × 50 + 1.5 × 10 = 115, the figure the amounts below are derived from.
        auto *page = new PaymentInformationScreen(readingOf(J(R"([{"quantity": 2, "rate": 50}, {"quantity": 1.5, "rate": 10}])")),
                                                  QStringLiteral("store-1"), QStringLiteral("501"));
        (void)f.navigator->push(page);
        QTRY_VERIFY(page->isVisible());
        auto *amount = page->findChild<QLineEdit *>(QStringLiteral("amountPaidField"));
        // No amount is asked for until a status that needs one is chosen.
        QVERIFY(!amount->isVisibleTo(page));
        page->chooseStatus(PaymentStepValue::kPaid);
        QVERIFY(amount->isVisibleTo(page));
        // "Paid" fills in the whole total and locks the field, which leaves nothing due.
        QCOMPARE(amount->text(), QStringLiteral("115.00"));
        QVERIFY(amount->isReadOnly());
        // Settled by "Paid", the field is tinted green; typed again, it is plain.
        const auto ground = [amount] { return pixelAt(amount, QPoint(amount->width() - 6, amount->height() / 2)); };
        // One pixel near the right edge at mid-height stands for the field's background; a
        // tolerance of 4 allows for small differences in rendering.
        QVERIFY2(colourNear(ground(), QColor(0xF0, 0xFD, 0xF4), 4), qPrintable(ground().name()));
        QCOMPARE(text(page, "amountDueValue"), QStringLiteral("₹ 0.00"));
        page->chooseStatus(PaymentStepValue::kPartial);
        QVERIFY2(!colourNear(ground(), QColor(0xF0, 0xFD, 0xF4), 4), qPrintable(ground().name()));
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("40"));
        // 115 less the 40 typed leaves 75 due, updated while typing and without leaving the field.
        QCOMPARE(text(page, "amountDueValue"), QStringLiteral("₹ 75.00"));
        page->findChild<QLineEdit *>(QStringLiteral("transactionIdField"))->setText(QStringLiteral("UPI-1"));
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("reviewConfirmButton")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ReviewConfirmScreen *>(f.navigator->currentPage()));
        auto *review = f.navigator->currentPage();
        QCOMPARE(text(review, "paymentStatusValue"), QStringLiteral("Partially Paid"));
        QCOMPARE(text(review, "transactionIdValue"), QStringLiteral("UPI-1"));
        QCOMPARE(text(review, "grandTotalValue"), QStringLiteral("₹115.00"));
        // Line widgets are numbered from zero, so this is the second line, whose quantity appears
        // as "1.5" without padding.
        QCOMPARE(review->findChild<QWidget *>(QStringLiteral("reviewLine1"))->findChild<QLabel *>(QStringLiteral("quantitySquare"))->text(),
                 QStringLiteral("1.5"));
        f.navigator->pop();
        // After going back, "Unpaid" hides the field and sends zero, although 40 had been typed
        // into it before.
        page->chooseStatus(PaymentStepValue::kUnpaid);
        QVERIFY(!amount->isVisibleTo(page));
        QCOMPARE(page->value().amountToSend(), 0.0);
    }

    // What is shown is what is sent, down to the request's text: a total that binary sums to
    // 8112.639999999999 shows and goes as 8112.64, a partial 100.456 goes as 100.46, and quantities
    // read as 1.125 and 0.375 reach the body as read.
    void goldenBody_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("typed");       // the partial amount; empty for "Paid"
        QTest::addColumn<QString>("fieldText");   // the Paid field after typing
        QTest::addColumn<QString>("grandTotal");
        // A flat list in steps of three, so its length must be a multiple of three.
        QTest::addColumn<QStringList>("items");   // template id, qty, cost as they go
        QTest::addColumn<QString>("tail");
        // 10 × 420 + 20 × 135.5 + 12 × 100.22 = 4200 + 2710 + 1202.64 = 8112.64. The reading says
        // 98.5 for the oil; the changed rate has to reach both the total and the request.
        QTest::newRow("paid, the oil line changed to 100.22")
            << R"([{"products_combination_template_id": "41", "product_name": "Rice", "quantity": 10, "rate": 420},
                   {"products_combination_template_id": "42", "product_name": "Dal", "quantity": 20, "rate": 135.5},
                   {"products_combination_template_id": "43", "product_name": "Oil", "quantity": 12, "rate": 98.5}])"
            << "Paid" << "" << "8112.64" << "₹8112.64" << QStringList{"41", "10", "420.0", "42", "20", "135.5", "43", "12", "100.22"}
            << R"("payment_status":"PAID","amount_paid":8112.64,"status":"PENDING"})";
        // 1.125 × 44 + 0.375 × 480 = 49.50 + 180 = 229.50. The tea quantity is read as a string
        // yet sent as a number. The field keeps 100.456 as typed, and the rounding to 100.46 shows
        // in the request.
        QTest::newRow("part paid, loose quantities")
            << R"([{"products_combination_template_id": "51", "product_name": "Sugar", "quantity": 1.125, "rate": 44},
                   {"products_combination_template_id": "52", "product_name": "Tea", "quantity": "0.375", "rate": 480}])"
            << "Partially Paid" << "100.456" << "100.456" << "₹229.50" << QStringList{"51", "1.125", "44.0", "52", "0.375", "480.0"}
            << R"("payment_status":"PARTIAL","amount_paid":100.46,"status":"PENDING"})";
    }
    void goldenBody()
    {
        QFETCH(QString, lines);
        QFETCH(QString, status);
        QFETCH(QString, typed);
        QFETCH(QStringList, items);
        QFETCH(QString, tail);
        // The last argument supplies a fixed code in place of a changing one, which makes the
        // barcode "GEN-ABCD1234" predictable enough to compare.
        InvoiceLineReview lineReview(readingOf(Json::parse(lines.toStdString())), QStringLiteral("501"), QStringLiteral("store-1"),
                                     []() { return QStringLiteral("ABCD1234"); });
        // The line count tells the two rows apart: the three-line row gets its oil rate changed,
        // and the two-line row goes on as read.
        if (lineReview.lineCount() == 3)
            lineReview.setField(2, InvoiceLineReview::Rate, QStringLiteral("100.22"));
        openWindow();
        auto *page = new PaymentInformationScreen(lineReview.updatedData(), QStringLiteral("store-1"), QStringLiteral("501"));
        (void)f.navigator->push(page);
        QTRY_VERIFY(page->isVisible());
        page->chooseStatus(status);
        auto *amount = page->findChild<QLineEdit *>(QStringLiteral("amountPaidField"));
        if (!typed.isEmpty()) {
            amount->clear();
            QTest::keyClicks(amount, typed);
        }
        // QTEST fetches the expected column by name, which is why fieldText and grandTotal are not
        // fetched at the top.
        QTEST(amount->text(), "fieldText");
        QTest::mouseClick(page->findChild<QPushButton *>(QStringLiteral("reviewConfirmButton")), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<ReviewConfirmScreen *>(f.navigator->currentPage()));
        auto *review = f.navigator->currentPage();
        QTEST(text(review, "grandTotalValue"), "grandTotal");
        backend->on("POST", kCreate, FakeResponse::envelope(201, Json()));
        auto *confirm = review->findChild<QPushButton *>(QStringLiteral("confirmPurchaseButton"));
        // A confirmation takes only a press made after it was shown.
        QTRY_VERIFY(!confirm->property(kPressesDead).toBool());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kCreate), 1);
        QStringList sent;
        // Builds the expected items from the triples. Fields missing from the reading are expected
        // with their fallback values, such as an empty godown and an mrp of 0.0.
        for (qsizetype i = 0; i < items.size(); i += 3)
            sent << QStringLiteral(R"({"products_combination_template_id":"%1","qty":%2,"cost_amount_including_tax":%3,)"
                                   R"("mrp":0.0,"selling_price_including_tax":"0.0","godown_id":"","rack_id":"","unit_id":"",)"
                                   R"("barcode":"GEN-ABCD1234","manufactured_on_date":"1999-01-01","expiry_date":"2050-01-01",)"
                                   R"("purchase_date":"2024-03-15"})")
                        .arg(items[i], items[i + 1], items[i + 2]);
        // The raw bytes are compared, not parsed JSON, so key order and number form count as well:
        // a quantity of 10 must not turn into 10.0, and a rate of 420 has to go as 420.0.
        QCOMPARE(QString::fromUtf8(backend->requestsTo("POST", kCreate).first().body),
                 QStringLiteral(R"({"store_id":"store-1","store_access":true,"purchased_from_store_id":"501",)"
                                R"("supplier_invoice_id":"INV-9","date":"2024-03-15","items":[)") +
                     sent.join(QLatin1Char(',')) + QStringLiteral(R"(],"auto_post":true,)") + tail);
    }

    // ---- review and confirm ----

    // 200 and 201 create: green words, the road closes to the first page and every register
    // reloads; a refusal keeps the page with the back-end's words; one request per tap.
    void confirm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("200") << 200 << "" << "" << "Purchase entry created successfully!";
        QTest::newRow("201") << 201 << "" << "" << "Purchase entry created successfully!";
        // When both texts are present, the one in the response is shown rather than the message;
        // the next two rows step down to the message and then to a fixed sentence.
        QTest::newRow("refused, response") << 400 << "Duplicate invoice" << "Bad request" << "Duplicate invoice";
        QTest::newRow("refused, message") << 400 << "" << "Bad request" << "Bad request";
        QTest::newRow("refused, no words") << 400 << "" << "" << "Failed to create purchase entry";
    }
    void confirm()
    {
        QFETCH(int, status);
        QFETCH(QString, response);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The register asks for its entries as soon as it is pushed, so the answer has to be there
        // first.
        backend->on("POST", kEntries, FakeResponse::envelope(200, Json{{"vouchers", Json::array()}, {"count", 0}}));
        openWindow();
        // The register lies at the bottom with a placeholder above it. Success must therefore
        // close two pages, which a single step back would not do.
        auto *registerPage = new PurchaseScreen(QStringLiteral("store-1"), QStringLiteral("Dosa Corner"));
        (void)f.navigator->push(registerPage);
        QTRY_COMPARE(backend->countOf("POST", kEntries), 1);
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Lines"), QStringLiteral("Lines"), {}));
        // The last argument is the total for the one line: 2.75 × 10 = 27.5.
        auto *review = new ReviewConfirmScreen(readingOf(J(R"([{"quantity": 2.75, "rate": 10, "products_combination_template_id": "45"}])")),
                                               QStringLiteral("Paid"), QString(), QStringLiteral("store-1"), std::nullopt, 27.5);
        (void)f.navigator->push(review);
        QTRY_VERIFY(review->isVisible());
        // Holding the reply keeps the first request open while the second click arrives.
        backend->hold("POST", kCreate);
        // An empty text is sent as a JSON null rather than as an empty string, so the row has no
        // response words at all.
        backend->on("POST", kCreate, FakeResponse::envelope(status, response.isEmpty() ? Json() : Json(toStd(response)), message));
        auto *confirm = review->findChild<QPushButton *>(QStringLiteral("confirmPurchaseButton"));
        QTRY_VERIFY(!confirm->property(kPressesDead).toBool());
        QTest::mouseClick(confirm, Qt::LeftButton);
        // This click lands while the first request is under way and must not start another.
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kCreate), 1);
        QVERIFY(review->isSubmitting());
        QVERIFY(backend->release("POST", kCreate));
        QTRY_COMPARE(snackText(f.host), shown);
        // Counted again after the reply, which also catches a second request that was merely
        // delayed.
        QCOMPARE(backend->countOf("POST", kCreate), 1);
        const Json body = backend->requestsTo("POST", kCreate).first().json();
        // The dumped text shows the type as well as the value: the quantity is a bare number,
        // while the date and status carry quotes.
        QCOMPARE(fromStd(body["items"][0]["qty"].dump()), QStringLiteral("2.75"));
        QCOMPARE(fromStd(body["date"].dump()), QStringLiteral("\"2024-03-15\""));
        QCOMPARE(fromStd(body["payment_status"].dump()), QStringLiteral("\"PAID\""));
        if (status < 300) {
            QTRY_COMPARE(f.navigator->currentPage(), static_cast<QWidget *>(registerPage));
            // A depth of 1 means both the review and the placeholder are gone, leaving the
            // register, which then asks for its entries a second time.
            QCOMPARE(f.navigator->depth(), 1);
            QTRY_COMPARE(backend->countOf("POST", kEntries), 2);
        } else {
            QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(review));
            QTRY_VERIFY(!review->isSubmitting());
            // After a refusal the user can correct the matter and confirm again, so the button has
            // to come back to life; the register was not reloaded because nothing was created.
            QVERIFY(confirm->isEnabled());
            QCOMPARE(backend->countOf("POST", kEntries), 1);
        }
    }
};

DORMEK_TEST_MAIN(TestInvoiceRoadScreens)
} // namespace test_invoice_road_screens

#include "test_invoice_road_screens.moc"
