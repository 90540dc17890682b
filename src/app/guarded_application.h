#pragma once
#include <QApplication>

// The application object of the guarded zone: a failure thrown out of an
// event handler is reported like one escaping asynchronous work, and the
// application goes on.
class GuardedApplication : public QApplication
{
public:
    GuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};
