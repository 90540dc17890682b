#include "ui/overlays/overlay_host.h"
#include "core/read_hold.h"
#include "core/write_once.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include "ui/private/looks.h"
#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
QPointer<OverlayHost> &currentInstance()
{
    static QPointer<OverlayHost> host;
    return host;
}

QPointer<OverlayHost> &lastMade()
{
    static QPointer<OverlayHost> host;
    return host;
}

const QColor kBarrierColor(0, 0, 0, 138);
const QColor kInverseSurface = Ground::dark();
constexpr int kDialogMinWidth = 280;
constexpr int kDialogMargin = 40;
constexpr int kDialogVerticalMargin = 24;
constexpr int kSnackMargin = 16;
constexpr int kSnackMaxWidth = 640;
// Height a one-line snack bar needs with its margins.
constexpr int kSnackRoom = 48 + 2 * kSnackMargin;
constexpr int kNotificationMaxWidth = 320;   // the card follows its words up to this
constexpr int kNotificationMargin = 16;

bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Gives the focus to `content`, or to its first widget that takes the focus.
void focusFirstIn(QWidget *content)
{
    if (content->focusPolicy() & Qt::TabFocus) {
        content->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget *w = content->nextInFocusChain(); w && w != content && isInside(w, content);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(content)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The rounded surface that holds a dialog's or sheet's content. It takes the
// clicks on it, so only clicks beside it reach the barrier.
class OverlayCard : public QWidget
{
public:
    OverlayCard(QWidget *parent, bool sheet) : QWidget(parent), m_sheet(sheet)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = m_sheet ? 28 : 28;
        QPainterPath path;
        QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_sheet) {
            // Only the top corners are rounded; the bottom runs off the edge.
            path.addRoundedRect(r.adjusted(0, 0, 0, radius), radius, radius);
        } else {
            path.addRoundedRect(r, radius, radius);
        }
        painter.setClipRect(rect());
        painter.fillPath(path, palette().color(QPalette::Base));
        painter.setPen(QColor(0, 0, 0, 30));
        painter.drawPath(path);
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }

private:
    bool m_sheet;
};

// A small painted box for snack bars and notifications.
class FloatingBox : public QFrame
{
public:
    FloatingBox(QWidget *parent, QColor background, int radius, QColor accent = {})
        : QFrame(parent), m_background(background), m_radius(radius), m_accent(accent)
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.fillPath(path, m_background);
        if (m_accent.isValid()) {
            painter.setClipPath(path);
            painter.fillRect(QRect(0, 0, 5, height()), m_accent);
            painter.setClipping(false);
            painter.setPen(QColor(0, 0, 0, 40));
            painter.drawPath(path);
        }
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    QColor m_background;
    int m_radius;
    QColor m_accent;
};

// A notification card: a tap (press and release on it) asks it to leave.
class NotificationCard : public FloatingBox
{
public:
    NotificationCard(QWidget *parent, QColor accent) : FloatingBox(parent, QColor(Qt::white), 12, accent)
    {
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> onTap;
    // As wide as its words on one line beside the icon, within its margins.
    int naturalWidth = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap)
            onTap();
    }
};

// Draws a notification card on its way in or out: `progress` 0 is hidden, 1 in place. The card
// stands one width to the right of its place at 0 and comes in on an ease-out cubic curve while
// its opacity follows the progress. The card keeps its geometry; only the drawing moves.
class NotificationMotion : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setProgress(qreal progress)
    {
        m_progress = std::clamp(progress, 0.0, 1.0);
        update();
    }

    QRectF boundingRectFor(const QRectF &rect) const override
    {
        // Room for the drawing beside the card while it slides.
        return rect.adjusted(0, 0, rect.width(), 0);
    }

protected:
    void draw(QPainter *painter) override
    {
        if (m_progress >= 1.0) {
            drawSource(painter);
            return;
        }
        if (m_progress <= 0.0)
            return;
        const qreal shift = (1.0 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progress))
                            * sourceBoundingRect(Qt::LogicalCoordinates).width();
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull())
            return;
        const qreal scale = painter->worldTransform().m11();
        painter->save();
        painter->setOpacity(m_progress);
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(QPointF(offset) + QPointF(shift * scale, 0), pixmap);
        painter->restore();
    }

private:
    qreal m_progress = 0;
};

QList<QPointer<QWidget>> &snackFloors()
{
    static QList<QPointer<QWidget>> floors;
    return floors;
}
} // namespace

// The dimming layer under a dialog or sheet; a click on it (beside the card)
// or Escape dismisses when allowed, and Tab stays inside it.
class OverlayBarrier : public QWidget
{
public:
    OverlayBarrier(QWidget *area, OverlayHost *host, void *modal) : QWidget(area), host(host), modal(modal)
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    std::function<void()> onDismiss;
    QPointer<OverlayHost> host;
    void *modal;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), kBarrierColor);
    }
    void dismiss()
    {
        // Closing clears onDismiss, so run a copy rather than the closure being destroyed.
        if (std::function<void()> callback = onDismiss)
            callback();
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton)
            dismiss();
    }
    // The second press of a double click whose first press opened this dialog (a register row,
    // say) belongs to that gesture: it does not dismiss what it just opened.
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
            event->accept();
            dismiss();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    bool focusNextPrevChild(bool next) override
    {
        QWidget *start = QApplication::focusWidget();
        if (!start || !isInside(start, this))
            start = this;
        QWidget *w = start;
        for (int guard = 0; guard < 10000; ++guard) {
            w = next ? w->nextInFocusChain() : w->previousInFocusChain();
            if (!w || w == start)
                break;
            if (w != this && isInside(w, this) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this)
                && w->isEnabled()) {
                w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
        return true;
    }
};

struct OverlayHost::Modal
{
    std::unique_ptr<Route> route;
    QPointer<OverlayBarrier> barrier;
    QPointer<QWidget> card;
    QPointer<QWidget> content;
    QPointer<QWidget> previousFocus;
    quint64 ownerRouteId = 0;   // the page it was opened over; 0 when there is no navigator
    bool sheet = false;
    int maxWidth = 560;
    double maxHeightFraction = 0.9;
    bool atTop = false;   // a dialog at the top centre
};

struct OverlayHost::Snack
{
    QString text;
    SnackBarOptions options;
    PendingResult<SnackBarClosedReason> result;
    QPointer<QWidget> widget;
    QPointer<QTimer> timer;
};

OverlayHost::OverlayHost(QWidget *area) : QObject(area), m_area(area)
{
    setObjectName(QStringLiteral("overlayHost"));
    area->installEventFilter(this);
    lastMade() = this;
}

OverlayHost::~OverlayHost()
{
    // Everything still open ends without a result.
    for (auto &modal : m_modals) {
        if (m_navigator && modal->route)
            m_navigator->reportOverlayPopped(modal->route.get());
        modal->route->result().complete(std::nullopt);
        delete modal->barrier.data();
    }
    m_modals.clear();
    if (m_currentSnack) {
        m_currentSnack->result.complete(SnackBarClosedReason::Remove);
        delete m_currentSnack->widget.data();
    }
    for (auto &snack : m_snackQueue)
        snack->result.complete(SnackBarClosedReason::Remove);
}

OverlayHost *OverlayHost::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *host = w->findChild<OverlayHost *>(QString(), Qt::FindDirectChildrenOnly))
            return host;
    }
    if (widget)
        return new OverlayHost(widget->window());
    return instance();
}

OverlayHost *OverlayHost::instance()
{
    if (currentInstance())
        return currentInstance();
    return lastMade();
}

void OverlayHost::setInstance(OverlayHost *host) { currentInstance() = host; }

void OverlayHost::setNavigator(Navigator *navigator)
{
    if (m_navigator)
        disconnect(m_navigator, nullptr, this, nullptr);
    m_navigator = navigator;
    if (navigator)
        connect(navigator, &Navigator::stackChanged, this, &OverlayHost::followNavigator);
}

void OverlayHost::followNavigator()
{
    if (!m_navigator)
        return;
    const QList<Route *> routes = m_navigator->routes();
    const Route *top = m_navigator->currentRoute();
    std::vector<Modal *> orphaned;
    for (auto &modal : m_modals) {
        if (modal->ownerRouteId == 0)
            continue;
        const bool ownerAlive = std::any_of(routes.begin(), routes.end(),
                                            [&](const Route *r) { return r->id() == modal->ownerRouteId; });
        if (!ownerAlive) {
            orphaned.push_back(modal.get());
        } else if (modal->barrier) {
            modal->barrier->setVisible(top && top->id() == modal->ownerRouteId);
        }
    }
    for (Modal *modal : orphaned)
        finishModal(modal, std::nullopt);
}

void OverlayHost::setTopLayer(QWidget *layer)
{
    m_topLayer = layer;
    restack();
}

bool OverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize) {
        layoutAll();
    } else if (m_currentSnack && watched->isWidgetType() && snackFloors().contains(static_cast<QWidget *>(watched))
               && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show
                   || event->type() == QEvent::Hide)) {
        // The bar under the snack bar moved, came or went.
        layoutAll();
    } else if (event->type() == QEvent::LayoutRequest) {
        // A dialog's content changed its size.
        QTimer::singleShot(0, this, &OverlayHost::layoutAll);
    }
    return QObject::eventFilter(watched, event);
}

// ---- dialogs and sheets ----

QCoro::Task<std::optional<QVariant>> OverlayHost::showDialog(QWidget *content, DialogOptions options)
{
    return openModal(content, false, options.barrierDismissible, 560, 1.0, options.objectName, options.atTop);
}

QCoro::Task<std::optional<QVariant>> OverlayHost::showBottomSheet(QWidget *content, BottomSheetOptions options)
{
    return openModal(content, true, options.isDismissible, options.maxWidth, options.maxHeightFraction,
                     options.objectName);
}

bool OverlayHost::holdsWrite(Modal *modal)
{
    if (!modal->content || !WriteOnce::inFlightWithin(modal->content))
        return false;
    showSnackMessage(modal->content, waitForWriteText(), SnackKind::Plain);
    return true;
}

bool OverlayHost::opensTwice(const QWidget *content) const
{
    // Dialogs that only tell or ask something may stack; a form or sheet of a kind already open over the
    // same page came from a second press (a double-click, a press while the first one was loading).
    // A bare Qt widget (a label, a frame filled by its caller) names no kind of form.
    const char *kind = content->metaObject()->className();
    const bool qtOwn = kind[0] == 'Q' && QChar::isUpper(char32_t(kind[1]));
    if (qtOwn || content->property(kMayStack).toBool())
        return false;
    const quint64 owner = m_navigator && m_navigator->currentRoute() ? m_navigator->currentRoute()->id() : 0;
    return std::any_of(m_modals.begin(), m_modals.end(), [&](const auto &modal) {
        return modal->content && modal->ownerRouteId == owner && qstrcmp(modal->content->metaObject()->className(), kind) == 0;
    });
}

QCoro::Task<std::optional<QVariant>> OverlayHost::openModal(QWidget *content, bool sheet, bool dismissible,
                                                            int maxWidth, double maxHeightFraction,
                                                            const QString &objectName, bool atTop)
{
    if (opensTwice(content)) {
        content->deleteLater();
        PendingResult<QVariant> none;
        none.complete(std::nullopt);
        return none.wait();
    }
    auto modal = std::make_unique<Modal>();
    Modal *raw = modal.get();
    modal->sheet = sheet;
    modal->maxWidth = maxWidth;
    modal->maxHeightFraction = maxHeightFraction;
    modal->atTop = atTop;
    modal->previousFocus = QApplication::focusWidget();
    if (m_navigator && m_navigator->currentRoute()) {
        modal->ownerRouteId = m_navigator->currentRoute()->id();
        // A write in the dialog holds the reads of the page beneath.
        if (QWidget *page = m_navigator->currentPage())
            ReadHold::markOpenedOver(content, page);
    }
    modal->route = std::make_unique<Route>(sheet ? Route::Kind::BottomSheet : Route::Kind::Dialog, content,
                                           RouteSettings{});
    auto answer = modal->route->result().wait();

    auto *barrier = new OverlayBarrier(m_area, this, raw);
    barrier->setObjectName(sheet ? QStringLiteral("sheetBarrier") : QStringLiteral("dialogBarrier"));
    QPointer<OverlayHost> self(this);
    barrier->onDismiss = [self, raw, dismissible]() {
        const QVariant says = raw->content ? raw->content->property(kDismissible) : QVariant();
        // One that never dismisses still says why it stays while its write runs.
        if (self && !self->holdsWrite(raw) && (says.isValid() ? says.toBool() : dismissible))
            self->finishModal(raw, std::nullopt);
    };
    auto *card = new OverlayCard(barrier, sheet);
    card->setObjectName(!objectName.isEmpty() ? objectName
                                              : (sheet ? QStringLiteral("bottomSheet") : QStringLiteral("dialog")));
    card->layout()->addWidget(content);
    content->installEventFilter(this);
    modal->barrier = barrier;
    modal->card = card;
    modal->content = content;
    m_modals.push_back(std::move(modal));

    layoutAll();
    barrier->show();
    restack();
    focusFirstIn(content);
    if (m_navigator)
        m_navigator->reportOverlayPushed(raw->route.get());
    return answer;
}

void OverlayHost::finishModal(Modal *modal, std::optional<QVariant> result)
{
    if (!result && modal->content && modal->content->property(kDismissResult).isValid())
        result = modal->content->property(kDismissResult);
    auto it = std::find_if(m_modals.begin(), m_modals.end(), [modal](const auto &m) { return m.get() == modal; });
    if (it == m_modals.end())
        return;
    std::unique_ptr<Modal> owned = std::move(*it);
    m_modals.erase(it);
    if (owned->barrier) {
        owned->barrier->onDismiss = nullptr;
        owned->barrier->hide();
        owned->barrier->deleteLater();
    }
    if (m_navigator)
        m_navigator->reportOverlayPopped(owned->route.get());
    // Before the answer goes out, so that whoever awaited it may still move the focus itself.
    restoreFocus(owned->previousFocus, owned->ownerRouteId);
    owned->route->result().complete(std::move(result));
}

void OverlayHost::restoreFocus(QWidget *previous, quint64 ownerRouteId)
{
    if (!m_area)
        return;
    if (previous && previous->isVisible() && previous->isEnabled() && previous->window() == m_area->window()) {
        previous->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The widget is gone or hidden: the overlay below, else the page beneath. Without a focused
    // widget no key reaches the window's shortcut layers.
    if (!m_modals.empty() && m_modals.back()->content && m_modals.back()->content->isVisible()) {
        focusFirstIn(m_modals.back()->content);
        return;
    }
    QWidget *page = nullptr;
    Navigator *navigator = m_navigator ? m_navigator.data() : Navigator::of(m_area);
    if (navigator && navigator->window() == m_area->window()) {
        for (Route *route : navigator->routes()) {
            if (route->id() == ownerRouteId)
                page = route->page();
        }
        if ((!page || !page->isVisible()) && navigator->currentRoute())
            page = navigator->currentRoute()->page();
    }
    if (!page || !page->isVisible())
        page = m_area;
    page->setFocus(Qt::OtherFocusReason);
}

bool OverlayHost::close(QWidget *contentOrChild, std::optional<QVariant> result)
{
    for (QWidget *w = contentOrChild; w; w = w->parentWidget()) {
        if (auto *barrier = dynamic_cast<OverlayBarrier *>(w)) {
            if (!barrier->host)
                return false;
            const bool open = std::any_of(barrier->host->m_modals.begin(), barrier->host->m_modals.end(),
                                          [barrier](const auto &m) { return m->barrier == barrier; });
            if (!open)
                return false;
            auto *modal = static_cast<Modal *>(barrier->modal);
            // Closing without a result (Cancel, a close icon) waits for a write the form holds.
            if (!result && barrier->host->holdsWrite(modal))
                return false;
            barrier->host->finishModal(modal, std::move(result));
            return true;
        }
    }
    return false;
}

bool OverlayHost::closeTop(std::optional<QVariant> result)
{
    if (m_modals.empty())
        return false;
    if (!result && holdsWrite(m_modals.back().get()))
        return false;
    finishModal(m_modals.back().get(), std::move(result));
    return true;
}

QWidget *OverlayHost::topModalContent() const
{
    return m_modals.empty() ? nullptr : m_modals.back()->content.data();
}

// ---- snack bars ----

QCoro::Task<SnackBarClosedReason> OverlayHost::showSnackBar(const QString &text, SnackBarOptions options)
{
    auto snack = std::make_unique<Snack>();
    snack->text = text;
    snack->options = std::move(options);
    auto waiting = snack->result.wait();
    m_snackQueue.push_back(std::move(snack));
    if (!m_currentSnack)
        showNextSnack();
    auto reason = co_await std::move(waiting);
    co_return reason.value_or(SnackBarClosedReason::Remove);
}

void OverlayHost::showNextSnack()
{
    if (m_currentSnack || m_snackQueue.empty() || !m_area)
        return;
    m_currentSnack = std::move(m_snackQueue.front());
    m_snackQueue.pop_front();
    Snack *snack = m_currentSnack.get();

    const QColor background = snack->options.background.isValid() ? snack->options.background : kInverseSurface;
    auto *box = new FloatingBox(m_area, background, 8);
    box->setObjectName(QStringLiteral("snackBar"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(16, 12, 8, 12);
    layout->setSpacing(8);
    auto *label = new QLabel(snack->text, box);
    label->setObjectName(QStringLiteral("snackBarText"));
    label->setWordWrap(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, snack->options.foreground);
    label->setPalette(pal);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(snack->options.foreground.name()));
    layout->addWidget(label, 1);
    if (!snack->options.actionLabel.isEmpty()) {
        auto *action = new QPushButton(snack->options.actionLabel, box);
        action->setObjectName(QStringLiteral("snackBarAction"));
        action->setFlat(true);
        action->setProperty("variant", QStringLiteral("snackAction"));
        action->setCursor(Qt::PointingHandCursor);
        connect(action, &QPushButton::clicked, this, [this]() {
            if (!m_currentSnack)
                return;
            auto callback = m_currentSnack->options.onAction;
            finishSnack(SnackBarClosedReason::Action);
            if (callback)
                callback();
        });
        layout->addWidget(action);
    } else {
        layout->setContentsMargins(16, 12, 16, 12);
    }
    snack->widget = box;
    for (const QPointer<QWidget> &bar : snackFloors()) {
        if (bar && isInside(bar, m_area))
            bar->installEventFilter(this);
    }

    auto *timer = new QTimer(box);
    timer->setSingleShot(true);
    timer->setInterval(int(snack->options.duration.count()));
    connect(timer, &QTimer::timeout, this, [this]() { finishSnack(SnackBarClosedReason::Timeout); });
    snack->timer = timer;

    layoutAll();
    box->show();
    restack();
    timer->start();
}

void OverlayHost::finishSnack(SnackBarClosedReason reason)
{
    if (!m_currentSnack)
        return;
    std::unique_ptr<Snack> done = std::move(m_currentSnack);
    // Its box goes later; a timer left running would close the next snack bar.
    if (done->timer)
        done->timer->stop();
    if (done->widget) {
        done->widget->hide();
        done->widget->deleteLater();
    }
    done->result.complete(reason);
    showNextSnack();
}

void OverlayHost::hideCurrentSnackBar() { finishSnack(SnackBarClosedReason::Hide); }

void OverlayHost::clearSnackBars()
{
    auto queue = std::move(m_snackQueue);
    m_snackQueue.clear();
    for (auto &snack : queue)
        snack->result.complete(SnackBarClosedReason::Remove);
    finishSnack(SnackBarClosedReason::Remove);
}

QWidget *OverlayHost::currentSnackBar() const { return m_currentSnack ? m_currentSnack->widget.data() : nullptr; }

// ---- notifications ----

QCoro::Task<> OverlayHost::showTopRightNotification(const QColor &color, const QIcon &icon, const QString &title,
                                                    NotificationOptions options)
{
    PendingResult<bool> removed;
    auto waiting = removed.wait();
    if (!m_area) {
        co_return;
    }
    auto *box = new NotificationCard(m_area, color);
    box->setObjectName(QStringLiteral("topRightNotification"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(17, 12, 14, 12);
    layout->setSpacing(12);
    int iconRoom = 0;
    if (!icon.isNull()) {
        // The icon on a pale tint of its colour.
        auto *iconLabel = new QLabel(box);
        iconLabel->setObjectName(QStringLiteral("notificationIcon"));
        iconLabel->setPixmap(icon.pixmap(22, 22));
        iconLabel->setAlignment(Qt::AlignCenter);
        iconLabel->setFixedSize(34, 34);
        Look::panel(iconLabel, AppTheme::withAlpha(color, 26), Corner::small);
        layout->addWidget(iconLabel, 0, Qt::AlignTop);
        iconRoom = iconLabel->width() + layout->spacing();
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, box);
    titleLabel->setObjectName(QStringLiteral("notificationTitle"));
    titleLabel->setWordWrap(true);
    QFont titleFont = titleLabel->font();
    titleFont.setWeight(QFont::DemiBold);
    titleLabel->setFont(titleFont);
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(Ink::text().name()));
    texts->addWidget(titleLabel);
    if (!options.detail.isEmpty()) {
        auto *detail = new QLabel(options.detail, box);
        detail->setObjectName(QStringLiteral("notificationDetail"));
        detail->setWordWrap(true);
        setTextRole(detail, TextRole::Secondary);
        texts->addWidget(detail);
    }
    layout->addLayout(texts, 1);
    int words = 0;
    for (const QLabel *label : box->findChildren<QLabel *>())
        if (label->wordWrap())
            words = std::max(words, label->fontMetrics().horizontalAdvance(label->text()) + 1);
    const QMargins margins = layout->contentsMargins();
    box->naturalWidth = margins.left() + iconRoom + words + margins.right();
    auto *motion = new NotificationMotion(box);
    box->setGraphicsEffect(motion);
    m_notifications.append(box);
    layoutAll();
    box->show();
    restack();

    QPointer<OverlayHost> self(this);
    QPointer<QWidget> guard(box);
    auto finish = [self, guard, removed]() mutable {
        if (guard) {
            guard->hide();
            guard->deleteLater();
        }
        if (self) {
            self->m_notifications.removeAll(guard);
            self->m_notifications.removeAll(QPointer<QWidget>());
            self->layoutAll();
        }
        removed.complete(true);
    };
    // In and out run on one controller: leaving reverses it from wherever it stands.
    auto *controller = new QVariantAnimation(box);
    controller->setStartValue(0.0);
    controller->setEndValue(1.0);
    controller->setDuration(int(kNotificationMotion.count()));
    connect(controller, &QVariantAnimation::valueChanged, box,
            [motion](const QVariant &value) { motion->setProgress(value.toReal()); });
    connect(controller, &QAbstractAnimation::finished, box, [controller, finish]() mutable {
        if (controller->direction() == QAbstractAnimation::Backward)
            finish();
    });
    // A tap and the timer both send it out; whichever comes second finds it leaving already.
    auto leave = [controller]() {
        if (controller->direction() == QAbstractAnimation::Backward)
            return;
        controller->setDirection(QAbstractAnimation::Backward);
        if (controller->state() != QAbstractAnimation::Running)
            controller->start();
    };
    box->onTap = leave;
    // The timer goes with the card, so nothing outlives a window closed early. It starts with
    // the entrance: the card begins to leave the duration after it was shown.
    auto *timer = new QTimer(box);
    timer->setSingleShot(true);
    timer->setInterval(int(options.duration.count()));
    connect(timer, &QTimer::timeout, box, leave);
    controller->start();
    timer->start();
    // Gone with the window: the waiter must not hang.
    connect(box, &QObject::destroyed, [removed]() mutable { removed.complete(false); });
    co_await std::move(waiting);
}

QList<QWidget *> OverlayHost::notifications() const
{
    QList<QWidget *> out;
    for (const auto &w : m_notifications) {
        if (w)
            out.append(w);
    }
    return out;
}

// ---- geometry and stacking ----

void OverlayHost::layoutAll()
{
    if (!m_area)
        return;
    const QRect area = m_area->rect();
    for (auto &modal : m_modals) {
        if (!modal->barrier || !modal->card)
            continue;
        modal->barrier->setGeometry(area);
        QWidget *card = modal->card;
        if (modal->sheet) {
            const int width = std::min(area.width(), modal->maxWidth);
            const int maxHeight = int(area.height() * modal->maxHeightFraction);
            int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
            height = std::clamp(height, std::min(card->minimumSizeHint().height(), maxHeight), maxHeight);
            card->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
        } else {
            const int maxWidth = std::max(kDialogMinWidth, std::min(modal->maxWidth, area.width() - kDialogMargin * 2));
            const QSize hint = card->sizeHint();
            const int width = std::clamp(hint.width(), std::min(kDialogMinWidth, maxWidth), maxWidth);
            const int maxHeight = std::max(0, area.height() - kDialogVerticalMargin * 2);
            int height = card->hasHeightForWidth() ? card->heightForWidth(width) : hint.height();
            height = std::min(height, maxHeight);
            const int top = modal->atTop ? kDialogVerticalMargin : (area.height() - height) / 2;
            card->setGeometry((area.width() - width) / 2, top, width, height);
        }
    }
    if (m_currentSnack && m_currentSnack->widget) {
        QWidget *box = m_currentSnack->widget;
        const int width = std::min(area.width() - kSnackMargin * 2, kSnackMaxWidth);
        const int height = box->hasHeightForWidth() ? box->heightForWidth(width) : box->sizeHint().height();
        box->setGeometry((area.width() - width) / 2, snackFloor() - height - kSnackMargin, width, height);
    }
    int top = kNotificationMargin;
    for (const auto &w : m_notifications) {
        if (!w)
            continue;
        const auto *card = dynamic_cast<const NotificationCard *>(w.data());
        const int natural = card && card->naturalWidth > 0 ? card->naturalWidth : kNotificationMaxWidth;
        const int width = std::min({natural, kNotificationMaxWidth, area.width() - kNotificationMargin * 2});
        const int height = w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
        w->setGeometry(area.width() - width - kNotificationMargin, top, width, height);
        top += height + 8;
    }
}

// The lowest line a snack bar may reach: the top of the highest bottom bar shown in the area.
int OverlayHost::snackFloor() const
{
    int floor = m_area->height();
    for (const QPointer<QWidget> &bar : snackFloors()) {
        if (!bar || !bar->isVisible() || !isInside(bar, m_area))
            continue;
        floor = std::min(floor, bar->mapTo(m_area.data(), QPoint(0, 0)).y());
    }
    // Above a bottom sheet, off its buttons, where the sheet leaves room for it.
    if (!m_modals.empty() && m_modals.back()->sheet && m_modals.back()->card) {
        const int sheetTop = m_modals.back()->card->geometry().top();
        if (sheetTop >= kSnackRoom)
            floor = std::min(floor, sheetTop);
    }
    return floor;
}

void OverlayHost::keepSnackBarsAbove(QWidget *bar)
{
    if (!bar)
        return;
    QList<QPointer<QWidget>> &floors = snackFloors();
    floors.removeAll(QPointer<QWidget>());
    if (!floors.contains(bar))
        floors.append(bar);
}

void OverlayHost::restack()
{
    if (m_currentSnack && m_currentSnack->widget)
        m_currentSnack->widget->raise();
    for (auto &modal : m_modals) {
        if (modal->barrier)
            modal->barrier->raise();
    }
    // The snack bar stays readable over a dialog or sheet: their own messages come there.
    if (m_currentSnack && m_currentSnack->widget && !m_modals.empty())
        m_currentSnack->widget->raise();
    for (const auto &w : m_notifications) {
        if (w)
            w->raise();
    }
    if (m_topLayer)
        m_topLayer->raise();
}
