/*
 * Checks the address functions that need neither a window nor a back-end: the reduction of a map
 * answer to title, subtitle and parts, the coordinates line, the cut-down place records, typed
 * coordinates and the pincode rule. Most cases are rows of a data table that the slot of the same
 * name reads back with QFETCH, so a new case is usually one more row. JSON input is built by two
 * small helpers, turned to bytes for the table and parsed again in the test. The tests share no
 * state and can run in any order.
 */
#include "addresses/address_lookup.h"
#include "addresses/maps_web_service.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_address_lookup {

namespace {
// The long and the short name are the same text, so the expected values do not depend on which of
// the two is read.
Json component(const char *name, std::initializer_list<const char *> types)
{
    Json list = Json::array();
    for (const char *type : types)
        list.push_back(type);
    return Json{{"long_name", name}, {"short_name", name}, {"types", list}};
}

// With no formatted text given the key is still there, as an empty string; the row that needs the
// key left out builds its JSON itself.
Json result(std::initializer_list<Json> components, const char *formatted = "")
{
    Json list = Json::array();
    for (const Json &c : components)
        list.push_back(c);
    return Json{{"address_components", list}, {"formatted_address", formatted}};
}
} // namespace

// The class is declared in a .cpp file, so the moc output has to be included at the end of this
// file or its signal and slot code would not link.
class TestAddressLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reverseGeocodeReduction_data()
    {
        // Carried as bytes so that the table needs Qt's own column types alone.
        QTest::addColumn<QByteArray>("answer");   // the first result, as JSON
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("parts");   // neighbourhood, locality, state, city, district, pincode

        const auto row = [](const char *name, const Json &r, const QString &title, const QString &subtitle,
                            const QStringList &parts) {
            QTest::newRow(name) << jsonBytes(r) << title << subtitle << parts;
        };
        // The road is the title; the subtitle joins the sublocality, level 2 and level 1. The
        // street number appears nowhere, and the locality New Delhi is kept as a part without
        // being shown.
        row("full address",
            result({component("14", {"street_number"}), component("Janpath", {"route"}),
                    component("Connaught Place", {"sublocality_level_1", "sublocality", "political"}),
                    component("New Delhi", {"locality", "political"}),
                    component("Central Delhi", {"administrative_area_level_2", "political"}),
                    component("Delhi", {"administrative_area_level_1", "political"}),
                    component("110001", {"postal_code"})}),
            "Janpath", "Connaught Place, Central Delhi, Delhi",
            {"Connaught Place", "New Delhi", "Delhi", "Central Delhi", "", "110001"});
        // With no road the sublocality moves up to the title, which leaves the subtitle to the
        // first three comma pieces of the formatted text. Each piece keeps its own leading blank
        // and is joined with a comma and a blank, hence the two blanks. The 560034 in that text
        // does not become the pincode.
        row("only a sublocality: it is the title and not repeated",
            result({component("Koramangala", {"sublocality", "political"})}, "Koramangala, Bengaluru, Karnataka 560034, India"),
            "Koramangala", "Koramangala,  Bengaluru,  Karnataka 560034", {"Koramangala", "", "", "", "", ""});
        // The repeat is dropped from the subtitle alone; both parts keep their value.
        row("city equal to state stands once",
            result({component("Chandigarh", {"administrative_area_level_2"}), component("Chandigarh", {"administrative_area_level_1"})}),
            "Unknown Location", "Chandigarh", {"", "", "Chandigarh", "Chandigarh", "", ""});
        // A locality does not make a title, but it fills the subtitle when nothing else can.
        row("only a locality", result({component("Shillong", {"locality"})}), "Unknown Location", "Shillong",
            {"", "Shillong", "", "", "", ""});
        // A road with an empty name counts as no road, and a street number alone is not usable. D
        // is the fourth piece and is cut.
        row("nothing usable: three pieces of the formatted address",
            result({component("", {"route"}), component("9", {"street_number"})}, "A, B, C, D"), "Unknown Location",
            "A,  B,  C", {"", "", "", "", "", ""});
        row("nothing at all", Json{{"address_components", Json::array()}}, "Unknown Location", "Address not found",
            {"", "", "", "", "", ""});
        // MG Road and Kolkata North come second and are ignored. Level 3 fills its part but not
        // the subtitle, and 7000 has four digits, so the pincode stays empty.
        row("first of a kind wins, district from level 3, a postal code that is no pincode is dropped",
            result({component("Park Street", {"route"}), component("MG Road", {"route"}),
                    component("Kolkata", {"administrative_area_level_3"}), component("Kolkata North", {"administrative_area_level_3"}),
                    component("West Bengal", {"administrative_area_level_1"}), component("7000", {"postal_code"})}),
            "Park Street", "West Bengal", {"", "", "West Bengal", "", "Kolkata", ""});
    }

    void reverseGeocodeReduction()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QStringList, parts);
        const GeocodedAddress address = AddressLookup::reduceReverseGeocode(*parseJson(answer));
        QCOMPARE(address.title, title);
        QCOMPARE(address.subtitle, subtitle);
        const AddressComponents &c = address.components;
        // The extra brackets keep the macro from splitting its arguments at the commas inside the
        // braces. The order has to match the parts column.
        QCOMPARE((QStringList{c.neighborhood, c.locality, c.adminLevel1, c.adminLevel2, c.adminLevel3, c.pincode}), parts);
    }

    void theCoordinatesLineHasFourDecimals()
    {
        QCOMPARE(AddressLookup::coordinatesLine(LatLng(28.6139, 77.209)), QStringLiteral("Lat: 28.6139, Lng: 77.2090"));
        // The fifth decimal rounds away from zero, and a plain 0 is still padded to four decimals.
        QCOMPARE(AddressLookup::coordinatesLine(LatLng(-12.00005, 0)), QStringLiteral("Lat: -12.0001, Lng: 0.0000"));
    }

    void placeRecordsHaveExactlyTheirKeys()
    {
        Json results = Json::array();
        // The rating is not among the kept keys, so it must be gone from the record below.
        results.push_back(Json{{"name", "Cafe"}, {"formatted_address", "1 Road"}, {"place_id", "p1"}, {"rating", 4.5},
                               {"geometry", Json{{"location", Json{{"lat", 12.5}, {"lng", 77}}}}}, {"types", Json::array({"cafe"})}});
        // Values of the wrong type count as missing: the number 7 gives an empty name and the text
        // gives an empty geometry.
        results.push_back(Json{{"name", 7}, {"geometry", "not a map"}});
        for (int i = 0; i < 6; ++i)
            results.push_back(Json{{"name", "More " + std::to_string(i)}});
        const QList<Json> records = AddressLookup::placeRecords(results);
        QCOMPARE(records.size(), 5);   // 8 results, at most 5 shown
        // Compared as text, so the order of the keys counts too, and the whole number 77 must not
        // turn into 77.0.
        QCOMPARE(QString::fromUtf8(jsonBytes(records.at(0))),
                 QStringLiteral(R"({"name":"Cafe","formatted_address":"1 Road","place_id":"p1","geometry":{"location":{"lat":12.5,"lng":77}},"types":["cafe"]})"));
        QCOMPARE(QString::fromUtf8(jsonBytes(records.at(1))),
                 QStringLiteral(R"({"name":"","formatted_address":"","place_id":"","geometry":{},"types":[]})"));
        QCOMPARE(AddressLookup::placeLocation(records.at(0)), std::optional<LatLng>(LatLng(12.5, 77)));
        QCOMPARE(AddressLookup::placeLocation(records.at(1)), std::nullopt);
        // A geometry that lacks a location gives no point, rather than one at 0, 0.
        QCOMPARE(AddressLookup::placeLocation(Json{{"geometry", Json{{"bounds", Json::object()}}}}), std::nullopt);
    }

    void typedCoordinates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::newRow("comma") << "28.6139, 77.209" << true << 28.6139 << 77.209;
        // A blank separates as well as a comma does, and blanks around the text are ignored.
        QTest::newRow("blank") << " -12.5 130 " << true << -12.5 << 130.0;
        QTest::newRow("whole numbers") << "12,77" << true << 12.0 << 77.0;
        // The zeros in the refused rows are fillers; the test does not compare them.
        QTest::newRow("latitude out of range") << "91, 10" << false << 0.0 << 0.0;
        QTest::newRow("longitude out of range") << "10, 181" << false << 0.0 << 0.0;
        QTest::newRow("a place name") << "MG Road" << false << 0.0 << 0.0;
        QTest::newRow("one number") << "560038" << false << 0.0 << 0.0;
    }

    void typedCoordinates()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, lat);
        QFETCH(double, lng);
        const std::optional<LatLng> point = AddressLookup::parseCoordinates(text);
        QCOMPARE(point.has_value(), valid);
        // A refused text leaves the optional empty, so its values may be read for valid rows only.
        if (valid) {
            QCOMPARE(point->latitude, lat);
            QCOMPARE(point->longitude, lng);
            // A typed point wrapped as a place record must give the same point back, so typed and
            // searched places can be read in one way.
            QCOMPARE(AddressLookup::placeLocation(AddressLookup::coordinatesRecord(*point)), point);
        }
    }

    void pincodeIsSixDigitsOrNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pincode");
        QTest::newRow("six digits") << "110001" << "110001";
        QTest::newRow("with a blank") << "110 001" << "110001";
        QTest::newRow("five") << "11000" << "";
        // Too many digits are refused, not cut to the first six.
        QTest::newRow("seven") << "1100011" << "";
        QTest::newRow("letters") << "ABC123" << "";
        QTest::newRow("empty") << "" << "";
    }

    void pincodeIsSixDigitsOrNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, pincode);
        QCOMPARE(normalisedPincode(text), pincode);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestAddressLookup)
} // namespace test_address_lookup

#include "test_address_lookup.moc"
