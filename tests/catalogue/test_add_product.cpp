/*
 * Exercises the search for product templates and the adding of one to a store, with a fake
 * back-end in place of the server. The lower tests call the body builders, the card texts and
 * TemplateSearchState directly; the upper ones type and press in an AddProductDialog shown in a
 * window. A test scripts the answers of the search and add endpoints first, then starts its tasks,
 * and at the end reads the state, signals, widgets and recorded requests. Where the order of
 * answers matters, the endpoint is put on hold before the tasks start and its answers are released
 * by hand. The back-end serves the whole run, so init() resets it before a test builds on it.
 */
#include "catalogue/add_product_dialog.h"
#include "catalogue/catalogue_api.h"
#include "catalogue/template_search_state.h"
#include "core/api_service.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_grid_view.h"
#include "ui/theme/tones.h"
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_add_product {

namespace {
const QString kSearch = QStringLiteral("/product-combinations-templates/");
const QString kAdd = QStringLiteral("/create-from-template/");

// Builds a row as the search answers it. The tax pair is fixed at cgst 2.5 and igst 0, which the
// card shows as 5% (see cardTexts), and the image is null, so tests vary only the id and the name.
Json templ(const std::string &id, const std::string &name)
{
    return Json{{"id", id},
                {"product_combination_template_name", name},
                {"img_url", nullptr},
                {"parent_category", "grocery"},
                {"child_category", "tea"},
                {"gst_data", Json{{"cgst_percent", 2.5}, {"igst_percent", 0}}}};
}

// n templates named after a prefix, ids counted from first.
Json templates(const QString &prefix, int n, int first = 1)
{
    // Made an array explicitly: a default Json is null, and with n = 0 the answer would then carry
    // null where serveSearch(0) needs an empty list.
    Json list = Json::array();
    for (int i = 0; i < n; ++i) {
        // The id doubles as the name, so a row tells where it came from: prefix "new1" with first
        // = 1 gives "new1-1", then "new1-2".
        const std::string id = toStd(QStringLiteral("%1-%2").arg(prefix).arg(first + i));
        list.push_back(templ(id, id));
    }
    return list;
}

// has_next is what tells the search whether another page can be asked for; the number of rows says
// nothing about it. A test can therefore send two rows and still report more.
FakeResponse pageAnswer(const Json &rows, bool hasNext)
{
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"message", "ok"},
                                        {"response", rows},
                                        {"pagination", Json{{"has_next", hasNext}}}});
}

// The HTTP status stays 200 and the argument goes into the body, so added(400, ...) is a refusal
// inside a delivered answer. A request that fails as such is scripted with FakeResponse::json(500,
// ...) instead.
FakeResponse added(int status, const Json &response)
{
    return FakeResponse::json(200, Json{{"status", status}, {"message", "done"}, {"response", response}});
}

// A body without a page reads as 0, which cannot pass for page 1 or 2 in a comparison.
int pageOf(const RecordedRequest &request) { return request.json().value("page", 0); }
QString queryOf(const RecordedRequest &request) { return fromStd(request.json().value("query", std::string())); }

// Keeps the order of the rows, so comparing two lists checks the sequence of the results as well
// as their content.
QStringList idsOf(const Json &rows)
{
    QStringList ids;
    for (const Json &row : rows)
        ids << TemplateCardText::id(row);
    return ids;
}
} // namespace

class TestAddProduct : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Used by the tests that need no window. The dialog is not handed this object, so dialog tests
    // read dialog->state() instead.
    std::unique_ptr<TemplateSearchState> state;
    ScreenFixture f;

    // A search answers `count` templates named after its query, on one page.
    void serveSearch(int count = 1)
    {
        // The count is captured by value because the handler runs long after serveSearch() has
        // returned. Query "tea" with count 3 answers tea-1 to tea-3, and has_next is false, so no
        // further page follows. A later call takes the place of the earlier answer.
        backend->onHandler("POST", kSearch, [count](const RecordedRequest &request) {
            return pageAnswer(templates(queryOf(request), count), false);
        });
    }

    AddProductDialog *openDialog()
    {
        f.openWindow(QSize(900, 900));
        // The window has to be on screen before the dialog opens: shown() asks isVisible(), which
        // is false for a widget inside a window that is not shown.
        f.showWindow();
        AddProductDialog *dialog = AddProductDialog::open(f.navigator, QStringLiteral("store-1"));
        return dialog;
    }

    // Replaces the whole text before pressing Return, so a second call in the same test starts a
    // new query and does not append to the old one.
    void typeAndEnter(AddProductDialog *dialog, const QString &text)
    {
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("templateSearchField"));
        QVERIFY(field);
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // A missing label reads as empty text, so the comparison in the test fails with a message and
    // no null pointer is followed.
    static QString words(QWidget *dialog, const char *name)
    {
        auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // isVisible() also asks the parents, so a label inside a hidden panel counts as not shown. So
    // does a widget that was not found: a negative check holds for hidden and absent alike.
    static bool shown(QWidget *dialog, const char *name)
    {
        auto *widget = dialog->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    }

    // Renders the snack bar and takes one pixel near its left edge at half height as its
    // background colour. Without a snack bar the colour is invalid, which equals no tone.
    QColor snackColor() const
    {
        QWidget *snack = f.host->currentSnackBar();
        return snack ? snack->grab().toImage().pixelColor(8, snack->height() / 2) : QColor();
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // The reset comes first, then the token, and the token is waited for, so it is in place
        // before the test sends its first request. The store id is the one openDialog() uses, so
        // both ways of testing speak for the same store.
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        state = std::make_unique<TemplateSearchState>(QStringLiteral("store-1"));
    }
    void cleanup()
    {
        // The state goes before the window. The window is closed only if there is one, since the
        // tests that work on the state alone open none.
        state.reset();
        if (f.window)
            f.closeWindow();
    }

    // The bodies as the back-end reads them, key for key.
    void bodies_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<QByteArray>("expected");
        // Expected bodies are written out as raw text, so key order and the form of numbers are
        // part of the check: "page":1 and "lat":0 stand without quotes, while the store id "12"
        // has them.
        QTest::newRow("search") << CatalogueApi::templateSearchBody("12", "milk", 1)
                                << QByteArray(R"({"query":"milk","store_id":"12","store_access":true,"page":1,"lat":0,)"
                                              R"("lng":0,"is_store":false,"customer_user_id":""})");
        QTest::newRow("search page 3") << CatalogueApi::templateSearchBody("12", "milk", 3)
                                       << QByteArray(R"({"query":"milk","store_id":"12","store_access":true,"page":3,)"
                                                     R"("lat":0,"lng":0,"is_store":false,"customer_user_id":""})");
        // The template id is passed on in the type it came with: the number 55 stays bare here,
        // and "t9" in the next row keeps its quotes.
        QTest::newRow("add, number id") << CatalogueApi::fromTemplateBody("12", Json(55))
                                        << QByteArray(R"({"store_id":"12","store_access":true,)"
                                                      R"("product_combination_template_id":55,)"
                                                      R"("is_inventory_management_required":false})");
        QTest::newRow("add, text id") << CatalogueApi::fromTemplateBody("12", Json("t9"))
                                      << QByteArray(R"({"store_id":"12","store_access":true,)"
                                                    R"("product_combination_template_id":"t9",)"
                                                    R"("is_inventory_management_required":false})");
    }
    void bodies()
    {
        QFETCH(Json, body);
        QFETCH(QByteArray, expected);
        // Compared as bytes and not key by key, so a reordered body fails too.
        QCOMPARE(jsonBytes(body), expected);
    }

    void cardTexts_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("gst");
        // Lays the row's fields over a record that has just an id and a name, so a row spells out
        // no more than what it is about.
        const auto with = [](Json fields) {
            Json record = Json{{"id", "t1"}, {"product_combination_template_name", "Kettle"}};
            for (const auto &[key, value] : fields.items())
                record[key] = value;
            return record;
        };
        // With igst 0 the rate is twice the cgst: 9 + 9 = 18. The child category "undefined" is
        // left out together with its separator, and the remaining words get capitals.
        QTest::newRow("undefined child, igst 0, cgst 9")
            << with({{"parent_category", "home appliances"}, {"child_category", "undefined"},
                     {"gst_data", {{"cgst_percent", 9}, {"igst_percent", 0}}}})
            << "Kettle" << "Home Appliances" << "GST: 18%";
        // An igst above 0 is shown as it is and wins over the doubled cgst: 12, not 2.5 + 2.5 = 5.
        // With both categories present the parent stands first.
        QTest::newRow("both parts, igst first")
            << with({{"parent_category", "grocery"}, {"child_category", "green tea"},
                     {"gst_data", {{"cgst_percent", 2.5}, {"igst_percent", 12}}}})
            << "Kettle" << "Grocery \u203A Green Tea" << "GST: 12%";
        // The word is recognised in capitals too, here for the parent, so the child stands alone
        // without a separator. The rate 2.5 + 2.5 is shown as 5, without decimals.
        QTest::newRow("UNDEFINED parent, half rate")
            << with({{"parent_category", "UNDEFINED"}, {"child_category", "tea"},
                     {"gst_data", {{"cgst_percent", 2.5}, {"igst_percent", 0}}}})
            << "Kettle" << "Tea" << "GST: 5%";
        // An empty gst_data gives no badge at all, not "GST: 0%", and missing categories give an
        // empty line.
        QTest::newRow("no gst, no categories") << with({{"gst_data", Json::object()}}) << "Kettle" << "" << "";
        // Built without the base record, so the name key itself is absent and the fallback is
        // used.
        QTest::newRow("no name") << Json{{"id", 4}} << "Unknown" << "" << "";
    }
    void cardTexts()
    {
        QFETCH(Json, record);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, gst);
        QCOMPARE(TemplateCardText::name(record), name);
        QCOMPARE(TemplateCardText::categoryLine(record), category);
        QCOMPARE(TemplateCardText::gstBadge(record), gst);
    }

    // One is the only count here that takes the singular; it is also the count the dialog's footer
    // shows after a single match.
    void countText()
    {
        QCOMPARE(TemplateSearchState::countText(1), QStringLiteral("1 product found"));
        QCOMPARE(TemplateSearchState::countText(12), QStringLiteral("12 products found"));
    }

    // Enter searches the trimmed text; a blank field sends nothing and keeps what is shown.
    void searchAndBlankEnter()
    {
        serveSearch(12);
        // Before any search the body is a prompt, which keeps "nothing asked yet" apart from
        // "nothing found".
        QCOMPARE(state->body(), TemplateSearchState::Body::Prompt);
        QVERIFY(awaitTask(state->search(QStringLiteral("  tea "))).ok());
        QCOMPARE(backend->countOf("POST", kSearch), 1);
        QCOMPARE(queryOf(backend->requestsTo("POST", kSearch).first()), QStringLiteral("tea"));
        QCOMPARE(state->body(), TemplateSearchState::Body::Results);
        QCOMPARE(state->footerText(), QStringLiteral("12 products found"));

        // Three spaces trim down to nothing. The task still ends well, but the request count stays
        // at 1 and the twelve rows and the last query are left as they were.
        QVERIFY(awaitTask(state->search(QStringLiteral("   "))).ok());
        QCOMPARE(backend->countOf("POST", kSearch), 1);
        QCOMPARE(state->results().size(), size_t(12));
        QCOMPARE(state->lastQuery(), QStringLiteral("tea"));

        // An answered search with no rows gives NoResults and replaces the twelve earlier ones;
        // the text quotes the new query.
        serveSearch(0);
        QVERIFY(awaitTask(state->search(QStringLiteral("zzz"))).ok());
        QCOMPARE(state->body(), TemplateSearchState::Body::NoResults);
        QCOMPARE(state->noResultsText(), QStringLiteral("No products found for \"zzz\""));
    }

    // The answer to an older search, first page or further page, never enters the newer results.
    void olderAnswersAreDropped()
    {
        // The page is part of the name, so page 1 of "new" gives new1-1 and new1-2, and page 2 of
        // "old" would give old2-1. Every page reports more, so that loadMore() has a page to ask
        // for.
        backend->onHandler("POST", kSearch, [](const RecordedRequest &request) {
            return pageAnswer(templates(queryOf(request) + QString::number(pageOf(request)), 2), true);
        });
        QVERIFY(awaitTask(state->search(QStringLiteral("old"))).ok());
        // Held only after the first search has been answered: loadMore() needs page 1 of "old" in
        // place before it can ask for page 2.
        backend->hold("POST", kSearch);
        spawn(state->loadMore());
        // Waiting for the further page to arrive before the next searches start fixes it as the
        // oldest held request.
        QTRY_COMPARE(backend->heldCount("POST", kSearch), 1);
        const auto older = startTask(state->search(QStringLiteral("mid")));
        const auto newer = startTask(state->search(QStringLiteral("new")));
        QTRY_COMPARE(backend->heldCount("POST", kSearch), 3);
        QCOMPARE(state->body(), TemplateSearchState::Body::Searching);

        // Created before the first release so that it counts all three answers.
        AnswersTaken taken(kSearch);
        // The newest request, the search for "new", is answered first, so the two older answers
        // arrive when its results are already in place.
        QVERIFY(backend->release("POST", kSearch, FakeBackend::Which::Newest));
        QTRY_VERIFY(newer->finished);
        QCOMPARE(idsOf(state->results()), (QStringList{"new1-1", "new1-2"}));
        backend->releaseAll("POST", kSearch);
        QTRY_VERIFY(older->finished);
        // The further page was spawned without a handle, so its end can only be seen by counting
        // answers. Without this wait the next check could pass merely because the old page had not
        // been read yet.
        QTRY_COMPARE(taken.count(), 3);
        QCOMPARE(idsOf(state->results()), (QStringList{"new1-1", "new1-2"}));
        QCOMPARE(state->lastQuery(), QStringLiteral("new"));
    }

    void addOutcome_data()
    {
        // The message column is compared as a beginning, so the last row can give just the fixed
        // part and leave out the reason that follows it.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("200") << added(200, Json{{"product_name", "Assam Tea"}}) << true
                             << "\u2713 \"Assam Tea\" added to your store";
        QTest::newRow("201 is a success too") << added(201, Json{{"product_name", "Assam Tea"}}) << true
                                              << "\u2713 \"Assam Tea\" added to your store";
        // A missing product_name falls back to the word "Product", not to the name "Assam" of the
        // template that was sent.
        QTest::newRow("no name") << added(200, Json::object()) << true << "\u2713 \"Product\" added to your store";
        // The refusal comes in the body of an HTTP 200. The card gets the fixed text, not the
        // "done" that added() puts in the message.
        QTest::newRow("400") << added(400, Json{{"product_name", "Assam Tea"}}) << false
                             << TemplateSearchState::kAddFailedText;
        QTest::newRow("failed request") << FakeResponse::json(500, Json{{"detail", "boom"}}) << false
                                        << "Failed to create product from template: ";
    }
    void addOutcome()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        backend->on("POST", kAdd, answer);
        // Both spies are attached before the add starts, as a spy records only what is emitted
        // after it was made.
        QSignalSpy succeeded(state.get(), &TemplateSearchState::succeeded);
        QSignalSpy failed(state.get(), &TemplateSearchState::failed);
        // The task ends ok() in every row, refusals included. How the add went is told by the
        // signals and by isAdded().
        QVERIFY(awaitTask(state->addToStore(templ("t7", "Assam"))).ok());

        QCOMPARE(backend->requestsTo("POST", kAdd).first().json(),
                 CatalogueApi::fromTemplateBody(QStringLiteral("store-1"), Json("t7")));
        QCOMPARE(state->isAdded(QStringLiteral("t7")), accepted);
        QVERIFY(!state->isAdding(QStringLiteral("t7")));
        QCOMPARE(succeeded.size(), accepted ? 1 : 0);
        QCOMPARE(failed.size(), accepted ? 0 : 1);
        // Picks the spy that must have fired. Its first() is valid because the two size checks
        // above have already passed.
        const QString shown = (accepted ? succeeded : failed).first().first().toString();
        // A failure's text is shown without its leading "Exception: ".
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
    }

    // No answer in time, or one without a status to read (none, an empty body, a gateway's 502): the
    // product may have been added, and the person is told so; the card is no longer offered and a
    // press sends nothing more.
    void addWithoutAnswerMayHaveAdded_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        // The word goes into the expected sentences, so they are built by the same
        // maybeSavedText() and differ only in the kind of failure.
        const QString thing = QStringLiteral("product");
        const QString unreadable = maybeSavedText(thing, FailureKind::Malformed);
        QTest::newRow("time-out") << FakeResponse::hang() << maybeSavedText(thing, FailureKind::Timeout);
        // A product name in the answer is not taken as proof of success: without a status the add
        // counts as unreadable.
        QTest::newRow("2xx without status") << FakeResponse::json(200, Json{{"response", {{"product_name", "Assam"}}}})
                                            << unreadable;
        QTest::newRow("empty answer") << FakeResponse::text(200, QByteArray()) << unreadable;
        // A 502 leaves open whether the add was carried out, unlike the 500 in addOutcome_data(),
        // which is told as a plain failure.
        QTest::newRow("502 after it left") << FakeResponse::json(502, Json::object())
                                           << maybeSavedText(thing, FailureKind::Gateway);
    }
    void addWithoutAnswerMayHaveAdded()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        // The hanging answer never comes, so the time limit ends that row; 200 ms keeps the wait
        // short. It has to be set before the add is sent.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(200));
        backend->on("POST", kAdd, answer);
        QSignalSpy failed(state.get(), &TemplateSearchState::failed);
        QSignalSpy maybeSaved(state.get(), &TemplateSearchState::maybeSaved);
        QVERIFY(!state->mayHaveBeenAdded(QStringLiteral("t7")));
        QVERIFY(awaitTask(state->addToStore(templ("t7", "Assam"))).ok());
        // An unknown outcome must not be told as a failure, since that would invite a second add
        // of the same product.
        QCOMPARE(failed.size(), 0);
        QCOMPARE(maybeSaved.size(), 1);
        QCOMPARE(maybeSaved.first().first().toString(), text);
        QVERIFY(!state->isAdding(QStringLiteral("t7")));
        QVERIFY(state->mayHaveBeenAdded(QStringLiteral("t7")));
        // The second press ends well but sends nothing, so the count below stays at 1. The
        // template is still not marked as added, because nobody knows that it was.
        QVERIFY(awaitTask(state->addToStore(templ("t7", "Assam"))).ok());
        QCOMPARE(backend->countOf("POST", kAdd), 1);
        QVERIFY(!state->isAdded(QStringLiteral("t7")));
    }

    // The dialog: a card whose add may have made the product is no longer offered; it says so.
    void maybeAddedCardIsNotOffered()
    {
        backend->on("POST", kSearch, pageAnswer(Json::array({templ("t1", "Assam Tea")}), false));
        // An empty body has no status to read, which is why the snack bar below is the one for a
        // malformed answer.
        backend->on("POST", kAdd, FakeResponse::text(200, QByteArray()));
        AddProductDialog *dialog = openDialog();
        QVERIFY(dialog);
        typeAndEnter(dialog, QStringLiteral("assam"));
        auto *list = dialog->findChild<CardGridView *>(QStringLiteral("templateList"));
        QTRY_COMPARE(list->model()->rowCount(), 1);
        // Presses the first control of the card. The return value tells whether the press was
        // taken: true here, false further down once the control is disabled.
        QVERIFY(list->triggerControl(list->model()->index(0, 0), 0));
        // The snack bar marks the end of the add, so the control is read only after it has come
        // up.
        QTRY_COMPARE(snackText(f.host), maybeSavedText(QStringLiteral("product"), FailureKind::Malformed));
        const CardControl control = list->controls(list->model()->index(0, 0)).first();
        QCOMPARE(control.name, QStringLiteral("May be added"));
        QVERIFY(!control.enabled);
        QVERIFY(!list->triggerControl(list->model()->index(0, 0), 0));
        QCOMPARE(backend->countOf("POST", kAdd), 1);
    }

    // Two cards add at once, each with its own mark; a second press while adding sends nothing.
    void twoAddsAtOnce()
    {
        backend->on("POST", kAdd, added(200, Json{{"product_name", "X"}}));
        backend->hold("POST", kAdd);
        // Started without waiting. Two held requests show that the second add does not queue
        // behind the first.
        const auto first = startTask(state->addToStore(templ("a", "A")));
        const auto second = startTask(state->addToStore(templ("b", "B")));
        QTRY_COMPARE(backend->heldCount("POST", kAdd), 2);
        QVERIFY(state->isAdding("a") && state->isAdding("b"));
        // Returns although the back-end is still holding its answers, which it could do only if no
        // third request went out.
        QVERIFY(awaitTask(state->addToStore(templ("a", "A"))).ok());
        QCOMPARE(backend->countOf("POST", kAdd), 2);

        // The oldest held request is the one for "a". Its mark changes from adding to added while
        // "b" keeps its own, so the marks are kept per id.
        QVERIFY(backend->release("POST", kAdd, FakeBackend::Which::Oldest));
        QTRY_VERIFY(first->finished);
        QVERIFY(state->isAdded("a"));
        QVERIFY(!state->isAdding("a"));
        QVERIFY(state->isAdding("b"));
        QVERIFY(backend->release("POST", kAdd));
        QTRY_VERIFY(second->finished);
        QVERIFY(state->isAdded("b"));
        // Added once: pressing again sends nothing.
        QVERIFY(awaitTask(state->addToStore(templ("a", "A"))).ok());
        QCOMPARE(backend->countOf("POST", kAdd), 2);
    }

    // The dialog: a template added earlier shows "Added" when a later search brings it again.
    void addedSurvivesNewSearch()
    {
        // t1 comes back for both queries and t2 only for "green", so the second list mixes a
        // template already added with a new one.
        backend->onHandler("POST", kSearch, [](const RecordedRequest &request) {
            Json rows = Json::array({templ("t1", "Assam Tea")});
            if (queryOf(request) == QLatin1String("green"))
                rows.push_back(templ("t2", "Green Tea"));
            return pageAnswer(rows, false);
        });
        backend->on("POST", kAdd, added(200, Json{{"product_name", "Assam Tea"}}));
        AddProductDialog *dialog = openDialog();
        QVERIFY(dialog);
        typeAndEnter(dialog, QStringLiteral("assam"));
        auto *list = dialog->findChild<CardGridView *>(QStringLiteral("templateList"));
        QVERIFY(list);
        QTRY_COMPARE(list->model()->rowCount(), 1);
        QVERIFY(list->controls(list->model()->index(0, 0)).first().enabled);
        QVERIFY(list->triggerControl(list->model()->index(0, 0), 0));
        QTRY_COMPARE(snackText(f.host), QStringLiteral("\u2713 \"Assam Tea\" added to your store"));
        // The text alone does not tell success from failure at a glance, so the colour is checked
        // too.
        QCOMPARE(snackColor(), Tones::positive().dark);

        typeAndEnter(dialog, QStringLiteral("green"));
        // Two rows can only come from the second search, so the controls below are those of the
        // new list.
        QTRY_COMPARE(list->model()->rowCount(), 2);
        const CardControl first = list->controls(list->model()->index(0, 0)).first();
        QCOMPARE(first.name, QStringLiteral("Added"));
        QVERIFY(!first.enabled);
        // The mark is part of what a screen reader is given, not only of what is drawn.
        QVERIFY(list->model()->index(0, 0).data(Qt::AccessibleTextRole).toString().endsWith(QLatin1String("Added")));
        // The mark goes by id, so the new t2 can still be added.
        QVERIFY(list->controls(list->model()->index(1, 0)).first().enabled);
        QCOMPARE(backend->countOf("POST", kAdd), 1);
    }

    // A failed search is told with Retry where its results would be; it is no "nothing found" that
    // invites a new template, and what was shown before stays under it.
    void failedSearchIsAFailure_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        // Fails at the HTTP level, so only the fixed prefix is expected here. The next row is
        // delivered with 200 and refuses in its body, and there the back-end's own message follows
        // the prefix.
        QTest::newRow("server error") << FakeResponse::json(500, Json{{"detail", "x"}})
                                      << "Failed to search products: ";
        QTest::newRow("refusal") << FakeResponse::json(200, Json{{"status", 400}, {"message", "Search is down"}})
                                 << "Failed to search products: Search is down";
    }
    void failedSearchIsAFailure()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        AddProductDialog *dialog = openDialog();
        // Listens through the whole test: a failed search must not ask for a new product at any
        // point.
        QSignalSpy asked(dialog, &AddProductDialog::aiProductRequested);
        backend->on("POST", kSearch, answer);
        typeAndEnter(dialog, QStringLiteral("tea"));
        // Nothing has been found yet at this point, so the failure takes the place of the results.
        QTRY_VERIFY(shown(dialog, "addProductSearchFailure"));
        QVERIFY(words(dialog, "addProductSearchError").startsWith(message));
        QVERIFY(shown(dialog, "addProductSearchRetry"));
        QVERIFY(!shown(dialog, "addProductNoResults"));
        QVERIFY(!shown(dialog, "noResultsAddProductButton"));

        // After results, a failed search leaves them shown, under its failure.
        serveSearch(3);
        typeAndEnter(dialog, QStringLiteral("tea"));
        QTRY_VERIFY(shown(dialog, "addProductResults"));
        QVERIFY(!shown(dialog, "addProductSearchFailure"));
        // The same answer fails again, but now three results are held, so it is told in the
        // separate line above them.
        backend->on("POST", kSearch, answer);
        typeAndEnter(dialog, QStringLiteral("milk"));
        QTRY_VERIFY(shown(dialog, "addProductSearchStaleError"));
        QVERIFY(words(dialog, "addProductSearchStaleError").startsWith(message));
        QVERIFY(shown(dialog, "addProductResults"));
        QCOMPARE(dialog->state()->results().size(), size_t(3));
        // The failed query "milk" does not become the last query; it stays "tea", which is what
        // the three shown results belong to.
        QCOMPARE(dialog->state()->lastQuery(), QStringLiteral("tea"));
        QVERIFY(asked.isEmpty());
    }

    // A first page too short to fill the list while more is reported: the next page follows
    // by itself, and the count shows once none is left.
    void shortFirstPageLoadsTheNext()
    {
        // Page 1 answers p1-1 and p1-2 and reports more; page 2 answers p2-1 and p2-2 and ends the
        // results, which makes 2 + 2 = 4.
        backend->onHandler("POST", kSearch, [](const RecordedRequest &request) {
            const int page = pageOf(request);
            return pageAnswer(templates(QStringLiteral("p%1").arg(page), 2), page < 2);
        });
        AddProductDialog *dialog = openDialog();
        typeAndEnter(dialog, QStringLiteral("tea"));
        QTRY_COMPARE(backend->countOf("POST", kSearch), 2);
        QCOMPARE(pageOf(backend->requestsTo("POST", kSearch).last()), 2);
        QTRY_COMPARE(dialog->findChild<QLabel *>(QStringLiteral("templateCountLabel"))->text(),
                     QStringLiteral("4 products found"));
        QVERIFY(shown(dialog, "templateCountLabel"));
        // Gives a third request time to go out if one were coming. Read at once, the count would
        // be 2 either way.
        spinEventLoop(100);
        QCOMPARE(backend->countOf("POST", kSearch), 2);
    }

    // A further page that fails is told with Retry, never the results' end; Retry asks that page again.
    void failedFurtherPageIsToldAndAskedAgain()
    {
        // Answered in this order: the search itself, the further page that is refused, and the
        // same page again after Retry.
        backend->onSequence("POST", kSearch,
                            {pageAnswer(templates(QStringLiteral("p1"), 2), true),
                             FakeResponse::envelope(403, Json::array(), QStringLiteral("Not allowed")),
                             pageAnswer(templates(QStringLiteral("p2"), 2), false)});
        AddProductDialog *dialog = openDialog();
        typeAndEnter(dialog, QStringLiteral("tea"));
        QTRY_COMPARE(backend->countOf("POST", kSearch), 2);
        // The text is put together from the dialog's own beginning, the words of the search and
        // the back-end's message.
        QTRY_COMPARE(snackText(f.host),
                     QStringLiteral("More products could not be loaded: Failed to search products: Not allowed"));
        QCOMPARE(dialog->state()->results().size(), size_t(2));
        QVERIFY(!shown(dialog, "templateCountLabel"));   // no "2 products found": the results have not ended
        QTest::mouseClick(f.host->currentSnackBar()->findChild<QPushButton *>(QStringLiteral("snackBarAction")),
                          Qt::LeftButton);
        QTRY_COMPARE(dialog->state()->results().size(), size_t(4));
        // Page 2 again and not 3: a failed page does not move the paging on.
        QCOMPARE(pageOf(backend->requestsTo("POST", kSearch).last()), 2);
        QTRY_COMPARE(dialog->findChild<QLabel *>(QStringLiteral("templateCountLabel"))->text(),
                     QStringLiteral("4 products found"));
    }

    // Both "Add Product" buttons ask for a new product with the last query; the dialog opens nothing.
    void addProductAsksWithTheLastQuery()
    {
        // No rows at first, so the button of the empty view appears; the later serveSearch(1)
        // brings up the one in the footer.
        serveSearch(0);
        AddProductDialog *dialog = openDialog();
        QSignalSpy asked(dialog, &AddProductDialog::aiProductRequested);
        typeAndEnter(dialog, QStringLiteral(" masala tea "));
        QTRY_VERIFY(shown(dialog, "noResultsAddProductButton"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("noResultsLabel"))->text(),
                 QStringLiteral("No products found for \"masala tea\""));
        dialog->findChild<QPushButton *>(QStringLiteral("noResultsAddProductButton"))->click();
        serveSearch(1);
        typeAndEnter(dialog, QStringLiteral("ginger"));
        QTRY_VERIFY(shown(dialog, "footerAddProductButton"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("templateCountLabel"))->text(),
                 QStringLiteral("1 product found"));
        dialog->findChild<QPushButton *>(QStringLiteral("footerAddProductButton"))->click();
        QCOMPARE(asked.size(), 2);
        // Typed as " masala tea " and passed on without the outer spaces.
        QCOMPARE(asked.at(0).first().toString(), QStringLiteral("masala tea"));
        QCOMPARE(asked.at(1).first().toString(), QStringLiteral("ginger"));
        // One modal is the dialog itself, so neither press has opened anything over it.
        QCOMPARE(f.host->modalCount(), 1);
    }
};

DORMEK_TEST_MAIN(TestAddProduct)
} // namespace test_add_product

#include "test_add_product.moc"
