#pragma once
#include <QObject>
#include <functional>

// The hooks through which the dashboard's shortcuts reach the counter, and
// through which the counter hands the keyboard focus back. Every hook is unset
// at first; running an unset hook does nothing. It travels between screens in
// ScreenArgs::extra under kArgName (as a QObject*).
class DesktopActionController : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kArgName = "actionController";

    explicit DesktopActionController(QObject *parent = nullptr) : QObject(parent) {}

    // Set by the counter when it starts.
    std::function<void()> onFocusSearch;
    std::function<void()> onRefreshProducts;
    // Set by the dashboard: give the keyboard focus back to its shortcut layer.
    std::function<void()> onRefocus;

    // Each runs its hook when set; answers whether it ran.
    bool focusSearch() const { return run(onFocusSearch); }
    bool refreshProducts() const { return run(onRefreshProducts); }
    bool refocus() const { return run(onRefocus); }

    // The controller handed over in a screen's values, or null.
    static DesktopActionController *fromArgs(const QVariantMap &extra);

private:
    static bool run(const std::function<void()> &hook)
    {
        if (!hook)
            return false;
        hook();
        return true;
    }
};
