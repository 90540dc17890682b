/*
 * Turns a message and its kind into snack bar options and shows them through the overlay host
 * found for the context widget. Both overloads end in the longer one, which clears the host's bars
 * and then starts a coroutine that waits on the new bar.
 */
#include "ui/overlays/snack_bar_helper.h"
#include "core/spawn.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QPointer>

namespace {
// The arguments are taken by value so they live in the coroutine's frame after the caller has
// returned; the QPointer reads null if the host is destroyed first.
QCoro::Task<> present(QPointer<OverlayHost> host, QString text, SnackBarOptions options)
{
    if (host)
        co_await host->showSnackBar(text, std::move(options));
}
} // namespace

void showSnackMessage(QWidget *context, const QString &text, SnackKind kind, std::chrono::milliseconds duration)
{
    showSnackMessage(context, text, kind, QString(), {}, duration);
}

void showSnackMessage(QWidget *context, const QString &text, SnackKind kind, const QString &actionLabel,
                      std::function<void()> onAction, std::chrono::milliseconds duration)
{
    OverlayHost *host = OverlayHost::of(context);
    // Without a host the message is dropped and onAction never runs.
    if (!host)
        return;
    SnackBarOptions options;
    options.duration = duration;
    switch (kind) {
    case SnackKind::Error:
        options.background = Tones::negative().deep;
        options.foreground = Ground::surface();
        break;
    case SnackKind::Success:
        options.background = Tones::positive().dark;
        options.foreground = Ground::surface();
        break;
    case SnackKind::Warning:
        options.background = Tones::warning().light;
        options.foreground = Ground::surface();
        break;
    // The background keeps the default that SnackBarOptions gives it.
    case SnackKind::Plain:
        // The theme's inverse surface.
        options.foreground = Ground::surface();
        break;
    }
    options.actionLabel = actionLabel;
    options.onAction = std::move(onAction);
    host->clearSnackBars();
    spawn(present(host, text, std::move(options)));
}
