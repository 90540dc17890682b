#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/write_once.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_write_once {

namespace {
// A write that waits for the test's gate, then raises `failure` or answers `outcome`.
struct Send
{
    TestGate *gate;
    int *sent;
    std::optional<FailureKind> failure;
    ApiCall::WriteOutcome outcome;

    QCoro::Task<ApiCall::WriteOutcome> operator()() const
    {
        ++*sent;
        co_await gate->wait();
        if (failure)
            throw GeneralException(QStringLiteral("Failed to save: ApiException: Network error: TimeoutException: gone"),
                                   *failure);
        co_return outcome;
    }
};
} // namespace

class TestWriteOnce : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // How each way a write can end reads, and whether the form takes presses after it.
    void ends_data()
    {
        QTest::addColumn<int>("failure");   // -1: answered
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("openAfter");
        QTest::newRow("accepted") << -1 << true << int(WriteEnd::Saved) << "" << true;
        QTest::newRow("refused with words") << -1 << false << int(WriteEnd::Refused) << "GSTIN already registered" << true;
        QTest::newRow("time-out") << int(FailureKind::Timeout) << false << int(WriteEnd::MaybeSaved)
                                  << "No answer in time: the godown may have been saved. Check the list before trying again."
                                  << false;
        QTest::newRow("unreadable answer") << int(FailureKind::Malformed) << false << int(WriteEnd::MaybeSaved)
                                           << "The answer could not be read: the godown may have been saved. Check the "
                                              "list before trying again."
                                           << false;
        QTest::newRow("gateway answered for the back-end") << int(FailureKind::Gateway) << false << int(WriteEnd::MaybeSaved)
                                                           << "The server's gateway failed: the godown may have been "
                                                              "saved. Check the list before trying again."
                                                           << false;
        QTest::newRow("no connection") << int(FailureKind::Network) << false << int(WriteEnd::NotSent)
                                       << "Could not reach the server: the godown was not saved. Check the connection and "
                                          "try again."
                                       << true;
        QTest::newRow("refused request") << int(FailureKind::Refusal) << false << int(WriteEnd::Refused)
                                         << "Failed to save: gone" << true;
    }
    void ends()
    {
        QFETCH(int, failure);
        QFETCH(bool, accepted);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(bool, openAfter);
        WriteOnce write(QStringLiteral("godown"));
        TestGate gate;
        int sent = 0;
        Send send{&gate, &sent, failure < 0 ? std::nullopt : std::optional(FailureKind(failure)),
                  {.accepted = accepted, .message = accepted ? QString() : QStringLiteral("GSTIN already registered")}};
        int changes = 0;
        connect(&write, &WriteOnce::changed, this, [&] { ++changes; });
        QList<int> ends;
        connect(&write, &WriteOnce::ended, this, [&](WriteEnd e) { ends.append(int(e)); });

        auto first = startTask(write.run<ApiCall::WriteOutcome>(send));
        QVERIFY(write.isBusy());
        QVERIFY(!write.isOpen());
        // A second press while the first is under way sends nothing.
        auto second = startTask(write.run<ApiCall::WriteOutcome>(send));
        QTRY_VERIFY(second->finished);
        QCOMPARE(int(second->value->end), int(WriteEnd::Ignored));
        QCOMPARE(sent, 1);

        gate.release();
        QTRY_VERIFY(first->finished);
        QCOMPARE(int(first->value->end), end);
        QCOMPARE(first->value->text, text);
        QVERIFY(!write.isBusy());
        QCOMPARE(write.isOpen(), openAfter);
        QCOMPARE(changes, 2);
        // Whoever opened the form hears the one end of the write that was sent, not the ignored press.
        QCOMPARE(ends, QList<int>{end});

        // A locked form sends nothing more; an open one sends again.
        auto third = startTask(write.run<ApiCall::WriteOutcome>(send));
        QCOMPARE(sent, openAfter ? 2 : 1);
        gate.release();
        QTRY_VERIFY(third->finished);
        if (!openAfter)
            QCOMPARE(int(third->value->end), int(WriteEnd::Ignored));
    }

    // A write made with its screen's own words: the lead before a failure's words, the fallback for a
    // refusal without words, and what to do after one that may have been saved. A refusal in words
    // stands as it came.
    void subjectWords_data()
    {
        QTest::addColumn<int>("failure");   // -1: answered
        QTest::addColumn<bool>("worded");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("check");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        const QString check = QStringLiteral("Check the switch once the tab has read again.");
        QTest::newRow("refused in words") << -1 << true << "Failed to update role" << "" << int(WriteEnd::Refused)
                                          << "GSTIN already registered";
        QTest::newRow("refused without words") << -1 << false << "Failed to update role" << "" << int(WriteEnd::Refused)
                                               << "Failed to update role";
        QTest::newRow("refused without words, no fallback")
            << -1 << false << "" << "" << int(WriteEnd::Refused) << "GSTIN already registered";
        QTest::newRow("time-out") << int(FailureKind::Timeout) << false << "Failed to update role" << check
                                  << int(WriteEnd::MaybeSaved)
                                  << "Error: No answer in time: the godown may have been saved. Check the switch once "
                                     "the tab has read again.";
        QTest::newRow("unreadable answer, the list") << int(FailureKind::Malformed) << false << "" << ""
                                                     << int(WriteEnd::MaybeSaved)
                                                     << "Error: The answer could not be read: the godown may have been "
                                                        "saved. Check the list before trying again.";
        QTest::newRow("no connection") << int(FailureKind::Network) << false << "Failed to update role" << ""
                                       << int(WriteEnd::NotSent)
                                       << "Error: Could not reach the server: the godown was not saved. Check the "
                                          "connection and try again.";
        QTest::newRow("refused request") << int(FailureKind::Refusal) << false << "Failed to update role" << ""
                                         << int(WriteEnd::Refused) << "Error: Failed to save: gone";
    }
    void subjectWords()
    {
        QFETCH(int, failure);
        QFETCH(bool, worded);
        QFETCH(QString, fallback);
        QFETCH(QString, check);
        QFETCH(int, end);
        QFETCH(QString, text);
        WriteOnce write(QStringLiteral("godown"));
        write.setSubject({.lead = QStringLiteral("Error: "), .fallback = fallback, .check = check});
        TestGate gate;
        int sent = 0;
        Send send{&gate, &sent, failure < 0 ? std::nullopt : std::optional(FailureKind(failure)),
                  {.accepted = false, .message = QStringLiteral("GSTIN already registered"), .worded = worded}};
        auto task = startTask(write.run<ApiCall::WriteOutcome>(send));
        gate.release();
        QTRY_VERIFY(task->finished);
        QCOMPARE(int(task->value->end), end);
        QCOMPARE(task->value->text, text);
    }

    // A form, and whatever holds it, is known to hold a write while it runs, and only then.
    void inFlightWithinItsHolders()
    {
        QObject screen;
        auto *form = new QObject(&screen);
        QObject model;
        QObject elsewhere;
        auto *formWrite = new WriteOnce(QStringLiteral("godown"), form);
        auto *modelWrite = new WriteOnce(QStringLiteral("purchase"), &model);
        modelWrite->setHolder(form);
        TestGate gate;
        int sent = 0;
        QVERIFY(!WriteOnce::inFlightWithin(&screen));

        auto first = startTask(formWrite->run<ApiCall::WriteOutcome>(Send{&gate, &sent, {}, {.accepted = true}}));
        QVERIFY(WriteOnce::inFlightWithin(form));
        QVERIFY(WriteOnce::inFlightWithin(&screen));
        QVERIFY(!WriteOnce::inFlightWithin(&elsewhere));
        gate.release();
        QTRY_VERIFY(first->finished);
        QVERIFY(!WriteOnce::inFlightWithin(&screen));

        // A write its model holds counts for the form it names.
        auto second = startTask(modelWrite->run<ApiCall::WriteOutcome>(Send{&gate, &sent, {}, {.accepted = true}}));
        QVERIFY(WriteOnce::inFlightWithin(&screen));
        QVERIFY(WriteOnce::inFlightWithin(&model));
        // The form going away mid-write does not keep anything else held.
        delete form;
        QVERIFY(WriteOnce::inFlightWithin(&model));
        QVERIFY(!WriteOnce::inFlightWithin(&screen));
        gate.release();
        QTRY_VERIFY(second->finished);
        QVERIFY(!WriteOnce::inFlightWithin(&model));
    }

    // The owner may go while the write runs: the write ends without touching it.
    void ownerGoneDuringTheWrite()
    {
        auto *write = new WriteOnce(QStringLiteral("rack"));
        TestGate gate;
        int sent = 0;
        auto result = startTask(write->run<ApiCall::WriteOutcome>(Send{&gate, &sent, FailureKind::Timeout, {}}));
        delete write;
        gate.release();
        QTRY_VERIFY(result->finished);
        QCOMPARE(int(result->value->end), int(WriteEnd::MaybeSaved));
    }

    // The one place the ends are told apart: a refusal or a write that never left goes to the form's
    // words (input kept), one that may have been carried out is said and the form goes on as after a
    // save; an ignored press does nothing.
    void settled_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("heard");   // the handler that got the words
        QTest::addColumn<bool>("asSaved");
        QTest::newRow("saved") << int(WriteEnd::Saved) << "" << true;
        QTest::newRow("refused") << int(WriteEnd::Refused) << "unsaved" << false;
        QTest::newRow("not sent") << int(WriteEnd::NotSent) << "unsaved" << false;
        QTest::newRow("maybe saved") << int(WriteEnd::MaybeSaved) << "maybeSaved" << true;
        QTest::newRow("ignored") << int(WriteEnd::Ignored) << "" << false;
    }
    void settled()
    {
        QFETCH(int, end);
        QFETCH(QString, heard);
        QFETCH(bool, asSaved);
        QStringList calls;
        const WriteEnds ends{.unsaved = [&](const QString &text) { calls << QStringLiteral("unsaved:") + text; },
                             .maybeSaved = [&](const QString &text) { calls << QStringLiteral("maybeSaved:") + text; }};
        const WriteResult<int> result{.end = WriteEnd(end), .text = QStringLiteral("words")};
        QCOMPARE(settleWrite(result, ends), asSaved);
        QCOMPARE(calls, heard.isEmpty() ? QStringList() : QStringList{heard + QStringLiteral(":words")});
        // A form that hears nothing of an end is no fault.
        QCOMPARE(settleWrite(result, WriteEnds{}), asSaved);
    }

    // What the owner reads of a failure carries no class names; the kinds have words of their own.
    void ownerTexts_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("shown");
        QTest::newRow("chain of class names")
            << int(FailureKind::Refusal) << "Failed to execute production: ApiException: Insufficient stock"
            << "Failed to execute production: Insufficient stock";
        QTest::newRow("plain words") << int(FailureKind::Other) << "Quantity must be positive" << "Quantity must be positive";
        QTest::newRow("time-out") << int(FailureKind::Timeout) << "ApiException: Network error: TimeoutException: x"
                                  << "No answer in time.";
        QTest::newRow("server error under the network wrap")
            << int(FailureKind::Refusal) << "Failed to save BOM: ApiException: Network error: ApiException: HTTP 500: Internal Server Error"
            << "Failed to save BOM: HTTP 500: Internal Server Error";
        QTest::newRow("nothing left") << int(FailureKind::Other) << "Exception: " << "Something went wrong.";
    }
    void ownerTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, raised);
        QFETCH(QString, shown);
        std::exception_ptr failure;
        try {
            throw GeneralException(raised, FailureKind(kind));
        } catch (...) {
            failure = std::current_exception();
        }
        QCOMPARE(ownerText(failure), shown);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestWriteOnce)
} // namespace test_write_once

#include "test_write_once.moc"
