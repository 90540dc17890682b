#pragma once
#include "settings/settings_tab.h"
#include <QFrame>
#include <QList>
#include <QMap>
#include <QString>

class QLabel;
class StatePanel;
class QPushButton;
class QVBoxLayout;
class PosWorkflowModel;
class StoreProfileModel;
class KycTile;
namespace Kit {
class Tone;
}

// The "General" tab: the store's registered profile in read-only cards, the KYC documents with
// the upload of the missing ones, and the counter customer workflow card.
class GeneralTab : public SettingsTab
{
    Q_OBJECT
public:
    explicit GeneralTab(QString storeId, QWidget *parent = nullptr);

    StoreProfileModel *profile() const { return m_profile; }
    PosWorkflowModel *workflow() const { return m_workflow; }
    void startFetch() override;
    bool isLoading() const override;

private:
    void showState();
    void buildProfile();
    QWidget *buildPendingNotice();
    QWidget *buildIdentityCard();
    QWidget *buildInfoCard(const QString &name, QStringView icon, Kit::Tone accent);
    QWidget *buildBrandingCard();
    QWidget *buildKycCard();
    QWidget *buildGstCard();
    QWidget *buildWorkflowCard();
    void showKyc();
    void showWorkflow();

    StoreProfileModel *m_profile = nullptr;
    PosWorkflowModel *m_workflow = nullptr;
    StatePanel *m_panel = nullptr;   // loading, failure with Retry, or the content
    QWidget *m_contentPage = nullptr;
    QVBoxLayout *m_profileLayout = nullptr;
    int m_shownRevision = 0;   // no record is shown before one arrives
    QList<KycTile *> m_tiles;
    QLabel *m_kycCount = nullptr;
    QPushButton *m_submit = nullptr;
    QList<QPushButton *> m_workflowRows;
};

// One KYC document: its picture area, corner mark, label and its one button ("Upload" or "View").
class KycTile : public QFrame
{
    Q_OBJECT
public:
    enum class State { Missing, Uploaded, Picked };
    KycTile(QString key, QString label, QWidget *parent = nullptr);
    QString key() const { return m_key; }
    State state() const { return m_state; }
    QPushButton *button() const { return m_button; }
    // Shows the tile for a picked file (its path), else the uploaded address, else missing.
    void showDocument(const QString &pickedPath, const QString &url);

Q_SIGNALS:
    void uploadRequested(const QString &key);

private:
    QString m_key;
    QString m_label;
    QString m_url;
    QString m_picked;
    State m_state = State::Missing;
    bool m_shownOnce = false;
    QWidget *m_picture = nullptr;
    QLabel *m_mark = nullptr;
    QPushButton *m_button = nullptr;
};
