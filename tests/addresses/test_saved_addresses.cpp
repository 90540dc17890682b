/*
 * Exercises the saved addresses screen from its load to the moment an address is chosen, and the
 * screens it opens on the way. Most tests call openScreen(), which registers a backend answer,
 * pushes the screen above an opener and waits for the load, and then act on the cards. The cards
 * are painted by a delegate and are not widgets, so clicks go to the list's viewport at places
 * that geometryOf() works out. Outcomes are read from the route's result, the stored preferences
 * and the requests the backend counted. The same actions are then repeated by keyboard and through
 * the accessibility interface.
 */
#include "address_test_fixture.h"
#include "addresses/address_details_bottom_sheet.h"
#include "addresses/chosen_address.h"
#include "addresses/location_selection_screen.h"
#include "addresses/saved_address_card_delegate.h"
#include "addresses/saved_address_list_model.h"
#include "addresses/saved_addresses_screen.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/write_once.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/card_grid_view.h"
#include "ui/translated_text.h"
#include <QAccessible>
#include <QLineEdit>
#include <QListView>

namespace test_saved_addresses {

namespace {
// Meant for JSON literals that are known to parse, as there is no fallback for a bad one.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The tests address these records by position, so their order matters. The first has every field
// and mixes kinds on purpose, with lat as a string and lng as a number. The second lacks several
// fields, and the last two have no id and no pincode.
const char *const kAddresses = R"([
  {"id": "a1", "address_name": "Home", "attendee_name": "Asha", "address_line_1": "12 MG Road", "address_line_2": "Near Metro",
   "area": "Indiranagar", "locality": "HAL 2nd Stage", "district": "Bengaluru Urban", "city": "Bengaluru",
   "state": "Karnataka", "pincode": 560038, "phone_number": 9876543210, "lat": "12.9784", "lng": 77.6408},
  {"id": "a2", "address_name": "Work", "address_line_1": "Shop 4", "area": "Bandra", "city": "Mumbai", "state": "Maharashtra",
   "pincode": 400050},
  {"address_name": "Friends", "city": "Pune"},
  {"address_name": "Cottage"}
])";

// Reads the view's own model, so a filter in force counts. The names come back in upper case, as
// the model displays them.
QStringList shownNames(SavedAddressesScreen *screen)
{
    QStringList names;
    const QAbstractItemModel *model = screen->addressView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}
} // namespace

class TestSavedAddresses : public QObject
{
    Q_OBJECT
    AddressTestFixture f;
    // Goes null once the screen is destroyed, which lets a test check that the screen is still
    // there.
    QPointer<SavedAddressesScreen> screen;
    // Stays without a value while the route is open. It is shared with the keep() coroutine, which
    // may still write to it after the test function has returned.
    std::shared_ptr<std::optional<QVariant>> screenResult;

    // Waits for the route to close and stores its result. Both parameters are taken by value
    // because a coroutine copies them into its frame, where they survive the caller's return.
    // References could dangle at the first suspension.
    static QCoro::Task<> keep(RouteResult route, std::shared_ptr<std::optional<QVariant>> out)
    {
        *out = co_await std::move(route);
    }

    // Returns with the list loaded. The answer is registered before the push, since loading starts
    // with the screen, and the opener lies underneath so that closing the screen has somewhere to
    // return to.
    void openScreen(const char *records = kAddresses)
    {
        f.backend->on("POST", "/user-address/", FakeResponse::envelope(200, J(records), "ok"));
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Opener"), QStringLiteral("Opener"), {}));
        screen = new SavedAddressesScreen;
        // Shortens the pause between choosing a card and closing the screen, which the tests would
        // otherwise wait out in full.
        screen->setSelectionDelay(std::chrono::milliseconds(50));
        screenResult = std::make_shared<std::optional<QVariant>>();
        // spawn() lets the coroutine run on its own. Awaiting the push here would block until the
        // screen closes, and the test could never act on it.
        spawn(keep(f.navigator->push(screen), screenResult));
        QTRY_VERIFY(!screen->isLoading());
    }

    QModelIndex card(int row) const { return screen->addressView()->model()->index(row, 0); }
    // Asks the delegate for the rectangles it paints in a card, in viewport coordinates. They
    // depend on the card's current place and on whether it is open, so call this again after each
    // change and do not keep the result.
    SavedAddressCardDelegate::Geometry geometryOf(int row) const
    {
        return static_cast<SavedAddressCardDelegate *>(screen->addressView()->itemDelegate())
            ->cardGeometry(*RecordListModel::recordAt(card(row)), screen->addressView()->visualRect(card(row)));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(f.startBackend(this)); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void derivedTexts()
    {
        const Json records = J(kAddresses);
        QCOMPARE(SavedAddressListModel::shortAddress(records[0]), QStringLiteral("12 MG Road, Indiranagar, HAL 2nd Stage"));
        QCOMPARE(SavedAddressListModel::fullAddress(records[0]),
                 QStringLiteral("12 MG Road, Near Metro, Indiranagar, HAL 2nd Stage, Bengaluru Urban, Bengaluru, Karnataka, 560038"));
        // This record has just a name and a city, and the city is no part of the short form, so
        // the text is empty.
        QCOMPARE(SavedAddressListModel::shortAddress(records[2]), QString());
        QCOMPARE(SavedAddressListModel::fullAddress(records[2]), QStringLiteral("Pune"));
        QCOMPARE(SavedAddressListModel::kind(records[0]), SavedAddressListModel::Kind::Home);
        // The kind follows from the name: "Friends" gives People, and "Cottage", which fits no
        // known kind, gives Other.
        QCOMPARE(SavedAddressListModel::kind(records[2]), SavedAddressListModel::Kind::People);
        QCOMPARE(SavedAddressListModel::kind(records[3]), SavedAddressListModel::Kind::Other);
        // The pincode shows only inside the full address when no other detail does.
        QCOMPARE(SavedAddressCardDelegate::detailRows(J(R"({"pincode": 110001})")).size(), 0);
        QCOMPARE(SavedAddressCardDelegate::detailRows(records[1]).size(), 2);   // City and State, then Pincode
        // Only 1 takes the singular, so 0 reads "addresses" as well.
        QCOMPARE(SavedAddressesScreen::countText(1), QStringLiteral("1 address found"));
        QCOMPARE(SavedAddressesScreen::countText(0), QStringLiteral("0 addresses found"));
        QCOMPARE(SavedAddressesScreen::countText(3), QStringLiteral("3 addresses found"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty shows all") << "" << QStringList{"HOME", "WORK", "FRIENDS", "COTTAGE"};
        QTest::newRow("any case of a city") << "MUMBAI" << QStringList{"WORK"};
        // Matches inside the number's decimal digits: 560038 contains 5600 and 400050 does not.
        QTest::newRow("the pincode's digits") << "5600" << QStringList{"HOME"};
        // A missing pincode is searched as if it were 0, so the two records without one match. The
        // other two match because 560038 and 400050 contain a zero.
        QTest::newRow("zero matches a missing pincode") << "0" << QStringList{"HOME", "WORK", "FRIENDS", "COTTAGE"};
        // The query is not trimmed, and no field holds "pune" followed by a blank, so even the
        // record in Pune is left out.
        QTest::newRow("a trailing blank is kept") << "pune " << QStringList{};
        QTest::newRow("the attendee") << "asha" << QStringList{"HOME"};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        openScreen();
        QTest::keyClicks(screen->searchField(), query);
        // Compared without waiting: the filter works on the records already loaded and follows
        // each key press directly.
        QCOMPARE(shownNames(screen), shown);
        auto *count = screen->findChild<TranslatedText *>(QStringLiteral("addressCount"));
        // The count line belongs to a search and stays hidden while the field is empty.
        QCOMPARE(count->isVisible(), !query.isEmpty());
        if (!query.isEmpty())
            QCOMPARE(count->text(), SavedAddressesScreen::countText(int(shown.size())));
        if (shown.isEmpty())
            QCOMPARE(screen->findChild<TranslatedText *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("No addresses found"));
    }

    void aReloadKeepsTheSearch()
    {
        openScreen();
        QTest::keyClicks(screen->searchField(), QStringLiteral("mumbai"));
        QCOMPARE(shownNames(screen), QStringList{"WORK"});
        // From here on the backend gives a different list, with one record in Mumbai and one in
        // Delhi, so the result shows whether the filter is applied to the new records.
        f.backend->on("POST", "/user-address/",
                      FakeResponse::envelope(200, J(R"([{"id":"b1","address_name":"Depot","city":"Mumbai"},{"id":"b2","address_name":"Shed","city":"Delhi"}])")));
        awaitTask(screen->reload());
        QCOMPARE(shownNames(screen), QStringList{"DEPOT"});
        QCOMPARE(screen->findChild<TranslatedText *>(QStringLiteral("addressCount"))->text(), QStringLiteral("1 address found"));
        // The typed text is not sent. The request asks for everything with an empty query, and the
        // search happens on this side.
        QCOMPARE(f.backend->requestsTo("POST", "/user-address/").last().body, QByteArray(R"({"query":{}})"));
    }

    void failedLoads_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // HTTP 200 is not enough: the status inside the body decides too, and its message becomes
        // the second line.
        QTest::newRow("refused") << 200 << QByteArray(R"({"status":403,"message":"Not allowed"})")
                                 << "Failed to load addresses\nNot allowed";
        // Without a message only the headline remains, with no empty second line.
        QTest::newRow("refused without a word") << 200 << QByteArray(R"({"status":500})") << "Failed to load addresses";
        // The status is fine, but the response is an object where a list is expected, so it is
        // reported as unreadable and not shown as an empty list.
        QTest::newRow("not a list") << 200 << QByteArray(R"({"status":200,"response":{"id":1}})")
                                    << "Failed to load addresses\nThe answer could not be read.";
        QTest::newRow("server error") << 502 << QByteArray("{}") << "Failed to load addresses\nThe server refused (HTTP 502).";
    }

    void failedLoads()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        f.backend->on("POST", "/user-address/", FakeResponse::text(http, body, "application/json"));
        screen = new SavedAddressesScreen;
        (void)f.navigator->push(screen);
        QTRY_VERIFY(!screen->isLoading());
        // Only the beginning is compared, which leaves room for further text after it.
        QVERIFY2(screen->errorText().startsWith(error), qPrintable(screen->errorText()));
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("retryButton")));
        // Retry loads again.
        f.backend->on("POST", "/user-address/", FakeResponse::envelope(200, J(kAddresses)));
        clickWhenPlaced(screen->findChild<QWidget *>(QStringLiteral("errorPanel"))->findChild<QPushButton *>(QStringLiteral("retryButton")));
        // Four names prove that the second answer arrived, and the old error text must be gone by
        // then.
        QTRY_COMPARE(shownNames(screen).size(), 4);
        QVERIFY(screen->errorText().isEmpty());
    }

    // Until the list answers, the spinner stands in its place, never "No saved addresses".
    void unansweredLoadShowsLoading()
    {
        f.backend->on("POST", "/user-address/", FakeResponse::envelope(200, J(kAddresses)));
        // The answer is registered first and then held back, both before the screen exists, so the
        // load stops in a known state.
        f.backend->hold("POST", "/user-address/");
        screen = new SavedAddressesScreen;
        (void)f.navigator->push(screen);
        // Once the request is waiting at the backend, the checks below describe a load really
        // under way and not just the state before it started.
        QTRY_COMPARE(f.backend->heldCount("POST", "/user-address/"), 1);
        QVERIFY(screen->isLoading());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("loadingPanel"))->isVisible());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("emptyAddresses"))->isVisible());
        f.backend->releaseAll("POST", "/user-address/");
        QTRY_COMPARE(shownNames(screen).size(), 4);
    }

    // Open cards are remembered by id. The records in rows 2 and 3 have none, so both share the
    // empty id and open and close as one.
    void cardsWithoutAnIdOpenTogether()
    {
        openScreen();
        QVERIFY(!screen->isExpanded(QString()));
        const int collapsed = screen->addressView()->visualRect(card(2)).height();
        QTest::mouseClick(screen->addressView()->viewport(), Qt::LeftButton, {}, geometryOf(2).address.center());
        QVERIFY(screen->isExpanded(QString()));
        // The row heights change when the list is laid out again, so this waits instead of
        // comparing at once.
        QTRY_VERIFY(screen->addressView()->visualRect(card(3)).height() > collapsed);   // the other card without an id
        QVERIFY(!screen->isExpanded(QStringLiteral("a1")));
        // A click on either card acts on the shared state: row 3 closes what row 2 opened.
        QTest::mouseClick(screen->addressView()->viewport(), Qt::LeftButton, {}, geometryOf(3).name.center());
        QVERIFY(!screen->isExpanded(QString()));
    }

    void choosingAnAddressKeepsItAndCloses()
    {
        // Set beforehand to show that choosing an address leaves this key alone.
        Preferences::setString("address_details", "of an earlier save");
        openScreen();
        QTest::mouseClick(screen->addressView()->viewport(), Qt::LeftButton, {}, geometryOf(0).address.center());
        QVERIFY(screen->isExpanded(QStringLiteral("a1")));
        // The select button has an empty rectangle while the card is closed, and clicking before
        // it is laid out would miss it.
        QTRY_VERIFY(!geometryOf(0).selectButton.isEmpty());
        QTest::mouseClick(screen->addressView()->viewport(), Qt::LeftButton, {}, geometryOf(0).selectButton.center());
        // The dialog stands only for the short selection delay, then it closes and the screen
        // returns its result.
        QTRY_VERIFY(f.host->topModalContent() && f.host->topModalContent()->objectName() == QStringLiteral("flightDialog"));
        QCOMPARE(f.host->topModalContent()->findChild<QLabel *>(QStringLiteral("flightText"))->text(),
                 QStringLiteral("Flying to Home..."));
        QTRY_VERIFY(screenResult->has_value());
        QCOMPARE(f.host->modalCount(), 0);
        QCOMPARE(f.topScreenName(), QStringLiteral("Opener"));
        const Json result = screenResult->value().value<Json>();
        QCOMPARE(result["addressSelected"], Json(true));
        // The caller gets the whole record as it was loaded, not just the fields that are stored
        // below.
        QCOMPARE(result["addressData"], J(kAddresses)[0]);

        QCOMPARE(Preferences::getString("address_title"), QStringLiteral("HOME"));
        // Built from both address lines, the area and the city. The locality is left out because
        // the area is present and differs from the city.
        QCOMPARE(Preferences::getString("address_subtitle"), QStringLiteral("12 MG Road, Near Metro, Indiranagar, Bengaluru"));
        // The record carries the latitude as a string. It is stored as a number here and, as its
        // text, under lat_string.
        QCOMPARE(Preferences::getDouble("latitude"), 12.9784);
        QCOMPARE(Preferences::getDouble("longitude"), 77.6408);
        QCOMPARE(Preferences::getString("lat_string"), QStringLiteral("12.9784"));
        QCOMPARE(Preferences::getString("saved_address_id"), QStringLiteral("a1"));
        QCOMPARE(Preferences::getString("saved_district"), QStringLiteral("Bengaluru Urban"));
        QCOMPARE(Preferences::value("saved_pincode"), QVariant(qint64(560038)));
        // 9876543210 is larger than any 32-bit integer (4294967295 at most), so the value has to
        // keep its 64 bits all the way into the preferences.
        QCOMPARE(Preferences::value("saved_phone_number"), QVariant(qint64(9876543210)));
        QCOMPARE(Preferences::getString("saved_attendee_name"), QStringLiteral("Asha"));
        QCOMPARE(Preferences::getString("address_details"), QStringLiteral("of an earlier save"));   // not the screen's key
        QCOMPARE(f.backend->countOf("POST", "/user-address/"), 1);   // choosing asks nothing
    }

    // A phone number that is an object cannot be stored. The save is all or nothing: the title and
    // the id, which are fine in themselves, must not be written either, or the preferences would
    // mix two addresses.
    void aValueOfTheWrongKindWritesNothing()
    {
        Preferences::setString("address_title", "EARLIER");
        openScreen(R"([{"id": "x", "address_name": "Odd", "city": "Goa", "phone_number": {"n": 1}}])");
        QTest::mouseClick(screen->addressView()->viewport(), Qt::LeftButton, {}, geometryOf(0).address.center());
        QTRY_VERIFY(!geometryOf(0).selectButton.isEmpty());
        QTest::mouseClick(screen->addressView()->viewport(), Qt::LeftButton, {}, geometryOf(0).selectButton.center());
        QTRY_VERIFY(snackText(f.host).startsWith(QStringLiteral("Error selecting address: ")));
        QCOMPARE(Preferences::getString("address_title"), QStringLiteral("EARLIER"));
        QVERIFY(!Preferences::contains("saved_address_id"));
        // After the error the screen is still open and its route has given no result, so the user
        // can choose another card.
        QVERIFY(screen);
        QVERIFY(!screenResult->has_value());
    }

    void savedAddressSubtitles_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("subtitle");
        // With no usable part a fixed text stands in, so the subtitle is never blank.
        QTest::newRow("nothing") << QByteArray(R"({"address_name":"X"})") << "Selected address";
        // An area that repeats the city would give "1, Pune, Pune", so the locality takes its
        // place.
        QTest::newRow("area equal to the city gives way to the locality")
            << QByteArray(R"({"address_line_1":"1","area":"Pune","locality":"Kothrud","city":"Pune"})") << "1, Kothrud, Pune";
        // When the locality repeats the city as well, both are dropped and the city appears once.
        QTest::newRow("area and locality both the city") << QByteArray(R"({"area":"Pune","locality":"Pune","city":"Pune"})") << "Pune";
        QTest::newRow("lines and area") << QByteArray(R"({"address_line_1":"1","address_line_2":"2","area":"A","city":"C"})")
                                        << "1, 2, A, C";
    }

    void savedAddressSubtitles()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, subtitle);
        QCOMPARE(ChosenAddress::savedAddressSubtitle(*parseJson(record)), subtitle);
    }

    void deleteOnlySaysItIsComing()
    {
        openScreen();
        // Row 1 is the record with id a2. The options button lies within the card, so the click
        // must be taken by the button before it counts as one on the card.
        QTest::mouseClick(screen->addressView()->viewport(), Qt::LeftButton, {}, geometryOf(1).more.center());
        QTRY_VERIFY(f.overlayButton(QStringLiteral("deleteAddressOption")));
        QVERIFY(!screen->isExpanded(QStringLiteral("a2")));   // the menu button does not open the card
        QTest::mouseClick(f.overlayButton(QStringLiteral("deleteAddressOption")), Qt::LeftButton);
        QTRY_VERIFY(f.overlayButton(QStringLiteral("confirmDeleteButton")));
        QTest::mouseClick(f.overlayButton(QStringLiteral("confirmDeleteButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Delete functionality coming soon!"));
        QCOMPARE(shownNames(screen).size(), 4);
        QCOMPARE(f.backend->requests().size(), 1);   // the one load: nothing was sent
    }

    // ---- the keyboard and assistive technology reach what the mouse reaches ----

    void keyboardReachesTheCardsControls_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("outcome");
        // The keys go to the list, whose focus begins on the first card, a1. Tab steps through the
        // controls inside that card, first the options button and then the arrow, while Down moves
        // on to a2.
        QTest::newRow("Tab to the options button") << QList<int>{Qt::Key_Tab, Qt::Key_Return} << "options";
        QTest::newRow("the menu key") << QList<int>{Qt::Key_Down, Qt::Key_Menu} << "options";
        QTest::newRow("Space opens the card") << QList<int>{Qt::Key_Down, Qt::Key_Space} << "open a2";
        QTest::newRow("Tab to the arrow") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << "open a1";
        QTest::newRow("Enter opens, Enter on the open card chooses") << QList<int>{Qt::Key_Return, Qt::Key_Return}
                                                                      << "chosen";
        // Space opens the card, which adds the select button as a third stop after the options
        // button and the arrow. That is why three Tabs are needed.
        QTest::newRow("Tab to Select This Address")
            << QList<int>{Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << "chosen";
    }
    void keyboardReachesTheCardsControls()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, outcome);
        openScreen();
        QWidget *add = screen->findChild<QPushButton *>(QStringLiteral("addAddressButton"));
        // Focus enters the list by a real Tab from the button before it, as it does for a user, so
        // the start on the first card is tested too.
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Tab);   // from the add row into the list
        QTRY_VERIFY(screen->addressView()->hasFocus());
        for (int key : keys)
            QTest::keyClick(screen->addressView(), Qt::Key(key));
        if (outcome == QLatin1String("options")) {
            QTRY_VERIFY(f.overlayButton(QStringLiteral("deleteAddressOption")));
            // Checks both ids because one row opens the options on a1 and the other on a2. Neither
            // card may open as a side effect.
            QVERIFY(!screen->isExpanded(QStringLiteral("a1")) && !screen->isExpanded(QStringLiteral("a2")));
        } else if (outcome == QLatin1String("chosen")) {
            QTRY_VERIFY(screenResult->has_value());
            QCOMPARE(screenResult->value().value<Json>()["addressData"], J(kAddresses)[0]);
        } else {
            // The outcome is "open " followed by the id, so dropping five characters turns "open
            // a2" into "a2".
            const QString id = outcome.mid(5);
            QVERIFY(screen->isExpanded(id));
            QCOMPARE(f.host->modalCount(), 0);
        }
    }

    void assistiveTechnologyReadsTheCards()
    {
        openScreen();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(screen->addressView());
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Saved addresses"));
        QCOMPARE(list->childCount(), 4);
        QAccessibleInterface *home = list->child(0);
        // The spoken name joins the address name, the attendee and the short address, so a
        // listener can tell two cards apart without opening them.
        QCOMPARE(home->text(QAccessible::Name), QStringLiteral("Home, Asha, 12 MG Road, Indiranagar, HAL 2nd Stage"));
        // There is no attendee and the short address is empty here, so the city is read instead,
        // without stray commas.
        QCOMPARE(list->child(2)->text(QAccessible::Name), QStringLiteral("Friends, Pune"));
        // Collects the names of a card's child controls. A child that is not a button gives a list
        // that matches no expectation, so the comparison fails with a readable reason.
        const auto names = [](QAccessibleInterface *card) {
            QStringList out;
            for (int i = 0; i < card->childCount(); ++i) {
                if (card->child(i)->role() != QAccessible::Button)
                    return QStringList{QStringLiteral("not a button")};
                out << card->child(i)->text(QAccessible::Name);
            }
            return out;
        };
        QCOMPARE(names(home), (QStringList{"More options", "Expand"}));
        QCOMPARE(home->child(0)->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()).size(), 1);

        // Pressing through the interface must do what a click does. The same card interface is
        // used again afterwards and has to show the new state, with "Collapse" in place of
        // "Expand" and a third button.
        home->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(screen->isExpanded(QStringLiteral("a1")));
        QCOMPARE(names(home), (QStringList{"More options", "Collapse", "Select This Address"}));
        // Where the button is painted.
        QVERIFY(home->child(2)->rect().contains(screen->addressView()->viewport()->mapToGlobal(geometryOf(0).selectButton.center())));
        // Takes the same path as a click on the painted button, so the route ends with the same
        // record.
        home->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(screenResult->has_value());
        QCOMPARE(screenResult->value().value<Json>()["addressData"], J(kAddresses)[0]);
    }

    void addAddressOpensThePickerAndReloadsWhenItReturnsAnAddress()
    {
        QString pickerName;
        // Empty until the picker is created, which tells "never opened" apart from "opened with
        // false".
        std::optional<bool> pickerMode;
        ScreenRegistry::instance().registerScreen(QString::fromLatin1(ScreenNames::LocationSelection), QStringLiteral("Picker"),
                                                  [&](const ScreenArgs &args) {
                                                      pickerMode = args.forStoreCreation;
                                                      return new PlaceholderScreen(QStringLiteral("Picker"), QStringLiteral("Picker"), args);
                                                  });
        openScreen();
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("addAddressButton")), Qt::LeftButton);
        QTRY_COMPARE(f.topScreenName(), QStringLiteral("Picker"));
        QCOMPARE(pickerMode, std::optional<bool>(false));
        // Closing the picker with a value is the signal that an address was added. The expected
        // count of 2 is the first load plus this reload.
        f.navigator->pop(QVariant::fromValue(Json{{"addressLine1", "x"}}));
        QTRY_COMPARE(f.backend->countOf("POST", "/user-address/"), 2);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("addAddressButton")), Qt::LeftButton);
        QTRY_COMPARE(f.topScreenName(), QStringLiteral("Picker"));
        f.navigator->pop();   // back without a value: nothing to reload
        // A reload would be on the wire by now.
        spinEventLoop(100);
        QCOMPARE(f.backend->countOf("POST", "/user-address/"), 2);
    }

    // A new address that got no answer in time may have been saved: the sheet says so, it and the
    // picker close, and the list is loaded again instead of the address being offered a second time.
    void anAddressWithoutAnAnswerInTimeReloadsTheList()
    {
        // Prepares all the picker needs before it opens: a key and a geocoding answer for the
        // address text, and a device position to start from. Only the request that saves the
        // address is left without an answer.
        f.loadKey();
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::json(200, delhiAnswer()));
        f.backend->on("POST", "/add-user-address/", FakeResponse::hang());
        f.geolocation->positions = {DevicePosition{28.63, 77.22, 5}};
        // The picker closes in the course of the test, so it is held by a pointer that turns null
        // when it is destroyed.
        QPointer<LocationSelectionScreen> picker;
        ScreenRegistry::instance().registerScreen(QString::fromLatin1(ScreenNames::LocationSelection), QStringLiteral("Picker"),
                                                  [&picker](const ScreenArgs &args) {
                                                      picker = new LocationSelectionScreen(args.forStoreCreation.value_or(false));
                                                      return picker.data();
                                                  });
        openScreen();
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("addAddressButton")), Qt::LeftButton);
        // Both conditions are needed: a valid location may already be there while its address is
        // still being looked up.
        QTRY_VERIFY(picker && picker->model()->hasValidLocationData() && !picker->model()->isGeocoding());
        auto *confirm = picker->findChild<QPushButton *>(QStringLiteral("confirmLocationButton"));
        QTRY_VERIFY(confirm->isEnabled());
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent());
        sheet->findChild<QLineEdit *>(QStringLiteral("houseField"))->setText(QStringLiteral("Flat 4B"));
        sheet->findChild<QLineEdit *>(QStringLiteral("streetField"))->setText(QStringLiteral("Barakhamba Road"));
        // Set only now, so that the load and the geocoding before it ran under the usual limit and
        // just the save is cut short.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addressSaveButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), maybeSavedText(QStringLiteral("address"), FailureKind::Timeout));
        // The picker has closed as well as the sheet, and the list is the current page again.
        QTRY_COMPARE(f.navigator->currentPage(), static_cast<QWidget *>(screen.data()));
        QCOMPARE(f.host->modalCount(), 0);
        QTRY_COMPARE(f.backend->countOf("POST", "/user-address/"), 2);
        // One request only: sending the save again after a time-out could store the address twice.
        QCOMPARE(f.backend->countOf("POST", "/add-user-address/"), 1);
        // As the outcome is unknown, nothing is stored on this side as if the save had succeeded.
        QVERIFY(!Preferences::contains("address_details"));
    }
};

DORMEK_TEST_MAIN(TestSavedAddresses)
} // namespace test_saved_addresses

#include "test_saved_addresses.moc"
