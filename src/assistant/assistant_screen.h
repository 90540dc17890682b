#pragma once
#include "assistant/assistant_state.h"
#include "core/latest_only.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class CSSLoader;
class QLabel;
class QPushButton;
class QToolButton;
class WebViewController;
namespace Kit { class Tone; }

// The hosted assistant page over the whole dashboard: the microphone step, then the page in a
// web view under an animated loader until it has loaded, or an error view with "Retry".
class AssistantScreen : public QWidget
{
    Q_OBJECT
public:
    AssistantScreen(QString storeId, std::function<void()> onClose, QWidget *parent = nullptr);
    ~AssistantScreen() override;

    // Ends the page's connection and blanks the view; the dashboard calls it by name when it hides
    // the screen, and the screen itself when it goes.
    Q_INVOKABLE void stopAssistant();

    const AssistantState &state() const { return m_state; }
    WebViewController *webViewController() const { return m_controller.get(); }
    CSSLoader *loader() const { return m_loader; }
    QWidget *errorView() const { return m_errorView; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QCoro::Task<> checkPermissionAndStart();
    QCoro::Task<> initWebView();
    void startWebView();
    void refreshWebView();
    void showPermissionDeniedDialog();
    void rebuild();
    void placeLayers();
    QToolButton *buildFloatingButton(const QString &label, QStringView icon, Kit::Tone iconColor);
    QWidget *buildErrorWidget();

    QString m_storeId;
    std::function<void()> m_onClose;
    AssistantState m_state;
    std::unique_ptr<WebViewController> m_controller;
    std::optional<QString> m_accessToken;
    std::optional<QString> m_userId;
    LatestOnly m_starts;
    bool m_destroying = false;
    bool m_stopped = false;

    QWidget *m_loaderLayer = nullptr;
    CSSLoader *m_loader = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_buttonRow = nullptr;
    QToolButton *m_exitButton = nullptr;
    QToolButton *m_retryButton = nullptr;
    QPushButton *m_errorRetry = nullptr;
    QPointer<QWidget> m_permissionDialog;
};
