#include "books/accounting_pro_screen.h"
#include "books/day_book_screen.h"
#include "books/financial_years_screen.h"
#include "core/api_service.h"
#include "gst/gst_ledger_screen.h"
#include "gst/gst_rates_screen.h"
#include "gst/gst_reports_screen.h"
#include "parties/customers_list_screen.h"
#include "parties/suppliers_list_screen.h"
#include "statements/eway_bill_screen.h"
#include "statements/income_tax_computation_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// The back-office reads of the books, GST, statements and party lists fed answers that cannot be
// read: each screen says so and offers Retry, never "nothing found", zero figures or a blank page.

namespace test_malformed_reads {

namespace {
const QString kUnreadable = QStringLiteral("The answer could not be read.");

enum class Read {
    DayBook,
    GstLedger,
    GstSummary,
    IncomeTax,
    EWayBills,
    AccountingHome,
    FinancialYears,
    GstRates,
    GstReturnView,
    Customers,
    Suppliers,
};

struct Place
{
    const char *name;
    Read read;
    const char *path;
    // The read's own words for an answer with nothing to read (no body, not JSON); none: core's.
    const char *nothingToRead = nullptr;
};
const Place kPlaces[] = {
    {"Day Book", Read::DayBook, "/voucher-register/"},
    {"GST Ledger, Ledger tab", Read::GstLedger, "/gst-ledger-operations/", "Failed to load GST ledger data"},
    {"GST Ledger, Summary tab", Read::GstSummary, "/gst-ledger-operations/", "Failed to load GST summary data"},
    {"Income Tax Computation", Read::IncomeTax, "/reports/tax-computation/", "Failed to load Tax Computation"},
    {"E-Way Bill Register", Read::EWayBills, "/reports/eway-bills/", "Failed to load E-Way Bills"},
    {"Accounting PRO home", Read::AccountingHome, "/financial-years/"},
    {"Financial Years", Read::FinancialYears, "/financial-year-operations/"},
    {"GST Rates", Read::GstRates, "/gst-rate-operations/", "Failed to load GST rates"},
    {"GSTR-3B view", Read::GstReturnView, "/gst-report/"},
    {"Customers", Read::Customers, "/party-list/"},
    {"Suppliers", Read::Suppliers, "/party-list/"},
};

// What a screen shows for "nothing": never to be seen over an answer that could not be read.
const char *const kNothingTexts[] = {"No Vouchers Found", "No Entries Found", "No customers found", "No suppliers found",
                                     "0 bills found",     "0 Active",         "0 FY Periods",       "₹0.00",
                                     "0.00"};

// Kept as text: a tree this deep is not built on this side either.
QByteArray deeplyNested(int depth)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += "{\"a\":";
    text += "1";
    text += QByteArray(depth, '}');
    return text;
}

Json withStatus(Json status, Json rest = Json::object())
{
    Json answer = Json::object({{"status", std::move(status)}});
    for (auto it = rest.begin(); it != rest.end(); ++it)
        answer[it.key()] = it.value();
    return answer;
}
} // namespace

class TestMalformedReads : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    // A visible label that says `text`, alone or after the lead its read is worded under ("Failed to
    // fetch GST ledger: ").
    QLabel *visibleLabel(const QString &text) const
    {
        for (QLabel *label : f.window->findChildren<QLabel *>())
            if (label->isVisible() && (label->text() == text || label->text().endsWith(QStringLiteral(": ") + text)))
                return label;
        return nullptr;
    }
    bool retryShown() const
    {
        for (QAbstractButton *button : f.window->findChildren<QAbstractButton *>())
            if (button->isVisible() &&
                (button->text() == QStringLiteral("Retry") || button->text() == QStringLiteral("Try Again")))
                return true;
        return false;
    }

    void open(Read read)
    {
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        const QString store = QStringLiteral("s-1");
        const auto march = [] { return QDateTime(QDate(2025, 3, 28), QTime(9, 0)); };
        QWidget *screen = nullptr;
        switch (read) {
        case Read::DayBook:
            screen = new DayBookScreen(store, march);
            break;
        case Read::GstLedger:
        case Read::GstSummary: {
            auto *ledger = new GstLedgerScreen(store, march);
            if (read == Read::GstSummary)
                ledger->state()->selectTab(GstLedgerState::Tab::Summary);
            screen = ledger;
            break;
        }
        case Read::IncomeTax:
            screen = new IncomeTaxComputationScreen(store, QStringLiteral("7"), QStringLiteral("FY 2024-25"));
            break;
        case Read::EWayBills:
            screen = new EWayBillScreen(store, QStringLiteral("FY 2024-25"));
            break;
        case Read::AccountingHome:
            screen = new AccountingProScreen(store, Json::array());
            break;
        case Read::FinancialYears:
            screen = new FinancialYearsScreen(store);
            break;
        case Read::GstRates:
            screen = new GstRatesScreen(store);
            break;
        case Read::GstReturnView:
            screen = new GstReportsScreen(store);
            break;
        case Read::Customers:
            screen = new CustomersListScreen(store);
            break;
        case Read::Suppliers:
            screen = new SuppliersListScreen(store);
            break;
        }
        (void)f.navigator->push(screen);
        if (read == Read::GstReturnView) {
            for (QPushButton *button : screen->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("View"))
                    button->click();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    void malformedAnswers_data()
    {
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("shows");   // the failure's words on the screen

        struct Kind
        {
            const char *name;
            FakeResponse answer;
            bool nothingToRead = false;   // told in the read's own words where it has them
        };
        const QList<Kind> everywhere{
            {"empty body", FakeResponse::text(200, QByteArray()), true},
            {"null", FakeResponse::text(200, "null", "application/json"), true},
            {"not JSON", FakeResponse::text(200, "not json at all"), true},
            {"a list for a map", FakeResponse::json(200, Json::array({withStatus(200)}))},
        };
        for (const Place &place : kPlaces) {
            QList<Kind> kinds = everywhere;
            const bool report = place.read == Read::IncomeTax || place.read == Read::EWayBills;
            // A report whose status is no number 200 is refused by its own words (the report shape).
            const bool statusIsRefusal = report;
            if (!statusIsRefusal) {
                kinds.append({"status OK as text", FakeResponse::json(200, withStatus("OK", {{"response", Json::array()}}))});
                kinds.append({"status 200 as text", FakeResponse::json(200, withStatus("200", {{"response", Json::array()}}))});
                kinds.append({"{}", FakeResponse::json(200, Json::object())});
                // Too deep to parse: a body read as no JSON.
                kinds.append({"5,000-deep nesting", FakeResponse::text(200, deeplyNested(5000), "application/json"), true});
            }
            switch (place.read) {
            case Read::DayBook:
                kinds.append({"vouchers of the wrong kind", FakeResponse::json(200, withStatus(200, {{"vouchers", "x"}}))});
                kinds.append({"no voucher readable", FakeResponse::json(200, withStatus(200, {{"vouchers", {1, 2}}}))});
                break;
            case Read::GstLedger:
                kinds.append({"a ledger of the wrong shape", FakeResponse::envelope(200, Json{{"ledger", {{"id", 1}}}})});
                kinds.append({"no line readable", FakeResponse::envelope(200, Json{{"ledger", {1, 2, 3}}})});
                kinds.append({"response null", FakeResponse::envelope(200, Json())});
                break;
            case Read::GstSummary:
                kinds.append({"vouchers for a summary", FakeResponse::json(200, Json{{"vouchers", {1, 2, 3}}})});
                kinds.append({"a section of the wrong kind", FakeResponse::envelope(200, Json{{"input_gst", "x"}})});
                break;
            case Read::IncomeTax:
                kinds.append({"another record", FakeResponse::envelope(200, Json{{"id", 1}})});
                kinds.append({"a section of the wrong kind", FakeResponse::envelope(200, Json{{"computation", {1, 2}}})});
                break;
            case Read::EWayBills:
                kinds.append({"{} for a register", FakeResponse::envelope(200, Json::object())});
                kinds.append({"bills of the wrong kind", FakeResponse::envelope(200, Json{{"eway_bills", {{"a", 1}}}})});
                break;
            case Read::AccountingHome:
                kinds.append({"response a text", FakeResponse::envelope(200, Json("x"))});
                kinds.append({"response null", FakeResponse::envelope(200, Json())});
                kinds.append({"no year readable", FakeResponse::envelope(200, Json{{{"label", "FY"}}, 3})});
                break;
            case Read::FinancialYears:
                kinds.append({"response null", FakeResponse::envelope(200, Json())});
                kinds.append({"response a map", FakeResponse::envelope(200, Json{{"id", 1}})});
                break;
            case Read::GstRates:
                kinds.append({"response null", FakeResponse::envelope(200, Json())});
                kinds.append({"response a map", FakeResponse::envelope(200, Json{{"hsn_code", "8471"}})});
                break;
            case Read::GstReturnView:
                break;
            case Read::Customers:
            case Read::Suppliers:
                kinds.append({"response null, no body", FakeResponse::envelope(200, Json())});
                kinds.append({"body a text", FakeResponse::json(200, withStatus(200, {{"body", "x"}}))});
                kinds.append({"parties a map", FakeResponse::json(200, withStatus(200, {{"body", {{"parties", {{"a", 1}}}}}}))});
                kinds.append({"no party readable", FakeResponse::json(200, withStatus(200, {{"body", {{"parties", {1, 2}}}}}))});
                break;
            }
            for (const Kind &kind : kinds)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(place.name), QLatin1String(kind.name))))
                    << int(place.read) << QString::fromLatin1(place.path) << kind.answer
                    << (kind.nothingToRead && place.nothingToRead ? QString::fromUtf8(place.nothingToRead) : kUnreadable);
            if (report) {
                const QString fallback = place.read == Read::IncomeTax ? QStringLiteral("Failed to load Tax Computation")
                                                                       : QStringLiteral("Failed to load E-Way Bills");
                QTest::newRow(qPrintable(QStringLiteral("%1: status 200 as text").arg(QLatin1String(place.name))))
                    << int(place.read) << QString::fromLatin1(place.path)
                    << FakeResponse::json(200, withStatus("200", {{"response", Json::object()}})) << fallback;
                QTest::newRow(qPrintable(QStringLiteral("%1: {}").arg(QLatin1String(place.name))))
                    << int(place.read) << QString::fromLatin1(place.path) << FakeResponse::json(200, Json::object())
                    << fallback;
            }
        }
    }
    void malformedAnswers()
    {
        QFETCH(int, read);
        QFETCH(QString, path);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, shows);
        // The ledger's other views answer as they should; only the read under test is malformed.
        if (Read(read) == Read::GstSummary) {
            backend->onHandler("POST", path, [answer](const RecordedRequest &r) {
                return r.json().contains("summary") ? answer
                                                    : FakeResponse::envelope(200, Json{{"count", 0}, {"ledger", Json::array()}});
            });
        } else {
            backend->on("POST", path, answer);
        }
        open(Read(read));
        if (Read(read) == Read::GstReturnView) {
            // After the lead the report's generation is worded under.
            QTRY_COMPARE(snackText(f.host), QStringLiteral("Error: Failed to generate GST report: ") + shows);
            auto *retry = f.host->currentSnackBar()->findChild<QPushButton *>();
            QVERIFY(retry && retry->text() == QStringLiteral("Retry"));
            return;
        }
        QTRY_VERIFY(visibleLabel(shows));
        QVERIFY(retryShown());
        for (const char *nothing : kNothingTexts)
            QVERIFY2(!visibleLabel(QString::fromUtf8(nothing)), nothing);
    }

    // A list partly unreadable keeps what it could read and says how many entries it left out.
    void partlyReadableListsSayWhatTheySkipped_data()
    {
        QTest::addColumn<int>("read");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("kept");
        QTest::newRow("Day Book")
            << int(Read::DayBook) << "/voucher-register/"
            << FakeResponse::json(200, withStatus(200, {{"vouchers", {{{"voucher_number", "S-1"}}, 7, "x"}}, {"count", 3}}))
            << "";
        QTest::newRow("Customers")
            << int(Read::Customers) << "/party-list/"
            << FakeResponse::json(200, withStatus(200, {{"body", {{"parties", {{{"id", "p1"}, {"name", "Asha"}}, {{"name", {{"x", 1}}}}, 5}}}}}))
            << "";
        QTest::newRow("Accounting PRO home") << int(Read::AccountingHome) << "/financial-years/"
                                             << FakeResponse::envelope(200, Json{{{"id", "y1"}, {"label", "FY 2024-25"}}, 3, {{"label", "no id"}}})
                                             << "FY 2024-25";
        QTest::newRow("Financial Years") << int(Read::FinancialYears) << "/financial-year-operations/"
                                         << FakeResponse::envelope(200, Json{{{"id", "y1"}, {"end_date", "2025-03-31"}}, "x", 4})
                                         << "";
    }
    void partlyReadableListsSayWhatTheySkipped()
    {
        QFETCH(int, read);
        QFETCH(QString, path);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, kept);
        backend->on("POST", path, answer);
        open(Read(read));
        QTRY_VERIFY(visibleLabel(QStringLiteral("Some entries could not be read (2 skipped).")));
        if (!kept.isEmpty())
            QVERIFY(visibleLabel(kept));
        QVERIFY(!retryShown());
    }
};

DORMEK_TEST_MAIN(TestMalformedReads)
} // namespace test_malformed_reads

#include "test_malformed_reads.moc"
