/*
 * Builds the update dialog's content from one request and shows it through the overlay host.
 * install() registers present() with the version check service; present() builds the widget and
 * waits on showDialog until it ends. The request's forced flag is read in three places that must
 * agree: the colours and icon, the widgets the constructor adds, and whether the barrier can
 * dismiss the dialog.
 */
#include "ui/overlays/update_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"   // overlay_host.h needs Navigator complete
#include "ui/overlays/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The colours and icon that differ between the two forms. The icon is a view that does not own its
// characters, so the text behind it must outlive every badge painted from it.
struct UpdateLook
{
    QColor from;
    QColor to;
    QColor accent;
    QStringView icon;
};

UpdateLook lookOf(bool forced)
{
    // The forced look takes its accent from the gradient's end colour, the optional one from its
    // start.
    if (forced)
        return {Hue::of(Hue::urgentStart), Hue::of(Hue::urgentEnd), Hue::of(Hue::urgentEnd), Icons::systemUpdate};
    return {Hue::of(Hue::indigoLight), Hue::of(Hue::indigoDark), Hue::of(Hue::indigoLight), Icons::update};
}

// The 72 by 72 badge: a diagonal gradient with a white icon.
class UpdateBadge : public QWidget
{
public:
    UpdateBadge(UpdateLook look, QWidget *parent) : QWidget(parent), m_look(look) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_look.from);
        gradient.setColorAt(1, m_look.to);
        QPainterPath path;
        // Filling a rounded path, rather than the widget's rectangle, leaves the corners outside
        // the 20 px radius unpainted.
        path.addRoundedRect(QRectF(rect()), 20, 20);
        painter.fillPath(path, gradient);
        // Centres the icon in the fixed size: 18 + 36 + 18 = 72. A change to the badge's size
        // needs a change here too.
        paintSvgIcon(painter, QRectF(18, 18, 36, 36), m_look.icon, Qt::white);
    }

private:
    UpdateLook m_look;
};

// The label belongs to `parent`, but the caller still has to add it to a layout.
QLabel *centredLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Texts from the version file are never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

// `request` is moved into m_request before the body runs, so everything below must read m_request
// and not the parameter.
UpdateDialog::UpdateDialog(UpdateDialogRequest request, QWidget *parent) : QWidget(parent), m_request(std::move(request))
{
    setObjectName(QStringLiteral("updateDialogContent"));
    setMaximumWidth(kMaxWidth);
    const UpdateLook look = lookOf(m_request.forced);
    // name() gives "#rrggbb", the form the style sheets below insert; any alpha would be lost.
    const QString accent = look.accent.name();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 20);
    layout->setSpacing(14);

    auto *badge = new UpdateBadge(look, this);
    badge->setObjectName(QStringLiteral("updateBadge"));
    layout->addWidget(badge, 0, Qt::AlignHCenter);

    auto *title = centredLabel(m_request.forced ? QStringLiteral("Update Required") : QStringLiteral("Update Available"),
                               QStringLiteral("updateTitle"), this);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *versionRow = new QHBoxLayout;
    versionRow->setSpacing(8);
    // This stretch and the one after the last label share the spare width, which keeps the version
    // row centred.
    versionRow->addStretch();
    auto *current = new QLabel(QStringLiteral("v") + m_request.currentVersion, this);
    current->setObjectName(QStringLiteral("updateCurrentVersion"));
    // These two labels are not made by centredLabel, so they set plain text themselves; the
    // version strings come from the request as well.
    current->setTextFormat(Qt::PlainText);
    auto *arrow = new QLabel(this);
    arrow->setObjectName(QStringLiteral("updateArrow"));
    arrow->setPixmap(svgIconPixmap(Icons::arrowForward, 18, Ink::muted(), devicePixelRatioF()));
    // The arrow is only a pixmap, so this gives a screen reader a word to say between the two
    // versions.
    arrow->setAccessibleName(QStringLiteral("to"));
    auto *latest = new QLabel(QStringLiteral("v") + m_request.latestVersion, this);
    latest->setObjectName(QStringLiteral("updateLatestVersion"));
    latest->setTextFormat(Qt::PlainText);
    latest->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(accent));
    versionRow->addWidget(current);
    versionRow->addWidget(arrow);
    versionRow->addWidget(latest);
    versionRow->addStretch();
    layout->addLayout(versionRow);

    auto *notes = centredLabel(m_request.releaseNotes, QStringLiteral("updateReleaseNotes"), this);
    layout->addWidget(notes);

    if (m_request.forced) {
        auto *must = centredLabel(QStringLiteral("You must update to continue using the app."),
                                  QStringLiteral("updateForcedNote"), this);
        must->setStyleSheet(QStringLiteral("color: %1;").arg(accent));
        layout->addWidget(must);
    }

    auto *download = new QPushButton(QStringLiteral("Download Update"), this);
    download->setObjectName(QStringLiteral("downloadUpdateButton"));
    download->setIcon(QIcon(svgIconPixmap(Icons::download, 20, Qt::white, devicePixelRatioF())));
    download->setMinimumHeight(44);
    download->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px;"
                                           " padding: 10px 16px; font-weight: 600; }")
                                .arg(accent));
    layout->addSpacing(4);
    layout->addWidget(download);
    // The lambda keeps its own copy of the address and does not touch the dialog's members.
    const QString url = m_request.downloadUrl;
    connect(download, &QPushButton::clicked, this, [url] { WindowsVersionCheckService::openDownloadUrl(url); });

    // The forced form gets no button that closes it. This goes with barrierDismissible in
    // present(): changing only one of them would leave the form half dismissible.
    if (!m_request.forced) {
        auto *later = new QPushButton(QStringLiteral("Later"), this);
        later->setObjectName(QStringLiteral("laterButton"));
        later->setProperty("variant", QStringLiteral("text"));
        layout->addWidget(later);
        connect(later, &QPushButton::clicked, this, [this] {
            // Emitted before closing, so directly connected slots run while the dialog is still
            // open.
            Q_EMIT laterClicked();
            OverlayHost::close(this);
        });
    }
}

QCoro::Task<> UpdateDialog::present(QWidget *context, UpdateDialogRequest request)
{
    OverlayHost *host = OverlayHost::of(context);
    // With no host nothing is shown and the task completes at once, which the awaiting caller
    // cannot tell from a closed dialog.
    if (!host)
        co_return;
    DialogOptions options;
    // The forced form stays until the application ends.
    options.barrierDismissible = !request.forced;
    options.objectName = QStringLiteral("updateDialog");
    // The request is moved away here, so its forced flag has to be read before this line.
    co_await host->showDialog(new UpdateDialog(std::move(request)), options);
}

void UpdateDialog::install() { WindowsVersionCheckService::setDialogPresenter(&UpdateDialog::present); }
