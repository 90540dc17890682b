#pragma once
#include "ui/overlays/pending_result.h"
#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class Navigator;
class Route;

// Set (true) on a dialog's content that may open over another of its class.
inline constexpr char kMayStack[] = "dormekMayStack";

struct DialogOptions
{
    bool barrierDismissible = true;   // a tap outside or Escape closes it with no result
    QString objectName;               // given to the dialog's card
    bool atTop = false;               // at the top centre of the window instead of its centre
};

struct BottomSheetOptions
{
    bool isDismissible = true;        // a tap outside or Escape closes it with no result
    double maxHeightFraction = 0.9;   // of the area's height
    int maxWidth = 640;
    QString objectName;
};

enum class SnackBarClosedReason { Action, Dismiss, Timeout, Hide, Remove };

struct SnackBarOptions
{
    QColor background;                // invalid: the theme's inverse surface
    QColor foreground = Qt::white;
    std::chrono::milliseconds duration = std::chrono::milliseconds(4000);
    QString actionLabel;              // empty: no action
    std::function<void()> onAction;
};

struct NotificationOptions
{
    QString detail;                   // empty: title only
    std::chrono::milliseconds duration = std::chrono::milliseconds(4000);
};

// The in-window overlays of one frame: dialogs and bottom sheets (modal, over
// a dimming barrier), snack bars (bottom, one at a time, queued) and
// notifications (top right, over everything, stacked below each other).
// Layered above the pages and below the top layer (the on-screen keyboard).
// Every overlay is awaitable for its result; nothing runs a nested event loop.
//
// Content closes its own overlay with OverlayHost::close(this, value). When a dialog or sheet
// closes, the focus goes back to the widget that had it, else to the page beneath (its focus
// proxy, where it names one).
//
// While a write runs inside a dialog or sheet (core/write_once.h), it cannot be dismissed or closed
// without a result: a tap beside it, Escape, Cancel and close icons say "Saving… wait for the answer"
// instead. A second dialog or sheet of the same class over the same page is not opened (one form
// per press); dialogs that may stack set the content's kMayStack property.
class OverlayHost : public QObject
{
    Q_OBJECT
public:
    // Overlays cover `area` and follow its size.
    explicit OverlayHost(QWidget *area);
    ~OverlayHost() override;

    // The host of the frame showing `widget`; one is made on its window when none exists.
    static OverlayHost *of(QWidget *widget);
    // The application's host (the frame sets it); else the most recently made one.
    static OverlayHost *instance();
    static void setInstance(OverlayHost *host);

    QWidget *area() const { return m_area; }
    // The layer that stays above every overlay (the on-screen keyboard host).
    void setTopLayer(QWidget *layer);
    // Dialogs and sheets are reported to this navigator's observers as routes. Each
    // belongs to the page it was opened over: hidden while a page is pushed above
    // that page, closed with no result when that page leaves the stack.
    void setNavigator(Navigator *navigator);

    // Dialog: `content` centred on a card. Takes ownership.
    QCoro::Task<std::optional<QVariant>> showDialog(QWidget *content, DialogOptions options = {});
    template<typename T>
    QCoro::Task<std::optional<T>> showDialogFor(QWidget *content, DialogOptions options = {});

    // Bottom sheet: `content` at the bottom edge. Takes ownership.
    QCoro::Task<std::optional<QVariant>> showBottomSheet(QWidget *content, BottomSheetOptions options = {});
    template<typename T>
    QCoro::Task<std::optional<T>> showBottomSheetFor(QWidget *content, BottomSheetOptions options = {});

    // What a close without a result (a tap beside, Escape, Back) answers for a content that set it:
    // a form that has written closes as written however it is closed.
    static constexpr char kDismissResult[] = "dormekDismissResult";
    // Set on a content, says from then on whether a tap beside it or Escape dismisses it, in place of
    // the options' word: a form whose end page only tells a result.
    static constexpr char kDismissible[] = "dormekDismissible";
    // Closes the dialog or sheet that holds `contentOrChild` with `result`. False when none does.
    static bool close(QWidget *contentOrChild, std::optional<QVariant> result = std::nullopt);
    // Closes the top dialog or sheet.
    bool closeTop(std::optional<QVariant> result = std::nullopt);
    int modalCount() const { return int(m_modals.size()); }
    QWidget *topModalContent() const;

    // Snack bar at the bottom; answers how it closed.
    QCoro::Task<SnackBarClosedReason> showSnackBar(const QString &text, SnackBarOptions options = {});
    void hideCurrentSnackBar();                 // closes it (Hide); the next queued one follows
    void clearSnackBars();                      // closes it and drops the queue (Remove)
    QWidget *currentSnackBar() const;

    // Snack bars stand above `bar` while it is shown, so that a page's bottom bar and its main
    // button stay in reach. Lasts as long as `bar`.
    static void keepSnackBarsAbove(QWidget *bar);

    // A small card at the top right, over everything: it slides in from the right while it fades
    // in, and slides out again after the duration (counted from its start) or at once when
    // tapped; answers once it is gone. Cards shown together stack below each other.
    static constexpr std::chrono::milliseconds kNotificationMotion{300};
    QCoro::Task<> showTopRightNotification(const QColor &color, const QIcon &icon, const QString &title,
                                           NotificationOptions options = {});
    // The cards on screen (those still leaving included), top first.
    QList<QWidget *> notifications() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Modal;
    struct Snack;
    QCoro::Task<std::optional<QVariant>> openModal(QWidget *content, bool sheet, bool dismissible, int maxWidth,
                                                   double maxHeightFraction, const QString &objectName,
                                                   bool atTop = false);
    void finishModal(Modal *modal, std::optional<QVariant> result);
    // Whether a write runs inside the modal; says so to the owner when it does.
    bool holdsWrite(Modal *modal);
    bool opensTwice(const QWidget *content) const;
    void restoreFocus(QWidget *previous, quint64 ownerRouteId);
    void showNextSnack();
    void finishSnack(SnackBarClosedReason reason);
    void layoutAll();
    int snackFloor() const;
    void restack();
    void followNavigator();

    QPointer<QWidget> m_area;
    QPointer<QWidget> m_topLayer;
    QPointer<Navigator> m_navigator;
    std::list<std::unique_ptr<Modal>> m_modals;
    std::list<std::unique_ptr<Snack>> m_snackQueue;
    std::unique_ptr<Snack> m_currentSnack;
    QList<QPointer<QWidget>> m_notifications;
};

template<typename T>
QCoro::Task<std::optional<T>> OverlayHost::showDialogFor(QWidget *content, DialogOptions options)
{
    auto value = co_await showDialog(content, std::move(options));
    if (!value || !value->template canConvert<T>())
        co_return std::nullopt;
    co_return value->template value<T>();
}

template<typename T>
QCoro::Task<std::optional<T>> OverlayHost::showBottomSheetFor(QWidget *content, BottomSheetOptions options)
{
    auto value = co_await showBottomSheet(content, std::move(options));
    if (!value || !value->template canConvert<T>())
        co_return std::nullopt;
    co_return value->template value<T>();
}
