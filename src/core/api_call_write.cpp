// The writes: a request sent with the road's pass, its answer judged as a write (accepted, refused in
// its words, or one that may have been carried out) and its parts read by the area's reader.
#include "core/api_call.h"
#include "core/private/answer_rule.h"
#include "core/private/envelope.h"

namespace ApiCall {

// No coroutine itself: the pass is used up before the task is returned, and the other arguments
// are moved into the exchange. judgeWrite is handed over as the judge.
QCoro::Task<WriteOutcome> write(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options)
{
    return Inner::exchange<WriteOutcome>(Sending(pass, verb).verb(), std::move(path), std::move(body),
                                         std::move(options), judgeWrite);
}

QCoro::Task<bool> writeAccepted(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options)
{
    // A refusal becomes false and its words are dropped. An answer that leaves open whether the
    // write was carried out still throws, so false never stands for that case.
    const WriteOutcome outcome = co_await write(pass, verb, std::move(path), std::move(body), std::move(options));
    co_return outcome.accepted;
}

QCoro::Task<WriteOutcome> writeForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options)
{
    // Sending and judging share one try, so the prefix leads the text of a failure in either.
    // Without a prefix the exception goes on unchanged and keeps its type; with one it arrives as
    // a GeneralException.
    try {
        const ApiResult result =
            co_await sendForm(Sending(pass, verb).verb(), std::move(path), std::move(fields), std::move(files));
        co_return judgeWrite(result, options.rules);
    } catch (...) {
        if (options.prefix.isEmpty())
            throw;
        raiseWithPrefix(options.prefix);
    }
}

QCoro::Task<WriteOutcome> answered(Sending sending, QString path, std::optional<Json> body, Options options, Places places,
                                   PartsTaker take, Judging judging)
{
    // The places and the taker are moved into the lambda, because it is used after this function
    // has returned its task.
    return Inner::exchange<WriteOutcome>(sending.verb(), std::move(path), std::move(body), std::move(options),
                                         [places = std::move(places), take = std::move(take),
                                          judging](const ApiResult &result, const Rules &rules) -> WriteOutcome {
                                             Judged judged = judging == Judging::Write ? judgeWrite(result, rules)
                                                                                       : judge(result, rules);
                                             // Runs only when judging did not throw, but for a
                                             // refused answer too, so a taker must cope with parts
                                             // that are missing.
                                             take(partsOf(judged.data, places));
                                             return judged;
                                         });
}

QCoro::Task<WriteOutcome> answeredForm(Sending sending, QString path, FormFields fields, FormFiles files, Options options,
                                       Places places, PartsTaker take, Judging judging)
{
    try {
        const ApiResult result = co_await sendForm(sending.verb(), std::move(path), std::move(fields), std::move(files));
        // The rules are read in place and the options are not moved away, since the catch block
        // still needs the prefix.
        Judged judged = judging == Judging::Write ? judgeWrite(result, options.rules) : judge(result, options.rules);
        take(partsOf(judged.data, places));
        co_return judged;
    } catch (...) {
        if (options.prefix.isEmpty())
            throw;
        raiseWithPrefix(options.prefix);
    }
}

QCoro::Task<Outcome<Json>> writeRecord(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options)
{
    // The record may be absent, so the reader returns an optional. No places are named below
    // because partsOf takes "/response" by itself.
    const PartsReader<Json> record = [](const Parts &answer) -> std::optional<Json> { return answer.record(); };
    return write<Json>(pass, verb, std::move(path), std::move(body), std::move(options), Places(), record);
}

QCoro::Task<Outcome<Parts>> write(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options, Places places)
{
    // partsAsRead passes the parts through, so the caller gets them as they stood in the answer.
    return write<Parts>(pass, verb, std::move(path), std::move(body), std::move(options), std::move(places),
                        Inner::partsAsRead);
}

QCoro::Task<Outcome<Parts>> writeForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options,
                                      Places places)
{
    return writeForm<Parts>(pass, verb, std::move(path), std::move(fields), std::move(files), std::move(options),
                            std::move(places), Inner::partsAsRead);
}

QCoro::Task<Outcome<Parts>> askForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options,
                                    Places places)
{
    Outcome<Parts> outcome;
    // Capturing by reference works because outcome lives in this coroutine's frame until the
    // awaited task is done.
    const PartsTaker take = [&outcome](const Parts &answer) { outcome.record = answer; };
    const Sending sending(pass, verb);
    // The taker has filled the record by the time this assignment runs, and the cast keeps it by
    // setting only the base part. The form goes out with a write's pass but is judged as a read,
    // so a missing status is not held to mean a write that may have been carried out.
    static_cast<WriteOutcome &>(outcome) = co_await answeredForm(sending, std::move(path), std::move(fields),
                                                                 std::move(files), std::move(options),
                                                                 std::move(places), take, Judging::Read);
    co_return outcome;
}

} // namespace ApiCall
