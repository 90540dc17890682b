#pragma once
#include "core/json.h"
#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>

class QScrollArea;
class QStackedLayout;
class QBoxLayout;
class QVariantAnimation;

// One category of the menu: a sidebar tile or a chip, painted, its name as its text
// (what assistive technology reads); checked while it is the selected category.
class PosCategoryTile : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kChangeDuration{200};
    static constexpr int kSidebarMaxLines = 3;
    static constexpr int kChipHeight = 36;

    PosCategoryTile(QString categoryId, const QString &name, bool chip, QWidget *parent = nullptr);

    QString categoryId() const { return m_categoryId; }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    // Sidebar tiles: 14 pixels when the menu is wide, 12 otherwise.
    void setWide(bool wide);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !m_chip; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The selection is the catalogue's to change: a tap checks nothing by itself.
    void nextCheckState() override {}

private:
    QFont nameFont(bool bold) const;

    QString m_categoryId;
    QString m_name;   // as the back-end wrote it; text() holds it with its "&" doubled
    bool m_chip;
    bool m_wide = true;
    double m_selection = 0;   // 0 plain, 1 selected; animated between
    QVariantAnimation *m_change;
};

// The counter's category menu: a sidebar of tiles on the left, or a strip of chips on
// top. While the categories load it holds a small spinner; after a failure an error icon
// and a retry control. Choosing a category is forwarded, never acted on here.
class PosCategoryMenu : public QWidget
{
    Q_OBJECT
public:
    enum class Form { Sidebar, Chips };

    static constexpr int kChipSpacing = 8;
    static constexpr int kChipStripHeight = 56;
    // A chosen sidebar tile scrolls to the middle this long after the tap, over this long.
    static constexpr std::chrono::milliseconds kScrollIntoViewDelay{300};
    static constexpr std::chrono::milliseconds kScrollIntoViewDuration{300};

    explicit PosCategoryMenu(QWidget *parent = nullptr);

    // The name with its first character in upper case, the rest unchanged.
    static QString capitalizeCategoryName(const QString &name);

    Form form() const { return m_form; }
    void setForm(Form form);
    bool isWide() const { return m_wide; }
    void setWide(bool wide);

    // What the menu shows: the categories in order and the selected id, or the loading
    // state, or the failure (its words are the product area's: the strip is too narrow).
    void showCategories(const Json &categories, const std::optional<QString> &selectedId, bool loading, bool failed);

    QList<PosCategoryTile *> tiles() const;
    PosCategoryTile *tileFor(const QString &categoryId) const;

Q_SIGNALS:
    void categoryChosen(const QString &categoryId);
    void retryRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildTiles();
    void applySelection();
    void scrollTileToMiddle(const QString &categoryId);

    Form m_form = Form::Sidebar;
    bool m_wide = true;
    Json m_categories = Json::array();
    std::optional<QString> m_selectedId;

    QStackedLayout *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QBoxLayout *m_listLayout = nullptr;
    QVariantAnimation *m_scrollAnimation = nullptr;
};
