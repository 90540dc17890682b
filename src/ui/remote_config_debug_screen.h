#pragma once
#include "ui/navigation/screen.h"
#include <QStringView>
#include <chrono>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

// Diagnostic page of the remote settings: their status, every setting with its
// current value, and a forced fetch. Reached only through its named route.
class RemoteConfigDebugScreen : public Screen
{
    Q_OBJECT
public:
    explicit RemoteConfigDebugScreen(QWidget *parent = nullptr);

    static constexpr std::chrono::milliseconds kSpinnerFrame{80};

    // The settings as last loaded (Screen::data() holds the same map).
    const Json &configData() const { return data(); }
    bool isRefreshing() const { return m_isRefreshing; }
    QString statusText() const { return m_statusText; }

    void loadConfigData();
    QCoro::Task<> forceRefresh();

private:
    void rebuild();
    void rebuildValues();
    void rebuildParameterCards();
    QFrame *buildParameterCard(const QString &title, const QString &value, QStringView iconPath);
    void showSnackBar(const QString &text, const QColor &background);

    bool m_isRefreshing = false;
    QString m_statusText;
    int m_spinnerAngle = 0;

    QToolButton *m_refreshAction = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_lastRefreshLabel = nullptr;
    QFrame *m_refreshingCard = nullptr;
    QVBoxLayout *m_valuesLayout = nullptr;
    QWidget *m_values = nullptr;
    QVBoxLayout *m_parameterLayout = nullptr;
    QWidget *m_parameterCards = nullptr;
    QPushButton *m_forceRefreshButton = nullptr;
    QTimer *m_spinnerTimer = nullptr;
};
