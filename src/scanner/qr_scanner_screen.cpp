#include "scanner/qr_scanner_screen.h"
#include "platform/code_scanner.h"
#include "ui/app_bar.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"
#include <QLabel>
#include <QVBoxLayout>

QRScannerScreen::QRScannerScreen(CodeFrameSource *source, QWidget *parent)
    : Screen(parent), m_source(source ? source : CodeScanner::createSource(this))
{
    setObjectName(QStringLiteral("QRScannerScreen"));
    setTitle(QStringLiteral("Scan QR Code"));
    m_source->setParent(this);
    // Nothing to load: the camera view is the page.
    markLoaded();
    // A dark page: palettes lose to the application's style sheet, so its colours are named here.
    const auto &extra = AppTheme::extraColors();
    setStyleSheet(QStringLiteral("QWidget#scannerAppBar, QWidget#scannerBody { background: %1; }"
                                 "QWidget#scannerAppBar QLabel, QLabel#scannerUnavailableText { color: %2; }"
                                 "QWidget#scannerAppBar QToolButton { border: none; padding: 8px; background: transparent; }")
                      .arg(extra.showcaseBackdrop.name(), extra.onScrim.name()));

    auto *bar = new AppBar(QStringLiteral("Scan QR Code"), AppBar::Tone::Primary, this);
    bar->setObjectName(QStringLiteral("scannerAppBar"));
    bar->setBackButton(this);
    setHeader(bar);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("scannerBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    if (QWidget *view = m_source->isAvailable() ? m_source->createView(body) : nullptr) {
        bodyLayout->addWidget(view);
    } else {
        m_unavailable = new QLabel(m_source->unavailableText().isEmpty()
                                       ? QStringLiteral("The camera cannot be used, so codes cannot be scanned.")
                                       : m_source->unavailableText(),
                                   body);
        m_unavailable->setObjectName(QStringLiteral("scannerUnavailableText"));
        m_unavailable->setAlignment(Qt::AlignCenter);
        m_unavailable->setWordWrap(true);
        m_unavailable->setTextFormat(Qt::PlainText);
        m_unavailable->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodyLarge));
        bodyLayout->addWidget(m_unavailable);
    }
    contentLayout()->addWidget(body, 1);

    connect(m_source, &CodeFrameSource::detected, this, &QRScannerScreen::handleDetection);
}

QRScannerScreen::~QRScannerScreen()
{
    m_source->stop();
}

QString QRScannerScreen::unavailableText() const { return m_unavailable ? m_unavailable->text() : QString(); }

void QRScannerScreen::handleDetection(const CodeDetection &detection)
{
    if (m_passed)
        return;
    for (const ScannedCode &code : detection.codes) {
        if (!code.rawValue)
            continue;
        m_passed = true;
        m_source->stop();
        const QString text = *code.rawValue;
        Q_EMIT scanned(text);
        if (Navigator *navigator = Navigator::of(this))
            navigator->removeRouteOf(this, QVariant(text));
        return;
    }
}

void QRScannerScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    if (!m_passed && m_source->isAvailable())
        m_source->start();
}

void QRScannerScreen::hideEvent(QHideEvent *event)
{
    Screen::hideEvent(event);
    m_source->stop();
}
