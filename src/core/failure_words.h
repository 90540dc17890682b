#pragma once
#include "core/json.h"
#include <QString>
#include <exception>
#include <functional>

// The one wording of a failure for the owner, decided here by its kind; an area only names what failed.
//
//   Timeout          "No answer in time."
//   Network          "Could not reach the server. Check the connection and try again."
//   Refusal          the back-end's own words; without any, "The server refused (HTTP 500)." for an
//                    answer outside 2xx, or the call's own fallback, or "The server refused (code 403)."
//   Malformed        "The answer could not be read." (also a field that failed to read as its type);
//                    an answer with nothing to read in the call's own words where it names them
//                    (Rules::emptyWords: "Failed to load GST rates")
//   Authentication   "Your sign-in has ended. Sign in again."
//   Other            the failure's own message ("Something went wrong." without one)
//
// A failure raised under a call's own lead (ApiCall::Options::prefix: "Failed to fetch GST ledger: ")
// keeps that lead before the words. No exception class name and no "Network error" reaches the owner;
// the log keeps the whole chain.
struct FailureSubject
{
    // What failed, in the owner's words ("orders", "the day book", "payout accounts"):
    // "Could not load orders: <words>", for a failure that carries no lead or prefix and whose words
    // are not the call's own fallback for a refusal (which names what failed already).
    QString what;
    // The screen's own lead before all the rest ("Failed to load report: "), where its description
    // words the failure so.
    QString prefix;
    // The screen's own words for an answer it could not read ("Failed to load products"), where its
    // description names them: they stand alone, in place of the lead, the prefix and core's words.
    QString unread;
};

// The owner's words for `failure`.
QString ownerText(std::exception_ptr failure, const FailureSubject &subject = {});
// The same as a LoadState takes its words.
std::function<QString(std::exception_ptr)> wordsFor(FailureSubject subject);

// A refusal without the back-end's words, by the envelope status it came with (none: null).
QString refusedWithoutWords(const Json &status);
