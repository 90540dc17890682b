#pragma once
#include "core/write_once.h"
#include "core/write_pass.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

// The road of the counter's taps: add, plus, minus, a line's quantity, a discount, the card's Add.
//
// One request is in flight per line; taps made meanwhile wait their turn and go, in order, after its
// answer. A tap whose answer is lost (no answer in time, the gateway failing, a 2xx that could not be
// read) may have been carried out: it says so, the taps waiting behind it on that line are dropped
// (they end Ignored, nothing sent, with words that say so), and the cart is read again, so the cashier
// sees what it holds before tapping again. The lost tap's words come at once; the read goes on behind
// them, and a caller that shows what the cart holds awaits readAgainDone(). Until the cart was read the
// line stays held: a read that fails says so (cartUnread, shown with Retry: retryReadAgain()), and a tap
// on the line meanwhile is not sent and asks for the cart again.
//
//   m_taps = new TapRoad([this] { return readCart(); }, this);
//   auto send = [body](const WritePass &pass) { return PosCartApi::increment(pass, body); };
//   const WriteResult<ApiCall::WriteOutcome> tapped =
//       co_await m_taps->run<ApiCall::WriteOutcome>({.line = lineKey, .thing = "quantity", .done = "changed"}, send);
// Wakes one tap waiting for its line: true, its turn; false, it is dropped.
class TapTurn : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void decided(bool go);
};

class TapRoad : public QObject
{
    Q_OBJECT
public:
    struct Tap
    {
        QString line;    // the cart line the tap changes (its product and combination)
        QString thing;   // what it changes, in the owner's words: "item", "quantity", "discount"
        QString done;    // what may have become of it: "added", "changed", "applied"
    };
    // Reads the cart again: answers the owner's words when it could not be read, empty once it was.
    using ReadAgain = std::function<QCoro::Task<QString>()>;

    explicit TapRoad(ReadAgain readAgain, QObject *parent = nullptr);
    ~TapRoad() override;

    // Whether a tap of the line is in flight or waiting.
    bool busy(const QString &line) const { return m_lines.contains(line); }

    // "<what happened>: the <thing> may have been <done>. Check the cart before tapping again."
    static QString maybeDoneText(const Tap &tap, FailureKind why);

    // Why a tap was not sent: behind a lost answer, "The <thing> was not sent: the one before it may
    // have been <done>. Check the cart before tapping again."; on a line whose cart could not be read,
    // "The <thing> was not sent: the cart is read again first. Check it, then try again."
    static QString notSentText(const Tap &tap, bool cartUnread = false);
    // "Could not read the cart again: <why>"
    static QString unreadText(const QString &why);

    // Completes once the cart read again after a lost tap of the line is in: true when it was read,
    // false when it could not be (the line stays held). At once when none is under way: true, unless
    // the line is held because the last read failed.
    QCoro::Task<bool> readAgainDone(QString line);
    // Reads the cart again for every line held because it could not be read.
    QCoro::Task<> retryReadAgain();

    // Sends the tap when its line is free, else after the taps before it. An Outcome that was not
    // accepted ends Refused with its words; a lost answer MaybeSaved (the cart is read again, the line
    // held until it was); a tap dropped behind a lost one, or on a line whose cart could not be read,
    // Ignored with notSentText(); one left when the road goes, Ignored without words.
    template<typename T, typename Send>
    QCoro::Task<WriteResult<T>> run(Tap tap, Send send)
    {
        const QPointer<TapRoad> self(this);
        const Take take = co_await takeLine(tap.line);
        if (take != Take::Go) {
            WriteResult<T> dropped;
            if (self)
                dropped.text = notSentText(tap, take == Take::Unread);
            co_return dropped;
        }
        // Named first: GCC 12 destroys what is made inside a co_await's arguments twice.
        QCoro::Task<WriteSend::Sent<T>> sending = WriteSend::send<T>(std::move(send), tap.thing);
        WriteSend::Sent<T> sent = co_await std::move(sending);
        WriteResult<T> result = std::move(sent.result);
        if (result.maybeSaved())
            result.text = maybeDoneText(tap, failureKind(sent.failure));
        if (!self)
            co_return result;
        if (result.maybeSaved())
            startReadAgain(tap.line);
        else
            passLine(tap.line, false);
        co_return result;
    }

Q_SIGNALS:
    // The cart could not be read again after a lost answer: unreadText(), to be shown with Retry.
    void cartUnread(const QString &text);

private:
    using Turn = TapTurn;
    struct Line
    {
        std::deque<QPointer<Turn>> waiting;
        bool reading = false;
        QString unread;   // why the last read again failed: the line stays held until one succeeds
        std::deque<QPointer<Turn>> afterRead;   // awaiting readAgainDone()
    };

    enum class Take { Go, Dropped, Unread };
    // Answers Go once the line is this tap's; Dropped when the tap is dropped behind a lost answer or
    // the road went; Unread at once when the line's cart could not be read (it is read again).
    QCoro::Task<Take> takeLine(QString line);
    // Hands the line to the next tap waiting, or frees it; with drop, every waiting tap is dropped.
    void passLine(const QString &line, bool drop);
    // After a lost answer: the line's waiting taps go, and it stays held while the cart is read again.
    void startReadAgain(const QString &line);
    // One read for the lines given (each marked reading); frees them once the cart was read.
    QCoro::Task<> readAgain(QStringList lines);
    static void wake(const QPointer<Turn> &turn, bool go);

    ReadAgain m_readAgain;
    QHash<QString, Line> m_lines;
};
