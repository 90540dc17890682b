#include "core/api_service.h"
#include "core/write_once.h"
#include "platform/file_picker.h"
#include "store_registration/create_store_model.h"
#include "store_registration/create_store_screen.h"
#include "store_registration/create_store_tiles.h"
#include "support/accessibility/accessible_walk.h"
#include "support/fake_backend.h"
#include "support/multipart_form.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/write_button.h"
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace test_create_store_screen {

namespace {
// Each record has a part to play: the first is complete, the second has an icon address that is
// not http(s), the third has no name and must show as "General". The tests pick tiles by this
// order.
Json categories()
{
    return Json::array({Json{{"id", "cat-1"}, {"category_name", "Restaurant"}},
                        Json{{"id", "cat-2"}, {"category_name", "Grocery"}, {"category_icon", "ftp://icons.example/g.png"}},
                        Json{{"id", "cat-3"}}});
}

// The map picker's answer, with more keys than the registration sends. addressLine2, district,
// country and the coordinates must not appear among the sent fields.
Json storeAddress()
{
    return Json{{"addressLine1", "Shop 12, Sunrise Plaza"}, {"addressLine2", "MG Road"}, {"locality", "Indiranagar"},
                {"city", "Bengaluru"}, {"state", "Karnataka"}, {"district", "Bengaluru Urban"},
                {"pincode", "560038"}, {"country", "India"}, {"lat", 12.97}, {"lng", 77.64}};
}


// The outer optional is unset while the route is open. Once it closes, the inner one holds the
// result, or nullopt when the screen was left without one. Both parameters are taken by value
// because the coroutine outlives the call: a reference would dangle after the first suspension,
// and the shared pointer keeps the target alive for as long as the wait lasts.
QCoro::Task<> awaitResult(RouteResult route, std::shared_ptr<std::optional<std::optional<QVariant>>> out)
{
    *out = co_await std::move(route);
}
} // namespace

// The wizard as a person drives it, over a scripted back-end; the map picker and the file
// picker stand in.
class TestCreateStoreScreen : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    // One folder serves all the tests of the class, so the files made in it need names of their
    // own.
    QTemporaryDir dir;
    // A guarded pointer: it turns null if the screen is deleted. After the wizard has closed, the
    // tests therefore look at closedWith and the back-end and not at its widgets.
    QPointer<CreateStoreScreen> screen;
    // What the wizard's opener received: unset while it is open.
    std::shared_ptr<std::optional<std::optional<QVariant>>> closedWith;
    QStringList picks;   // the files the file picker hands out, in turn
    // What the map picker was opened with, one entry for each opening.
    QList<ScreenArgs> pickerArgs;

    QString makeFile(const QString &name, const QByteArray &content)
    {
        // The file is closed when this returns, so the content is on disk before the wizard reads
        // it. The result is the full path.
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    void open()
    {
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("StoreSelection"), QStringLiteral("Stores"), {}));
        // The page pushed before it gives the navigator something to return to when the wizard
        // closes.
        screen = new CreateStoreScreen;
        // A new target for each opening, so a wait left over from an earlier wizard cannot write
        // into this one's result.
        closedWith = std::make_shared<std::optional<std::optional<QVariant>>>();
        // The wait is started and not awaited here: it ends only when the wizard closes, and the
        // test has to go on before that.
        spawn(awaitResult(f.navigator->push(screen), closedWith));
    }

    // Finds a child by object name and type. It gives null when either does not match, and the
    // helpers below use the result without a check, so a renamed widget has to be renamed here
    // too.
    template<typename T>
    T *child(const char *name) const { return screen->findChild<T *>(QLatin1String(name)); }
    QPushButton *continueButton() const { return child<QPushButton>("continueButton"); }
    BusyButton *completeButton() const { return child<BusyButton>("completeSetupButton"); }
    QPushButton *backButton() const { return child<QPushButton>("stepBackButton"); }
    QString stepLabel() const { return child<QLabel>("stepLabel")->text(); }
    int step() const { return screen->model()->currentStep(); }
    bool isOpen() const { return !closedWith->has_value(); }

    QList<CategoryTile *> shownTiles() const
    {
        // isVisibleTo() asks whether the tile would show if the screen did, so tiles hidden by the
        // search are left out. The rest keep the order in which they were created, which is what
        // at(0) and at(1) rely on.
        QList<CategoryTile *> shown;
        for (CategoryTile *tile : screen->findChildren<CategoryTile *>())
            if (tile->isVisibleTo(screen))
                shown << tile;
        return shown;
    }

    void type(const char *field, const QString &text)
    {
        // Key presses go through the field's own input handling, which setText() would pass by, so
        // any limit on what can be typed takes effect.
        auto *edit = child<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Steps 0 and 1 as a person fills them.
    void fillCategoryAndDetails()
    {
        // The tiles appear only after the load is answered. This helper needs the wizard on step
        // 0, the three standard categories and an empty search.
        QTRY_COMPARE(shownTiles().size(), 3);
        QTest::mouseClick(shownTiles().at(0), Qt::LeftButton);
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_COMPARE(step(), 1);
        type("storeNameField", QStringLiteral("Dosa Corner"));
        type("legalNameField", QStringLiteral("Dosa Corner LLP"));
        type("phoneField", QStringLiteral("9876543210"));
        type("emailField", QStringLiteral("owner@dosa.in"));
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        // Continue lets the wizard on only if the details pass their check, so arriving at step 2
        // also shows that the values were accepted.
        QTRY_COMPARE(step(), 2);
    }

    // From the branding step through the map picker, which hands back `address`.
    void passThePicker(const Json &address = storeAddress())
    {
        // Must start on the branding step: there Continue opens the location screen and does not
        // move the step at once.
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PlaceholderScreen *>(f.navigator->currentPage()));
        // Popping with a value plays the person confirming a place. The wizard moves to step 3
        // only after this address has come back.
        f.navigator->pop(QVariant::fromValue(address));
        QTRY_COMPARE(step(), 3);
    }

    // Straight to the review with values set on the model (the failure tests).
    void reachReview()
    {
        // The load must be over first, or its answer could arrive in the middle of the changes
        // below.
        QTRY_VERIFY(!screen->model()->isLoadingCategories());
        CreateStoreModel *model = screen->model();
        // Setting the model passes by the screen's checks and the map picker, so four moves lead
        // from step 0 straight to the review at 4.
        model->selectCategory(QStringLiteral("cat-1"));
        model->setStoreName(QStringLiteral("Dosa Corner"));
        model->setLegalName(QStringLiteral("Dosa Corner LLP"));
        model->setPhone(QStringLiteral("9876543210"));
        model->applyAddress(storeAddress());
        for (int i = 0; i < 4; ++i)
            model->nextStep();
        // A failed comparison returns from this helper only, not from the test that called it.
        QCOMPARE(step(), 4);
        waitUntilCompleteTakesPresses();
    }

    // "Complete Setup" takes no press for a moment after it takes the place of "Continue".
    void waitUntilCompleteTakesPresses()
    {
        // The button marks its dead time with a property. Both conditions are needed: a button
        // that is not yet visible may not carry the mark.
        QTRY_VERIFY(completeButton()->isVisible() && !completeButton()->property(kPressesDead).toBool());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One back-end serves the whole class. Its scripts and recorded requests would leak from
        // test to test, hence the reset in init().
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        // Comes before the scripting below, so that each test starts from the same answers and
        // from request counts of zero.
        resetForNextTest(*backend);
        // Awaited, because the token must be stored before the wizard sends its first request: the
        // tests expect it in the authorization header.
        awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok")));
        backend->on("POST", "/store-categories/", FakeResponse::envelope(200, categories()));
        pickerArgs.clear();
        // Puts a plain page in place of the map and notes the arguments it was opened with.
        // passThePicker() recognises this page by its type.
        ScreenRegistry::instance().registerScreen(ScreenNames::LocationSelection, QStringLiteral("Select Location"),
                                                  [this](const ScreenArgs &args) {
            pickerArgs << args;
            return new PlaceholderScreen(QString::fromLatin1(ScreenNames::LocationSelection), QStringLiteral("Map"), args);
        });
        picks.clear();
        // Hands out the prepared paths in turn. With none left it answers nullopt, the same as a
        // picker that was cancelled.
        FilePicker::setPickerForTests([this](QStringList) -> QCoro::Task<std::optional<QString>> {
            if (picks.isEmpty())
                co_return std::nullopt;
            co_return picks.takeFirst();
        });
        // Shorter than the real delay, to keep the tests quick. Tests that look at the delay
        // itself set a longer one.
        CreateStoreScreen::setCloseDelayForTests(std::chrono::milliseconds(150));
        // Long enough for the second press of a double press to fall into the dead time, short
        // enough to wait out in each test.
        setConfirmArmDelay(std::chrono::milliseconds(200));
        f.openWindow(QSize(1000, 800));
        // The window is really shown, since isVisible() and childAt() depend on it.
        f.showWindow();
    }

    void cleanup()
    {
        f.closeWindow();
        FilePicker::setPickerForTests({});
        CreateStoreScreen::setCloseDelayForTests(std::nullopt);
        setConfirmArmDelay(kConfirmArmDelay);
    }

    void registersThroughEveryStep()
    {
        // Longer than the delay from init(), so that the check that the wizard is still open falls
        // well inside it.
        CreateStoreScreen::setCloseDelayForTests(std::chrono::milliseconds(500));
        open();
        QCOMPARE(stepLabel(), QStringLiteral("STEP 1 OF 5: CHOOSE CATEGORY"));
        // There is nothing to go back to on the first step, so the button is hidden there.
        QVERIFY(!backButton()->isVisible());
        QTRY_COMPARE(shownTiles().size(), 3);
        const RecordedRequest load = backend->requestsTo("POST", "/store-categories/").first();
        // The categories are asked for with a POST that carries an empty query.
        QCOMPARE(load.json(), (Json{{"query", Json::object()}}));
        QCOMPARE(load.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(shownTiles().at(2)->text(), QStringLiteral("General"));
        QVERIFY(!shownTiles().at(1)->hasIcon());   // an address that is not http(s): the store icon

        fillCategoryAndDetails();
        QCOMPARE(stepLabel(), QStringLiteral("STEP 3 OF 5: BRANDING"));
        const QString logo = makeFile(QStringLiteral("logo.png"), "LOGO-BYTES");
        const QString banner = makeFile(QStringLiteral("banner.jpg"), "BANNER-BYTES");
        picks = {logo, banner};
        QTest::mouseClick(child<ImageUploadTile>("logoTile"), Qt::LeftButton);
        QTRY_COMPARE(screen->model()->logoImage(), logo);
        QTest::mouseClick(child<ImageUploadTile>("bannerTile"), Qt::LeftButton);
        QTRY_COMPARE(screen->model()->bannerImage(), banner);
        QCOMPARE(child<ImageUploadTile>("logoTile")->file(), logo);

        passThePicker();
        QCOMPARE(pickerArgs.size(), 1);
        // Tells the location screen that it is picking a place for a new store.
        QCOMPARE(pickerArgs.first().forStoreCreation, std::optional<bool>(true));
        QTest::mouseClick(child<ToggleSwitch>("gstSwitch"), Qt::LeftButton);
        // The number field appears only once the switch is on, so it cannot be typed into before
        // this.
        QTRY_VERIFY(child<QLineEdit>("gstNumberField")->isVisible());
        // The blanks around the number are deliberate: the review below shows them as typed, while
        // the sent gst_in has none.
        type("gstNumberField", QStringLiteral(" 29ABCDE1234F1Z5 "));
        // Entry 10, counted from 0, is Karnataka in the alphabetical list that starts with Andhra
        // Pradesh. The State row of the review confirms it.
        child<QComboBox>("gstStateChoice")->setCurrentIndex(10);
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_COMPARE(step(), 4);
        QCOMPARE(stepLabel(), QStringLiteral("STEP 5 OF 5: REVIEW"));
        QVERIFY(completeButton()->isVisible() && !continueButton()->isVisible());

        QStringList review;
        // Each row is read back as label=value, so one comparison covers the texts, their pairing
        // and their order.
        for (QWidget *row : screen->findChildren<QWidget *>(QStringLiteral("reviewRow")))
            review << row->findChild<QLabel *>(QStringLiteral("reviewLabel"))->text() + QStringLiteral("=") +
                          row->findChild<QLabel *>(QStringLiteral("reviewValue"))->text();
        QCOMPARE(review, (QStringList{"Store Name=Dosa Corner", "Legal Name=Dosa Corner LLP", "Category=Restaurant",
                                      "Phone=9876543210", "Email=owner@dosa.in", "GST= 29ABCDE1234F1Z5 ",
                                      "State=Karnataka"}));

        backend->on("POST", "/store-registration/", FakeResponse::json(201, Json{{"status", 201}, {"message", "Store registered"}}));
        // Holding the answer keeps the registration running until release(), which gives the test
        // time to see the busy button and to press it again.
        backend->hold("POST", "/store-registration/");
        waitUntilCompleteTakesPresses();
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_VERIFY(completeButton()->isBusy());
        QTest::mouseClick(completeButton(), Qt::LeftButton);   // ignored while the first one runs
        // Two presses, one request: the second press came while the first registration was still
        // unanswered.
        QTRY_COMPARE(backend->heldCount("POST", "/store-registration/"), 1);
        QVERIFY(backend->release("POST", "/store-registration/"));
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Store created successfully! 🎉"));
        QVERIFY(isOpen());   // the message shows a moment first
        QTRY_VERIFY(!isOpen());
        // The result true tells the opener that a store was made. A wizard that is merely left
        // hands back nothing.
        QCOMPARE(closedWith->value(), std::optional<QVariant>(QVariant(true)));

        const auto sent = backend->requestsTo("POST", "/store-registration/");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer tok"));
        // The full list in its order. The GST state chosen above is missing because it is not
        // sent; the state field here comes from the address.
        QCOMPARE(MultipartForm::fields(sent.first()),
                 (QList<QPair<QString, QString>>{{"store_category_id", "cat-1"}, {"store_name", "Dosa Corner"},
                                                 {"legal_name", "Dosa Corner LLP"}, {"phone_number", "9876543210"},
                                                 {"email", "owner@dosa.in"}, {"address_line_1", "Shop 12, Sunrise Plaza"},
                                                 {"area", "Indiranagar"}, {"city", "Bengaluru"}, {"state", "Karnataka"},
                                                 {"pin", "560038"}, {"gst_in", "29ABCDE1234F1Z5"}}));
        const QList<FormPart> files = MultipartForm::files(sent.first());
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].name, QStringLiteral("store_logo_img_url"));
        // The part carries the bare file name, not the path on this machine.
        QCOMPARE(files[0].fileName, std::optional<QString>(QStringLiteral("logo.png")));
        QCOMPARE(files[0].data, QByteArray("LOGO-BYTES"));
        QCOMPARE(files[1].name, QStringLiteral("store_banner_img_url"));
        QCOMPARE(files[1].fileName, std::optional<QString>(QStringLiteral("banner.jpg")));
        QCOMPARE(files[1].data, QByteArray("BANNER-BYTES"));
    }

    void picksThroughTheSystemDialog()
    {
        FilePicker::setPickerForTests({});
        open();
        fillCategoryAndDetails();
        const QString logo = makeFile(QStringLiteral("shop.png"), "PNG");
        QTest::mouseClick(child<ImageUploadTile>("logoTile"), Qt::LeftButton);
        QFileDialog *dialog = nullptr;
        // The dialog is looked up again on each try, because it is made only after the click has
        // been handled. The assignment sits inside the condition for that reason.
        QTRY_VERIFY((dialog = f.window->findChild<QFileDialog *>()) && dialog->isVisible());
        QVERIFY(dialog->nameFilters().constFirst().contains(QLatin1String("*.png")));
        dialog->selectFile(logo);
        // accept() is protected in QFileDialog and public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog *>(dialog)->accept();   // as its Open button does
        QTRY_COMPARE(screen->model()->logoImage(), logo);
        // Deletion may take another round of the event loop, so it is awaited. It must be over
        // before the next click, or the search below would find the old dialog.
        QTRY_VERIFY(!f.window->findChild<QFileDialog *>());   // not left behind

        QTest::mouseClick(child<ImageUploadTile>("bannerTile"), Qt::LeftButton);
        QTRY_VERIFY((dialog = f.window->findChild<QFileDialog *>()) && dialog->isVisible());
        dialog->reject();   // cancelled: nothing changes
        QTRY_VERIFY(!f.window->findChild<QFileDialog *>());
        QCOMPARE(screen->model()->bannerImage(), QString());
        // Cancelling the banner must not touch the logo picked before.
        QCOMPARE(screen->model()->logoImage(), logo);
    }

    void closesAfterItsDelay()
    {
        // Pins the delay used outside the tests, since the rest of this test runs with a shorter
        // one.
        QCOMPARE(CreateStoreScreen::kCloseDelay, std::chrono::milliseconds(600));
        CreateStoreScreen::setCloseDelayForTests(std::chrono::milliseconds(400));
        backend->on("POST", "/store-registration/", FakeResponse::json(201, Json{{"status", 201}}));
        open();
        reachReview();
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Store created successfully! 🎉"));
        QElapsedTimer clock;
        // The clock starts when the message is noticed, a little after the delay began, so the
        // limit below is 300 and not the full 400.
        clock.start();
        QTRY_VERIFY(!isOpen());
        QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    }

    void stepChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("snack");
        // The same rules as in the model's tests, looked at here through the screen: the message
        // appears, the step stays and the typed text is kept.
        QTest::newRow("name of blanks") << "   " << "9876543210" << "Please fill Store Name, Legal Name and Phone Number.";
        QTest::newRow("nine digits") << "Cafe" << "987654321" << "Phone number must be exactly 10 digits.";
        QTest::newRow("eleven digits") << "Cafe" << "98765432101" << "Phone number must be exactly 10 digits.";
        QTest::newRow("a dash among ten") << "Cafe" << "98765-4321" << "Phone number must be exactly 10 digits.";
    }

    void stepChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, snack);
        open();
        QTRY_COMPARE(shownTiles().size(), 3);
        // Pressed before anything is chosen: the message must come and the step must not change.
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please select a category first."));
        QCOMPARE(step(), 0);
        QTest::mouseClick(shownTiles().at(1), Qt::LeftButton);
        QTest::mouseClick(shownTiles().at(1), Qt::LeftButton);   // a second tap keeps it chosen
        QVERIFY(shownTiles().at(1)->isChosen() && !shownTiles().at(0)->isChosen());
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_COMPARE(step(), 1);
        type("storeNameField", name);
        type("legalNameField", QStringLiteral("Legal"));
        type("phoneField", phone);
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        // The earlier message may still be showing, so this waits until the new text has taken its
        // place.
        QTRY_COMPARE(snackText(f.host), snack);
        QCOMPARE(step(), 1);
        // What was typed stays as typed.
        QCOMPARE(child<QLineEdit>("phoneField")->text(), phone);
        QTest::mouseClick(backButton(), Qt::LeftButton);
        QCOMPARE(step(), 0);
        // Going back keeps the choice, so the person need not choose again.
        QVERIFY(shownTiles().at(1)->isChosen());
    }

    void categorySearchAndFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        // Empty when no error is expected; the page must then say that there are no categories.
        QTest::addColumn<QString>("shown");
        QTest::newRow("server failure") << FakeResponse::json(500, Json::object())
                                        << "The server refused (HTTP 500).";
        // The status is fine but the list is missing. That counts as a failed load, not as an
        // empty one.
        QTest::newRow("no response") << FakeResponse::json(200, Json{{"status", 200}}) << "Failed to fetch categories";
        QTest::newRow("no body") << FakeResponse::text(200, "") << "Failed to fetch categories";
        QTest::newRow("refused") << FakeResponse::envelope(403, Json::array(), QStringLiteral("Not allowed here"))
                                 << "Not allowed here";
        QTest::newRow("refused without words") << FakeResponse::json(200, Json{{"status", 403}, {"response", Json::array()}})
                                               << "Failed to fetch categories";
        // Here the list's place is filled with a map. It is read as no categories, without an
        // error.
        QTest::newRow("not a list: none") << FakeResponse::envelope(200, Json{{"a", 1}}) << "";
    }

    void categorySearchAndFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, shown);
        // Replaces the answer from init(). It has to be scripted before open(), because opening
        // the wizard starts the load.
        backend->on("POST", "/store-categories/", answer);
        open();
        QTRY_VERIFY(!screen->model()->isLoadingCategories());
        auto *error = child<QLabel>("categoryError");
        QCOMPARE(error->isVisibleTo(screen), !shown.isEmpty());
        QCOMPARE(error->text(), shown);
        if (shown.isEmpty())
            QVERIFY(child<QWidget>("noCategories")->isVisibleTo(screen));
        // A failed or empty load does not open the way: Continue still asks for a category.
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please select a category first."));
        QCOMPARE(backend->countOf("POST", "/store-categories/"), 1);   // no retry
    }

    // The categories' load: loading while unanswered; a refusal or a failure is a failure with Retry
    // (never "No categories found"), and Retry asks again and shows what the new answer holds.
    void categoryLoadStates_data()
    {
        // True for the row whose request is left without an answer; the scripted one is then not
        // released.
        QTest::addColumn<bool>("held");
        QTest::addColumn<FakeResponse>("answer");
        QTest::newRow("never answered") << true << FakeResponse::envelope(200, categories());
        QTest::newRow("refused") << false << FakeResponse::envelope(403, Json::array(), QStringLiteral("Not allowed here"));
        QTest::newRow("server failure") << false << FakeResponse::json(500, Json::object());
    }

    void categoryLoadStates()
    {
        QFETCH(bool, held);
        QFETCH(FakeResponse, answer);
        backend->on("POST", "/store-categories/", answer);
        if (held)
            backend->hold("POST", "/store-categories/");
        open();
        if (held) {
            // Once the back-end holds the request, the load is certainly under way. The four views
            // below exclude each other, so only the loading one may show.
            QTRY_COMPARE(backend->heldCount("POST", "/store-categories/"), 1);
            QVERIFY(child<QWidget>("categoriesLoading")->isVisibleTo(screen));
            QVERIFY(!child<QWidget>("categoryFailure")->isVisibleTo(screen));
            QVERIFY(!child<QWidget>("categoryGrid")->isVisibleTo(screen));
            QVERIFY(!child<QWidget>("noCategories")->isVisibleTo(screen));
            QVERIFY(screen->model()->isLoadingCategories());
            // The checks below are about an answer that arrived, so the held row ends here.
            return;
        }
        auto *retry = child<QPushButton>("categoryRetry");
        QTRY_VERIFY(retry->isVisibleTo(screen));
        QVERIFY(!child<QLabel>("categoryError")->text().isEmpty());
        QVERIFY(!child<QWidget>("noCategories")->isVisibleTo(screen));
        QVERIFY(!child<QWidget>("categoriesLoading")->isVisibleTo(screen));
        // The better answer must be in place before Retry is pressed, or the old one would be
        // given again.
        backend->on("POST", "/store-categories/", FakeResponse::envelope(200, categories()));
        clickWhenPlaced(retry);
        QTRY_COMPARE(shownTiles().size(), 3);
        QVERIFY(!child<QWidget>("categoryFailure")->isVisibleTo(screen));
        // One request from opening and one from Retry, so nothing was asked in between.
        QCOMPARE(backend->countOf("POST", "/store-categories/"), 2);
    }

    void categorySearch()
    {
        open();
        QTRY_COMPARE(shownTiles().size(), 3);
        // Chooses Grocery, which the search below hides, to see whether the choice outlives the
        // filtering.
        QTest::mouseClick(shownTiles().at(1), Qt::LeftButton);
        auto *search = child<QLineEdit>("categorySearch");
        QTest::keyClicks(search, QStringLiteral("REST"));
        // Checked without waiting: the tiles are filtered while the key press is handled.
        QCOMPARE(shownTiles().size(), 1);
        QCOMPARE(shownTiles().first()->text(), QStringLiteral("Restaurant"));
        QTest::keyClicks(search, QStringLiteral("x"));
        QVERIFY(shownTiles().isEmpty());
        QVERIFY(child<QWidget>("noCategories")->isVisibleTo(screen));
        search->clear();
        QCOMPARE(shownTiles().size(), 3);
        // The tile is back and still marked, so hiding it did not undo the choice.
        QVERIFY(shownTiles().at(1)->isChosen());
        QCOMPARE(backend->countOf("POST", "/store-categories/"), 1);   // the search asks nothing
    }

    // A screen reader reads the window while the wizard moves: every step forward and back, the
    // tiles filtered, chosen and rebuilt, the map picker over it, the steps in their cross-fade.
    void aScreenReaderReadsEveryStep()
    {
        // Made before the wizard opens, so that it also hears the events of the first tiles and
        // the loading view.
        ScreenReaderProbe reader;
        open();
        VERIFY_ACCESSIBLE_TREE(f.window, "loading");
        QTRY_COMPARE(shownTiles().size(), 3);
        VERIFY_ACCESSIBLE_TREE(f.window, "tiles");
        QTest::keyClicks(child<QLineEdit>("categorySearch"), QStringLiteral("gro"));
        VERIFY_ACCESSIBLE_TREE(f.window, "filtered");
        child<QLineEdit>("categorySearch")->clear();
        QTest::mouseClick(shownTiles().at(0), Qt::LeftButton);
        walkAccessibleTree(f.window);   // in the middle of the change, as the bridge may
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        walkAccessibleTree(f.window);
        QTRY_COMPARE(step(), 1);
        VERIFY_ACCESSIBLE_TREE(f.window, "details");
        QTest::mouseClick(backButton(), Qt::LeftButton);
        walkAccessibleTree(f.window);
        VERIFY_ACCESSIBLE_TREE(f.window, "back to the tiles");

        // New categories: the tiles are made again under the reader.
        screen->model()->setCategories(Json::array({Json{{"id", "cat-9"}, {"category_name", "Bakery"}}}));
        walkAccessibleTree(f.window);
        QTRY_COMPARE(shownTiles().size(), 1);
        VERIFY_ACCESSIBLE_TREE(f.window, "rebuilt");
        // The three standard categories have to be back, because fillCategoryAndDetails() waits
        // for exactly three tiles.
        screen->model()->setCategories(categories());
        QTRY_COMPARE(shownTiles().size(), 3);

        fillCategoryAndDetails();
        VERIFY_ACCESSIBLE_TREE(f.window, "branding");
        passThePicker();
        VERIFY_ACCESSIBLE_TREE(f.window, "after the picker");
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_COMPARE(step(), 4);
        VERIFY_ACCESSIBLE_TREE(f.window, "review");
        // Four presses lead from the review at step 4 back to step 0, with a reading after each
        // one, while the steps may still be fading.
        for (int i = 4; i > 0; --i) {
            QTest::mouseClick(backButton(), Qt::LeftButton);
            walkAccessibleTree(f.window);
        }
        QCOMPARE(step(), 0);
        VERIFY_ACCESSIBLE_TREE(f.window, "first step again");
        // Without this the test could pass although no event had reached the reader at all.
        QVERIFY(reader.eventsRead() > 0);
    }

    void leavingThePickerKeepsTheStep()
    {
        open();
        fillCategoryAndDetails();
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PlaceholderScreen *>(f.navigator->currentPage()));
        // Popped without a value, which is what leaving the map by its back button amounts to.
        f.navigator->pop();   // back without an address
        QTRY_COMPARE(f.navigator->currentPage(), screen.data());
        // The step does not move on later either.
        spinEventLoop(20);
        QCOMPARE(step(), 2);
        // The step still works after the first visit came to nothing, and an address with missing
        // keys is accepted and leaves those values empty.
        passThePicker(Json{{"addressLine1", "Plot 4"}, {"city", "Pune"}});
        QCOMPARE(screen->model()->address().city, QStringLiteral("Pune"));
        QCOMPARE(screen->model()->address().locality, QString());
    }

    // The registration goes once. The second press of a double press on "Continue" of the GST step
    // lands on "Complete Setup" in its place and sends nothing; a second press while the registration
    // runs sends nothing. Refused: everything stays and the main button sends again. No answer in
    // time: the store may exist, so the road's words say so and the wizard closes as after a
    // registration (its opener reloads the stores); nothing is sent again.
    void registrationOutcomes_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("snack");
        // True when the wizard has to close with the result true, false when it has to stay open
        // for another try.
        QTest::addColumn<bool>("closes");
        QTest::newRow("created") << FakeResponse::json(201, Json{{"status", 201}}) << "Store created successfully! 🎉"
                                 << true;
        // HTTP says created and the body says refused. The body decides, so the wizard stays open.
        QTest::newRow("refused in the envelope under 201")
            << FakeResponse::json(201, Json{{"status", 400}, {"message", "GSTIN already registered"}})
            << "Failed to create store: GSTIN already registered" << false;
        QTest::newRow("refusal with detail") << FakeResponse::json(200, Json{{"status", 409}, {"detail", "Duplicate store"}})
                                             << "Failed to create store: Duplicate store" << false;
        // A 2xx that neither accepts nor refuses: the store may have been created.
        QTest::newRow("accepted, not created") << FakeResponse::json(202, Json::object())
                                               << "The answer could not be read: the store may have been saved. Check "
                                                  "the list before trying again." << true;
        // A definite failure, so sending again is allowed. The server's "boom" is not shown to the
        // person.
        QTest::newRow("server failure") << FakeResponse::json(500, Json{{"detail", "boom"}})
                                        << "The server refused (HTTP 500)." << false;
        QTest::newRow("no answer in time")
            << FakeResponse::hang()
            << "No answer in time: the store may have been saved. Check the list before trying again." << true;
    }

    void registrationOutcomes()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, snack);
        QFETCH(bool, closes);
        // A request that hangs has no answer to hold back or release, so that row relies on a
        // short timeout instead.
        const bool unanswered = answer.noAnswer;
        backend->on("POST", "/store-registration/", answer);
        if (unanswered)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        else
            backend->hold("POST", "/store-registration/");
        open();
        QTRY_VERIFY(!screen->model()->isLoadingCategories());
        CreateStoreModel *model = screen->model();
        model->selectCategory(QStringLiteral("cat-1"));
        model->setStoreName(QStringLiteral("Dosa Corner"));
        model->setLegalName(QStringLiteral("Dosa Corner LLP"));
        model->setPhone(QStringLiteral("9876543210"));
        model->applyAddress(storeAddress());
        // Three moves end on the GST step, one before the review, so the last move can be made
        // with a real press on Continue.
        for (int i = 0; i < 3; ++i)
            model->nextStep();
        QTRY_VERIFY(continueButton()->isVisible());
        // A double press on "Continue": its second press meets "Complete Setup", where "Continue" was.
        const QPoint middle = continueButton()->mapTo(f.window, continueButton()->rect().center());
        QTest::mouseClick(continueButton(), Qt::LeftButton);
        QCOMPARE(step(), 4);
        // childAt() gives the innermost widget at the point, which may be a part inside the
        // button, so both cases are accepted.
        QWidget *hit = f.window->childAt(middle);
        QVERIFY(hit == completeButton() || completeButton()->isAncestorOf(hit));
        QTest::mouseClick(hit, Qt::LeftButton);
        // A request set off by the second press would have reached the back-end by now.
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", "/store-registration/"), 0);

        // The dead time has to pass first, or this press would be swallowed like the one above.
        waitUntilCompleteTakesPresses();
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_VERIFY(completeButton()->isBusy());
        QTest::mouseClick(completeButton(), Qt::LeftButton);   // ignored while the first one runs
        if (!unanswered) {
            QTRY_COMPARE(backend->heldCount("POST", "/store-registration/"), 1);
            // Released only after the second press, so that press certainly fell into the running
            // registration.
            QVERIFY(backend->release("POST", "/store-registration/"));
        }
        QTRY_COMPARE(snackText(f.host), snack);
        // Counted after the message has appeared: neither the double press nor the timeout led to
        // a second request.
        QCOMPARE(backend->countOf("POST", "/store-registration/"), 1);
        if (closes) {
            QTRY_VERIFY(!isOpen());
            // An uncertain outcome gives the same result as a success, so the opener treats both
            // alike.
            QCOMPARE(closedWith->value(), std::optional<QVariant>(QVariant(true)));
            return;
        }
        // Everything stays; the main button can send again.
        QTRY_VERIFY(completeButton()->isEnabled() && !completeButton()->isBusy());
        QCOMPARE(step(), 4);
        QVERIFY(isOpen());
        QCOMPARE(screen->model()->storeName(), QStringLiteral("Dosa Corner"));
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        // The second request shows that a refusal does not lock the wizard.
        QTRY_COMPARE(backend->countOf("POST", "/store-registration/"), 2);
    }

    // A message on the review step leaves "Complete Setup" in sight and in reach.
    void theSnackLeavesTheMainButtonInReach()
    {
        f.window->resize(1280, 800);
        // The long reason makes for a tall message, the hard case for keeping clear of the button.
        backend->on("POST", "/store-registration/",
                    FakeResponse::json(200, Json{{"status", 409}, {"detail", "A store with this name is already "
                                                                              "registered at this address for this owner"}}));
        open();
        reachReview();
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        QTRY_VERIFY(!completeButton()->isBusy());
        // The button's rectangle in window coordinates, so that it can be compared with the
        // window's own area and with the message.
        const QRect button(completeButton()->mapTo(f.window, QPoint(0, 0)), completeButton()->size());
        QVERIFY(f.window->rect().contains(button));
        const QRect snack = f.host->currentSnackBar()->geometry();
        QVERIFY2(!snack.intersects(button), qPrintable(QStringLiteral("the snack's bottom %1 is below the button's top %2")
                                                           .arg(snack.bottom())
                                                           .arg(button.top())));
        // What a click at the button's middle meets is the button.
        QWidget *hit = f.window->childAt(button.center());
        QVERIFY(hit == completeButton() || completeButton()->isAncestorOf(hit));
        QTest::mouseClick(hit, Qt::LeftButton);
        // The press goes to whatever lies at that point, so a second request proves that the
        // message does not take the click.
        QTRY_COMPARE(backend->countOf("POST", "/store-registration/"), 2);
    }

    void createdWithoutAnEnvelope()
    {
        // A plain text under HTTP 200 has no status that could refuse, so it counts as created.
        backend->on("POST", "/store-registration/", FakeResponse::text(200, "Created"));
        open();
        reachReview();
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Store created successfully! 🎉"));
        QTRY_VERIFY(!isOpen());
        // No image picked: no file part.
        QVERIFY(MultipartForm::files(backend->requestsTo("POST", "/store-registration/").first()).isEmpty());
    }

    void aVanishedImageIsReportedNotSent()
    {
        backend->on("POST", "/store-registration/", FakeResponse::json(201, Json{{"status", 201}}));
        open();
        reachReview();
        const QString logo = makeFile(QStringLiteral("gone.png"), "X");
        // The path is set while the file exists and the file is removed afterwards, as when a
        // person tidies a folder during the wizard.
        screen->model()->setImage(true, logo);
        QFile::remove(logo);
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("The logo image gone.png can no longer be read. Please pick it again."));
        // Nothing is sent; a request would be on the wire by now.
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", "/store-registration/"), 0);
        // The button has to be usable again, since the person can go back, pick another image and
        // send.
        QVERIFY(completeButton()->isEnabled());
        QVERIFY(isOpen());
    }

    void backDuringTheSubmission()
    {
        backend->on("POST", "/store-registration/", FakeResponse::json(201, Json{{"status", 201}}));
        backend->hold("POST", "/store-registration/");
        open();
        reachReview();
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_VERIFY(completeButton()->isBusy());
        QTRY_COMPARE(backend->heldCount("POST", "/store-registration/"), 1);
        // The step may be changed during the registration; leaving the whole screen is another
        // matter, which the next test covers.
        QVERIFY(backButton()->isEnabled());
        QTest::mouseClick(backButton(), Qt::LeftButton);
        QCOMPARE(step(), 3);
        QVERIFY(continueButton()->isVisible());
        // Continue is visible on this step but switched off, so the person cannot come round to
        // the review and send again.
        QVERIFY(!continueButton()->isEnabled());   // no second request meanwhile
        QVERIFY(backend->release("POST", "/store-registration/"));
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Store created successfully! 🎉"));
        // The answer is handled although another step is showing: the message comes and the wizard
        // closes.
        QTRY_VERIFY(!isOpen());
        QCOMPARE(backend->countOf("POST", "/store-registration/"), 1);
    }

    // While the registration is under way the screen cannot be left (the store may be being made):
    // the back arrow says so and the answer is shown here; then the arrow leaves.
    void backArrowWaitsForTheSubmission()
    {
        backend->on("POST", "/store-registration/", FakeResponse::json(200, Json{{"status", 409}, {"detail", "Late"}}));
        backend->hold("POST", "/store-registration/");
        // Made before the request goes out, so that it counts the answer whenever it arrives.
        AnswersTaken taken(QStringLiteral("/store-registration/"));
        open();
        reachReview();
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        QTRY_VERIFY(completeButton()->isBusy());
        // The arrow that leaves the screen. It is a different widget from stepBackButton, which
        // goes back one step inside the wizard.
        auto *back = screen->findChild<QToolButton *>(QStringLiteral("backButton"));
        QTest::mouseClick(back, Qt::LeftButton);
        // Checked without waiting: the arrow answers at once with the text about the running
        // write.
        QCOMPARE(snackText(f.host), waitForWriteText());
        QVERIFY(isOpen());
        QCOMPARE(step(), 4);
        // Takes the waiting message away, so that the next text seen can only come from the
        // answer.
        f.host->clearSnackBars();
        QTRY_COMPARE(backend->heldCount("POST", "/store-registration/"), 1);
        QVERIFY(backend->release("POST", "/store-registration/"));
        // Waits until the answer has been taken up, not merely sent, before looking for its
        // message.
        QTRY_COMPARE(taken.count(), 1);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Failed to create store: Late"));
        QTRY_VERIFY(!completeButton()->isBusy());
        QVERIFY(isOpen());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(!isOpen());
        // The outer optional is set and the inner one is empty: the wizard closed without a
        // result, so the opener is not told of a new store.
        QCOMPARE(closedWith->value(), std::nullopt);
        QCOMPARE(backend->countOf("POST", "/store-registration/"), 1);
    }
};

DORMEK_TEST_MAIN(TestCreateStoreScreen)
} // namespace test_create_store_screen

#include "test_create_store_screen.moc"
