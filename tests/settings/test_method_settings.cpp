/*
 * Checks the settings tabs for order methods, payment methods and payout accounts against a fake
 * backend, from the request bodies up to clicks in a real window. Window tests go through openTab,
 * which sets the answers, opens the settings screen, chooses a tab and waits until its list has
 * been read; they then click, and compare the cards, the sheet, the snack bar and the requests
 * recorded. The tests share one backend, so init resets it before a test and cleanup closes
 * whatever the test left open. An answer has to be set before the click that asks for it, and a
 * held request stays unanswered until the test releases it, which is how states in the middle of a
 * request are observed.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/write_once.h"
#include "settings/method_list_view.h"
#include "settings/method_settings_model.h"
#include "settings/methods_tab.h"
#include "settings/order_method_form.h"
#include "settings/payout_accounts_model.h"
#include "settings/payouts_tab.h"
#include "settings/settings_api.h"
#include "settings/settings_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/toggle_switch.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace test_method_settings {

namespace {
// A POST to a method or account address either reads the list or creates a record, and a PUT
// changes one. That is why the tests below count POST requests by their body and not by address
// alone.
const QString kStores = QStringLiteral("/user-stores/");
const QString kOrders = QStringLiteral("/order-method-settings/");
const QString kOrderTemplates = QStringLiteral("/order-method-template/");
const QString kPayments = QStringLiteral("/payment-method/");
const QString kPaymentTemplates = QStringLiteral("/payment-method-template/");
const QString kAccounts = QStringLiteral("/store-bank-details/");
const QString kYears = QStringLiteral("/financial-year-operations/");

using SettingsApi::MethodKind;

// The text has to be valid JSON, because the parsed value is taken without asking whether parsing
// succeeded.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Order methods arrive under their own key, order_methods, while the other lists here are built
// with FakeResponse::envelope.
FakeResponse orderList(const char *methods)
{
    return FakeResponse::json(200, Json{{"status", 200}, {"message", "ok"}, {"order_methods", J(methods)}});
}

// The two records differ on purpose: a numeric id against a text id, and the boolean true against
// the text "yes", which must not count as enabled. The second also lacks a base price.
const char *const kTwoMethods = R"([{"id": 1, "order_method_name": "Dine in", "is_enabled": true, "base_price": 20},
                                    {"id": "m2", "order_method_name": "Parcel", "is_enabled": "yes"}])";

// The list a tab reads, with its one method on or off (payouts: none).
FakeResponse listOf(const QString &label, bool on)
{
    // The payout rows in sheetSaves test saving alone, so an empty list is enough and `on` plays
    // no part.
    if (label == SettingsScreen::kPayouts)
        return FakeResponse::envelope(200, Json::array());
    if (label == SettingsScreen::kOrders)
        return orderList(on ? R"([{"id": 1, "order_method_name": "Dine in", "is_enabled": true}])"
                            : R"([{"id": 1, "order_method_name": "Dine in", "is_enabled": false}])");
    return FakeResponse::envelope(200, Json::array({Json{{"id", "pm-1"}, {"payment_method_name", "UPI"}, {"is_enabled", on}}}));
}

// A label that is neither orders nor payments gets the payout address, so a further tab would need
// its own branch here.
QString listPath(const QString &label)
{
    return label == SettingsScreen::kOrders ? kOrders : label == SettingsScreen::kPayments ? kPayments : kAccounts;
}

// A save and a list read go to the same address; the save says "create".
bool isCreate(const RecordedRequest &request) { return request.json().value("create", false) == Json(true); }
} // namespace

// QtTest runs the private slots as tests, and a slot with a matching _data function once per row.
// The helpers above the slots are plain members, so they are not run as tests themselves.
class TestMethodSettings : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Owns the path to the window, navigator and overlay host. The host is null in tests that
    // never open a window, which cleanup has to allow for.
    ScreenFixture f;
    // The navigator is handed the screen, so this only watches it: a QPointer turns null when its
    // object is destroyed.
    QPointer<SettingsScreen> screen;

    // The cast is unchecked and holds for the order and payment labels only. The payouts tab is a
    // PayoutsTab, and code that needs it casts for itself.
    MethodsTab *tab(const QString &label) const { return static_cast<MethodsTab *>(screen->tab(label)); }
    MethodsTab *orders() const { return tab(SettingsScreen::kOrders); }
    MethodsTab *payments() const { return tab(SettingsScreen::kPayments); }
    // The cards a tab shows, and what one of them reads.
    int cards(const QString &label) const { return tab(label)->view()->isVisible() ? tab(label)->listModel()->rowCount() : 0; }
    // Reads what the model offers for painting, so a test can check a card's words and switch
    // without looking at pixels.
    QVariant card(const QString &label, int row, int role) const
    {
        return tab(label)->listModel()->index(row, 0).data(role);
    }
    QString subtitle(const QString &label, int row) const { return card(label, row, MethodListModel::SubtitleRole).toString(); }
    bool isOn(const QString &label, int row) const { return card(label, row, MethodListModel::OnRole).toBool(); }
    // A click on a card's edit button or switch where it is painted.
    void clickCard(const QString &label, int row, int action)
    {
        // The controls are rectangles the view reports for an index, not child widgets, so the
        // click goes to the viewport at the centre of the matching rectangle.
        MethodCardView *view = tab(label)->view();
        const QModelIndex index = tab(label)->listModel()->index(row, 0);
        for (const CardControl &control : view->controls(index))
            if (control.action == action)
                return QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, control.rect.center().toPoint());
        // Reached when no control has the wanted action. QFAIL records the failure and returns
        // from this helper; the calling test goes on to its next line.
        QFAIL("no such control on the card");
    }
    // Opens the settings and chooses `label`, whose list is answered with `answer`.
    void openTab(const QString &label, const FakeResponse &answer)
    {
        // The token update is awaited, so it has finished before the screen exists and begins to
        // ask the backend.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        // The store and financial year requests get plain empty answers, since no test here looks
        // at them.
        backend->on("POST", kStores, FakeResponse::envelope(200, Json::object()));
        backend->on("POST", kYears, FakeResponse::envelope(200, Json::array()));
        const QString path = listPath(label);
        // Set before the chip is clicked, so the first read of the list already finds this answer.
        backend->on("POST", path, answer);
        f.openWindow(QSize(1366, 768));
        // The window must really be shown: cards() counts zero for a view that is not visible, and
        // the mouse clicks need a laid out window.
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        // The settings screen goes on top of the placeholder, so it is not the bottom screen of
        // the navigator.
        screen = new SettingsScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTest::mouseClick(screen->chip(label), Qt::LeftButton);
        // The request is awaited before the loading flag. Looking at the flag alone could succeed
        // before the read had even started.
        QTRY_COMPARE(backend->countOf("POST", path), 1);
        // PayoutsTab is a separate class with its own model, so it cannot go through tab().
        if (label == SettingsScreen::kPayouts)
            QTRY_VERIFY(!static_cast<PayoutsTab *>(screen->tab(label))->model()->isLoading());
        else
            QTRY_VERIFY(!tab(label)->model()->isLoading());
    }
    // Counts the saves among the POST requests to an address by their create flag.
    int creates(const QString &path) const
    {
        int count = 0;
        for (const RecordedRequest &r : backend->requestsTo("POST", path))
            count += isCreate(r) ? 1 : 0;
        return count;
    }
    // What is not a save is a read. With the opening read, one save and the read after it, the
    // address has 3 POST requests: 1 create and 2 reads.
    int reads(const QString &path) const { return backend->countOf("POST", path) - creates(path); }
    // Leaving for the General tab and coming back makes the tab read its list again, which is how
    // the tests cause a second read.
    void chooseAgain(const QString &label)
    {
        QTest::mouseClick(screen->chip(SettingsScreen::kGeneral), Qt::LeftButton);
        QTest::mouseClick(screen->chip(label), Qt::LeftButton);
    }
    // The content of the topmost modal, which inSheet treats as possibly null when nothing is
    // open.
    QWidget *sheet() const { return f.host->topModalContent(); }
    template<typename T>
    T *inSheet(const QString &name) const
    {
        // Null while no sheet is open or it has no such child, so QTRY_VERIFY around inSheet also
        // waits for the sheet. Calls that use the result directly rely on such a wait having
        // passed.
        return sheet() ? sheet()->findChild<T *>(name) : nullptr;
    }
    // The bodies of the changes sent to an address, in the order the backend lists its requests.
    QList<Json> putsTo(const QString &path) const
    {
        QList<Json> bodies;
        for (const RecordedRequest &r : backend->requestsTo("PUT", path))
            bodies << r.json();
        return bodies;
    }

private Q_SLOTS:
    // Runs once before the tests. When the check fails, QtTest skips the test functions, so they
    // need not check the backend pointer.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before each test and each data row. The counts below are absolute, such as exactly 1
    // read after openTab, so requests of an earlier row must not remain.
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
    }
    // Runs after each row, also after a failed one, so it cannot assume which sheets or messages
    // are still there.
    void cleanup()
    {
        if (f.host) {
            f.host->clearSnackBars();
            // Sheets may be stacked, so they are closed one by one. A sheet refuses to close while
            // its save is under way (see sheetSaves), so a test lets its save be answered before
            // it ends.
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // The bodies are compared as bytes, which makes the order of the keys and the spelling of
    // numbers part of the check.
    void requestBodies()
    {
        const QString s = QStringLiteral("s1");
        QCOMPARE(jsonBytes(SettingsApi::methodListBody(MethodKind::Order, s)),
                 QByteArray(R"({"view":true,"create":false,"order_method_creation_data":{},"store_id":"s1"})"));
        // Enabled and disabled alike, so a method switched off can be switched on again.
        QCOMPARE(jsonBytes(SettingsApi::methodListBody(MethodKind::Payment, s)),
                 QByteArray(R"({"view":true,"store_id":"s1","query":{},"order_by":"id","limit":500})"));
        // The order template request carries an empty query object and the payment one does not.
        QCOMPARE(jsonBytes(SettingsApi::methodTemplatesBody(MethodKind::Order, s)), QByteArray(R"({"query":{},"store_id":"s1"})"));
        QCOMPARE(jsonBytes(SettingsApi::methodTemplatesBody(MethodKind::Payment, s)), QByteArray(R"({"store_id":"s1"})"));
        // The id keeps its JSON type: the number 7 goes out as 7, while "pm-1" below stays text.
        // The kind decides whether the key is order_method_id or payment_method_id.
        QCOMPARE(jsonBytes(SettingsApi::methodSwitchBody(MethodKind::Order, s, Json(7), false)),
                 QByteArray(R"({"store_id":"s1","order_method_id":7,"data_to_be_updated":{"is_enabled":false}})"));
        QCOMPARE(jsonBytes(SettingsApi::methodSwitchBody(MethodKind::Payment, s, Json("pm-1"), true)),
                 QByteArray(R"({"store_id":"s1","payment_method_id":"pm-1","data_to_be_updated":{"is_enabled":true}})"));
        // The surcharge flag and the template id go inside the creation data, with the template id
        // as text even when it looks like a number.
        QCOMPARE(jsonBytes(SettingsApi::paymentMethodCreateBody(s, true, QStringLiteral("4"))),
                 QByteArray(R"({"store_id":"s1","create":true,"view":false,"payment_method_creation_data":)"
                            R"({"levy_payment_gateway_charges_on_customer":true,"payment_method_template_id":"4"}})"));
        // A change carries the flag alone. The provider is left out, in keeping with the sheet,
        // which does not let it change on an existing method.
        QCOMPARE(jsonBytes(SettingsApi::paymentMethodUpdateBody(s, Json("pm-1"), false)),
                 QByteArray(R"({"store_id":"s1","payment_method_id":"pm-1","data_to_be_updated":)"
                            R"({"levy_payment_gateway_charges_on_customer":false}})"));
    }

    // Amounts go as floating-point numbers; the template only when one is chosen.
    void orderMethodBodies_data()
    {
        QTest::addColumn<Json>("method");   // null: a new method
        QTest::addColumn<QString>("costPerKm");   // empty: untouched
        // Empty leaves the template as the method has it, or unset when the record names none.
        QTest::addColumn<QString>("templateId");
        QTest::addColumn<QByteArray>("body");
        // An untouched new form still sends each amount: zero for the price, the charges and the
        // minimum, 500.0 for the maximum order value and 10.0 for the range.
        QTest::newRow("new, untouched") << Json() << QString() << "omt-3"
                                        << QByteArray(R"({"store_id":"s1","create":true,"view":false,"order_method_creation_data":)"
                                                      R"({"base_price":0.0,"order_method_template_id":"omt-3","charges_per_km":0.0,)"
                                                      R"("charges_per_min":0.0,"min_order_value":0.0,"max_order_value":500.0,)"
                                                      R"("max_delivery_range_in_km":10.0}})");
        // The whole number 500 goes out as 500.0, the null charge per km is replaced by the typed
        // 12.5, and the range keeps its 4.5. The missing maximum falls back to 500.0, and no
        // template key is sent.
        QTest::newRow("edit without template or max order")
            << J(R"({"id": 9, "base_price": 500, "charges_per_km": null, "max_delivery_range_in_km": 4.5})") << "12.5" << ""
            << QByteArray(R"({"store_id":"s1","order_method_id":9,"data_to_be_updated":{"base_price":500.0,"charges_per_km":12.5,)"
                          R"("charges_per_min":0.0,"min_order_value":0.0,"max_order_value":500.0,"max_delivery_range_in_km":4.5}})");
        // An amount stored as text is read as a number, so "150" becomes 150.0. The numeric
        // template id 3 becomes the text "3" and stands last in an edit, while a new method has it
        // second.
        QTest::newRow("edit with its template")
            << J(R"({"id": "m2", "order_method_template_id": 3, "min_order_value": "150"})") << "" << ""
            << QByteArray(R"({"store_id":"s1","order_method_id":"m2","data_to_be_updated":{"base_price":0.0,"charges_per_km":0.0,)"
                          R"("charges_per_min":0.0,"min_order_value":150.0,"max_order_value":500.0,"max_delivery_range_in_km":10.0,)"
                          R"("order_method_template_id":"3"}})");
    }
    void orderMethodBodies()
    {
        QFETCH(Json, method);
        QFETCH(QString, costPerKm);
        QFETCH(QString, templateId);
        QFETCH(QByteArray, body);
        // forMethod makes the form an edit, so its body names the record's id and
        // data_to_be_updated in place of the creation data.
        OrderMethodForm form = method.is_null() ? OrderMethodForm() : OrderMethodForm::forMethod(method);
        // An empty text is not passed on, because setting a field to nothing makes it an
        // unreadable amount (see amountsRead) and the form would then report a problem.
        if (!costPerKm.isEmpty())
            form.setText(OrderMethodForm::CostPerKm, costPerKm);
        if (!templateId.isEmpty())
            form.setTemplateId(templateId);
        // The form must have no problem before its body is taken; a body is only meaningful for
        // amounts that can be read.
        QVERIFY(form.problem().isEmpty());
        QCOMPARE(jsonBytes(form.body(QStringLiteral("s1"))), body);
    }

    // The price and the order values go in paise; the charges per km and per minute are rates and
    // the range a distance: they go as typed.
    void orderMethodAmountsInPaise()
    {
        OrderMethodForm form;
        form.setTemplateId(QStringLiteral("omt-3"));
        // Rounds to two decimals: 20.555 becomes 20.56.
        form.setText(OrderMethodForm::BasePrice, QStringLiteral("20.555"));
        // This and the next two non-price amounts keep three decimals: 7.125 per km, 0.375 per
        // minute and a range of 4.125 must come out unchanged.
        form.setText(OrderMethodForm::CostPerKm, QStringLiteral("7.125"));
        form.setText(OrderMethodForm::CostPerMin, QStringLiteral("0.375"));
        // Rounding carries over into the whole part: 99.995 becomes 100.0.
        form.setText(OrderMethodForm::MinOrder, QStringLiteral("99.995"));
        // The extra 0.004 is below half a paisa, so 1000.004 goes down to 1000.0.
        form.setText(OrderMethodForm::MaxOrder, QStringLiteral("1000.004"));
        form.setText(OrderMethodForm::MaxRange, QStringLiteral("4.125"));
        QVERIFY(form.problem().isEmpty());
        QCOMPARE(jsonBytes(form.body(QStringLiteral("s1"))),
                 QByteArray(R"({"store_id":"s1","create":true,"view":false,"order_method_creation_data":)"
                            R"({"base_price":20.56,"order_method_template_id":"omt-3","charges_per_km":7.125,)"
                            R"("charges_per_min":0.375,"min_order_value":100.0,"max_order_value":1000.0,)"
                            R"("max_delivery_range_in_km":4.125}})"));
    }

    void amountsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        // A cleared field is an error and does not count as zero; the zero of a new form comes
        // from its default text.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "abc" << false;
        // A separator is refused outright, so "1,200" can be taken neither for 1200 nor for 1.
        QTest::newRow("thousands separator") << "1,200" << false;
        QTest::newRow("two points") << "1.2.3" << false;
        // Amounts below zero are refused as if they were no number.
        QTest::newRow("negative") << "-5" << false;
        QTest::newRow("whole") << "500" << true;
        QTest::newRow("decimal") << "12.5" << true;
        QTest::newRow("leading point") << ".5" << true;
    }
    void amountsRead()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        OrderMethodForm form;
        // Without a template a new form always has a problem, which would hide whether the amount
        // was accepted.
        form.setTemplateId(QStringLiteral("t"));
        form.setText(OrderMethodForm::MinOrder, text);
        // The field's own error and the problem of the whole form must agree: an unreadable amount
        // shows in both, a readable one in neither.
        QCOMPARE(form.fieldError(OrderMethodForm::MinOrder).isEmpty(), reads);
        QCOMPARE(form.problem().isEmpty(), reads);
        // The error stays with the field that caused it; the untouched price keeps its readable
        // default.
        QVERIFY(form.fieldError(OrderMethodForm::BasePrice).isEmpty());
    }

    // What the sheet shows when it opens: the record's amounts, the defaults for what it lacks.
    void formPrefill()
    {
        // Three cases in one record: a price that is present, a maximum that is null and a range
        // that is absent. Null and absent both take the default, giving 25.5, 500 and 10.
        const OrderMethodForm form = OrderMethodForm::forMethod(J(R"({"id": 1, "base_price": 25.5, "max_order_value": null})"));
        QVERIFY(form.isEditing());
        QCOMPARE(form.text(OrderMethodForm::BasePrice), QStringLiteral("25.5"));
        QCOMPARE(form.text(OrderMethodForm::MaxOrder), QStringLiteral("500"));
        QCOMPARE(form.text(OrderMethodForm::MaxRange), QStringLiteral("10"));
        QVERIFY(form.templateId().isEmpty());
        // Only a new method needs a template. The edit above has none either, and the row "edit
        // without template or max order" shows that such an edit can still be sent.
        QCOMPARE(OrderMethodForm().problem(), QStringLiteral("Please select a template name"));
    }

    void ordersListed()
    {
        openTab(SettingsScreen::kOrders, orderList(kTwoMethods));
        const QString label = SettingsScreen::kOrders;
        // cards() gives 0 while the view is hidden, so this waits for the list to be shown as well
        // as filled.
        QTRY_COMPARE(cards(label), 2);
        QCOMPARE(card(label, 0, MethodListModel::TitleRole).toString(), QStringLiteral("Dine in"));
        QCOMPARE(subtitle(label, 0), QStringLiteral("Active"));
        QVERIFY(isOn(label, 0));
        // Only the boolean true is on.
        QCOMPARE(subtitle(label, 1), QStringLiteral("Inactive"));
        // The record says "yes", which is text and therefore off.
        QVERIFY(!isOn(label, 1));
        // The accessible text joins the title, the subtitle and the state of the switch, so a
        // screen reader gets what the painted card shows.
        QCOMPARE(card(label, 1, Qt::AccessibleTextRole).toString(), QStringLiteral("Parcel, Inactive, off"));
        QVERIFY(!orders()->findChild<QWidget *>(QStringLiteral("orderMethodsEmpty"))->isVisible());
        // The first request is the read made by opening the tab; it carries the store id the
        // screen was constructed with.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOrders).first().json()),
                 QByteArray(R"({"view":true,"create":false,"order_method_creation_data":{},"store_id":"store-1"})"));

        // From here the list is empty, so the second visit replaces the two cards with the empty
        // message.
        backend->on("POST", kOrders, orderList("[]"));
        chooseAgain(SettingsScreen::kOrders);
        QTRY_VERIFY(orders()->findChild<QWidget *>(QStringLiteral("orderMethodsEmpty"))->isVisible());
        QCOMPARE(orders()->findChild<QWidget *>(QStringLiteral("orderMethodsEmpty"))->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("No order methods configured."));
        // The add button has to stay with an empty list, or no first method could be created.
        QVERIFY(orders()->addButton()->isVisible());
    }

    // A list that fails before anything was shown takes the tab; a refusal of a list already shown, or
    // an answer that cannot be read (no body, no list), keeps it and says why.
    void listErrors_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");   // in place of the tab; empty: the cards stay
        QTest::addColumn<QString>("snack");
        // A 204 has no body, so no status or list can be read from it.
        QTest::newRow("no body") << false << FakeResponse::text(204, "", "") << "The answer could not be read." << "";
        // A failure by HTTP status is led by "Error: ", while the refusals below show the
        // backend's own words.
        QTest::newRow("http 500") << false << FakeResponse::json(500, Json::object())
                                  << "Error: The server refused (HTTP 500)." << "";
        // A refusal travels inside an HTTP 200: the status in the body decides, and its message is
        // what the owner reads.
        QTest::newRow("refused, nothing shown") << false << FakeResponse::json(200, Json{{"status", 400}, {"message", "Store closed"}})
                                                << "Store closed" << "";
        // The same refusal as above, but with cards on screen it goes to the snack bar and leaves
        // them in place.
        QTest::newRow("refused while shown") << true << FakeResponse::json(200, Json{{"status", 400}, {"message", "Store closed"}})
                                             << "" << "Store closed";
        // The status is fine but the list is missing. This counts as unreadable and not as an
        // empty list, which would wipe the cards shown.
        QTest::newRow("no order_methods") << true << FakeResponse::json(200, Json{{"status", 200}}) << ""
                                          << "The answer could not be read.";
    }
    void listErrors()
    {
        QFETCH(bool, shownFirst);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        QFETCH(QString, snack);
        // Either the good list comes first and the answer under test second, or the answer under
        // test is the very first read.
        openTab(SettingsScreen::kOrders, shownFirst ? orderList(kTwoMethods) : answer);
        if (shownFirst) {
            QTRY_COMPARE(cards(SettingsScreen::kOrders), 2);
            backend->on("POST", kOrders, answer);
            chooseAgain(SettingsScreen::kOrders);
            // Waits for the second read to be sent before looking at the loading flag, which might
            // otherwise still be unset from the first read.
            QTRY_COMPARE(backend->countOf("POST", kOrders), 2);
            QTRY_VERIFY(!orders()->model()->isLoading());
        }
        auto *text = orders()->findChild<QLabel *>(QStringLiteral("orderMethodsError"));
        if (error.isEmpty()) {
            QTRY_COMPARE(cards(SettingsScreen::kOrders), 2);
            QVERIFY(!text->isVisible());
        } else {
            QTRY_VERIFY(text->isVisible());
            // Compares the beginning only, so the tab may add words after the reason.
            QVERIFY2(text->text().startsWith(error), qPrintable(text->text()));
        }
        // Once an error has taken the tab, the snack bar must stay empty, so that the reason is
        // told in one place.
        if (!snack.isEmpty())
            QTRY_COMPARE(snackText(f.host), snack);
        else
            QVERIFY(snackText(f.host).isEmpty());
    }

    // The templates are asked for at each opening while none are held, then never again; one without
    // a name is none to offer (never "Unknown").
    void templatesAskedWhileNoneHeld()
    {
        openTab(SettingsScreen::kOrders, orderList("[]"));
        // The first request for templates fails. The sheet must open all the same, with nothing to
        // choose.
        backend->on("POST", kOrderTemplates, FakeResponse::json(500, Json::object()));
        QTest::mouseClick(orders()->addButton(), Qt::LeftButton);
        QTRY_VERIFY(inSheet<QComboBox>(QStringLiteral("templateChoice")));
        QCOMPARE(inSheet<QComboBox>(QStringLiteral("templateChoice"))->count(), 0);
        f.host->closeTop();
        // The second opening asks again, as the failure left no templates held. Of the two
        // answered, id 4 has no name, so one choice remains.
        backend->on("POST", kOrderTemplates, FakeResponse::envelope(200, J(R"([{"id": "omt-3", "order_method_name": "Delivery"},
                                                                              {"id": 4}])")));
        QTest::mouseClick(orders()->addButton(), Qt::LeftButton);
        QTRY_VERIFY(inSheet<QComboBox>(QStringLiteral("templateChoice")));
        auto *choice = inSheet<QComboBox>(QStringLiteral("templateChoice"));
        QCOMPARE(choice->count(), 1);
        QCOMPARE(choice->itemText(0), QStringLiteral("Delivery"));
        // Nothing is chosen beforehand even with a single template, so the owner has to pick it.
        QCOMPARE(choice->currentIndex(), -1);
        f.host->closeTop();
        QTest::mouseClick(orders()->addButton(), Qt::LeftButton);
        QTRY_VERIFY(inSheet<QComboBox>(QStringLiteral("templateChoice")));
        // Three openings make two requests: the failed one and the successful one. The third
        // opening uses the templates held.
        QCOMPARE(backend->countOf("POST", kOrderTemplates), 2);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOrderTemplates).first().json()),
                 QByteArray(R"({"query":{},"store_id":"store-1"})"));
    }

    // Two presses on "New Method" or "Add Gateway" while the templates load open one sheet.
    void onePressOneSheet_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("orders") << SettingsScreen::kOrders;
        QTest::newRow("payments") << SettingsScreen::kPayments;
    }
    void onePressOneSheet()
    {
        QFETCH(QString, label);
        openTab(label, listOf(label, true));
        const QString templates = label == SettingsScreen::kOrders ? kOrderTemplates : kPaymentTemplates;
        // One record carries both name keys, so the same answer serves either tab.
        backend->on("POST", templates, FakeResponse::envelope(200, J(R"([{"id": "t-1", "order_method_name": "Delivery",
                                                                          "payment_method_name": "Razorpay"}])")));
        // Holding the templates keeps both presses inside the loading time; an immediate answer
        // could open the sheet before the second press.
        backend->hold("POST", templates);
        QTest::mouseClick(tab(label)->addButton(), Qt::LeftButton);
        QTest::mouseClick(tab(label)->addButton(), Qt::LeftButton);
        QTRY_VERIFY(backend->heldCount("POST", templates) > 0);
        backend->releaseAll("POST", templates);
        QTRY_COMPARE(f.host->modalCount(), 1);
        backend->releaseAll("POST", templates);   // a second ask, when the first had not come back yet
        // A second sheet that must not appear cannot be waited for, so the event loop gets 100 ms
        // in which it could show up.
        spinEventLoop(100);
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(f.host->topModalContent()->findChild<QComboBox *>());
    }

    // The sheet refuses what it cannot send: a typed amount that is no number, a new method without a
    // template. A saved one closes the sheet and the list is read again.
    void saveNewMethod()
    {
        openTab(SettingsScreen::kOrders, orderList("[]"));
        backend->on("POST", kOrderTemplates, FakeResponse::envelope(200, J(R"([{"id": "omt-3", "order_method_name": "Delivery"}])")));
        QTest::mouseClick(orders()->addButton(), Qt::LeftButton);
        QTRY_VERIFY(inSheet<QPushButton>(QStringLiteral("saveMethodButton")));
        auto *save = inSheet<QPushButton>(QStringLiteral("saveMethodButton"));
        QCOMPARE(inSheet<QLabel>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("New Order Method"));
        // The default maximum is real text in the field, while "Enter value" below is only the
        // placeholder.
        QCOMPARE(inSheet<QLineEdit>(QStringLiteral("maxOrder"))->text(), QStringLiteral("500"));
        QCOMPARE(inSheet<QLineEdit>(QStringLiteral("maxRange"))->placeholderText(), QStringLiteral("Enter value"));

        // The amounts are all defaults here, so the missing template is the one thing wrong.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please select a template name"));
        // Two fields are broken at once, one unreadable and one empty, and one press must mark
        // both.
        inSheet<QLineEdit>(QStringLiteral("costPerKm"))->setText(QStringLiteral("1,200"));
        inSheet<QLineEdit>(QStringLiteral("basePrice"))->clear();
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(inSheet<QLabel>(QStringLiteral("costPerKmError"))->isVisible());
        QCOMPARE(inSheet<QLabel>(QStringLiteral("basePriceError"))->text(), QStringLiteral("Enter a number"));
        // The single request is the opening read of the list, so neither press on Save sent
        // anything.
        QCOMPARE(backend->countOf("POST", kOrders), 1);

        inSheet<QLineEdit>(QStringLiteral("costPerKm"))->setText(QStringLiteral("12.5"));
        inSheet<QLineEdit>(QStringLiteral("basePrice"))->setText(QStringLiteral("40"));
        auto *choice = inSheet<QComboBox>(QStringLiteral("templateChoice"));
        choice->setCurrentIndex(0);
        // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the
        // test emits it to stand for the pick.
        Q_EMIT choice->activated(0);
        // A refused save keeps the sheet open with what was typed.
        backend->on("POST", kOrders, FakeResponse::json(200, Json{{"status", 409}, {"message", "Delivery is already set up"}}));
        // The 409 comes in the body of an HTTP 200, so this is a refusal and not a failed request.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Delivery is already set up"));
        // The field was corrected before this save, so its earlier error must be gone even though
        // the save was refused.
        QVERIFY(!inSheet<QLabel>(QStringLiteral("costPerKmError"))->isVisible());
        QCOMPARE(inSheet<QLineEdit>(QStringLiteral("costPerKm"))->text(), QStringLiteral("12.5"));

        backend->on("POST", kOrders, FakeResponse::envelope(201, J(R"({"id": 3})")));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        // Index 2 is the accepted save: 0 is the opening read and 1 the refused save. The body
        // shows that the typed 40 and 12.5 survived the refusal.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOrders)[2].json()),
                 QByteArray(R"({"store_id":"store-1","create":true,"view":false,"order_method_creation_data":)"
                            R"({"base_price":40.0,"order_method_template_id":"omt-3","charges_per_km":12.5,"charges_per_min":0.0,)"
                            R"("min_order_value":0.0,"max_order_value":500.0,"max_delivery_range_in_km":10.0}})"));
        QTRY_COMPARE(backend->countOf("POST", kOrders), 4);   // the list read again
    }

    // A switch moves at once and turns back with a message when its request fails or is refused.
    void switchTurnsBack_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("order, failed") << SettingsScreen::kOrders << FakeResponse::json(500, Json::object())
                                       << "Error: The server refused (HTTP 500).";
        QTest::newRow("order, refused") << SettingsScreen::kOrders
                                        << FakeResponse::json(200, Json{{"status", 400}, {"message", "Not now"}}) << "Not now";
        // Without a message from the backend, the tab uses its own words.
        QTest::newRow("payment, refused without words") << SettingsScreen::kPayments << FakeResponse::json(200, Json{{"status", 400}})
                                                        << "Failed to update status";
        QTest::newRow("payment, failed") << SettingsScreen::kPayments << FakeResponse::json(500, Json::object())
                                         << "Error: The server refused (HTTP 500).";
    }
    void switchTurnsBack()
    {
        QFETCH(QString, label);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        const bool order = label == SettingsScreen::kOrders;
        openTab(label, order ? orderList(kTwoMethods)
                             : FakeResponse::envelope(200, J(R"([{"id": "pm-1", "payment_method_name": "UPI", "is_enabled": true}])")));
        QTRY_VERIFY(cards(label) > 0);
        const QString path = order ? kOrders : kPayments;
        // The change is held, so the flipped switch can be seen before the answer turns it back.
        backend->hold("PUT", path);
        backend->on("PUT", path, answer);
        clickCard(label, 0, MethodCardDelegate::Switch);
        // Checked straight after the click without waiting: the switch moves before any answer.
        QVERIFY(!isOn(label, 0));
        // Only on order cards does the subtitle follow the switch; on payment cards it tells of
        // the surcharge.
        if (order)
            QCOMPARE(subtitle(label, 0), QStringLiteral("Inactive"));
        // The request has to have arrived, or releaseAll would find nothing to release.
        QTRY_COMPARE(backend->heldCount("PUT", path), 1);
        backend->releaseAll("PUT", path);
        QTRY_VERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
        QVERIFY(isOn(label, 0));
        // The request asked for off, although the switch is on again by now.
        QCOMPARE(putsTo(path).first()["data_to_be_updated"], J(R"({"is_enabled": false})"));
        QCOMPARE(backend->countOf("POST", path), 1);   // the list is not read again
    }

    // A switch flipped while the tab reads its list again moves at once and keeps the flip when that
    // older read lands: the list is read once more after the change's answer and shows what it now says.
    void aFlipDuringAReadIsKept_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("order methods") << SettingsScreen::kOrders;
        QTest::newRow("payment methods") << SettingsScreen::kPayments;
    }
    void aFlipDuringAReadIsKept()
    {
        QFETCH(QString, label);
        const QString path = listPath(label);
        openTab(label, listOf(label, true));
        QTRY_VERIFY(cards(label) > 0);
        QVERIFY(isOn(label, 0));
        // Holds the coming reads, so their answers can be let in one at a time and after the flip.
        backend->hold("POST", path);
        chooseAgain(label);
        QTRY_COMPARE(backend->heldCount("POST", path), 1);   // answers the switch on
        // Reads from now on say off. The one already held still says on and is the outdated answer
        // of this test.
        backend->on("POST", path, listOf(label, false));
        backend->on("PUT", path, FakeResponse::envelope(200, Json::object()));
        clickCard(label, 0, MethodCardDelegate::Switch);
        QTRY_COMPARE(backend->countOf("PUT", path), 1);
        QVERIFY(!isOn(label, 0));
        // The change answered: the list is read once more.
        QTRY_COMPARE(backend->heldCount("POST", path), 2);
        // Oldest is the read from before the flip. Its "on" must not undo the switch.
        QVERIFY(backend->release("POST", path, FakeBackend::Which::Oldest));
        spinEventLoop(50);
        QVERIFY(!isOn(label, 0));
        // The newer read is still held, so the tab has to count as loading although one answer has
        // landed.
        QVERIFY(tab(label)->model()->isLoading());
        QVERIFY(backend->release("POST", path, FakeBackend::Which::Oldest));
        QTRY_VERIFY(!tab(label)->model()->isLoading());
        QVERIFY(!isOn(label, 0));
        // Three reads: the opening, the second visit and the one after the change.
        QCOMPARE(reads(path), 3);
    }

    // A switch takes one change at a time: a tap while its change is under way sends nothing and the
    // switch shows the change under way. A change without an answer in time (or with a failing
    // gateway's) may have been made: the owner is told, the list is read again, and then the switch
    // takes changes again.
    void switchOneAtATime_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("end");
        // Two tabs with three endings each make six rows.
        for (const QString &label : {SettingsScreen::kOrders, SettingsScreen::kPayments})
            for (const char *end : {"tapped again", "no answer in time", "failing gateway"})
                QTest::newRow(qPrintable(label + QStringLiteral(", ") + QLatin1String(end))) << label << QString::fromLatin1(end);
    }
    void switchOneAtATime()
    {
        QFETCH(QString, label);
        QFETCH(QString, end);
        // True for the failing gateway as well as for the missing answer: in both the change may
        // or may not have been made.
        const bool timesOut = end != QLatin1String("tapped again");
        const QString path = listPath(label);
        openTab(label, listOf(label, true));
        QTRY_VERIFY(cards(label) > 0);
        if (end == QLatin1String("no answer in time")) {
            // A short limit lets the hanging request run out within the test's own waits.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            backend->on("PUT", path, FakeResponse::hang());
        } else {
            backend->hold("PUT", path);
            backend->on("PUT", path, timesOut ? FakeResponse::json(502, Json{{"detail", "gateway"}})
                                              : FakeResponse::envelope(200, Json::object()));
        }
        clickCard(label, 0, MethodCardDelegate::Switch);   // off
        QTRY_COMPARE(backend->countOf("PUT", path), 1);
        clickCard(label, 0, MethodCardDelegate::Switch);   // on again, while the first is under way
        // The second tap must not even show: the switch keeps the state of the change under way.
        QVERIFY(!isOn(label, 0));
        // Time for a wrong second request to arrive; without it the count could be right merely
        // because it was taken too early.
        spinEventLoop(50);
        QCOMPARE(backend->countOf("PUT", path), 1);
        // The plain ending: once answered, the switch keeps the first tap's state, the second tap
        // is not made up for, and no message appears.
        if (!timesOut) {
            backend->releaseAll("PUT", path);
            QTRY_COMPARE(backend->heldCount("PUT", path), 0);
            spinEventLoop(50);
            QVERIFY(!isOn(label, 0));
            QVERIFY(snackText(f.host).isEmpty());
            return;
        }
        // The list now says off, as if the change had been made, and is set so that the read after
        // the failure finds it.
        backend->on("POST", path, listOf(label, false));
        if (end == QLatin1String("failing gateway"))
            backend->releaseAll("PUT", path);
        const QString thing = label == SettingsScreen::kOrders ? QStringLiteral("order method") : QStringLiteral("payment method");
        // The kind of failure decides the words, so the expected text is built with the same
        // maybeSavedText the program provides.
        const FailureKind why = end == QLatin1String("failing gateway") ? FailureKind::Gateway : FailureKind::Timeout;
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Error: ") + maybeSavedText(thing, why));
        QTRY_COMPARE(backend->countOf("POST", path), 2);
        QTRY_VERIFY(!tab(label)->model()->isLoading());
        QTRY_VERIFY(cards(label) > 0);
        QVERIFY(!isOn(label, 0));   // as the list now says
        // The switch must be free again. As the list said off, this tap asks for on, in a second
        // request.
        backend->on("PUT", path, FakeResponse::envelope(200, Json::object()));
        clickCard(label, 0, MethodCardDelegate::Switch);
        QTRY_COMPARE(backend->countOf("PUT", path), 2);
        QCOMPARE(putsTo(path).last()["data_to_be_updated"], J(R"({"is_enabled": true})"));
        QVERIFY(isOn(label, 0));
    }

    // The order method, payment method and payout account sheets save alike: one save at a time
    // (the button, then Return in a field, send once); a save without an answer in time, or with one
    // that cannot be read after it left (no status, empty, a failing gateway's), closes the sheet
    // saying the record may have been made, and the list is read again; a refusal keeps the sheet as
    // typed with the button offered again. While the save runs the sheet cannot be left (Escape, a
    // tap beside it, a close without a result): it says so, and once answered it closes and the list
    // is read again.
    void sheetSaves_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("outcome");
        // Three tabs with nine outcomes make 27 rows; the two "failed" rows below bring them to
        // 29.
        for (const QString &label : {SettingsScreen::kOrders, SettingsScreen::kPayments, SettingsScreen::kPayouts})
            for (const char *outcome : {"pressed twice", "no answer in time", "refused", "left by Escape",
                                        "left by a tap beside", "closed without a result", "answered without a status",
                                        "answered empty", "failing gateway"})
                QTest::newRow(qPrintable(label + QStringLiteral(", ") + QLatin1String(outcome))) << label << QString::fromLatin1(outcome);
        // A method's save that fails leads with "Error: " and keeps the sheet as typed.
        for (const QString &label : {SettingsScreen::kOrders, SettingsScreen::kPayments})
            QTest::newRow(qPrintable(label + QStringLiteral(", failed"))) << label << QStringLiteral("failed");
    }
    void sheetSaves()
    {
        QFETCH(QString, label);
        QFETCH(QString, outcome);
        const bool payouts = label == SettingsScreen::kPayouts;
        const QString path = listPath(label);
        openTab(label, listOf(label, true));
        const FakeResponse listed = listOf(label, true);
        // The default is a save that succeeds. The branches below replace it, except for the
        // outcomes that leave the sheet, which hold this answer back.
        FakeResponse answer = FakeResponse::envelope(201, Json::object());
        QString thing = QStringLiteral("payout account");
        QString refusal = QStringLiteral("Operation Failed. Please try again.");
        QString lead;   // before the words of a save that failed
        if (!payouts) {
            thing = label == SettingsScreen::kOrders ? QStringLiteral("order method") : QStringLiteral("payment method");
            refusal = QStringLiteral("Already set up");
            lead = QStringLiteral("Error: ");
        }
        // Matches the three ways of leaving by the first word of the row's name, so a renamed
        // outcome must keep its prefix.
        const bool left = outcome.startsWith(QLatin1String("left")) || outcome.startsWith(QLatin1String("closed"));
        // A payout save counts as saved unless its answer says otherwise: an answer without a status is a save.
        const bool statusOptional = label == SettingsScreen::kPayouts && outcome.startsWith(QLatin1String("answered"));
        // For methods, an answer without a status or body is unreadable. For payouts both count as
        // saved and take the path at the end of this test. A failing gateway is uncertain for all
        // three.
        const bool unreadable = !statusOptional && (outcome.startsWith(QLatin1String("answered")) ||
                                                    outcome == QLatin1String("failing gateway"));
        if (outcome == QLatin1String("pressed twice")) {
            // The delay keeps the save under way while the second press and Return are sent.
            answer.delayMs = 300;
        } else if (outcome == QLatin1String("no answer in time")) {
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            answer = FakeResponse::hang();
        } else if (outcome == QLatin1String("refused")) {
            // The payout refusal has no message, so the sheet's general words are expected.
            answer = payouts ? FakeResponse::json(200, Json{{"status", 400}})
                             : FakeResponse::json(200, Json{{"status", 409}, {"message", "Already set up"}});
        } else if (outcome == QLatin1String("answered without a status")) {
            answer = FakeResponse::json(201, Json{{"message", "Saved"}});
        } else if (outcome == QLatin1String("answered empty")) {
            answer = FakeResponse::text(201, QByteArray());
        } else if (outcome == QLatin1String("failing gateway")) {
            answer = FakeResponse::json(502, Json{{"detail", "gateway"}});
        } else if (outcome == QLatin1String("failed")) {
            answer = FakeResponse::json(500, Json::object());
            // Expects the "Error: " lead plus the HTTP status, in place of the refusal set above.
            refusal = lead + QStringLiteral("The server refused (HTTP 500).");
        } else {
            backend->hold("POST", path);   // the save (and the list read after it) wait for the test
        }
        // Saves and reads share the address, so the handler tells them apart by the create flag.
        // It captures by value, which keeps it independent of this function's local variables.
        backend->onHandler("POST", path, [=](const RecordedRequest &r) { return isCreate(r) ? answer : listed; });

        // The sheet, filled so that it may be sent.
        QString saveName = QStringLiteral("savePayoutButton");
        // Stays null for payments, whose row fills in no text field; the checks on typed text and
        // on Return are then skipped.
        QLineEdit *field = nullptr;
        if (label == SettingsScreen::kOrders) {
            backend->on("POST", kOrderTemplates, FakeResponse::envelope(200, J(R"([{"id": "omt-3", "order_method_name": "Delivery"}])")));
            QTest::mouseClick(orders()->addButton(), Qt::LeftButton);
            QTRY_VERIFY(inSheet<QComboBox>(QStringLiteral("templateChoice")));
            auto *choice = inSheet<QComboBox>(QStringLiteral("templateChoice"));
            choice->setCurrentIndex(0);
            // Needed for the same reason as in saveNewMethod: setCurrentIndex alone does not count
            // as the owner's pick.
            Q_EMIT choice->activated(0);
            saveName = QStringLiteral("saveMethodButton");
            field = inSheet<QLineEdit>(QStringLiteral("basePrice"));
            field->setText(QStringLiteral("40"));
        } else if (label == SettingsScreen::kPayments) {
            backend->on("POST", kPaymentTemplates, FakeResponse::envelope(200, J(R"([{"id": 4, "payment_method_name": "Razorpay"}])")));
            QTest::mouseClick(payments()->addButton(), Qt::LeftButton);
            QTRY_VERIFY(inSheet<QComboBox>(QStringLiteral("providerChoice")));
            auto *provider = inSheet<QComboBox>(QStringLiteral("providerChoice"));
            provider->setCurrentIndex(0);
            Q_EMIT provider->activated(0);
            saveName = QStringLiteral("saveConfigurationButton");
        } else {
            QTest::mouseClick(screen->tab(label)->findChild<QPushButton *>(QStringLiteral("payoutsAdd")), Qt::LeftButton);
            QTRY_VERIFY(inSheet<QLineEdit>(QStringLiteral("bankName")));
            field = inSheet<QLineEdit>(QStringLiteral("bankName"));
            field->setText(QStringLiteral("HDFC"));
            inSheet<QLineEdit>(QStringLiteral("accountNumber"))->setText(QStringLiteral("5010"));
        }
        // The button goes away with its sheet, and the QPointer then reads null instead of
        // dangling.
        QPointer<QPushButton> save = inSheet<QPushButton>(saveName);
        QVERIFY(save && save->isEnabled());
        // Kept to compare with the field after a refusal.
        const QString typed = field ? field->text() : QString();

        QTest::mouseClick(save, Qt::LeftButton);
        if (left) {
            // Waits until the save has reached the backend, so the attempt to leave surely falls
            // within it.
            QTRY_COMPARE(backend->heldCount("POST", path), 1);
            QWidget *form = sheet();
            if (outcome == QLatin1String("left by Escape")) {
                QTest::keyClick(form, Qt::Key_Escape);
            } else if (outcome == QLatin1String("left by a tap beside")) {
                auto *barrier = f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier"));
                QVERIFY(barrier);
                // The point near the corner of the barrier lies beside the sheet, not on it.
                QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
            } else {
                // Both ways of closing without a result must report that they did not close: the
                // one that starts from a widget inside the sheet and the one on the host.
                QVERIFY(!OverlayHost::close(save));
                QVERIFY(!f.host->closeTop());
            }
            QCOMPARE(snackText(f.host), waitForWriteText());
            QCOMPARE(f.host->modalCount(), 1);
            // The same sheet as before, not a new one put in its place.
            QCOMPARE(sheet(), form);
            QVERIFY(!save->isEnabled());
            // Nothing is read again while the save is open; only its answer starts that.
            QCOMPARE(reads(path), 1);
            f.host->clearSnackBars();
            // Lets the save alone through. The read after it may stay held, since a request counts
            // as soon as it arrives.
            QVERIFY(backend->release("POST", path));
            QTRY_COMPARE(f.host->modalCount(), 0);
            QTRY_COMPARE(reads(path), 2);   // the list read again, after the answer
            QCOMPARE(creates(path), 1);
            return;
        }
        if (unreadable) {
            const FailureKind why =
                outcome == QLatin1String("failing gateway") ? FailureKind::Gateway : FailureKind::Malformed;
            QTRY_COMPARE(snackText(f.host), lead + maybeSavedText(thing, why));
            // Either the sheet is already gone or its button is still disabled. It must not be
            // offered again, as a second save could create the record twice.
            QVERIFY(!save || !save->isEnabled());
            QTRY_COMPARE(f.host->modalCount(), 0);
            QTRY_COMPARE(reads(path), 2);
            QCOMPARE(creates(path), 1);
            return;
        }
        if (outcome == QLatin1String("refused") || outcome == QLatin1String("failed")) {
            QTRY_COMPARE(snackText(f.host), refusal);
            // A refused save certainly made nothing, so the button comes back for another try.
            QTRY_VERIFY(save->isEnabled());
            QCOMPARE(f.host->modalCount(), 1);
            if (field)
                QCOMPARE(field->text(), typed);
            QCOMPARE(creates(path), 1);
            // Nothing changed, so the list is not read again; the one read is the opening.
            QCOMPARE(reads(path), 1);
            return;
        }
        // What remains is the second press, the missing answer and the payout answers that count
        // as saved. The button is disabled at once, before any answer.
        QVERIFY(!save->isEnabled());
        // Return in a field is a second way to send, which disabling the button does not by itself
        // prevent.
        if (field)
            QTest::keyClick(field, Qt::Key_Return);
        QTest::mouseClick(save, Qt::LeftButton);
        if (outcome == QLatin1String("no answer in time"))
            QTRY_COMPARE(snackText(f.host), lead + maybeSavedText(thing, FailureKind::Timeout));
        QTRY_COMPARE(f.host->modalCount(), 0);
        QTRY_COMPARE(reads(path), 2);   // the list read again
        // One save in total, whatever the button and Return did meanwhile.
        QCOMPARE(creates(path), 1);
    }

    // Payment gateways: enabled or not, listed; "Surcharge enabled" only for true; the provider of an
    // existing method cannot change and is required in both modes; an edit sends only the flag.
    void paymentSheet()
    {
        // The first method has the boolean true and a template id; the second has the text "true"
        // and no template id. They check the surcharge words and the provider requirement.
        openTab(SettingsScreen::kPayments,
                FakeResponse::envelope(200, J(R"([{"id": "pm-1", "payment_method_name": "Razorpay", "is_enabled": false,
                                                    "levy_payment_gateway_charges_on_customer": true, "payment_method_template_id": 4},
                                                   {"id": "pm-2", "payment_method_name": "Old", "is_enabled": true,
                                                    "levy_payment_gateway_charges_on_customer": "true"}])")));
        const QString label = SettingsScreen::kPayments;
        QTRY_COMPARE(cards(label), 2);
        // The surcharge shows even though the method is switched off: the subtitle and the switch
        // are independent here.
        QCOMPARE(subtitle(label, 0), QStringLiteral("Surcharge enabled"));
        QCOMPARE(subtitle(label, 1), QStringLiteral("Standard"));
        QVERIFY(!isOn(label, 0));
        backend->on("POST", kPaymentTemplates, FakeResponse::envelope(200, J(R"([{"id": 4, "payment_method_name": "Razorpay"},
                                                                                  {"id": 5, "payment_method_name": "PhonePe"}])")));

        // A method without its provider cannot be saved here.
        clickCard(label, 1, MethodCardDelegate::Edit);
        QTRY_VERIFY(inSheet<QPushButton>(QStringLiteral("saveConfigurationButton")));
        // The choice is locked and empty for this method, so the owner cannot repair it in the
        // sheet and the save is refused.
        QVERIFY(!inSheet<QComboBox>(QStringLiteral("providerChoice"))->isEnabled());
        QTest::mouseClick(inSheet<QPushButton>(QStringLiteral("saveConfigurationButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please select a payment provider"));
        // The same message is expected again further down, so the old one is cleared first and
        // cannot stand in for it.
        f.host->clearSnackBars();
        f.host->closeTop();

        clickCard(label, 0, MethodCardDelegate::Edit);
        QTRY_VERIFY(inSheet<QPushButton>(QStringLiteral("saveConfigurationButton")));
        QCOMPARE(inSheet<QLabel>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("Edit Payment Method"));
        auto *provider = inSheet<QComboBox>(QStringLiteral("providerChoice"));
        QVERIFY(!provider->isEnabled());
        // The record names template 4, and the choice shows that template's name.
        QCOMPARE(provider->currentText(), QStringLiteral("Razorpay"));
        auto *pass = inSheet<QCheckBox>(QStringLiteral("passChargesCheck"));
        QVERIFY(pass->isChecked());
        pass->setChecked(false);
        backend->on("PUT", kPayments, FakeResponse::envelope(200, Json::object()));
        QTest::mouseClick(inSheet<QPushButton>(QStringLiteral("saveConfigurationButton")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        // The flag went from true to false, and neither the provider nor the enabled state is sent
        // along.
        QCOMPARE(jsonBytes(putsTo(kPayments).first()),
                 QByteArray(R"({"store_id":"store-1","payment_method_id":"pm-1","data_to_be_updated":)"
                            R"({"levy_payment_gateway_charges_on_customer":false}})"));
        // The opening read and the one after the edit.
        QTRY_COMPARE(backend->countOf("POST", kPayments), 2);

        // A new one needs its provider.
        QTRY_VERIFY(!payments()->model()->isLoading());
        QTest::mouseClick(payments()->addButton(), Qt::LeftButton);
        QTRY_VERIFY(inSheet<QPushButton>(QStringLiteral("saveConfigurationButton")));
        // For a new method the provider is open to choice, unlike in the two edits above.
        QVERIFY(inSheet<QComboBox>(QStringLiteral("providerChoice"))->isEnabled());
        QTest::mouseClick(inSheet<QPushButton>(QStringLiteral("saveConfigurationButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please select a payment provider"));
        // Three sheets were opened, two edits and one new, and the templates were asked for once:
        // edits use the held templates too.
        QCOMPARE(backend->countOf("POST", kPaymentTemplates), 1);
        // Still the two reads, so the refused press on Save sent no request.
        QCOMPARE(backend->countOf("POST", kPayments), 2);
    }
};

DORMEK_TEST_MAIN(TestMethodSettings)
} // namespace test_method_settings

#include "test_method_settings.moc"
