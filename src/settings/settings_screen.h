#pragma once
#include "ui/navigation/screen.h"
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QPushButton;
class QScrollArea;
class SettingsTab;

// The store settings: a banner, a row of six tab chips and the chosen tab's content, in one column
// that scrolls and refreshes the shown tab when pulled down. Every choice of a chip (the shown one
// too) and every refresh starts that tab's fetch. Each tab is a SettingsTab over a widget-free
// state of its own, made once by makeTab().
class SettingsScreen : public Screen
{
    Q_OBJECT
public:
    static inline const QString kGeneral = QStringLiteral("General");
    static inline const QString kOrders = QStringLiteral("Orders");
    static inline const QString kPayments = QStringLiteral("Payments");
    static inline const QString kPayouts = QStringLiteral("Payouts");
    static inline const QString kShipping = QStringLiteral("Shipping");
    static inline const QString kAlerts = QStringLiteral("Alerts");
    // The chips in their order; a chip's label is its tab's key.
    static const QStringList &tabLabels();
    static constexpr int kBottomBand = 80;

    explicit SettingsScreen(QString storeId, QWidget *parent = nullptr);

    QString storeId() const { return m_storeId; }
    QString selectedTab() const { return m_selected; }
    // The tab of a label; null for a tab with no content yet.
    SettingsTab *tab(const QString &label) const { return m_tabs.value(label); }
    QPushButton *chip(const QString &label) const;

    // Shows the tab and starts its fetch, also when it was shown already.
    void onTabChanged(const QString &label);
    // The pull-down refresh: the shown tab's fetch again, unless one is under way (a fast spin of the
    // wheel would otherwise send a fetch for each step).
    void refreshTab();
    // Whether the shown tab's fetch is under way.
    bool isTabLoading() const;

private:
    // The tab for a chip: its page and its fetch; null leaves the tab's area empty.
    SettingsTab *makeTab(const QString &label);
    QWidget *buildBanner();
    QWidget *buildChips(QWidget *parent);

    QString m_storeId;
    QString m_selected;
    QMap<QString, SettingsTab *> m_tabs;
    QMap<QString, QPushButton *> m_chips;
    QButtonGroup *m_chipGroup = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_pages = nullptr;   // the tabs, one shown at a time
    QWidget *m_emptyPage = nullptr;
};
