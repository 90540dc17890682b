#pragma once
#include "settings/settings_tab.h"
#include <QList>

class QLabel;
class StatePanel;
class QPushButton;
class AlertSettingsModel;
class ToggleSwitch;

// The "Alerts" tab: the store's nine switches in three groups; each change is sent at once.
class AlertsTab : public SettingsTab
{
    Q_OBJECT
public:
    explicit AlertsTab(QString storeId, QWidget *parent = nullptr);

    AlertSettingsModel *model() const { return m_model; }
    void startFetch() override;
    bool isLoading() const override;

private:
    QWidget *buildGroups();
    void showState();

    AlertSettingsModel *m_model = nullptr;
    StatePanel *m_panel = nullptr;   // loading, failure with Retry, or the content
    QWidget *m_switchesPage = nullptr;
    struct Tile
    {
        QString key;
        QPushButton *tile = nullptr;
        ToggleSwitch *toggle = nullptr;
    };
    QList<Tile> m_tiles;
};
