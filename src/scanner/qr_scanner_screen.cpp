/*
 * Runs a camera page that hands out a single code. The constructor builds the bar, the camera view
 * or a text in its place, the optional overlay and the optional bottom button. Showing the page
 * starts the source and hiding it stops it; detections go through handleDetection() to pass(), and
 * so does an answer from useOtherWay(). Two flags steer this: m_passed ends the page's work after
 * the first answer, and m_otherWayOpen keeps the camera off while the other way is open. The
 * overlay reads its line's place from the animation the page owns.
 */
#include "scanner/qr_scanner_screen.h"
#include "core/spawn.h"
#include "platform/code_scanner.h"
#include "ui/kit/tone.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr int kBracketArm = 24;
constexpr double kBracketWidth = 3.5;
constexpr int kWindowRadius = 12;
constexpr int kScanLineWidth = 240;
constexpr double kScanLineHeight = 2.5;
constexpr int kVeilAlpha = 158;   // 62 %

// The veil over the camera view with its window, the window's corner brackets, the scan line and
// the hint under the window. It lets every tap through to what lies beneath.
class ScannerOverlay : public QWidget
{
public:
    ScannerOverlay(const QString &hint, QVariantAnimation *scanLine, QWidget *parent)
        : QWidget(parent), m_scanLine(scanLine)
    {
        setObjectName(QStringLiteral("scannerOverlay"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (!hint.isEmpty()) {
            m_hint = new QLabel(hint, this);
            m_hint->setObjectName(QStringLiteral("scannerHint"));
            m_hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            m_hint->setWordWrap(true);
            m_hint->setTextFormat(Qt::PlainText);
        }
        // Repaints just the window on a tick, not the whole page. The two extra pixels cover the
        // outer half of the brackets' 3.5 pixel stroke, 1.75.
        connect(scanLine, &QVariantAnimation::valueChanged, this, [this] { update(windowBox().adjusted(-2, -2, 2, 2).toRect()); });
    }

    QRectF windowBox() const
    {
        const double side = QRScannerScreen::kWindowSize;
        // Centred: on a 400 by 800 overlay the window starts at 70, 270.
        return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (m_hint) {
            const QRectF box = windowBox();
            // The text wraps, so its height depends on the width and is worked out again on a
            // resize; 16 pixels stay free on both sides.
            m_hint->setGeometry(16, int(box.bottom()) + 20, width() - 32, m_hint->heightForWidth(width() - 32));
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = windowBox();
        QPainterPath veil;
        // With the odd-even rule the window, which lies in both shapes, counts twice and stays
        // unfilled: that is the hole in the veil.
        veil.setFillRule(Qt::OddEvenFill);
        veil.addRect(QRectF(rect()));
        veil.addRoundedRect(box, kWindowRadius, kWindowRadius);
        p.fillPath(veil, AppTheme::withAlpha(Ground::scrim(), kVeilAlpha));

        const QColor blue = Hue::of(Hue::brand);
        QPen pen(blue, kBracketWidth, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        // dx and dy point the two arms inwards: at the top right, -1 and 1 draw 24 pixels to the
        // left and 24 down.
        const auto bracket = [&](QPointF corner, double dx, double dy) {
            p.drawLine(corner, corner + QPointF(dx * kBracketArm, 0));
            p.drawLine(corner, corner + QPointF(0, dy * kBracketArm));
        };
        bracket(box.topLeft(), 1, 1);
        bracket(box.topRight(), -1, 1);
        bracket(box.bottomLeft(), 1, -1);
        bracket(box.bottomRight(), -1, -1);

        const double place = m_scanLine->currentValue().toDouble();
        // The line's own height is taken off the travel so that it ends inside the window: at
        // place 1 it starts 257.5 pixels down and ends at 260.
        const double top = box.top() + (box.height() - kScanLineHeight) * place;
        const QRectF line(box.center().x() - kScanLineWidth / 2.0, top, kScanLineWidth, kScanLineHeight);
        QLinearGradient gradient(line.topLeft(), line.topRight());
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(0.5, AppTheme::withAlpha(blue, 230));
        gradient.setColorAt(1, Qt::transparent);
        p.fillRect(line, gradient);
    }

private:
    QVariantAnimation *m_scanLine;
    QLabel *m_hint = nullptr;
};
} // namespace

QRScannerScreen::QRScannerScreen(CodeFrameSource *source, ScanOptions options, QWidget *parent)
    : Screen(parent), m_source(source ? source : CodeScanner::createSource(this)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("QRScannerScreen"));
    const QString title = m_options.title.isEmpty() ? QStringLiteral("Scan QR Code") : m_options.title;
    setTitle(title);
    // A source handed in may have another parent or none; from here the page owns it and deletes
    // it with its other children.
    m_source->setParent(this);
    // A dark page: palettes lose to the application's style sheet, so its colours are named here. One sheet
    // over the page: it reaches the app bar's own title and buttons and turns off the focus outline.
    setStyleSheet(QStringLiteral("QWidget#scannerAppBar, QWidget#scannerBody, QWidget#scannerBottom { background: %1; }"
                                 "QWidget#scannerAppBar QLabel, QLabel#scannerUnavailableText, QLabel#scannerHint"
                                 " { color: %2; }"
                                 "QWidget#scannerAppBar QToolButton { border: none; padding: 8px; background: transparent; }"
                                 "QWidget#scannerAppBar QToolButton:focus { border: 1px solid %2; border-radius: 6px; }"
                                 // The focus shows in the border: no style draws its own focus frame inside.
                                 "QPushButton#scannerOtherWayButton { color: %2; background: transparent; border: 1px solid %2;"
                                 " border-radius: 12px; padding: 12px; outline: none; }"
                                 "QPushButton#scannerOtherWayButton:focus { border: 2px solid %2; }")
                      .arg(Ground::scrim().name(), Ground::surface().name()));

    auto *bar = new AppBar(title, AppBar::Tone::Primary, this);
    bar->setObjectName(QStringLiteral("scannerAppBar"));
    bar->setBackButton(this);
    m_torchButton = bar->addAction(Icons::flashOff, QStringLiteral("Torch"), QStringLiteral("scannerTorchButton"),
                                   [this] { toggleTorch(); });
    QToolButton *cameraSwitch = bar->addAction(Icons::cameraSwitch, QStringLiteral("Switch camera"),
                                               QStringLiteral("scannerCameraSwitchButton"), [this] { switchCamera(); });
    m_torchButton->setEnabled(m_source->isAvailable());
    cameraSwitch->setEnabled(m_source->isAvailable());
    // Needs m_torchButton, so it comes after the button is made; it replaces the plain icon given
    // above with the coloured one.
    updateTorchIcon();
    setHeader(bar);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("scannerBody"));
    body->setAttribute(Qt::WA_StyledBackground);
    auto *bodyLayout = new QStackedLayout(body);
    bodyLayout->setStackingMode(QStackedLayout::StackAll);
    // A null view is treated like a missing camera: the page shows the text instead.
    if (QWidget *view = m_source->isAvailable() ? m_source->createView(body) : nullptr) {
        bodyLayout->addWidget(view);
        if (m_options.framed) {
            // Made just for a framed page with a view; elsewhere m_scanLine stays null, which
            // scanLine(), showEvent() and hideEvent() check.
            m_scanLine = new QVariantAnimation(this);
            m_scanLine->setStartValue(0.0);
            m_scanLine->setEndValue(1.0);
            m_scanLine->setDuration(int(kScanLinePeriod.count()));
            m_scanLine->setEasingCurve(QEasingCurve::InOutCubic);
            // Down through the window and back up, without end.
            connect(m_scanLine, &QVariantAnimation::finished, this, [this] {
                // A stopped animation started backwards begins at its end value, so the line turns
                // round without a jump. finished is not sent on a pause, so hiding the page does
                // not flip the direction.
                m_scanLine->setDirection(m_scanLine->direction() == QAbstractAnimation::Forward
                                             ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
                m_scanLine->start();
            });
            auto *overlay = new ScannerOverlay(m_options.hint, m_scanLine, body);
            bodyLayout->addWidget(overlay);
            // Stacked all at once, the current one lies on top.
            bodyLayout->setCurrentWidget(overlay);
        }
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

    if (m_options.otherWay) {
        auto *bottom = new QWidget(this);
        bottom->setObjectName(QStringLiteral("scannerBottom"));
        bottom->setAttribute(Qt::WA_StyledBackground);
        auto *row = new QVBoxLayout(bottom);
        row->setContentsMargins(20, 12, 20, 20);
        m_otherWayButton = new QPushButton(m_options.otherWayLabel, bottom);
        m_otherWayButton->setObjectName(QStringLiteral("scannerOtherWayButton"));
        m_otherWayButton->setIcon(QIcon(svgIconPixmap(Icons::keyboard, 20, Ground::surface())));
        m_otherWayButton->setCursor(Qt::PointingHandCursor);
        // A click handler cannot await, so spawn() takes the coroutine.
        connect(m_otherWayButton, &QPushButton::clicked, this, [this] { spawn(useOtherWay()); });
        row->addWidget(m_otherWayButton);
        setFooter(bottom);

    }

    connect(m_source, &CodeFrameSource::detected, this, &QRScannerScreen::handleDetection);
}

QRScannerScreen::~QRScannerScreen()
{
    // The source is a child, deleted only after this body has run, so the pointer is still good
    // here.
    m_source->stop();
}

QString QRScannerScreen::unavailableText() const { return m_unavailable ? m_unavailable->text() : QString(); }

double QRScannerScreen::scanLine() const { return m_scanLine ? m_scanLine->currentValue().toDouble() : 0.0; }

void QRScannerScreen::handleDetection(const CodeDetection &detection)
{
    if (m_passed)
        return;
    for (const ScannedCode &code : detection.codes) {
        if (!code.rawValue || code.rawValue->isEmpty())
            continue;
        // accept both filters and rewrites: its text is what goes out, and no value refuses the
        // code and tries the next one. Without accept the raw text passes unchanged. When no code
        // is taken, the camera simply keeps running.
        const std::optional<QString> answer = m_options.accept ? m_options.accept(*code.rawValue) : code.rawValue;
        if (!answer)
            continue;
        pass(*answer);
        return;
    }
}

void QRScannerScreen::pass(const QString &answer)
{
    // Set before anything else, so a detection or click that arrives while the source stops or a
    // receiver runs cannot send a second answer.
    m_passed = true;
    m_source->stop();
    Q_EMIT scanned(answer);
    // Without a navigator the signal alone carries the answer.
    if (Navigator *navigator = Navigator::of(this))
        navigator->removeRouteOf(this, QVariant(answer));
}

void QRScannerScreen::toggleTorch()
{
    m_torch = !m_torch;
    m_source->setTorch(m_torch);
    updateTorchIcon();
}

void QRScannerScreen::switchCamera() { m_source->switchCamera(); }

void QRScannerScreen::updateTorchIcon()
{
    m_torchButton->setIcon(QIcon(svgIconPixmap(m_torch ? Icons::flashOn : Icons::flashOff, 24,
                                               m_torch ? Kit::Tone(Kit::Role::warning, Kit::Shade::light).color() : Ground::surface())));
    // Says in words what the icon shows only by shape and colour.
    m_torchButton->setAccessibleDescription(m_torch ? QStringLiteral("On") : QStringLiteral("Off"));
}

QCoro::Task<> QRScannerScreen::useOtherWay()
{
    // A second click while the other way is open, or after an answer, does nothing.
    if (m_passed || m_otherWayOpen || !m_options.otherWay)
        co_return;
    // The page can be destroyed during the wait; after it, members are touched only once self is
    // known to be set.
    QPointer<QRScannerScreen> self(this);
    // The camera rests while the answer is typed, so a capture cannot close the page under it.
    m_otherWayOpen = true;
    m_source->stop();
    const std::optional<QString> answer = co_await m_options.otherWay(this);
    if (!self)
        co_return;
    // Cleared before the checks below so that a later show can start the camera again.
    m_otherWayOpen = false;
    if (m_passed)
        co_return;
    if (answer) {
        pass(*answer);
        co_return;
    }
    // A hidden page leaves the camera off; showEvent() starts it when the page returns.
    if (isVisible() && m_source->isAvailable())
        m_source->start();
}

void QRScannerScreen::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    // Coming back into view does not wake the camera while the other way is open; useOtherWay()
    // does that when it ends without an answer.
    if (!m_passed && !m_otherWayOpen && m_source->isAvailable())
        m_source->start();
    // Without a camera, typing is the one way in: the keyboard starts there, once the page is in place.
    if (m_otherWayButton && !m_source->isAvailable()) {
        QPointer<QPushButton> button(m_otherWayButton);
        QTimer::singleShot(0, button, [button] {
            if (button)
                button->setFocus(Qt::OtherFocusReason);
        });
    }
    // Resumes where hideEvent() paused it; on the first show it is still stopped and starts from
    // the top.
    if (m_scanLine && m_scanLine->state() == QAbstractAnimation::Paused)
        m_scanLine->resume();
    else if (m_scanLine && m_scanLine->state() == QAbstractAnimation::Stopped)
        m_scanLine->start();
}

void QRScannerScreen::hideEvent(QHideEvent *event)
{
    Screen::hideEvent(event);
    // A page out of sight holds neither the camera nor a running animation.
    m_source->stop();
    if (m_scanLine)
        m_scanLine->pause();
}
