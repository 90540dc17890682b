#include "ui/overlays/outdated_version_dialog.h"
#include "core/version_check_service.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"   // overlay_host.h needs Navigator complete
#include "ui/overlays/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor kRed = Tones::negative().ink;
const QColor kLightRed = Tones::negative().wash;
const QColor kGrey = Ink::muted();
const QColor kBlue = Tones::info().ink;

// A red update icon in a light red circle.
class NoticeIcon : public QWidget
{
public:
    explicit NoticeIcon(QWidget *parent) : QWidget(parent) { setFixedSize(72, 72); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kLightRed);
        painter.drawEllipse(rect());
        paintSvgIcon(painter, QRectF(20, 20, 32, 32), Icons::systemUpdate, kRed);
    }
};

QLabel *plainLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

OutdatedVersionDialog::OutdatedVersionDialog(QString currentVersion, QString requiredVersion, QWidget *parent)
    : QWidget(parent), m_currentVersion(std::move(currentVersion)), m_requiredVersion(std::move(requiredVersion))
{
    setObjectName(QStringLiteral("outdatedVersionContent"));
    setMaximumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 32, 28, 28);
    layout->setSpacing(16);

    layout->addWidget(new NoticeIcon(this), 0, Qt::AlignHCenter);

    auto *title = plainLabel(QStringLiteral("Update Required"), QStringLiteral("outdatedTitle"), this);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto *message = plainLabel(QStringLiteral("This version is no longer supported. Please update the app to continue "
                                              "using our services and enjoy the latest features."),
                               QStringLiteral("outdatedMessage"), this);
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("color: %1;").arg(kGrey.name()));
    layout->addWidget(message);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("outdatedVersionPanel"));
    panel->setStyleSheet(QStringLiteral("QFrame#outdatedVersionPanel { background: %1; border-radius: 12px; }")
                             .arg(Ground::quiet().name()));
    auto *columns = new QHBoxLayout(panel);
    columns->setContentsMargins(16, 12, 16, 12);
    columns->addWidget(buildVersionInfo(QStringLiteral("Current"), m_currentVersion, kGrey,
                                        QStringLiteral("outdatedCurrentVersion")), 1);
    auto *divider = new QFrame(panel);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(Edge::field().name()));
    columns->addWidget(divider);
    columns->addWidget(buildVersionInfo(QStringLiteral("Required"), m_requiredVersion, kBlue,
                                        QStringLiteral("outdatedRequiredVersion")), 1);
    layout->addWidget(panel);

    auto *download = new QPushButton(QStringLiteral("Download Update"), this);
    download->setObjectName(QStringLiteral("downloadUpdateButton"));
    download->setIcon(QIcon(svgIconPixmap(Icons::download, 20, Qt::white, devicePixelRatioF())));
    download->setMinimumHeight(48);
    download->setStyleSheet(QStringLiteral(
        "QPushButton { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %1, stop:1 %2);"
        " color: white; border: none; border-radius: 12px; padding: 12px 16px; font-weight: 600; }")
                                .arg(Tones::info().ink.name(), Tones::info().bright.name()));
    layout->addWidget(download);
    connect(download, &QPushButton::clicked, this, &OutdatedVersionDialog::launchDownloadUrl);
}

QWidget *OutdatedVersionDialog::buildVersionInfo(const QString &label, const QString &version, const QColor &color,
                                                 const QString &name)
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = plainLabel(label, name + QStringLiteral("Label"), box);
    caption->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(kGrey.name()));
    auto *value = plainLabel(version, name, box);
    value->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 600;").arg(color.name()));
    column->addWidget(caption);
    column->addWidget(value);
    return box;
}

QString OutdatedVersionDialog::storeListingUrl() { return WindowsVersionCheckService::defaultDownloadUrl(); }

void OutdatedVersionDialog::launchDownloadUrl()
{
    // Nothing is shown when it cannot be opened; the notice stays either way.
    WindowsVersionCheckService::openDownloadUrl(storeListingUrl());
}

QCoro::Task<> OutdatedVersionDialog::present(QWidget *context, QString currentVersion, QString requiredVersion)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return;
    DialogOptions options;
    options.barrierDismissible = false;
    options.objectName = QStringLiteral("outdatedVersionDialog");
    co_await host->showDialog(new OutdatedVersionDialog(std::move(currentVersion), std::move(requiredVersion)), options);
}
