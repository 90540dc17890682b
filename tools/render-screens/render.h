#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <chrono>

struct RenderOptions
{
    QString outDir;
    QStringList only;                        // screen names; empty: every registered screen
    QSize size{1366, 768};
    std::chrono::milliseconds loadBound{5000};   // how long a screen's loads may run before it is taken as it is
    quint16 port = 18765;   // the fake back-end's: its address shows on some screens
};

// Signs in to the demo store on an in-process fake back-end, opens each screen in the window in
// turn, waits for its loads to end and saves <outDir>/<screen name>.png; prints one line per screen.
// Answers the process's exit code: 0, or 1 when a screen never finished loading or failed to open.
int renderScreens(const RenderOptions &options);
