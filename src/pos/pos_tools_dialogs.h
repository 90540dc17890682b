#pragma once
#include "ui/overlays/form_dialog.h"
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class MenuSyncModel;
class PosCatalogue;
class QAbstractButton;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The counter's tools sheet for narrow windows: the four settings of the banner as rows.
// Tapping a row closes the sheet and answers which tool to open.
class PosToolsSheet : public QWidget
{
    Q_OBJECT
public:
    enum Tool { LayoutSettings, MenuSync, PrintSettings, CustomerWorkflow };

    explicit PosToolsSheet(QWidget *parent = nullptr);
    static QCoro::Task<std::optional<Tool>> open(QWidget *context);
};

// "Layout Settings": where the categories sit, the sidebar width, the card size, text-only
// cards, the checkout options style and the on-screen keyboard. Choices go into the
// counter's fields when the dialog closes; only "Apply Changes" stores them (all six keys).
// The checkout options style is set and stored at once.
class PosLayoutSettingsDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kNarrowAtMost = 600;   // "Small" cards are off beside a sidebar
    static constexpr double kSmallCard = 180;
    static constexpr double kNormalCard = 220;
    // Wide enough for every section's line; the overlay narrows it on a narrow window.
    static constexpr int kPreferredWidth = 520;

    // `windowWidth`: the counter's width when the dialog opens.
    PosLayoutSettingsDialog(PosCatalogue *catalogue, double windowWidth, QWidget *parent = nullptr);
    ~PosLayoutSettingsDialog() override;
    static QCoro::Task<> open(QWidget *context, PosCatalogue *catalogue);

    void apply();

    QSize sizeHint() const override;

private:
    void refresh();
    void pushDraftToCounter();
    QPushButton *chip(const QString &label, const QString &objectName, std::function<void()> onTap);
    QWidget *section(const QString &title, const QString &subtitle, QWidget *child);

    QPointer<PosCatalogue> m_catalogue;
    double m_windowWidth;
    QString m_categoryLayout;
    double m_categorySize;
    double m_productCardSize;
    bool m_textOnlyMode;
    bool m_useOnscreenKeyboard;
    QList<QPair<QPushButton *, std::function<bool()>>> m_chips;
    QPushButton *m_smallChip = nullptr;
    QLabel *m_smallNote = nullptr;
    QCheckBox *m_textOnlySwitch = nullptr;
    QCheckBox *m_keyboardSwitch = nullptr;

};

// "Sync Menu from Image": pick a menu image or PDF, upload it, follow the job and list what
// was synced. A tap outside does not close it. The upload is the form's write ("Start Sync"); once
// it was sent the dialog ends on a page of its own: the job followed to its result and "Done —
// Refresh Store", or what went wrong, with "Start Sync" again where a new upload may go.
class MenuSyncDialog : public FormDialog
{
    Q_OBJECT
public:
    MenuSyncDialog(QString storeId, QWidget *parent = nullptr);
    ~MenuSyncDialog() override;
    // Answers true once an upload was taken or may have been: the counter reloads its products.
    static QCoro::Task<bool> open(QWidget *context, QString storeId);

    MenuSyncModel *model() const { return m_model; }
    // Wide enough for its title on one line and the synced items' names.
    QSize sizeHint() const override;

protected:
    std::variant<QString, Saving> prepareSave() override;
    void showEnd(const WriteResult<std::optional<QString>> &result) override;

private:
    void refresh();
    QHBoxLayout *addFoot(QVBoxLayout *page, const QString &closeName, const QString &startName);

    MenuSyncModel *m_model;
    QPushButton *m_pickArea = nullptr;
    QLabel *m_statusIcon = nullptr;
    QWidget *m_statusSpinner = nullptr;
    QLabel *m_statusText = nullptr;
    QWidget *m_results = nullptr;
    QVBoxLayout *m_resultsLayout = nullptr;
    QList<QPushButton *> m_startButtons;   // the form's page's, and the end page's after an error
    QPushButton *m_refreshButton = nullptr;
    static constexpr int kPreferredWidth = 460;
};
