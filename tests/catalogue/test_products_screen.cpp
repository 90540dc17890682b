/*
 * Opens ProductsScreen in a window over a scripted back-end and checks what a user would see: the
 * panel shown, the rows, the banner, snack bars and modals. Answers have to be scripted before
 * openScreen(), because opening the screen starts the first load. The tests then act through
 * clicks, keys or emitted signals and wait with the QTRY macros, since answers and panels arrive
 * through the event loop. Widgets are found by object name, so those names are a contract between
 * the screen and these tests. The back-end is shared and reset before each test, and the window is
 * closed after it.
 */
#include "catalogue/add_product_dialog.h"
#include "catalogue/ai_product_sheet.h"
#include "catalogue/product_list_state.h"
#include "catalogue/products_screen.h"
#include "catalogue/template_search_state.h"
#include "core/api_service.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/card_grid_view.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

namespace test_products_screen {

namespace {
const QString kList = QStringLiteral("/show-my-store-products-combinations/");
const QString kSearch = QStringLiteral("/search-product-combinations/");

// Ids count from 1 while model rows count from 0, so the record p-2 is in row 1. The name uses a
// space where the id has a hyphen.
Json records(const QString &prefix, int n)
{
    Json list = Json::array();
    for (int i = 1; i <= n; ++i)
        list.push_back(Json::object({{"id", toStd(QStringLiteral("%1-%2").arg(prefix).arg(i))},
                                     {"product_name", toStd(QStringLiteral("%1 %2").arg(prefix).arg(i))},
                                     {"total_left", i}}));
    return list;
}

// status is the one inside the envelope; the HTTP status stays 200. A value such as 400 therefore
// makes a refusal within a request that itself went through.
FakeResponse pageAnswer(const Json &rows, bool hasNext, int status = 200)
{
    return FakeResponse::json(200, Json::object({{"status", status},
                                                 {"message", "ok"},
                                                 {"response", rows},
                                                 {"pagination", Json::object({{"has_next", hasNext}})}}));
}

int pageOf(const RecordedRequest &request) { return request.json().value("page", 0); }
} // namespace

class TestProductsScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // A QPointer turns null when the screen is destroyed. The tests hand the screen to the
    // navigator and do not delete it themselves.
    QPointer<ProductsScreen> screen;

    // Every listing page holds `perPage` records and reports more up to lastPage.
    void serveListing(int perPage, int lastPage)
    {
        // Both numbers are captured by value because the handler outlives this call. With perPage
        // = 2 and lastPage = 9, page 1 gives p1-1 and p1-2 and reports more.
        backend->onHandler("POST", kList, [perPage, lastPage](const RecordedRequest &request) {
            const int page = pageOf(request);
            return pageAnswer(records(QStringLiteral("p%1").arg(page), perPage), page < lastPage);
        });
    }

    // The size matters to the tests: the width sets the number of columns, and the height decides
    // whether the first page fills the view. The window is shown before the screen is pushed, and
    // a plain screen lies beneath it in the navigator.
    void openScreen(QSize size = QSize(1000, 760))
    {
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new ProductsScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        // Waits for the first page only. An extra page may still be loading when this returns.
        QTRY_VERIFY(!screen->state()->isLoading());
    }

    // What the page shows: a list, a failure, an empty state, the search's placeholders or a spinner (the
    // listing's load in the page's panel, the search's in its pane).
    QWidget *shownPage() const
    {
        // The names are tried in this order and the first visible part wins, so the order matters
        // if two of them were visible together.
        for (const char *name : {"productGrid", "searchResultGrid", "productsEmptyState", "noResultsState",
                                 "productsFailure", "productSearchFailure", "searchSkeleton", "loadingPanel"}) {
            // isVisibleTo() asks whether the part would show if the screen did, so a part on a
            // hidden page of a stack is passed over. Finding a widget is not enough, because
            // hidden pages are still children of the screen.
            for (QWidget *part : screen->findChildren<QWidget *>(QLatin1String(name)))
                if (part->isVisibleTo(screen))
                    return part;
        }
        // None of the named parts is visible, so the current page of the body is returned and a
        // failing test still has an object name to print.
        return screen->findChild<QStackedWidget *>(QStringLiteral("productsBody"))->currentWidget();
    }
    // Finds the grid even while another panel covers it. Tests that need it on view compare it
    // with shownPage().
    CardGridView *listing() const { return screen->findChild<CardGridView *>(QStringLiteral("productGrid")); }
    QString chip() const { return screen->findChild<QLabel *>(QStringLiteral("productCount"))->text(); }
    QString footer(const CardGridView *grid) const
    {
        // Looked up inside the given grid, since the listing and the search results have a footer
        // each. A hidden label reads as empty text, so an empty result means that no end of the
        // list is shown.
        auto *label = grid->findChild<QLabel *>(QStringLiteral("endOfListText"));
        return label && label->isVisible() ? label->text() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    // Closes the window after every data row too, so each row of firstPagePanels() opens a screen
    // of its own.
    void cleanup() { f.closeWindow(); }

    // A short first page in a tall window brings exactly one page more; the rest waits for the scroll.
    void shortFirstPageFillsWithOnePage()
    {
        serveListing(2, 9);
        openScreen();
        QTRY_COMPARE(backend->countOf("POST", kList), 2);
        QTRY_COMPARE(listing()->model()->rowCount(), 4);
        // That nothing more is sent cannot be waited for as a condition, so the test gives a third
        // request 100 ms to appear before it counts again.
        QTest::qWait(100);
        QCOMPARE(backend->countOf("POST", kList), 2);
        QCOMPARE(chip(), QStringLiteral("PAGE 2"));
        QCOMPARE(shownPage(), listing());
    }

    void endedListShowsItsCount()
    {
        backend->on("POST", kList, pageAnswer(records(QStringLiteral("p"), 1), false));
        openScreen(QSize(700, 500));
        QTRY_COMPARE(listing()->model()->rowCount(), 1);
        QCOMPARE(footer(listing()), QStringLiteral("1 product loaded"));
        QCOMPARE(chip(), QStringLiteral("1 PRODUCTS"));
        // A window 700 wide lies between the limits of 650 and 1300, hence two columns.
        QCOMPARE(screen->columnCount(), 2);
    }

    // The HTTP status and the envelope's status vary separately, so a refusal inside an HTTP 200
    // and a plain server error are both covered.
    void firstPagePanels_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<int>("envelopeStatus");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty list") << 200 << 200 << "productsEmptyState" << "No products found";
        // A refusal is a failure with the back-end's words and Retry, never "No products found.".
        QTest::newRow("refused envelope") << 200 << 400 << "productsFailure" << "Error: ok";
        QTest::newRow("server error") << 500 << 200 << "productsFailure" << "Error: The server refused (HTTP 500).";
    }
    void firstPagePanels()
    {
        QFETCH(int, httpStatus);
        QFETCH(int, envelopeStatus);
        QFETCH(QString, page);
        QFETCH(QString, text);
        // The envelope's status goes only into the HTTP 200 answers. Their message is "ok", which
        // is why the refused row expects "Error: ok".
        if (httpStatus == 200)
            backend->on("POST", kList, pageAnswer(Json::array(), false, envelopeStatus));
        else
            backend->on("POST", kList, FakeResponse::json(httpStatus, Json::object()));
        openScreen();
        QTRY_COMPARE(shownPage()->objectName(), page);
        // The two panels name their labels differently, so the name is chosen from the expected
        // panel. The comparison above has already made sure that this panel is the one shown.
        const QString shown = shownPage()->findChild<QLabel *>(page == "productsEmptyState" ? "emptyTitle" : "productsError")->text();
        QCOMPARE(shown, text);
        auto *retry = shownPage()->findChild<QPushButton *>(QStringLiteral("productsRetry"));
        // The Retry button belongs to the failure panel alone; the empty list offers none.
        QCOMPARE(bool(retry), page == "productsFailure");
        // A failed first page names no page or count in the banner.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("productCount"))->isVisible(), !retry);
        if (!retry)
            return;
        // The good answer has to be scripted before the click, because the click sends the
        // request.
        serveListing(3, 1);
        retry->click();
        QTRY_COMPARE(shownPage(), listing());
        QCOMPARE(listing()->model()->rowCount(), 3);
    }

    // A further page that is refused is told in a snack bar, never the list's end; its Retry asks that page again.
    void refusedFurtherPageIsToldAndAskedAgain()
    {
        // Two cards leave the window unfilled, so the screen asks for page 2 by itself and meets
        // the refusal without any scrolling. The third answer is for the Retry.
        backend->onSequence("POST", kList,
                            {pageAnswer(records(QStringLiteral("a"), 2), true),
                             FakeResponse::envelope(403, Json::array(), QStringLiteral("Not allowed")),
                             pageAnswer(records(QStringLiteral("b"), 2), false)});
        openScreen();
        QTRY_COMPARE(snackText(f.host), QStringLiteral("More products could not be loaded: Not allowed"));
        QCOMPARE(listing()->model()->rowCount(), 2);
        // An empty footer: the refusal has not turned the two records into a finished list.
        QCOMPARE(footer(listing()), QString());
        QCOMPARE(shownPage(), listing());
        QTest::mouseClick(f.host->currentSnackBar()->findChild<QPushButton *>(QStringLiteral("snackBarAction")),
                          Qt::LeftButton);
        QTRY_COMPARE(listing()->model()->rowCount(), 4);
        QCOMPARE(backend->countOf("POST", kList), 3);
        // The Retry asks for page 2 again, neither page 1 nor page 3, and the 2 + 2 records then
        // end the list.
        QCOMPARE(pageOf(backend->requestsTo("POST", kList).last()), 2);
        QCOMPARE(footer(listing()), QStringLiteral("4 products loaded"));
    }

    // A card opens the detail with the store, the combination and the record; its return reloads page 1.
    void cardOpensTheDetailAndItsReturnReloads()
    {
        ScreenArgs opened;
        ScreenRegistry::instance().registerScreen(ScreenNames::ProductDetail, QStringLiteral("Product Details"),
                                                  [&opened](const ScreenArgs &args) {
                                                      opened = args;
                                                      return new PlaceholderScreen(QStringLiteral("Detail"),
                                                                                   QStringLiteral("Detail"), {});
                                                  });
        backend->on("POST", kList, pageAnswer(records(QStringLiteral("p"), 3), false));
        openScreen();
        QTRY_COMPARE(listing()->model()->rowCount(), 3);
        // Row 1 is the second card, which carries the id p-2. Choosing a row other than the first
        // shows that the opened record follows the selection.
        listing()->setCurrentIndex(listing()->model()->index(1, 0));
        listing()->setFocus();
        QTest::keyClick(listing(), Qt::Key_Return);
        // The factory fills this variable when the detail is built, so a value here means that the
        // screen was opened.
        QTRY_VERIFY(opened.combinationId.has_value());
        QCOMPARE(*opened.storeId, QStringLiteral("store-1"));
        QCOMPARE(*opened.combinationId, QStringLiteral("p-2"));
        QCOMPARE(opened.record->value("product_name", std::string()), std::string("p 2"));

        // Scripted before going back, because the reload starts on the return. The two new records
        // differ in number from the old three, which makes the replacement visible in the row
        // count.
        backend->on("POST", kList, pageAnswer(records(QStringLiteral("fresh"), 2), false));
        QVERIFY(awaitTask(f.navigator->maybePop()).ok());
        QTRY_COMPARE(listing()->model()->rowCount(), 2);
        QCOMPARE(backend->countOf("POST", kList), 2);
        QCOMPARE(pageOf(backend->requestsTo("POST", kList).last()), 1);
        // The factory holds this test's variable: no later build may reach it.
        ScreenRegistry::instance().registerPlaceholder(ScreenNames::ProductDetail, QStringLiteral("Product Details"));
    }

    // Search: the field's text after the pause, the results with their footer; a failure says so; closing
    // returns to the listing as it was.
    void searchRoad()
    {
        backend->on("POST", kList, pageAnswer(records(QStringLiteral("p"), 3), false));
        openScreen();
        // The state belongs to the screen, so the pause can be shortened only once the screen
        // exists.
        screen->state()->setSearchDebounce(std::chrono::milliseconds(10));
        screen->findChild<QToolButton *>(QStringLiteral("searchButton"))->click();
        // Opening the search with an empty field shows the empty state straight away, with no
        // request and no placeholders.
        QCOMPARE(shownPage()->objectName(), QStringLiteral("noResultsState"));
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("productSearchField"));
        // The focus may arrive a turn of the event loop later, and the search is meant to be ready
        // for typing without a click.
        QTRY_VERIFY(field->hasFocus());

        backend->on("POST", kSearch, pageAnswer(records(QStringLiteral("rice"), 2), false));
        // Four key presses, yet one request is counted below: each key restarts the pause.
        QTest::keyClicks(field, QStringLiteral("rice"));
        QTRY_COMPARE(shownPage()->objectName(), QStringLiteral("searchResultGrid"));
        auto *results = qobject_cast<CardGridView *>(shownPage());
        QCOMPARE(results->model()->rowCount(), 2);
        QCOMPARE(footer(results), QStringLiteral("2 results loaded"));
        QCOMPARE(backend->countOf("POST", kSearch), 1);

        backend->on("POST", kSearch, FakeResponse::json(503, Json::object()));
        // The key is added to the text already there, so the failing search is for "ricex".
        QTest::keyClicks(field, QStringLiteral("x"));
        QTRY_COMPARE(shownPage()->objectName(), QStringLiteral("productSearchFailure"));
        QVERIFY(shownPage()->findChild<QLabel *>(QStringLiteral("productSearchError"))->text().startsWith(QStringLiteral("Error: ")));

        screen->findChild<QToolButton *>(QStringLiteral("closeSearchButton"))->click();
        QCOMPARE(shownPage(), listing());
        QCOMPARE(listing()->model()->rowCount(), 3);
        // Closing the search leaves the text in the field.
        QCOMPARE(field->text(), QStringLiteral("ricex"));
        // The listing comes back from what was already loaded, since no second request was sent.
        QCOMPARE(backend->countOf("POST", kList), 1);
    }

    // The banner's add button opens the catalogue dialog; its "Add Product" opens the AI sheet over it.
    void addButtonOpensTheDialogAndItsAiSheet()
    {
        backend->on("POST", kList, pageAnswer(records(QStringLiteral("p"), 1), false));
        openScreen();
        screen->findChild<QToolButton *>(QStringLiteral("addProductButton"))->click();
        // The cast gives null while nothing or some other content is on top, so this waits for the
        // dialog and checks its type in one step.
        QTRY_VERIFY(qobject_cast<AddProductDialog *>(f.host->topModalContent()));
        auto *dialog = qobject_cast<AddProductDialog *>(f.host->topModalContent());
        // Emitted directly in place of the dialog's own button, so this covers how the screen
        // reacts to the signal, not how the dialog comes to send it.
        Q_EMIT dialog->aiProductRequested(QStringLiteral("purple tea"));
        QTRY_VERIFY(qobject_cast<AiProductBottomSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<AiProductBottomSheet *>(f.host->topModalContent());
        QCOMPARE(sheet->descriptionField()->toPlainText(), QStringLiteral("purple tea"));
        // The sheet lies over the dialog and does not replace it.
        QVERIFY(dialog->isVisible());
    }

    // The list behind the catalogue dialog shows what an add did: an add made, or one that may have
    // been, asks for the list again; so does the AI sheet once it closed.
    void addsReloadTheList()
    {
        backend->on("POST", kList, pageAnswer(records(QStringLiteral("p"), 1), false));
        openScreen();
        // The number of requests so far; the checks below add to it, one for each expected reload.
        const int listed = backend->countOf("POST", kList);
        screen->findChild<QToolButton *>(QStringLiteral("addProductButton"))->click();
        QTRY_VERIFY(qobject_cast<AddProductDialog *>(f.host->topModalContent()));
        auto *dialog = qobject_cast<AddProductDialog *>(f.host->topModalContent());
        Q_EMIT dialog->state()->succeeded(QStringLiteral("added"));
        QTRY_COMPARE(backend->countOf("POST", kList), listed + 1);
        // A reload is refused while another is running. Without this wait the next signal could
        // come too early and its reload would be lost, leaving the count one short.
        QTRY_VERIFY(!screen->state()->isLoading());
        Q_EMIT dialog->state()->maybeSaved(QStringLiteral("may have been"));
        QTRY_COMPARE(backend->countOf("POST", kList), listed + 2);
        QTRY_VERIFY(!screen->state()->isLoading());
        Q_EMIT dialog->aiProductRequested(QStringLiteral("purple tea"));
        QTRY_VERIFY(qobject_cast<AiProductBottomSheet *>(f.host->topModalContent()));
        // Opening the sheet asks for nothing yet; the reload belongs to its closing.
        QCOMPARE(backend->countOf("POST", kList), listed + 2);
        // Closes the topmost modal, which is the sheet, since it was opened over the dialog.
        f.host->closeTop();
        QTRY_COMPARE(backend->countOf("POST", kList), listed + 3);
    }
};

DORMEK_TEST_MAIN(TestProductsScreen)
} // namespace test_products_screen

#include "test_products_screen.moc"
