#pragma once
#include <QString>

// What the back-end client needs of the application's root navigator: the
// application frame implements it, tests use a fake.
class NavigatorKey
{
public:
    virtual ~NavigatorKey() = default;
    // The navigator exists and can take a push.
    virtual bool hasNavigatorState() const = 0;
    // Pushes a named route and removes every route below it. Throws when the route cannot be built.
    virtual void pushNamedAndRemoveAll(const QString &routeName) = 0;
};
