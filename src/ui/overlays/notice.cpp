#include "ui/overlays/notice.h"
#include "core/spawn.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QIcon>
#include <QPixmap>
#include <QWidget>

QColor noticeColor(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Success:
        return Tones::positive().bright;
    case NoticeKind::Warning:
        return Tones::warning().bright;
    case NoticeKind::Failure:
        return Tones::negative().bright;
    case NoticeKind::Information:
        break;
    }
    return Tones::info().bright;
}

void showNotice(QWidget *context, NoticeKind kind, QStringView iconPath, const QString &title, const QString &detail,
                std::chrono::milliseconds duration)
{
    OverlayHost *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        return;
    const QColor color = noticeColor(kind);
    const QIcon icon(svgIconPixmap(iconPath, 22, color, context->devicePixelRatioF()));
    NotificationOptions options;
    options.detail = detail;
    options.duration = duration;
    // The card lives on its own: nobody waits for it to leave.
    spawn(host->showTopRightNotification(color, icon, title, options));
}
