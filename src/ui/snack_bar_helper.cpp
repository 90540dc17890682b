/*
 * Shows a short message on the overlay host found for a widget, coloured by its kind. Both
 * overloads end in one path: look up the host, fill the options, clear the bars already there,
 * then spawn present(). If no host is found, nothing is shown.
 */
#include "ui/snack_bar_helper.h"
#include "core/spawn.h"
#include "ui/app_theme.h"
#include "ui/overlay_host.h"
#include <QPointer>

namespace {
// Takes its arguments by value so they live in the coroutine frame while it is suspended. The
// QPointer turns null if the host is destroyed before the check.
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
    if (!host)
        return;
    SnackBarOptions options;
    options.duration = duration;
    switch (kind) {
    case SnackKind::Error:
        options.background = AppTheme::colors().error;
        options.foreground = AppTheme::colors().onError;
        break;
    case SnackKind::Success:
        options.background = AppTheme::extraColors().success;
        options.foreground = AppTheme::extraColors().onSuccess;
        break;
    case SnackKind::Warning:
        options.background = AppTheme::extraColors().statusNotice;
        options.foreground = AppTheme::colors().onPrimary;
        break;
    // Plain sets only the foreground; the background keeps the default from SnackBarOptions.
    case SnackKind::Plain:
        // The theme's inverse surface.
        options.foreground = AppTheme::colors().onInverseSurface;
        break;
    }
    options.actionLabel = actionLabel;
    options.onAction = std::move(onAction);
    // Clearing comes first so that it applies to older bars and not to the new one.
    host->clearSnackBars();
    spawn(present(host, text, std::move(options)));
}
