/*
 * Shows the onboarding as three pictures side by side in a pager, moved by one fractional offset
 * counted in pages. Dragging writes that offset directly, and the turn animation carries it the
 * rest of the way; each change lays the pages out again. Buttons and swipes meet in animateToPage,
 * which switches the current page, and with it the zoom, the indicator and the buttons, before the
 * turn has run. Each page loads and paints its own picture, with a ring while waiting and a
 * fallback when there is none. The button on the last page replaces the screen with sign-in after
 * a short delay.
 */
#include "auth/onboarding_screen.h"
#include "ui/theme/icons.h"
#include "auth/auth_widgets.h"
#include "auth/login_screen.h"
#include "core/remote_config_service.h"
#include "core/spawn.h"
#include "core/stack_trace.h"
#include "core/web_url.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/kit/tone.h"
#include "ui/kit/cached_network_image.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QLinearGradient>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <qcoro/qcorotimer.h>

Q_LOGGING_CATEGORY(lcOnboarding, "OnboardingScreen")

namespace {
// An empty value means the normal kNavigateDelay. As a static inside the function it is shared by
// all onboarding screens and stays set until it is changed again.
std::optional<std::chrono::milliseconds> &navigateDelayOverride()
{
    static std::optional<std::chrono::milliseconds> delay;
    return delay;
}
} // namespace

// ---------------------------------------------------------------- page

OnboardingPage::OnboardingPage(OnboardingPageData data, bool isCurrent, QWidget *parent)
    : QWidget(parent), m_data(std::move(data)), m_current(isCurrent)
{
    setObjectName(QStringLiteral("onboardingPage"));
    setAccessibleName(m_data.title);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // area in each state. The zoom helps by staying at 1.0 or above, which leaves no uncovered
    // border.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scale = new QVariantAnimation(this);
    m_scale->setDuration(int(kScaleDuration.count()));
    m_scale->setEasingCurve(QEasingCurve::InOutCubic);
    // Equal start and end values put the page at rest straight away: 1.0 for the current page, 1.1
    // for the others, with no zoom when the screen opens.
    m_scale->setStartValue(isCurrent ? 1.0 : 1.1);
    m_scale->setEndValue(isCurrent ? 1.0 : 1.1);
    connect(m_scale, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_spin = Spinner::makeTurn(this);

    // A web picture leaves the state at loading until loadWebImage ends. An asset is read at once,
    // and its state is set without setState, as nobody can be connected to the signal during
    // construction.
    if (isWebUrl(m_data.imageLocation)) {
        m_spin->start();
        spawn(loadWebImage());
    } else {
        m_image = QImage(m_data.imageLocation);
        m_state = m_image.isNull() ? State::failed : State::loaded;
    }
}

QCoro::Task<> OnboardingPage::loadWebImage()
{
    QPointer<OnboardingPage> self(this);
    // The download may outlive the page: the progress only reaches a page still there.
    CustomCachedNetworkImage::Progress progress = [self](qint64 received, qint64 total) {
        if (!self)
            return;
        // Without a known total there is no fraction, and -1 makes paintEvent draw the turning
        // ring. With 50 of 200 bytes received the value is 0.25 and the ring shows a quarter.
        self->m_progress = total > 0 ? double(received) / double(total) : -1;
        self->update();
    };
    QCoro::Task<QImage> fetch = CustomCachedNetworkImage::fetchImage(m_data.imageLocation, std::move(progress));
    QImage image = co_await std::move(fetch);
    // The page may have been deleted during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_image = std::move(image);
    m_spin->stop();
    // A null image stands for a failed download and leads to the gradient and icon.
    setState(m_image.isNull() ? State::failed : State::loaded);
}

void OnboardingPage::setState(State state)
{
    m_state = state;
    update();
    Q_EMIT stateChanged(state);
}

void OnboardingPage::setCurrent(bool current)
{
    if (m_current == current)
        return;
    m_current = current;
    m_scale->stop();
    // Starts from the scale shown now, so a zoom that is interrupted does not jump: turned round
    // at 1.04, it runs from 1.04 to the new end value.
    m_scale->setStartValue(m_scale->currentValue().isValid() ? m_scale->currentValue() : QVariant(current ? 1.1 : 1.0));
    m_scale->setEndValue(current ? 1.0 : 1.1);
    m_scale->start();
}

// The match is case-sensitive and the first hit wins, so a title with both "Find" and "Book" gets
// the search icon. "Track & Manage" gets the tracking icon, and a title with none of the words
// gets the star.
QStringView OnboardingPage::iconForPage(const QString &title)
{
    if (title.contains(QLatin1String("Find")))
        return Icons::search;
    if (title.contains(QLatin1String("Book")))
        return Icons::calendar;
    if (title.contains(QLatin1String("Track")))
        return Icons::tracking;
    return Icons::star;
}

void OnboardingPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();

    // While loading, the method ends inside this branch, so neither the zoom nor the dark shade is
    // applied to the ring.
    if (m_state == State::loading) {
        painter.fillRect(area, Edge::divider());
        QRectF ring(0, 0, 40, 40);
        ring.moveCenter(area.center());
        if (m_progress >= 0)
            Spinner::paintFraction(painter, ring, Ink::text(), m_progress);
        else
            Spinner::paint(painter, ring, Ink::text(), m_spin->currentValue().toReal());
        return;
    }

    const qreal scale = m_scale->currentValue().isValid() ? m_scale->currentValue().toReal() : 1.0;
    // Moving the centre to the origin and back makes the zoom grow evenly to all sides: at 1.1 a
    // page 400 wide is drawn 440 wide, with 20 cut off left and right.
    painter.save();
    painter.translate(area.center());
    painter.scale(scale, scale);
    painter.translate(-area.center());
    if (m_state == State::loaded) {
        // Cover the page, cropping what does not fit.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // For example, a 1000 x 1000 picture on a 400 x 800 page is fitted to 800 x 800; centring
        // it puts its left edge at -200, so both sides lose 200.
        QRectF target(QPointF(), fitted);
        target.moveCenter(area.center());
        painter.drawImage(target, m_image);
    } else {
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        const QColor grey = Ground::picture();
        gradient.setColorAt(0, grey.lighter(160));
        gradient.setColorAt(1, grey);
        painter.fillRect(area, gradient);
        QRectF icon(0, 0, 120, 120);
        // Raised by half its own height, so the icon's lower edge lies on the centre of the page.
        icon.moveCenter(area.center() - QPointF(0, 60));
        const QColor iconColor = AppTheme::withAlpha(Ground::surface(), 150);
        paintSvgIcon(painter, icon, iconForPage(m_data.title), iconColor);
    }
    painter.restore();

    // Painted after restore, so the shade keeps its size and place while the picture zooms. Over
    // the bottom 200 pixels its alpha rises from 0 through 77 halfway to 178, about 70 %, behind
    // the controls.
    QRectF shade(0, area.height() - 200, area.width(), 200);
    QLinearGradient dark(shade.topLeft(), shade.bottomLeft());
    const QColor scrim = Ground::scrim();
    dark.setColorAt(0, AppTheme::withAlpha(scrim, 0));
    dark.setColorAt(0.5, AppTheme::withAlpha(scrim, 77));
    dark.setColorAt(1, AppTheme::withAlpha(scrim, 178));
    painter.fillRect(shade, dark);
}

// ---------------------------------------------------------------- indicator

OnboardingPageIndicator::OnboardingPageIndicator(int currentIndex, int pageCount, Kit::Tone activeColor,
                                                 Kit::Tone inactiveColor, QWidget *parent)
    : QWidget(parent), m_current(currentIndex), m_previous(currentIndex), m_count(pageCount),
      m_active(activeColor), m_inactive(inactiveColor)
{
    setObjectName(QStringLiteral("onboardingPageIndicator"));
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(300);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setFixedSize(sizeHint());
    setAccessibleName(QStringLiteral("Page %1 of %2").arg(m_current + 1).arg(m_count));
}

void OnboardingPageIndicator::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    m_previous = m_current;
    m_current = index;
    setAccessibleName(QStringLiteral("Page %1 of %2").arg(m_current + 1).arg(m_count));
    m_animation->stop();
    m_animation->start();
}

// One long bar, the short ones, and 8 of space per bar, half of it at each outer end. Three pages
// give 24 + 24 + 24 = 72, which matches the painting that starts at x = 4.
QSize OnboardingPageIndicator::sizeHint() const { return QSize(24 + (m_count - 1) * 12 + m_count * 8, 8); }

void OnboardingPageIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // An animation that is not running counts as finished, so the bars rest at their barWidth.
    const qreal t = m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toReal() : 1.0;
    qreal x = 4;
    for (int i = 0; i < m_count; ++i) {
        // What the old bar loses the new one gains, so the row's total width stays constant: at t
        // = 0.25 they are 21 and 15 wide, together 36 as before. The colours do not blend but
        // change over at once.
        const qreal from = i == m_previous ? 24 : 12;
        const qreal to = barWidth(i);
        const qreal width = from + (to - from) * t;
        painter.setBrush((i == m_current ? m_active : m_inactive).color());
        painter.drawRoundedRect(QRectF(x, 0, width, 8), 4, 4);
        x += width + 8;
    }
}

// ---------------------------------------------------------------- screen

void OnboardingScreen::setNavigateDelayForTests(std::optional<std::chrono::milliseconds> delay)
{
    navigateDelayOverride() = delay;
}

OnboardingScreen::OnboardingScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("OnboardingScreen"));
    setProperty("screenName", QStringLiteral("OnboardingScreen"));
    setTitle(QStringLiteral("Onboarding"));
    setAttribute(Qt::WA_StyledBackground);
    Kit::ground(this, Kit::Panel::band, Kit::Fill::scrim);

    // Must come before the widgets below, which take their number and contents from m_pages.
    initializePages();

    m_pager = new QWidget(this);
    m_pager->setObjectName(QStringLiteral("onboardingPager"));
    m_pager->installEventFilter(this);
    for (int i = 0; i < m_pages.size(); ++i) {
        auto *page = new OnboardingPage(m_pages.at(i), i == m_currentPage, m_pager);
        // The pages cover the pager and get the mouse events first, so each needs the filter as
        // well as the pager itself.
        page->installEventFilter(this);
        m_pageWidgets.append(page);
    }
    setContent(m_pager);

    // A child of the pager but in no layout of it: layoutPages puts the controls at the bottom, so
    // they stay put while the pages slide beneath.
    m_controls = new QWidget(m_pager);
    m_controls->setObjectName(QStringLiteral("onboardingControls"));
    auto *column = new QVBoxLayout(m_controls);
    column->setContentsMargins(24, 0, 24, 32);
    column->setSpacing(24);
    constexpr Kit::Tone onScrim = Kit::Words::onColour;
    const Kit::Tone inactive = onScrim.faded(102);   // 40 %
    m_indicator = new OnboardingPageIndicator(m_currentPage, int(m_pages.size()), Kit::Tone(Kit::Role::accent), inactive,
                                              m_controls);
    column->addWidget(m_indicator, 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout;
    m_backButton = new QPushButton(m_controls);
    m_backButton->setObjectName(QStringLiteral("onboardingBackButton"));
    m_backButton->setAccessibleName(QStringLiteral("Back"));
    m_backButton->setFixedSize(56, 56);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setIcon(QIcon(svgIconPixmap(Icons::chevronLeft, 28, onScrim.color())));
    m_backButton->setIconSize(QSize(28, 28));
    Kit::ground(m_backButton, Kit::Panel::panel, onScrim.faded(51));
    QSizePolicy keep = m_backButton->sizePolicy();
    // Keeps the row's layout the same when the button is hidden on the first page and shown on the
    // others.
    keep.setRetainSizeWhenHidden(true);
    m_backButton->setSizePolicy(keep);
    row->addWidget(m_backButton);
    row->addStretch();
    m_nextButton = new QPushButton(m_controls);
    m_nextButton->setObjectName(QStringLiteral("onboardingNextButton"));
    m_nextButton->setCursor(Qt::PointingHandCursor);
    m_nextButton->setMinimumHeight(56);
    m_nextButton->setLayoutDirection(Qt::RightToLeft);   // the icon after the text
    m_nextButton->setIconSize(QSize(20, 20));
    Kit::asButton(m_nextButton, Kit::ButtonKind::primary);
    QFont nextFont = m_nextButton->font();
    nextFont.setPixelSize(16);
    m_nextButton->setFont(nextFont);
    row->addWidget(m_nextButton);
    column->addLayout(row);

    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(int(kPageTurnDuration.count()));
    m_turn->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_offset = value.toReal();
        layoutPages();
    });

    connect(m_backButton, &QPushButton::clicked, this, &OnboardingScreen::previousPage);
    connect(m_nextButton, &QPushButton::clicked, this, &OnboardingScreen::nextPage);
    // Gives the next button its first text and icon and hides the back button; both buttons must
    // exist by now.
    updateControls();
}

OnboardingScreen::~OnboardingScreen() = default;

void OnboardingScreen::initializePages()
{
    const QColor color = Ground::picture();
    m_pages = {
        {FirebaseRemoteConfigService::getOnboardingImg1Url(), QStringLiteral("Find Local Professionals"), color},
        {FirebaseRemoteConfigService::getOnboardingImg2Url(), QStringLiteral("Book Services Instantly"), color},
        {FirebaseRemoteConfigService::getOnboardingImg3Url(), QStringLiteral("Track & Manage"), color},
    };
    // Indexes three entries directly, so the list above must keep at least three.
    qCDebug(lcOnboarding).noquote() << "Onboarding pages set up: " + m_pages[0].imageLocation + ", "
                                           + m_pages[1].imageLocation + ", " + m_pages[2].imageLocation;
}

// Runs when a turn begins, not when it ends. A swipe that falls back to its own page arrives with
// the same index and changes nothing here.
void OnboardingScreen::onPageChanged(int index)
{
    if (index == m_currentPage)
        return;
    // Has to be worked out before m_currentPage is overwritten. It is true when leaving the first
    // page, the one moment the back button appears.
    const bool leftFirst = m_currentPage == 0 && index != 0;
    m_currentPage = index;
    qCDebug(lcOnboarding) << "Page changed to" << index;
    for (int i = 0; i < m_pageWidgets.size(); ++i)
        m_pageWidgets[i]->setCurrent(i == index);
    m_indicator->setCurrentIndex(index);
    updateControls();
    if (leftFirst)
        fadeInBackButton();
}

void OnboardingScreen::fadeInBackButton()
{
    // The button owns its effect, and setting a new one deletes the old one together with the
    // animation that is its child, so leaving the first page again during a fade simply starts
    // over.
    auto *effect = new QGraphicsOpacityEffect(m_backButton);
    effect->setOpacity(0.0);
    m_backButton->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(int(kBackButtonFade.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void OnboardingScreen::updateControls()
{
    const bool last = m_currentPage == m_pages.size() - 1;
    m_backButton->setVisible(m_currentPage != 0);
    m_nextButton->setText(last ? QStringLiteral("Get Started") : QStringLiteral("Next"));
    m_nextButton->setIcon(QIcon(svgIconPixmap(last ? Icons::rocket : Icons::chevronRight, 20,
                                              Ground::surface())));
}

void OnboardingScreen::animateToPage(int index)
{
    // Out-of-range requests end at the nearest page: with three pages, -1 becomes 0 and 5 becomes
    // 2. A swipe past either end relies on this too.
    index = qBound(0, index, int(m_pages.size()) - 1);
    onPageChanged(index);
    m_turn->stop();
    // Starts from where the pages are now, which after a drag or a stopped turn may lie between
    // two: released at 0.35 on the way to page 1, the turn runs from 0.35 to 1.
    m_turn->setStartValue(m_offset);
    m_turn->setEndValue(double(index));
    m_turn->start();
}

void OnboardingScreen::nextPage()
{
    qCDebug(lcOnboarding) << "Next pressed on page" << m_currentPage << "of" << m_pages.size();
    if (m_currentPage < m_pages.size() - 1)
        animateToPage(m_currentPage + 1);
    else
        spawn(navigateToHome());
}

void OnboardingScreen::previousPage()
{
    qCDebug(lcOnboarding) << "Back pressed on page" << m_currentPage << "of" << m_pages.size();
    if (m_currentPage > 0)
        animateToPage(m_currentPage - 1);
}

// The flag lets one navigation run at a time, so repeated presses during the delay do not open
// sign-in twice. It stays set on success and is cleared when the attempt is dropped or fails, so
// that the button works again.
QCoro::Task<> OnboardingScreen::navigateToHome()
{
    if (m_navigating)
        co_return;
    QPointer<OnboardingScreen> self(this);
    if (!isVisible())
        co_return;
    m_navigating = true;
    qCDebug(lcOnboarding) << "Going to sign-in";
    co_await QCoro::sleepFor(navigateDelayOverride().value_or(kNavigateDelay));
    // The screen may have been deleted or hidden during the delay. If it still exists the flag is
    // released, so a later press can try again.
    if (!self || !self->isVisible()) {
        if (self)
            self->m_navigating = false;
        co_return;
    }
    try {
        Navigator *navigator = self->navigator();
        // Thrown so that a missing navigator takes the same way as other failures: the flag is
        // cleared and the reason logged.
        if (!navigator)
            throw std::runtime_error("no navigator");
        (void)navigator->pushReplacement(new LoginScreen);
    } catch (...) {
        self->m_navigating = false;
        qCWarning(lcOnboarding).noquote() << "Navigation to sign-in failed: " + exceptionText(std::current_exception());
        const QString trace = currentStackTrace();
        if (!trace.isEmpty())
            qCWarning(lcOnboarding).noquote() << "Stack trace: " + trace;
    }
}

// Page i sits (i - m_offset) widths from the left edge: at offset 0.5 and width 400 the pages
// start at -200, 200 and 600. Called for each change of the offset and of the pager's size.
void OnboardingScreen::layoutPages()
{
    const int w = m_pager->width();
    const int h = m_pager->height();
    for (int i = 0; i < m_pageWidgets.size(); ++i)
        m_pageWidgets[i]->setGeometry(int(std::lround((i - m_offset) * w)), 0, w, h);
    const int controlsHeight = m_controls->sizeHint().height();
    m_controls->setGeometry(0, h - controlsHeight, w, controlsHeight);
    m_controls->raise();
}

void OnboardingScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // Put off until the present event is done, so that the pager's size is read after the resize
    // has been handled. With this screen as its context, the call is dropped if the screen is
    // deleted first.
    QTimer::singleShot(0, this, &OnboardingScreen::layoutPages);
}

bool OnboardingScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The pager already has its new size when this event arrives. Returning false lets it go on to
    // handle the event itself.
    if (watched == m_pager && event->type() == QEvent::Resize) {
        layoutPages();
        return false;
    }
    // Swiping: the pages follow the pointer; a drag past a fifth of the width turns the page.
    const int w = qMax(1, m_pager->width());
    // The width is taken as at least 1, since the drag below divides by it.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // A press during a turn stops it and holds the pages where they are; the starting offset
        // may then be a fraction.
        m_dragging = true;
        m_dragStart = mouse->globalPosition().toPoint();
        m_dragStartOffset = m_offset;
        m_turn->stop();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const double dx = mouse->globalPosition().x() - m_dragStart.x();
        // Dragging left gives a negative dx and so a larger offset: 100 pixels to the left at
        // width 400 add 0.25. The bounds keep the pager from moving past the first or last page.
        m_offset = qBound(0.0, m_dragStartOffset - dx / w, double(m_pages.size() - 1));
        layoutPages();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            break;
        m_dragging = false;
        const double moved = m_offset - m_dragStartOffset;
        // Counted from the page nearest to where the drag began, so one drag turns one page at
        // most. From page 1 at width 400, 100 pixels to the left move 0.25 and lead to page 2; 60
        // pixels move 0.15 and fall back to page 1.
        int target = int(std::lround(m_dragStartOffset));
        if (moved > 0.2)
            target += 1;
        else if (moved < -0.2)
            target -= 1;
        animateToPage(target);
        return true;
    }
    default:
        break;
    }
    return Screen::eventFilter(watched, event);
}
