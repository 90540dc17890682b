#pragma once
#include <functional>

class QString;
class QUrl;

// Opens web pages in the external browser. Only http and https addresses are
// ever handed to the system; everything else is refused.
class UrlLauncher
{
public:
    UrlLauncher() = delete;

    static bool canLaunch(const QUrl &url);
    // False when refused or when the system could not open it.
    static bool launch(const QUrl &url);
    // Opens a back-end address; when it cannot, writes the log line "Could not launch " and the address
    // without its query (it may be signed).
    static void openOrLog(const QString &address);

    // Tests: stands in for the system browser; an empty function restores it.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpenerForTests(Opener opener);
};
