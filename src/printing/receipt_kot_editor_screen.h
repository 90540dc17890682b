#pragma once
#include "printing/receipt_kot_editor_model.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QPointer>

class LayoutEditorPage;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

// "Print Layouts": the bill and kitchen-ticket layouts edited side by side in two tabs, each with its
// printer settings, dividers, reorderable sections and a live preview. Nothing is stored until Save.
class ReceiptKotEditorScreen : public Screen
{
    Q_OBJECT
public:
    explicit ReceiptKotEditorScreen(QWidget *parent = nullptr);

    ReceiptKotEditorModel *model() const { return m_model; }
    LayoutEditorPage *page(ReceiptKotEditorModel::Tab tab) const { return m_pages.value(tab); }

    // Back: with unsaved changes, asks "Unsaved Changes" (Discard, Save & Exit; a tap outside stays).
    QCoro::Task<bool> willPop() override;

    QCoro::Task<> saveConfigs();
    QCoro::Task<> resetConfig(ReceiptKotEditorModel::Tab tab);
    QCoro::Task<> showSectionSettings(ReceiptKotEditorModel::Tab tab, QString sectionId);

protected:
    // The layouts are stored on this machine: the load reads them into the model.
    void apply(Json data) override;

private:
    void showModel();
    void showMenu();
    QCoro::Task<> goBack();

    ReceiptKotEditorModel *m_model;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_stack = nullptr;
    QList<LayoutEditorPage *> m_pages;
    QPushButton *m_saveButton = nullptr;
    QToolButton *m_menuButton = nullptr;
};

// The content of one tab: the cards of one layout and its preview.
class LayoutEditorPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnWidth = 800;

    LayoutEditorPage(ReceiptKotEditorScreen *screen, ReceiptKotEditorModel::Tab tab, QWidget *parent = nullptr);

    // Shows the layout as it now stands.
    void refresh();
    class LayoutPreview *preview() const { return m_preview; }
    bool isTwoColumns() const { return m_twoColumns; }
    // The section items' ids in their shown order.
    QStringList shownSectionIds() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void rebuildSections();
    void arrange(bool twoColumns);
    QWidget *card(const QString &name, QStringView icon, const QString &title, QWidget *trailing = nullptr);

    ReceiptKotEditorScreen *m_screen;
    ReceiptKotEditorModel::Tab m_tab;
    bool m_built = false;
    bool m_twoColumns = false;
    QWidget *m_leftColumn = nullptr;
    class QVBoxLayout *m_leftLayout = nullptr;
    class QScrollArea *m_rightScroll = nullptr;
    class QVBoxLayout *m_rightLayout = nullptr;
    QWidget *m_previewCard = nullptr;
    class LayoutPreview *m_preview = nullptr;
    class QCheckBox *m_autoCut = nullptr;
    QWidget *m_feedTile = nullptr;
    class QSlider *m_feedSlider = nullptr;
    class QLabel *m_feedBadge = nullptr;
    class QComboBox *m_fontSize = nullptr;
    class QSlider *m_dpiSlider = nullptr;
    class QLabel *m_dpiBadge = nullptr;
    class QComboBox *m_paperWidth = nullptr;
    class QCheckBox *m_showBreak = nullptr;
    QWidget *m_styleSelector = nullptr;
    QList<QPushButton *> m_styleBoxes;
    class QVBoxLayout *m_sectionsLayout = nullptr;
    QList<QWidget *> m_sectionItems;
    // Dragging a section by its handle.
    int m_dragFrom = -1;
    QWidget *m_dropMarker = nullptr;
};
