#pragma once
#include "ui/navigation/screen.h"
#include <QList>
#include <QMargins>
#include <chrono>
#include <functional>
#include <optional>

class PageLoader;
class QAbstractItemView;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace Kit {
class Banner;
class StatBox;

// The register/list screen's shell: the header (banner, SEARCH with its search row, REFRESH), the body
// (stat boxes in a grid that follows the width, the list in its place with the empty state) and the
// paging (the spinner under the list while a further page comes, the next page near the end, pull to
// refresh). A list page is a shell over a PageLoader: followPages() makes the list's first page the
// page's load (Screen::setPageLoader). A screen keeps its columns or cards, its filters and its own actions.
class ListShell : public Screen
{
    Q_OBJECT
public:
    ~ListShell() override;

    QLineEdit *searchField() const { return m_searchField; }
    QToolButton *searchButton() const { return m_searchButton; }
    bool isSearchOpen() const { return m_searchOpen; }
    void setSearchDelay(std::chrono::milliseconds delay);
    // SEARCH: opens the row (focus in its field), or closes it, empties it and asks searchChanged("").
    void toggleSearch();
    // Wide from setWideFrom()'s width: the stat boxes' wide places, and widthChanged(true).
    virtual bool isWide() const;

protected:
    explicit ListShell(QWidget *parent = nullptr);

    struct Search
    {
        QString placeholder;
        QString accessibleName;   // empty: the placeholder speaks for the field
        std::chrono::milliseconds delay{0};   // typing asks after this pause (Return at once); 0: Return only
        QMargins margins{16, 10, 16, 4};
    };
    struct StatPlace
    {
        StatBox *box = nullptr;
        int row = 0;
        int column = 0;
        int rowSpan = 1;
        int columnSpan = 1;
    };

    // The banner at the header's top, titled with title(); a screen adds its Back (Banner::addBack) or menu.
    Banner *addBanner(const QString &objectName, QWidget *subtitle);
    Banner *banner() const { return m_banner; }
    // The small spaced capitals over a banner's title ("TAX CONFIGURATION").
    static QLabel *tag(const QString &text, const QString &objectName, const QColor &color);
    // SEARCH in the banner, and its row under the banner.
    QToolButton *addSearch(const Search &search);
    // REFRESH in the banner: reloads.
    QToolButton *addRefresh();
    QVBoxLayout *headerLayout() const { return m_headerLayout; }
    // The body: margins 16, 12, 16, 8 and 10 between its parts unless the screen sets its own.
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }
    QWidget *body() const { return m_body; }

    void setWideFrom(int width) { m_wideFrom = width; }
    // A stat box in the stats row (added to the body where the first one is made).
    StatBox *addStat(const QString &label, QStringView icon, const QColor &color, bool hero, const QString &objectName);
    QWidget *statsRow() const { return m_stats; }
    // Where the boxes stand, wide and narrow; the columns they use share the width equally.
    void setStatPlaces(QList<StatPlace> wide, QList<StatPlace> narrow);

    // The list (with the empty state in its place while setEmpty(true), when given), stretched.
    void addList(QWidget *list, const std::optional<EmptyState> &empty);
    // Pull to refresh on the views (a list loaded whole).
    void pullToRefresh(const QList<QAbstractItemView *> &views);
    // The page's load is the loader's first page (Screen::setPageLoader), and its paging: pull to refresh and
    // the next page near the end of the views, a new first page shown from the top, the spinner under the list
    // while a further page comes (`hasRows`), and a further page's failure in a snack bar (pageFailureText).
    void followPages(PageLoader *loader, const QList<QAbstractItemView *> &views, std::function<bool()> hasRows,
                     int loadAhead = -1);

    // The search asked: after the pause, on Return, or "" when the row closes. The default reloads.
    virtual void searchChanged(const QString &text);
    virtual void searchToggled(bool open);
    // The width changed (wide: isWide()); the screen turns its views.
    virtual void widthChanged(bool wide);
    virtual QString pageFailureText(std::exception_ptr error) const;
    // Places the stat boxes and asks widthChanged(); a screen calls it once its parts are made.
    void relayout();

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pullEmptyPanel();
    void placeStats(const QList<StatPlace> &places);

    QVBoxLayout *m_headerLayout = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    QWidget *m_emptyPanel = nullptr;   // the list's empty state, pulled down to refresh as the list is
    bool m_emptyPulls = false;
    Banner *m_banner = nullptr;
    QToolButton *m_searchButton = nullptr;
    QWidget *m_searchRow = nullptr;
    QLineEdit *m_searchField = nullptr;
    QTimer *m_searchTimer = nullptr;
    bool m_searchOpen = false;
    QWidget *m_stats = nullptr;
    QGridLayout *m_statsGrid = nullptr;
    QList<StatPlace> m_wideStats;
    QList<StatPlace> m_narrowStats;
    std::optional<bool> m_statsWide;
    int m_wideFrom = 768;
};

} // namespace Kit
