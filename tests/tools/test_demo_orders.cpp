/*
 * Exercises the demo's order endpoints with direct requests, without the counter or the order
 * screens. Goods are put in a customer's cart, one of two place calls turns the cart into an
 * order, and the order is read back from the list, its history or its products. The last test
 * moves one order through its statuses with a payment and a refund. Cart and order calls have to
 * name the same customer and store, which addToCart and placeBody do by default. Each test starts
 * its own demo session.
 */
#include "core/api_call.h"
#include "core/private/envelope.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include <QtTest>

// The demo store keeps the orders placed at the counter and moves them along their statuses,
// so the counter, the order list and the order detail work together in scripts/run.sh.

namespace test_demo_orders {

class TestDemoOrders : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Sends one request and gives the answer's body, or a null Json when the call failed or
    // carried no data. A request the demo refuses is not a null: its status, such as 400, and its
    // message come back in the body for the test to compare.
    Json call(ApiCall::Verb verb, const char *path, Json body)
    {
        Outcome<ApiResult> out = awaitTask(ApiCall::send(verb, QString::fromLatin1(path), std::move(body)));
        if (!out.ok() || !out.value->data)
            return Json();
        return *out.value->data;
    }
    Json post(const char *path, Json body) { return call(ApiCall::Verb::Post, path, std::move(body)); }
    // One path serves two purposes: Post to /orders/ lists orders, Put changes the status of one.
    Json put(Json body) { return call(ApiCall::Verb::Put, "/orders/", std::move(body)); }

    // A failed QCOMPARE in a helper returns from the helper alone; the test is marked as failed
    // but its next lines still run.
    void addToCart(const char *productId, int quantity, const char *customer = "u-1001")
    {
        const Json added = post("/add-product-in-cart/", Json{{"store_id", "st-1"}, {"customer_user_id", customer},
                                                             {"product_id", productId}, {"quantity", quantity}});
        QCOMPARE(added["status"], 200);
    }

    // Built anew on each call, so a test can add payment_methods to its own copy.
    static Json placeBody(const char *customer = "u-1001")
    {
        return Json{{"customer_user_id", customer}, {"lat", 12.9}, {"lng", 77.6}, {"order_method_id", "1"},
                    {"payment_method_id", "pm-1"}, {"store_access", true}, {"store_id", "st-1"},
                    {"user_address_id", nullptr}, {"coupon_code", ""},
                    {"order_additional_data", Json::array({Json{{"title", "Billed By"}, {"value", "Store Owner (ID: u-1)"}}})}};
    }

    // Finds one order through the list endpoint by filtering on its id; an empty list gives a null
    // Json.
    Json order(const std::string &id)
    {
        const Json answer = post("/orders/", Json{{"page", 1}, {"query", Json{{"id", id}}}, {"store_id", "st-1"}, {"store_access", true}});
        return answer["response"].empty() ? Json() : answer["response"][0];
    }

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    // The cart has to go with the session: the chai left by completionTakesThePayments would
    // otherwise join the two of statusMovesWithAmountsAndAccounts and make 63.00 due instead of
    // 42.00.
    void cleanup() { delete backend; }

    void placedOrderTakesTheCart()
    {
        addToCart("p-1", 2);   // Masala Chai 20.00, 5 % GST
        const Json placed = post("/place-order/", placeBody());
        QCOMPARE(placed["status"], 200);
        const std::string id = placed["response"]["id"].get<std::string>();
        QCOMPARE(placed["response"]["order_id"], Json(id));

        // The cart is empty afterwards; the order holds its lines, totals and history.
        const Json cart = post("/auto-validate-cart/", Json{{"store_id", "st-1"}, {"customer_user_id", "u-1001"}});
        QVERIFY(cart["response"]["items_available"].empty());
        const Json record = order(id);
        QCOMPARE(record["status"], "order_placed");
        // 2 x 20.00 plus 5 % is 42.00; nothing is paid yet, so all of it is due.
        QCOMPARE(record["grand_total"], 42.0);
        QCOMPARE(record["amount_due"], 42.0);
        QCOMPARE(record["ordered_products"].size(), size_t(1));
        QCOMPARE(record["ordered_products"][0]["quantity"], 2);
        QCOMPARE(record["ordered_products"][0]["amount_including_tax"], 42.0);
        QCOMPARE(record["payment_details"]["payment_status"], "Unpaid");
        QCOMPARE(record["order_method_name"], "Dine in");
        QCOMPARE(record["order_additional_data"], placeBody()["order_additional_data"]);
        // Placing the order writes the first history entry.
        const Json history = post("/order-status/", Json{{"order_id", id}, {"query", Json::object()}});
        QCOMPARE(history["response"].size(), size_t(1));
        QCOMPARE(post("/orderdata-products/", Json{{"order_id", id}, {"query", Json::object()}})["response"], record["ordered_products"]);
        // Newest first in the list.
        const Json list = post("/orders/", Json{{"query", Json::object()}, {"page", 1}, {"page_size", 50}, {"store_id", "st-1"}, {"store_access", true}});
        QCOMPARE(list["response"][0]["id"], Json(id));

        // Nothing left to place.
        const Json again = post("/place-order/", placeBody());
        QCOMPARE(again["status"], 400);
        QCOMPARE(again["message"], "Cart is empty");
    }

    void completionTakesThePayments()
    {
        addToCart("p-1", 2);
        Json body = placeBody();
        // 30 + 12 covers the 42.00 in full. One account id is a number and the other a text, and
        // both are accepted.
        body["payment_methods"] = Json::array({Json{{"payment_method_store_bank_id", 2}, {"amount", 30.0}},
                                               Json{{"payment_method_store_bank_id", "3"}, {"amount", 12.0}}});
        const Json placed = post("/place-order-with-completion/", body);
        QCOMPARE(placed["status"], 200);
        const Json record = order(placed["response"]["id"].get<std::string>());
        QCOMPARE(record["status"], "order_completed");
        QCOMPARE(record["transaction_history"].size(), size_t(2));
        QCOMPARE(record["amount_due"], 0.0);
        QCOMPARE(record["payment_details"]["payment_status"], "Paid");

        // An unknown account is refused before the cart is taken.
        addToCart("p-1", 1);
        // 21.0 is the exact price of one chai with tax, so the amount gives no cause for the
        // refusal.
        body["payment_methods"] = Json::array({Json{{"payment_method_store_bank_id", 99}, {"amount", 21.0}}});
        QCOMPARE(post("/place-order-with-completion/", body)["message"], "Unknown payment account");
        const Json cart = post("/auto-validate-cart/", Json{{"store_id", "st-1"}, {"customer_user_id", "u-1001"}});
        QCOMPARE(cart["response"]["items_available"].size(), size_t(1));
    }

    void listFiltersAndPages()
    {
        const auto list = [this](Json query, int page) {
            return post("/orders/", Json{{"query", query}, {"page", page}, {"page_size", 50}, {"store_id", "st-1"}, {"store_access", true}});
        };
        const Json first = list(Json::object(), 1);
        QCOMPARE(first["response"].size(), size_t(50));
        QCOMPARE(first["pagination"]["has_next"], true);
        // A filled second page with nothing after it means 51 to 100 stored orders; demo data
        // beyond that would break this check.
        const Json second = list(Json::object(), 2);
        QVERIFY(!second["response"].empty());
        QCOMPARE(second["pagination"]["has_next"], false);
        // Timestamps are compared as texts, which follows time as long as they share one format
        // and offset.
        QVERIFY(first["response"][0]["timestamp"] > second["response"][0]["timestamp"]);
        const Json cancelled = list(Json{{"status", "order_cancelled"}}, 1)["response"];
        QVERIFY(!cancelled.empty());
        for (const Json &o : cancelled)
            QCOMPARE(o["status"], "order_cancelled");
        QVERIFY(list(Json{{"start_date", "2020-01-01"}, {"end_date", "2020-01-02"}}, 1)["response"].empty());
        // The day is three days back, in a zone 19800 s = 5 h 30 min ahead of UTC, where 20:00 UTC
        // on the 4th is already the 5th. The timestamps are expected to start with that local
        // date.
        const QString today = QDateTime::currentDateTimeUtc().addDays(-3).toOffsetFromUtc(19800).date().toString(Qt::ISODate);
        const Json day = list(Json{{"start_date", toStd(today)}, {"end_date", toStd(today)}}, 1)["response"];
        QVERIFY(!day.empty());
        for (const Json &o : day)
            QVERIFY(QString::fromStdString(o["timestamp"].get<std::string>()).startsWith(today));
    }

    void statusMovesWithAmountsAndAccounts()
    {
        addToCart("p-1", 2);
        const std::string id = post("/place-order/", placeBody())["response"]["id"].get<std::string>();
        // Asks for a status by its option id and returns the full answer. Keys in extra are added
        // to the body and replace those of the same name.
        const auto move = [&](const char *option, Json extra = Json::object()) {
            Json body = Json{{"order_id", id}, {"store_id", "st-1"}, {"store_access", true}, {"order_status_id", option}};
            for (const auto &[key, value] : extra.items())
                body[key] = value;
            return put(body);
        };
        QCOMPARE(move("os-order_ready")["status"], 200);
        QCOMPARE(move("os-order_placed")["message"], "This order cannot move to that status");
        // 42.00 is still due, so completing needs an amount, and the 50.0 tried next is more than
        // is due.
        QCOMPARE(move("os-order_completed")["message"], "Enter the amount received");
        QCOMPARE(move("os-order_partially_paid", Json{{"amount_paid", 50.0}})["message"], "At most ₹42.00 is due");
        QCOMPARE(move("os-order_completed", Json{{"amount_paid", 42.0}, {"payment_method_store_bank_id", 2}})["status"], 200);
        Json record = order(id);
        QCOMPARE(record["status"], "order_completed");
        QCOMPARE(record["amount_due"], 0.0);
        QCOMPARE(record["transaction_history"][0]["narration"], "Received via HDFC Bank");
        QCOMPARE(record["allowed_order_status_options_for_store"][0]["id"], "os-order_partially_returned");
        // amount_paid carries the refund here; 10.0 of the 42.00 paid makes it a partial one.
        QCOMPARE(move("os-order_partially_returned", Json{{"amount_paid", 10.0}, {"refund_method_store_bank_id", "3"}})["status"], 200);
        record = order(id);
        QCOMPARE(record["payment_details"]["payment_status"], "Partially Refunded");
        const Json history = post("/order-status/", Json{{"order_id", id}, {"query", Json::object()}})["response"];
        // Placed, ready, completed and partially returned make four; the three refused moves left
        // no entry.
        QCOMPARE(history.size(), size_t(4));
        QCOMPARE(history.back()["status"], "order_partially_returned");
    }
};

DORMEK_TEST_MAIN(TestDemoOrders)
} // namespace test_demo_orders

#include "test_demo_orders.moc"
