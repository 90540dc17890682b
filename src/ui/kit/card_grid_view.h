#pragma once
#include <QAbstractItemView>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QRectF>
#include <QStyledItemDelegate>
#include <optional>

class QAccessibleInterface;

// One control a delegate paints on a card (add, plus, minus, edit, remove, details).
struct CardControl
{
    int action = 0;        // what it does, in the delegate's own numbers; one control per action on a card
    QString name;          // what assistive technology reads: "Increase quantity"
    QRectF rect;           // where it stands, in the viewport, inside the card
    int key = 0;           // a key that presses it on the current card (Qt::Key_Plus); 0 for none
    bool enabled = true;   // a greyed control is still read out, but does nothing
};

// Paints the cards of a CardGridView and names the controls it paints on them, so that
// the keyboard and assistive technology reach what the mouse reaches.
class CardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The controls on `index`'s card standing at `card`, in the order Tab visits them.
    virtual QList<CardControl> controls(const QRect &card, const QModelIndex &index) const;

protected:
    // An icon drawn once for each size, colour and pixel ratio: cards repaint it on every scroll.
    QPixmap icon(QStringView path, int size, const QColor &color, qreal ratio) const;

private:
    mutable QHash<QString, QPixmap> m_icons;
};

// Painted cards of a one-column model, in rows of columns placed by arithmetic: no widget
// per card, so thousands of records lay out, filter and scroll at once. A subclass says
// where the cards stand for a width (cardLayout); its CardDelegate paints them.
//
// Mouse: a tap counts where it was pressed and released on the same control, or on the
// card outside its controls (the card's own tap: cardActivated). The delegate gets the
// hovered card as State_MouseOver and the pressed one as State_Sunken; the pointer shows a
// hand over what a tap would press (unless setHandCursor(false)).
//
// Keyboard, as a cashier at the counter uses it:
// - the arrows move between cards, Home and End to the first and the last, Page Up and
//   Page Down by a screenful;
// - Enter or Space presses the focused control, or taps the current card when none is;
// - Tab and Shift+Tab step through the current card's controls (the card itself first);
//   past the last one, or back before the card, the focus leaves the grid as usual, and
//   Shift+Tab into the grid lands on the current card's last control;
// - a control's key (+ and - for the quantity steppers, main keys or keypad) presses it on
//   the current card at once.
//
// Assistive technology reads the view as a list of cards (each card's
// Qt::AccessibleTextRole, else its display text); each card holds its controls as buttons
// with their names and a press action, and a card that can be tapped has a press action too.
class CardGridView : public QAbstractItemView
{
    Q_OBJECT
public:
    // Where the cards stand for a viewport width; content coordinates.
    struct Layout
    {
        int columns = 1;
        double cellWidth = 0;
        double cellHeight = 0;
        double spacingX = 0;
        double spacingY = 0;
        double left = 0;
        double top = 0;
        double bottom = 0;   // below the last card (after any footer)
        // One column of cards as tall as cardHeight() says (cellHeight unused), for cards that differ.
        bool varying = false;
    };

    // Columns filling `width` within `margin` on every side, `spacing` apart both ways: one
    // for every `maxCellWidth` and its spacing, a part counting whole (so a cell may grow past
    // `maxCellWidth` by up to the spacing); one column at the least.
    static Layout columnsForWidth(int width, double maxCellWidth, double cellHeight, double spacing, double margin);

    explicit CardGridView(QWidget *parent = nullptr);
    ~CardGridView() override;

    // The layout at the view's current width.
    Layout currentLayout() const { return cardLayout(viewportSize().width()); }

    // The controls on a card as it stands now.
    QList<CardControl> controls(const QModelIndex &index) const;
    // The action of the current card's control that has the keyboard focus; none while the card has it.
    std::optional<int> focusedControl() const;
    // Moves the keyboard focus to the current card's control of `action` (none: to the card).
    void setFocusedControl(std::optional<int> action);
    // Presses a card's control as a tap would; a missing or greyed control does nothing.
    bool triggerControl(const QModelIndex &index, int action);
    // The card's own tap; nothing when the card cannot be tapped.
    void activateCard(const QModelIndex &index);

    void setModel(QAbstractItemModel *model) override;
    void reset() override;
    // Also measures a varying layout's cards again (they changed height).
    void doItemsLayout() override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

Q_SIGNALS:
    // A tap on a card outside its controls, or Enter or Space on the card itself.
    void cardActivated(const QModelIndex &index);
    // A control pressed by a tap, a key or assistive technology.
    void controlTriggered(const QModelIndex &index, int action);

protected:
    // Where the cards stand in a viewport this wide (none: no cells).
    virtual Layout cardLayout(int) const { return {}; }
    // Room below the cards for what follows them (a paging footer), above Layout::bottom.
    virtual int footerHeight() const { return 0; }
    // The height of a card of a varying layout in cells `width` wide.
    virtual int cardHeight(int, int) const { return 0; }
    // Whether the card's own tap means anything (the pointer shows a hand over it).
    virtual bool isCardActivatable(const QModelIndex &) const { return true; }
    // The size the cards are laid out in (the viewport's).
    virtual QSize viewportSize() const { return viewport()->size(); }

    // Lines scrolled by the wheel and the arrows of the scroll bar move this far.
    void setScrollStep(int pixels);
    // Whether the pointer shows a hand over what a tap would press (on by default).
    void setHandCursor(bool shown) { m_handCursor = shown; }
    int count() const;
    // A card's rectangle in content coordinates, whole pixels.
    QRect cardRect(int row, const Layout &layout) const;
    // The content y just below the last card.
    int cardsBottom(const Layout &layout) const;
    int contentHeight() const;

    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection &) const override { return {}; }
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    class ViewAccessible;
    class CardAccessible;
    class ControlAccessible;
    static QAccessibleInterface *accessibleFactory(const QString &className, QObject *object);

    // What a point of the viewport meets: a card and one of its controls, or the card itself.
    struct Target
    {
        QPersistentModelIndex card;
        std::optional<int> action;
        bool operator==(const Target &other) const { return card == other.card && action == other.action; }
    };
    Target targetAt(const QPointF &point) const;
    bool isTappable(const Target &target) const;
    CardDelegate *cardDelegate(const QModelIndex &index) const;
    // The current card's controls that Tab visits (the enabled ones).
    QList<CardControl> tabStops() const;
    void cardsChanged();
    // A varying layout's content y of each card's top, and one past the last card, for the layout's width.
    const QList<int> &cardTops(const Layout &layout) const;
    // The row of a varying layout standing at content y (the nearest at either end).
    int rowAtY(int y, const Layout &layout) const;
    void setHovered(const Target &target);
    void notifyFocus();

    std::optional<int> m_focusedAction;
    int m_scrollStep = 20;
    bool m_handCursor = true;
    QList<QMetaObject::Connection> m_modelConnections;
    Target m_pressed;
    Target m_hovered;
    // Bumped whenever rows come, go or move: the accessible cards of before stand for other records.
    int m_generation = 0;
    mutable QList<int> m_tops;
    mutable double m_topsWidth = -1;   // -1: to be measured again
};
