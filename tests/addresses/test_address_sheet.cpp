#include "address_test_fixture.h"
#include "addresses/address_details_bottom_sheet.h"
#include "addresses/address_details_form.h"
#include "addresses/location_picker_model.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/write_once.h"
#include "support/test_main.h"
#include "ui/kit/busy_button.h"
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace test_address_sheet {

using namespace AddressDetailsForm;

namespace {
// The level 3 part is empty on purpose: the district then has to come from level 2, so Central
// Delhi is expected as both city and district in the tests below.
AddressSheetInput delhiInput(bool store = false)
{
    AddressSheetInput input;
    input.displayName = QStringLiteral("Janpath");
    input.fullAddress = QStringLiteral("Connaught Place, Central Delhi, Delhi");
    input.latitude = 28.63;
    input.longitude = 77.22;
    input.addressComponents = Json{{"neighborhood", "Connaught Place"}, {"locality", "New Delhi"},
                                   {"adminLevel1", "Delhi"},           {"adminLevel2", "Central Delhi"},
                                   {"adminLevel3", ""},                {"pincode", "110001"}};
    input.forStoreCreation = store;
    return input;
}
} // namespace

class TestAddressSheet : public QObject
{
    Q_OBJECT
    AddressTestFixture f;
    // Turns null when the sheet is deleted, so a plain check of the pointer tells whether the form
    // is still there.
    QPointer<AddressDetailsBottomSheet> sheet;
    // Two optionals, two questions: the outer one is filled once show() has finished, the inner
    // one is what it returned, which may be nothing. A test that expects the sheet to stay open
    // checks that the outer one is empty.
    std::shared_ptr<std::optional<std::optional<Json>>> result;

    // Both parameters are taken by value, so the coroutine owns them while it is suspended. A
    // sheet that finishes late therefore writes into the store of its own test, even if the member
    // already points to a newer one.
    static QCoro::Task<> keep(QCoro::Task<std::optional<Json>> task, std::shared_ptr<std::optional<std::optional<Json>>> out)
    {
        *out = co_await std::move(task);
    }

    // Over a picker that is the only page, or over one opened from a page beneath (the saved addresses).
    void openSheet(const AddressSheetInput &input, bool overAPage = false)
    {
        // This page gives the picker something to go back to, which the test of an unanswered save
        // needs.
        if (overAPage)
            (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Opener"), QStringLiteral("Opener"), {}));
        auto *page = new PlaceholderScreen(QStringLiteral("Picker"), QStringLiteral("Picker"), {});
        (void)f.navigator->push(page);
        // A new store for each sheet, made before the coroutine starts, so an earlier result
        // cannot pass for this one.
        result = std::make_shared<std::optional<std::optional<Json>>>();
        // Started without waiting for its end, since show() finishes only when the sheet is done;
        // the next line lets events run until the sheet is up.
        spawn(keep(AddressDetailsBottomSheet::show(page, input), result));
        QTRY_VERIFY(qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent()));
        sheet = qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent());
    }

    // Gives null for a field the current mode does not have. One test relies on that; the callers
    // that read or type need the field to exist.
    QLineEdit *field(const char *name) const { return sheet->findChild<QLineEdit *>(QLatin1String(name)); }
    void type(const char *name, const QString &text) const { field(name)->setText(text); }
    void save() const { QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addressSaveButton")), Qt::LeftButton); }

    // Lists the visible errors as field=text. The last five letters of the label's name are cut,
    // so houseFieldError gives houseField. The list is sorted, which means expected lists must be
    // in alphabetical order whatever the layout of the form.
    QStringList shownErrors() const
    {
        QStringList shown;
        // Asks whether the label itself was hidden, not whether it can be seen, so an error that
        // is scrolled out of view still counts.
        for (QLabel *label : sheet->findChildren<QLabel *>())
            if (label->objectName().endsWith(QLatin1String("Error")) && !label->isHidden())
                shown << label->objectName().chopped(5) + QLatin1Char('=') + label->text();
        shown.sort();
        return shown;
    }

private Q_SLOTS:
    // Runs once for the class; the two slots after it run around every test and around every row
    // of a data table.
    void initTestCase() { QVERIFY(f.startBackend(this)); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void parsing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("components");
        // pincode, state, country, city, area, locality, district
        QTest::addColumn<QStringList>("parsed");
        // Two parts, like the Kolkata row at the end, yet Salt Lake fills the locality alone:
        // standing second does not make a part a city.
        QTest::newRow("no pincode anywhere: none, no placeholder")
            << "Sector 5, Salt Lake" << QByteArray("{}") << QStringList{"", "", "", "", "Sector 5", "Salt Lake", ""};
        // New Delhi fills state, city, locality and district at once, while India goes to the
        // country and nowhere else.
        QTest::newRow("delhi is a state and a city")
            << "Karol Bagh, New Delhi, India" << QByteArray("{}")
            << QStringList{"", "New Delhi", "India", "New Delhi", "Karol Bagh", "New Delhi", "New Delhi"};
        // The pincode is read out of the last part but not cut from it, so state and locality keep
        // the digits.
        QTest::newRow("a state with its code")
            << "Andheri, Maharashtra 400053" << QByteArray("{}")
            << QStringList{"400053", "Maharashtra 400053", "", "", "Andheri", "Maharashtra 400053", ""};
        // Karnataka and 560001 replace what the text says. Level 2 is empty, so the city stays at
        // the text's Delhi 110001, digits included, and the district comes from level 3.
        QTest::newRow("the picker's parts win; an empty one leaves the text's")
            << "MG Road, Delhi 110001"
            << QByteArray(R"({"adminLevel1":"Karnataka","adminLevel2":"","adminLevel3":"Bengaluru Urban","locality":"Bengaluru","pincode":"560001","neighborhood":"Ashok Nagar"})")
            << QStringList{"560001", "Karnataka", "", "Delhi 110001", "Ashok Nagar", "Bengaluru", "Bengaluru Urban"};
        QTest::newRow("one part is area and locality")
            << "Lonely Place" << QByteArray("{}") << QStringList{"", "", "", "", "Lonely Place", "Lonely Place", ""};
        // It has a comma like any address, so without a check its halves would be taken for area
        // and locality.
        QTest::newRow("the coordinates line is no address")
            << "Lat: 28.6139, Lng: -77.2090" << QByteArray("{}") << QStringList{"", "", "", "", "", "", ""};
        // The four digits are refused and the text offers no others, so the field ends up empty
        // rather than wrong.
        QTest::newRow("a picker pincode that is no pincode is none")
            << "Park Street, Kolkata" << QByteArray(R"({"pincode":"7000"})")
            << QStringList{"", "", "", "Kolkata", "Park Street", "Kolkata", "Kolkata"};
    }

    void parsing()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, components);
        QFETCH(QStringList, parsed);
        const ParsedAddress p = parseAddressComponents(address, *parseJson(components));
        QCOMPARE((QStringList{p.pincode, p.state, p.country, p.city, p.area, p.locality, p.district}), parsed);
    }

    void validation_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<QStringList>("typed");   // name=value
        QTest::addColumn<QStringList>("errors");
        // Blanks count as empty. The street message says recommended, yet it blocks the save just
        // as the required one does: the test expects no request.
        QTest::newRow("user: both lines")
            << false << false << QStringList{"houseField=  ", "streetField="}
            << QStringList{"houseField=House/Flat/Floor number is required",
                           "streetField=Apartment/Road/Area is recommended for better tracking"};
        QTest::newRow("user: complete") << false << false << QStringList{"houseField=12", "streetField=Road"} << QStringList{};
        // The input fills these six fields, so the row has to clear them first; cityField gets a
        // blank to show that this is no value either.
        QTest::newRow("store: every empty field at once")
            << true << false << QStringList{"houseField=12", "streetField=Road", "localityField=", "cityField= ", "districtField=",
                                            "stateField=", "pincodeField=", "countryField="}
            << QStringList{"cityField=City is required", "countryField=Country is required",
                           "districtField=District is required", "localityField=Locality is required",
                           "pincodeField=Pincode is required", "stateField=State is required"};
        // The fields not named here keep what the input gave them, which leaves the pincode as the
        // single error.
        QTest::newRow("store: a pincode of five digits")
            << true << false << QStringList{"houseField=12", "streetField=Road", "pincodeField=11000"}
            << QStringList{"pincodeField=Pincode must be 6 digits"};
        QTest::newRow("by hand: the pincode may stay empty")
            << false << true << QStringList{"houseField=12", "streetField=Road", "localityField=A", "cityField=Pune",
                                            "districtField=Pune", "stateField=Maharashtra", "pincodeField="}
            << QStringList{};
        // No city is typed, and a form filled by hand does not take over the input's parts, so the
        // field is still empty. The country needs no typing because it starts as India.
        QTest::newRow("by hand: the city is needed")
            << false << true << QStringList{"houseField=12", "streetField=Road", "localityField=A", "districtField=Pune",
                                            "stateField=Maharashtra"}
            << QStringList{"cityField=City is required"};
    }

    void validation()
    {
        QFETCH(bool, store);
        QFETCH(bool, byHand);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, errors);
        AddressSheetInput input = delhiInput(store);
        input.enteredByHand = byHand;
        openSheet(input);
        for (const QString &entry : typed) {
            // An entry such as streetField= splits into the name and an empty text, which clears
            // the field. A value may not contain an equals sign itself.
            const QStringList pair = entry.split(QLatin1Char('='));
            // The temporary byte array lives until the end of the statement, so the pointer into
            // it is good for the lookup.
            field(pair.at(0).toLatin1().constData())->setText(pair.at(1));
        }
        save();
        QCOMPARE(shownErrors(), errors);
        if (errors.isEmpty()) {
            // Sent; its (unscripted) answer is awaited so that it cannot reach the next test.
            QTRY_COMPARE(f.backend->countOf("POST", "/add-user-address/"), 1);
            // The count above shows merely that the request arrived; the sheet is idle once it has
            // dealt with the answer.
            QTRY_VERIFY(!sheet->isSaving());
            return;
        }
        // A refused form sends nothing; a request would be on the wire by now.
        spinEventLoop(50);
        QCOMPARE(f.backend->countOf("POST", "/add-user-address/"), 0);
        // A refusal must neither close the sheet nor finish show().
        QVERIFY(sheet);
        QVERIFY(!result->has_value());
    }

    void storeModeReviewsTheParsedAddress()
    {
        // No parts are given, so whatever the fields show was read from the address text.
        AddressSheetInput input;
        input.displayName = QString();
        input.fullAddress = QStringLiteral("Shop Lane, Andheri, Mumbai, Maharashtra 400053, India");
        input.latitude = 19.1;
        input.longitude = 72.8;
        input.forStoreCreation = true;
        openSheet(input);
        // An empty place name is replaced on the card.
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("placeName"))->text(), QStringLiteral("Selected Location"));
        QCOMPARE(field("localityField")->text(), QStringLiteral("Andheri"));
        QCOMPARE(field("cityField")->text(), QStringLiteral("Mumbai"));
        // The text names no district of its own, so the city stands in for it.
        QCOMPARE(field("districtField")->text(), QStringLiteral("Mumbai"));
        // The state keeps the digits that also went to the pincode field, and the result below
        // carries both unchanged.
        QCOMPARE(field("stateField")->text(), QStringLiteral("Maharashtra 400053"));
        QCOMPARE(field("pincodeField")->text(), QStringLiteral("400053"));
        QCOMPARE(field("countryField")->text(), QStringLiteral("India"));
        type("houseField", QStringLiteral(" Shop 9 "));
        type("streetField", QStringLiteral("Lane 2"));
        save();
        QTRY_VERIFY(result->has_value());
        // The first value() says that show() finished, the second that it returned a record. The
        // text comparison fixes the order of the keys, and the blanks typed around Shop 9 are
        // gone.
        QCOMPARE(QString::fromUtf8(jsonBytes(result->value().value())),
                 QStringLiteral(R"({"addressLine1":"Shop 9","addressLine2":"Lane 2","locality":"Andheri","city":"Mumbai","state":"Maharashtra 400053","district":"Mumbai","pincode":"400053","country":"India","lat":19.1,"lng":72.8})"));
        // In store mode the record goes back to the caller and the sheet itself sends nothing.
        QCOMPARE(f.backend->countOf("POST", "/add-user-address/"), 0);
    }

    // What the six fields start with: the picked place's parts, never the coordinates line.
    void theFieldsStartFromThePickedPlaceOnly_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<bool>("byHand");
        QTest::addColumn<QString>("fullAddress");
        QTest::addColumn<QByteArray>("components");
        // locality, city, district, state, pincode, country
        QTest::addColumn<QStringList>("fields");
        const QByteArray delhi = jsonBytes(delhiInput().addressComponents);
        // All parts are there but empty, as for a point that has no known address.
        const QByteArray none = jsonBytes(AddressComponents().toJson());
        // The country does not occur in the address or its parts; India is what the field starts
        // with in each of these rows.
        QTest::newRow("picked place with its locality")
            << true << false << "Connaught Place, Central Delhi, Delhi" << delhi
            << QStringList{"New Delhi", "Central Delhi", "Central Delhi", "Delhi", "110001", "India"};
        QTest::newRow("picked place without an address")
            << true << false << "Lat: 28.6139, Lng: 77.2090" << none << QStringList{"", "", "", "", "", "India"};
        QTest::newRow("typed by hand for a store")
            << true << true << "Lat: 28.6139, Lng: 77.2090" << none << QStringList{"", "", "", "", "", "India"};
        // A user who types by hand gets the six fields as well, unlike one who picked a place and
        // is asked for two lines.
        QTest::newRow("typed by hand for a user")
            << false << true << "Lat: 18.5204, Lng: 73.8567" << none << QStringList{"", "", "", "", "", "India"};
    }

    void theFieldsStartFromThePickedPlaceOnly()
    {
        QFETCH(bool, store);
        QFETCH(bool, byHand);
        QFETCH(QString, fullAddress);
        QFETCH(QByteArray, components);
        QFETCH(QStringList, fields);
        AddressSheetInput input = delhiInput(store);
        input.displayName = byHand ? QStringLiteral("Location Found") : input.displayName;
        input.fullAddress = fullAddress;
        input.addressComponents = *parseJson(components);
        input.enteredByHand = byHand;
        openSheet(input);
        QStringList shown;
        // The order follows the fields column, and each of the six must exist in every row, since
        // its text is read without a check.
        for (const char *name : {"localityField", "cityField", "districtField", "stateField", "pincodeField", "countryField"})
            shown << field(name)->text();
        QCOMPARE(shown, fields);
    }

    void userModeSavesKeepsAndMovesOn()
    {
        // Stored as text but sent as a number, one too large for 32 bits.
        Preferences::setString("phone_number", "919876543210");
        Preferences::setString("first_name", "Asha");
        f.backend->on("POST", "/add-user-address/", FakeResponse::envelope(200, Json{{"id", "a-9"}}, "Saved"));
        openSheet(delhiInput());
        QVERIFY(!field("cityField"));   // user mode asks for the two lines only
        type("houseField", QStringLiteral("Flat 4B"));
        type("streetField", QStringLiteral("Barakhamba Road"));
        // Has to exist before the save, or the lines written during it would be missed.
        LogCapture log;
        save();
        QTRY_COMPARE(f.topScreenName(), QString::fromLatin1(ScreenNames::StoreSelection));
        // Picker and sheet are gone from the stack, so going back cannot lead to the finished
        // form.
        QCOMPARE(f.navigator->depth(), 1);
        // The log names the saved record, never the phone number, the name or the house.
        QVERIFY(log.lines().contains(QStringLiteral("✅ Address saved, id a-9")));
        for (const QString &line : log.lines())
            for (const char *secret : {"919876543210", "Asha", "Flat 4B"})
                QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));
        // City and district are both Central Delhi because level 3 is empty, and the area is the
        // picked neighbourhood. Phone and pincode go out as numbers.
        const QByteArray body =
            R"({"address_name":"Store Address","phone_number":919876543210,"attendee_name":"Asha","address_line_1":"Flat 4B","address_line_2":"Barakhamba Road","locality":"New Delhi","state":"Delhi","country":"India","district":"Central Delhi","city":"Central Delhi","area":"Connaught Place","pincode":110001,"lat":28.63,"lng":77.22,"is_billing":true,"is_shipping":true})";
        const RecordedRequest request = f.backend->requestsTo("POST", "/add-user-address/").first();
        QCOMPARE(request.body, body);
        QCOMPARE(snackText(f.host), QStringLiteral("Address saved successfully!"));

        // What is kept is the very text that was sent, so a change to the request body changes the
        // stored record too.
        QCOMPARE(Preferences::getString("address_details"), QString::fromUtf8(body));
        QCOMPARE(Preferences::getString("address_title"), QStringLiteral("STORE ADDRESS"));
        // Put together from house, street, area and city; locality and state are left out.
        QCOMPARE(Preferences::getString("address_subtitle"),
                 QStringLiteral("Flat 4B, Barakhamba Road, Connaught Place, Central Delhi"));
        QCOMPARE(Preferences::getString("display_area"), QStringLiteral("Connaught Place"));
        QCOMPARE(Preferences::getDouble("latitude"), 28.63);
        // The position is kept twice, as a number and as text, and the two must agree.
        QCOMPARE(Preferences::getString("lat_string"), QStringLiteral("28.63"));
        QCOMPARE(Preferences::getString("lng_string"), QStringLiteral("77.22"));
        QCOMPARE(Preferences::getString("saved_address_name"), QStringLiteral("Store Address"));
        QCOMPARE(Preferences::getString("saved_state"), QStringLiteral("Delhi"));
        // Read as a variant so that the type counts: the pincode is stored as text although the
        // request carries a number.
        QCOMPARE(Preferences::value("saved_pincode"), QVariant(QStringLiteral("110001")));
        // The answer did bring the id a-9, but it is not kept under this key.
        QVERIFY(!Preferences::contains("saved_address_id"));
    }

    // The HTTP code and the status inside the body are separate columns because either of them can
    // refuse a save.
    void answers_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("snack");
        // A created address is a saved one: it must not invite a second, duplicate save.
        QTest::newRow("created") << 200 << 201 << true << "Address saved successfully!";
        // The request itself went well and the body says no; the user then gets fixed words
        // instead of the back-end's m.
        QTest::newRow("refused") << 200 << 400 << false << "Failed to save address. Please try again.";
        // An answer outside 2xx says the back-end's own words.
        QTest::newRow("server error") << 500 << 500 << false << "m";
    }

    void answers()
    {
        QFETCH(int, http);
        QFETCH(int, status);
        QFETCH(bool, saved);
        QFETCH(QString, snack);
        f.backend->on("POST", "/add-user-address/",
                      FakeResponse::json(http, Json{{"status", status}, {"message", "m"}, {"response", Json::object()}}));
        openSheet(delhiInput());
        type("houseField", QStringLiteral("1"));
        type("streetField", QStringLiteral("2"));
        save();
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        // A prefix is enough, since the snack may say more than the row's text.
        QVERIFY2(snackText(f.host).startsWith(snack), qPrintable(snackText(f.host)));
        // The address becomes the chosen one after an accepted save and not before.
        QCOMPARE(Preferences::contains("address_details"), saved);
        if (!saved) {
            QVERIFY(sheet);   // the form stays as it was, to be sent again
            QCOMPARE(field("houseField")->text(), QStringLiteral("1"));
            QVERIFY(!sheet->isSaving());
            QVERIFY(sheet->findChild<QPushButton *>(QStringLiteral("addressSaveButton"))->isEnabled());
            QCOMPARE(f.topScreenName(), QStringLiteral("Picker"));
        }
    }

    // The sheet top to bottom: the header (back, title), the place card fixed, the fields scrolling, the
    // button; no grip. While it saves the button shows a small ring and "SAVING...".
    void sheetShapeAndItsBusyWords()
    {
        f.backend->on("POST", "/add-user-address/", FakeResponse::envelope(200, Json{{"id", "a-9"}}, "Saved"));
        // Without the hold the answer could arrive before the busy look is checked.
        f.backend->hold("POST", "/add-user-address/");
        openSheet(delhiInput());
        // Positions mean something only once the sheet has been shown and laid out.
        QTRY_VERIFY(sheet->isVisible());
        auto *button = sheet->findChild<BusyButton *>(QStringLiteral("addressSaveButton"));
        auto *back = sheet->findChild<QToolButton *>(QStringLiteral("sheetBackButton"));
        auto *card = sheet->findChild<QWidget *>(QStringLiteral("placeCard"));
        // The widgets sit in different parents, so their places are compared in the sheet's own
        // coordinates.
        const auto at = [this](QWidget *w) { return QRect(w->mapTo(sheet, QPoint()), w->size()); };
        for (QFrame *frame : sheet->findChildren<QFrame *>())
            QVERIFY(frame->property("role").toString() != QStringLiteral("grip"));
        // QRect's right and bottom are the last pixel inside, so a strict comparison means that
        // the two do not overlap.
        QVERIFY(at(back).right() < at(sheet->titleLabel()).left());
        QVERIFY(at(sheet->titleLabel()).bottom() < at(card).top());
        QVERIFY(at(card).bottom() < at(field("houseField")).top());
        QVERIFY(!scrollsAway(card));
        QVERIFY(!scrollsAway(button));
        QVERIFY(scrollsAway(field("houseField")));
        // Compared with the card and not with the fields, whose positions depend on the scrolling.
        QVERIFY(at(button).top() > at(card).bottom());
        QCOMPARE(button->text(), QStringLiteral("SAVE ADDRESS DETAILS"));
        QVERIFY(button->icon().isNull());

        type("houseField", QStringLiteral("1"));
        type("streetField", QStringLiteral("2"));
        save();
        // From here the request is with the back-end and unanswered, so the checks that follow
        // look at a save in progress.
        QTRY_COMPARE(f.backend->heldCount("POST", "/add-user-address/"), 1);
        QVERIFY(button->isBusy());
        QCOMPARE(button->text(), QStringLiteral("SAVING..."));
        QVERIFY(!button->icon().isNull());
        QVERIFY(!button->isEnabled());
        QVERIFY(f.backend->release("POST", "/add-user-address/"));
        // Waiting for the next page also makes sure that the answer is used up inside this test.
        QTRY_COMPARE(f.topScreenName(), QString::fromLatin1(ScreenNames::StoreSelection));
    }

    // A save goes out once: presses while it runs send nothing. One that got no answer in time may
    // have been made: over a picker opened from the saved addresses, the sheet says so and closes with
    // an empty map (its picker then goes back to the list, which loads again); nothing is kept as the
    // chosen address.
    void aSaveGoesOutOnce_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("byReturn");   // sent by Return in the street line, then held down
        QTest::newRow("held, pressed again") << true << false;
        QTest::newRow("held, Return held down") << true << true;
        // The back-end hangs here, so it is the client's own time limit that ends the save.
        QTest::newRow("no answer in time") << false << false;
    }
    void aSaveGoesOutOnce()
    {
        QFETCH(bool, answered);
        QFETCH(bool, byReturn);
        if (answered) {
            f.backend->on("POST", "/add-user-address/", FakeResponse::envelope(200, Json{{"id", "a-9"}}, "Saved"));
            f.backend->hold("POST", "/add-user-address/");
        } else {
            // Shortens the wait, so that the hanging request gives up after 300 ms.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            f.backend->on("POST", "/add-user-address/", FakeResponse::hang());
        }
        // Opened over a further page, as from the saved addresses; the empty result expected below
        // belongs to this case.
        openSheet(delhiInput(), true);
        type("houseField", QStringLiteral("1"));
        type("streetField", QStringLiteral("2"));
        if (byReturn)
            QTest::keyClick(field("streetField"), Qt::Key_Return);
        else
            save();
        // Checked without waiting: the sheet must count as saving as soon as the press returns, or
        // a second press could slip in before the request leaves.
        QVERIFY(sheet->isSaving());
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("addressSaveButton"))->isEnabled());
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the event as an automatic repeat, which is what a key held
            // down produces and what keyClick does not send.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(field("streetField"), &held);
        }
        // The button is disabled and swallows this click, so the direct call after it is what
        // tests the sheet's own guard against a second save.
        save();
        sheet->save();
        if (answered) {
            QTRY_COMPARE(f.backend->heldCount("POST", "/add-user-address/"), 1);
            QVERIFY(f.backend->release("POST", "/add-user-address/"));
            QTRY_COMPARE(f.topScreenName(), QString::fromLatin1(ScreenNames::StoreSelection));
        } else {
            QTRY_VERIFY(result->has_value());
            // An empty object, not an empty optional: the picker can tell this end from one that
            // returned nothing.
            QCOMPARE(result->value(), std::optional<Json>(Json::object()));
            QCOMPARE(snackText(f.host), maybeSavedText(QStringLiteral("address"), FailureKind::Timeout));
            // It is unknown whether the address exists, so it may not become the chosen one.
            QVERIFY(!Preferences::contains("address_details"));
            QCOMPARE(f.backend->countOf("POST", "/user-address/"), 0);   // the list beneath reads them
        }
        // Counted at the end, after the repeated presses and the outcome of the first save, so a
        // second request would show up here.
        QCOMPARE(f.backend->countOf("POST", "/add-user-address/"), 1);
    }

    void noPincodeIsSentAsNullAndLeavesNoneBehind()
    {
        Preferences::setString("saved_pincode", "560038");   // of an earlier address
        f.backend->on("POST", "/add-user-address/", FakeResponse::envelope(200, Json::object()));
        AddressSheetInput input = delhiInput();
        // The address text has no digits either, so the form has nowhere to take a pincode from.
        input.addressComponents["pincode"] = "";
        openSheet(input);
        type("houseField", QStringLiteral("1"));
        type("streetField", QStringLiteral("2"));
        save();
        QTRY_COMPARE(f.backend->countOf("POST", "/add-user-address/"), 1);
        const Json body = f.backend->requestsTo("POST", "/add-user-address/").first().json();
        // Null and a missing key are different things to the receiver, so the key's presence is
        // checked before its value.
        QVERIFY(body.contains("pincode"));
        QVERIFY(body["pincode"].is_null());
        QCOMPARE(body["phone_number"], Json(0));          // no phone was stored
        QCOMPARE(body["attendee_name"], Json("User"));    // nor a name
        // The request is on record before its answer has been handled, and the old pincode is
        // removed with the answer, so this has to wait.
        QTRY_VERIFY(!Preferences::contains("saved_pincode"));
    }

    void anAddressTypedByHandSendsWhatWasTyped()
    {
        f.backend->on("POST", "/add-user-address/", FakeResponse::envelope(200, Json::object()));
        AddressSheetInput input = delhiInput();
        input.displayName = QStringLiteral("Location Found");
        input.fullAddress = QStringLiteral("Lat: 18.5204, Lng: 73.8567");
        // Empty parts and a coordinates line leave the typed fields as the one source for
        // locality, city, district and state.
        input.addressComponents = AddressComponents().toJson();
        input.enteredByHand = true;
        openSheet(input);
        QCOMPARE(field("countryField")->text(), QStringLiteral("India"));
        QCOMPARE(field("localityField")->text(), QString());   // nothing read from the coordinates line
        type("houseField", QStringLiteral("7"));
        type("streetField", QStringLiteral("FC Road"));
        type("localityField", QStringLiteral("Shivajinagar"));
        type("cityField", QStringLiteral("Pune"));
        type("districtField", QStringLiteral("Pune"));
        type("stateField", QStringLiteral("Maharashtra"));
        type("pincodeField", QStringLiteral("411005"));
        save();
        QTRY_COMPARE(f.backend->countOf("POST", "/add-user-address/"), 1);
        const Json body = f.backend->requestsTo("POST", "/add-user-address/").first().json();
        QCOMPARE(body["locality"], Json("Shivajinagar"));
        QCOMPARE(body["city"], Json("Pune"));
        QCOMPARE(body["district"], Json("Pune"));
        QCOMPARE(body["state"], Json("Maharashtra"));
        QCOMPARE(body["country"], Json("India"));
        // The hand form's locality does not double as the area, which stays empty because no
        // neighbourhood was picked.
        QCOMPARE(body["area"], Json(""));
        // Typed as text, sent as a number, just like a picked pincode.
        QCOMPARE(body["pincode"], Json(411005));
    }

    void theSheetWaitsForItsSaveBeforeItCloses()
    {
        f.backend->on("POST", "/add-user-address/", FakeResponse::envelope(200, Json::object()));
        // Keeps the save open for as long as the test tries to close the sheet.
        f.backend->hold("POST", "/add-user-address/");
        openSheet(delhiInput());
        type("houseField", QStringLiteral("1"));
        type("streetField", QStringLiteral("2"));
        save();
        QVERIFY(sheet->isSaving());
        QVERIFY(!sheet->findChild<QPushButton *>(QStringLiteral("addressSaveButton"))->isEnabled());
        // The back button and Escape are separate ways out, and both have to be stopped while the
        // save runs.
        QTest::mouseClick(sheet->findChild<QToolButton *>(QStringLiteral("sheetBackButton")), Qt::LeftButton);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Saving… wait for the answer"));
        // Still unfinished: the attempts must not have ended show() with an empty result while an
        // address may be on its way.
        QVERIFY(!result->has_value());
        QVERIFY(sheet->isVisible());
        // The request has to be with the back-end before it can be released.
        QTRY_COMPARE(f.backend->heldCount("POST", "/add-user-address/"), 1);
        LogCapture log;
        QVERIFY(f.backend->release("POST", "/add-user-address/"));
        // The scripted answer has no id, which the log states as none; the save still counts as
        // done.
        QTRY_VERIFY(log.lines().contains(QStringLiteral("✅ Address saved, id none")));
        // The answer is shown and the sheet moves on, as after any save.
        QTRY_COMPARE(f.topScreenName(), QString::fromLatin1(ScreenNames::StoreSelection));
        // Trying to leave must not have caused a second save.
        QCOMPARE(f.backend->countOf("POST", "/add-user-address/"), 1);
    }
};

// Unlike the lookup tests this needs the variant with a user interface, because real widgets are
// shown and clicked.
DORMEK_TEST_MAIN(TestAddressSheet)
} // namespace test_address_sheet

#include "test_address_sheet.moc"
