/*
 * Draws a scrolling grid of cards from an item model and turns taps, keys and accessibility
 * presses into cardActivated and controlTriggered. Geometry comes from a Layout through cardRect,
 * which painting, hit-testing and scrolling share; subtracting the scroll value turns content
 * coordinates into viewport ones. Cards share one height or, in a varying layout, stand in one
 * column at tops cached by cardTops. Row changes go through cardsChanged, which drops that cache
 * and raises m_generation, so accessibility objects made for older rows turn invalid. Controls
 * come from the card's CardDelegate and are known by action number.
 */
#include "ui/kit/card_grid_view.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// The ring round a control that has the keyboard focus.
constexpr double kControlRingWidth = 2;
// The ring's line is centred this far outside the control, so at a width of 2 it covers the strip
// from 1 to 3 pixels out.
constexpr double kControlRingGap = 2;
constexpr double kControlRingRadius = 8;

// The first match wins, so action numbers have to differ within one card. An empty result means
// the card does not have that control now, which callers treat as a normal case.
std::optional<CardControl> findControl(const QList<CardControl> &controls, int action)
{
    for (const CardControl &control : controls)
        if (control.action == action)
            return control;
    return std::nullopt;
}

QRect globalRect(const QWidget *viewport, const QRect &rect)
{
    // Viewport to screen is a plain shift, so mapping the corner is enough and the size carries
    // over.
    return QRect(viewport->mapToGlobal(rect.topLeft()), rect.size());
}

// The cursor actions are protected in QAbstractItemView; this only names them.
struct Cursor : QAbstractItemView
{
    using QAbstractItemView::CursorAction;
    using QAbstractItemView::MoveUp, QAbstractItemView::MoveDown, QAbstractItemView::MoveLeft,
        QAbstractItemView::MoveRight, QAbstractItemView::MovePrevious, QAbstractItemView::MoveNext,
        QAbstractItemView::MoveHome, QAbstractItemView::MoveEnd, QAbstractItemView::MovePageUp,
        QAbstractItemView::MovePageDown;
};

// The row a cursor action moves to from `row` in rows of `columns`, within 0..rows-1; rows > 0.
int movedRow(Cursor::CursorAction action, int row, int rows, int columns, int perPage)
{
    // Up and Down keep the column or stay put: with 10 rows in 4 columns, Down from row 5 gives 9,
    // but from 7 it would reach 11 and so stays at 7. Left and Right run on across line ends, from
    // 3 to 4.
    switch (action) {
    case Cursor::MoveUp:
        row = row >= columns ? row - columns : row;
        break;
    case Cursor::MoveDown:
        row = row + columns < rows ? row + columns : row;
        break;
    case Cursor::MoveLeft:
    case Cursor::MovePrevious:
        row -= 1;
        break;
    case Cursor::MoveRight:
    case Cursor::MoveNext:
        row += 1;
        break;
    case Cursor::MoveHome:
        row = 0;
        break;
    case Cursor::MoveEnd:
        row = rows - 1;
        break;
    case Cursor::MovePageUp:
        row -= perPage;
        break;
    case Cursor::MovePageDown:
        row += perPage;
        break;
    }
    // Stops Left at row 0 and a page step at either end. With no rows the upper bound would be -1,
    // below the lower one, which std::clamp does not allow.
    return std::clamp(row, 0, rows - 1);
}

// The scroll value that shows `card` (content coordinates) as `hint` asks, `margin` clear of the edge.
int scrollValueFor(const QRect &card, int current, int viewportHeight, int margin, QAbstractItemView::ScrollHint hint)
{
    switch (hint) {
    case QAbstractItemView::PositionAtTop:
        return card.top() - margin;
    case QAbstractItemView::PositionAtBottom:
        // QRect::bottom() is the last pixel inside, hence the 1. A card from 500 to 699 in a
        // viewport of 600 with a margin of 10 gives 110, so the view ends at 710, 10 pixels past
        // the card.
        return card.bottom() + margin - viewportHeight + 1;
    case QAbstractItemView::PositionAtCenter:
        return card.center().y() - viewportHeight / 2;
    case QAbstractItemView::EnsureVisible:
        // The top is tested first, so a card that sticks out at both ends is aligned by its top.
        if (card.top() < current)
            return card.top() - margin;
        if (card.bottom() >= current + viewportHeight)
            return card.bottom() + margin - viewportHeight + 1;
        return current;
    }
    return current;
}

} // namespace

// A delegate that does not override this has cards without controls: a tap anywhere on them is a
// tap on the card.
QList<CardControl> CardDelegate::controls(const QRect &, const QModelIndex &) const { return {}; }

QPixmap CardDelegate::icon(QStringView path, int size, const QColor &color, qreal ratio) const
{
    // The key holds the address of the path's characters, not their text. Paths must therefore
    // stay in place unchanged while the delegate lives, as constants do; the same text at another
    // address gets an entry of its own. The ratio is part of the key, so screens of different
    // scale do not share a pixmap.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(quintptr(path.data())).arg(size).arg(color.rgba()).arg(ratio);
    auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return *it;
    return *m_icons.insert(key, svgIconPixmap(path, size, color, ratio));
}

// ---- what assistive technology reads ----

// A control of one card: a button with the control's name and a press action.
class CardGridView::ControlAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Keeps numbers instead of the control itself, because the delegate builds its controls anew
    // at each request. control() looks the current one up, so name, place and enabled state follow
    // the card.
    ControlAccessible(CardGridView *view, int row, int generation, int action)
        : m_view(view), m_row(row), m_generation(generation), m_action(action)
    {
    }

    bool isValid() const override { return control().has_value(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // Goes through the view's own child lookup, which returns the registered card object;
        // CardAccessible::indexOfChild relies on that by comparing pointers.
        QAccessibleInterface *view = m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
        return view ? view->child(m_row) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const std::optional<CardControl> c = control();
        return c && t == QAccessible::Name ? c->name : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        const std::optional<CardControl> c = control();
        return c ? globalRect(m_view->viewport(), c->rect.toAlignedRect()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        const std::optional<CardControl> c = control();
        if (!c) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.disabled = !c->enabled || !m_view->isEnabled();
        // An empty m_focusedAction equals no action number, so a control does not claim the focus
        // while the card itself has it.
        s.focused = m_view->hasFocus() && m_view->currentIndex() == index() && m_view->m_focusedAction == m_action;
        s.offscreen = !m_view->viewport()->rect().intersects(c->rect.toAlignedRect());
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // triggerControl checks the enabled state again, so pressing a disabled control does
        // nothing.
        if (name == pressAction() && isValid())
            m_view->triggerControl(index(), m_action);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        const std::optional<CardControl> c = control();
        // A key of 0 stands for a control without a shortcut.
        if (name != pressAction() || !c || c->key == 0)
            return {};
        return {QKeySequence(c->key).toString(QKeySequence::NativeText)};
    }

    int action() const { return m_action; }

private:
    // Call this after a validity check: it uses the view and its model without testing either for
    // null.
    QModelIndex index() const { return m_view->model()->index(m_row, 0, m_view->rootIndex()); }
    std::optional<CardControl> control() const
    {
        // The generation settles whether m_row still means the same card; after rows changed, the
        // same number may belong to another one. A row below count() also proves that there is a
        // model.
        if (!m_view || m_generation != m_view->m_generation || m_row >= m_view->count())
            return std::nullopt;
        return findControl(m_view->controls(index()), m_action);
    }

    QPointer<CardGridView> m_view;
    int m_row;
    int m_generation;
    int m_action;
};

// One card: a list item read by its accessible text, holding its controls.
class CardGridView::CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CardAccessible(CardGridView *view, int row, int generation) : m_view(view), m_row(row), m_generation(generation) {}
    ~CardAccessible() override
    {
        // The accessibility registry owns the control objects once they are registered, so the
        // card gives them up by id. Without this they would outlive the card that made them.
        for (QAccessible::Id id : std::as_const(m_controls))
            QAccessible::deleteAccessibleInterface(id);
    }

    bool isValid() const override { return m_view && m_generation == m_view->m_generation && m_row < m_view->count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    int childCount() const override { return isValid() ? int(m_view->controls(index()).size()) : 0; }
    QAccessibleInterface *child(int i) const override
    {
        if (!isValid())
            return nullptr;
        const QList<CardControl> controls = m_view->controls(index());
        if (i < 0 || i >= controls.size())
            return nullptr;
        const int action = controls[i].action;
        // An action not asked for before gives id 0, which finds nothing, so the object is made
        // below. Later calls return the same object, which lets a reader keep hold of a control
        // between questions.
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(m_controls.value(action)))
            return known;
        auto *control = new ControlAccessible(m_view, m_row, m_generation, action);
        m_controls.insert(action, QAccessible::registerAccessibleInterface(control));
        return control;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *control = dynamic_cast<const ControlAccessible *>(child);
        // Refuses a child of another kind or of another card, since action numbers alone do not
        // tell cards apart.
        if (!control || !isValid() || child->parent() != this)
            return -1;
        const QList<CardControl> controls = m_view->controls(index());
        for (int i = 0; i < controls.size(); ++i)
            if (controls[i].action == control->action())
                return i;
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isValid())
            return nullptr;
        // Readers ask in screen coordinates, while control rectangles are relative to the viewport
        // and already include the scrolling.
        const QPointF point = m_view->viewport()->mapFromGlobal(QPoint(x, y));
        const QList<CardControl> controls = m_view->controls(index());
        for (int i = 0; i < controls.size(); ++i)
            if (controls[i].rect.contains(point))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!isValid() || !m_view->hasFocus() || m_view->currentIndex() != index() || !m_view->m_focusedAction)
            return nullptr;
        const QList<CardControl> controls = m_view->controls(index());
        for (int i = 0; i < controls.size(); ++i)
            if (controls[i].action == *m_view->m_focusedAction)
                return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const QModelIndex card = index();
        const QString spoken = card.data(Qt::AccessibleTextRole).toString();
        // A model without a spoken text for the card falls back to its display text.
        return spoken.isEmpty() ? card.data(Qt::DisplayRole).toString() : spoken;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return isValid() ? globalRect(m_view->viewport(), m_view->visualRect(index())) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.disabled = !m_view->isEnabled();
        // Leaves the focus to the control when one has it, so card and control do not both report
        // it.
        s.focused = m_view->hasFocus() && m_view->currentIndex() == index() && !m_view->focusedControl();
        s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(index()));
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        // A card that cannot be activated offers no press, so a reader does not announce an action
        // that would do nothing.
        return isValid() && m_view->isCardActivatable(index()) ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && isValid())
            m_view->activateCard(index());
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    const CardGridView *view() const { return m_view; }
    int row() const { return m_row; }

private:
    // Like the control's version, this needs isValid() to have been checked first.
    QModelIndex index() const { return m_view->model()->index(m_row, 0, m_view->rootIndex()); }

    QPointer<CardGridView> m_view;
    int m_row;
    int m_generation;
    // Action number to registry id. Mutable because child() is const and fills it on demand.
    mutable QHash<int, QAccessible::Id> m_controls;
};

// The view: a list of its cards (not of its viewport's widgets).
class CardGridView::ViewAccessible : public QAccessibleWidget
{
public:
    explicit ViewAccessible(CardGridView *view) : QAccessibleWidget(view, QAccessible::List) {}
    // Deleting the cards also deletes the controls they registered, through their own destructor.
    ~ViewAccessible() override { forgetCards(); }

    int childCount() const override { return isValid() ? view()->count() : 0; }
    QAccessibleInterface *child(int row) const override
    {
        if (!isValid() || row < 0 || row >= view()->count())
            return nullptr;
        // Cards are remembered by row number, which is worthless once rows have changed. The whole
        // set is dropped at the first request after a change, before the lookup below could return
        // an outdated card.
        if (m_generation != view()->m_generation) {
            forgetCards();
            m_generation = view()->m_generation;
        }
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(m_cards.value(row)))
            return known;
        auto *card = new CardAccessible(view(), row, m_generation);
        m_cards.insert(row, QAccessible::registerAccessibleInterface(card));
        return card;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *card = dynamic_cast<const CardAccessible *>(child);
        // An outdated card gets -1: its stored row may hold a different card by now.
        return card && card->isValid() && card->view() == view() ? card->row() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (!isValid())
            return nullptr;
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        if (!isValid() || !view()->hasFocus() || !view()->currentIndex().isValid())
            return nullptr;
        // Answers with the innermost focus: the control of the current card if it has one, else
        // the card.
        QAccessibleInterface *card = child(view()->currentIndex().row());
        QAccessibleInterface *control = card ? card->focusChild() : nullptr;
        return control ? control : card;
    }

private:
    CardGridView *view() const { return static_cast<CardGridView *>(widget()); }
    void forgetCards() const
    {
        // Ids whose object is already gone are harmless to the lookup, but they are cleared below
        // along with the rest, so child() starts from an empty table.
        for (QAccessible::Id id : std::as_const(m_cards))
            QAccessible::deleteAccessibleInterface(id);
        m_cards.clear();
    }

    mutable QHash<int, QAccessible::Id> m_cards;
    mutable int m_generation = 0;
};

QAccessibleInterface *CardGridView::accessibleFactory(const QString &className, QObject *object)
{
    // Qt offers the names of an object's base classes after its own, so a subclass without an
    // accessibility object of its own ends up here too.
    if (className == QLatin1String("CardGridView") && object && object->isWidgetType())
        return new ViewAccessible(static_cast<CardGridView *>(object));
    return nullptr;
}

// ---- CardGridView ----

CardGridView::Layout CardGridView::columnsForWidth(int width, double maxCellWidth, double cellHeight, double spacing,
                                                   double margin)
{
    // For a width of 1000, a margin of 20, spacing of 16 and a largest cell of 300: 960 usable,
    // 960 / 316 rounded up gives 4 columns, and (960 - 48) / 4 makes each cell 228 wide. A width
    // below the margins counts as 0, which still leaves one column, of width 0.
    const double usable = qMax(0.0, width - 2 * margin);
    const int columns = qMax(1, int(std::ceil(usable / (maxCellWidth + spacing))));
    const double cell = (usable - spacing * (columns - 1)) / columns;
    return {columns, qMax(0.0, cell), cellHeight, spacing, spacing, margin, margin, margin};
}

CardGridView::CardGridView(QWidget *parent) : QAbstractItemView(parent)
{
    // The static runs its initializer once in the program, so a second grid does not install the
    // factory again.
    static const bool accessible = [] {
        QAccessible::installFactory(&CardGridView::accessibleFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFrameShape(QFrame::NoFrame);
    // The place of the keyboard is the current index; cards are activated, not selected.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, moves arrive just while a button is held, and hovering would not be
    // noticed.
    setMouseTracking(true);
}

CardGridView::~CardGridView() = default;

void CardGridView::setScrollStep(int pixels)
{
    m_scrollStep = pixels;
    verticalScrollBar()->setSingleStep(pixels);
}

void CardGridView::setModel(QAbstractItemModel *model)
{
    // Drops the connections to the former model, so its changes no longer reach this view, and
    // setting the same model twice does not connect it twice.
    for (const QMetaObject::Connection &connection : std::exchange(m_modelConnections, {}))
        disconnect(connection);
    QAbstractItemView::setModel(model);
    if (model) {
        // Reordering does not pass through the row overrides below, yet it changes which card
        // stands where, so it is heard here.
        m_modelConnections = {connect(model, &QAbstractItemModel::layoutChanged, this, &CardGridView::cardsChanged),
                              connect(model, &QAbstractItemModel::rowsMoved, this, &CardGridView::cardsChanged)};
    }
    cardsChanged();
}

void CardGridView::reset()
{
    QAbstractItemView::reset();
    // The focused action belonged to a card of the old contents.
    m_focusedAction.reset();
    cardsChanged();
}

void CardGridView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    cardsChanged();
}

void CardGridView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The leaving rows still count here, so nothing is measured now. cardsChanged just schedules
    // the layout, which normally runs after the model has removed them.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    cardsChanged();
}

void CardGridView::cardsChanged()
{
    // Makes accessibility objects for the former rows invalid at once, without having to find
    // them; ViewAccessible discards them when it is next asked for a child.
    ++m_generation;
    // A width of -1 marks the tops as not measured.
    m_topsWidth = -1;
    scheduleDelayedItemsLayout();
}

void CardGridView::doItemsLayout()
{
    // Measures varying heights again even if rows and width are unchanged, because a card's
    // content may have made it taller.
    m_topsWidth = -1;
    QAbstractItemView::doItemsLayout();
}

const QList<int> &CardGridView::cardTops(const Layout &l) const
{
    const int rows = count();
    // Remeasures when the width or the number of rows differs from the last time. The second test
    // also covers a call that comes between a removal being announced and the layout that follows
    // it.
    if (m_topsWidth != l.cellWidth || m_tops.size() != rows + 1) {
        m_tops.resize(rows + 1);
        double y = l.top;
        for (int row = 0; row < rows; ++row) {
            // y keeps its fraction and just the stored top is rounded down, so rounding does not
            // add up along a long list.
            m_tops[row] = int(std::floor(y));
            y += cardHeight(row, int(l.cellWidth)) + l.spacingY;
        }
        // One entry past the last card closes the list, so a height is the difference of two tops
        // less the spacing. With a top of 16, heights of 100 and 50 and spacing of 12, the tops
        // are 16, 128 and 190.
        m_tops[rows] = int(std::floor(y));
        m_topsWidth = l.cellWidth;
    }
    return m_tops;
}

int CardGridView::rowAtY(int y, const Layout &l) const
{
    const QList<int> &tops = cardTops(l);
    // Finds the last card starting at or above y; the closing entry is left out of the search.
    // With tops of 16 and 128, y = 130 gives row 1 and y = 5 gives -1, clamped to 0. A y in the
    // gap below a card gives that card, so callers wanting an exact hit must test its rectangle.
    const auto after = std::upper_bound(tops.begin(), tops.end() - 1, y);
    return std::clamp(int(after - tops.begin()) - 1, 0, qMax(0, count() - 1));
}

int CardGridView::count() const { return model() ? model()->rowCount(rootIndex()) : 0; }

QRect CardGridView::cardRect(int row, const Layout &l) const
{
    if (l.varying) {
        const QList<int> &tops = cardTops(l);
        // Both edges are rounded down from the unrounded position, as in the fixed grid below.
        const int x = int(std::floor(l.left));
        return QRect(x, tops[row], int(std::floor(l.left + l.cellWidth)) - x,
                     tops[row + 1] - tops[row] - int(l.spacingY));
    }
    const int line = row / l.columns;
    const int column = row % l.columns;
    // With cells 100.5 wide, spacing of 10 and left at 0, column 0 covers 0 to 99 and column 1
    // covers 110 to 210: widths of 100 and 101, but a gap of exactly 10.
    const double x = l.left + column * (l.cellWidth + l.spacingX);
    const double y = l.top + line * (l.cellHeight + l.spacingY);
    // Corners on whole pixels: neighbours keep the spacing exactly.
    return QRect(QPoint(int(std::floor(x)), int(std::floor(y))),
                 QPoint(int(std::floor(x + l.cellWidth)) - 1, int(std::floor(y + l.cellHeight)) - 1));
}

int CardGridView::cardsBottom(const Layout &l) const
{
    const int rows = count();
    if (rows == 0)
        return int(l.top);
    // The closing top lies one spacing past the last card, which is taken off again.
    if (l.varying)
        return cardTops(l)[rows] - int(l.spacingY);
    // Rounds up, so a part-filled last line counts in full: 9 cards in 4 columns make 3 lines,
    // with 2 spacings between them.
    const int lines = (rows + l.columns - 1) / l.columns;
    return int(std::ceil(l.top + lines * l.cellHeight + (lines - 1) * l.spacingY));
}

int CardGridView::contentHeight() const
{
    // The footer's height is added below the last card and before the bottom margin, which makes
    // it part of what can be scrolled to.
    const Layout l = currentLayout();
    return cardsBottom(l) + footerHeight() + int(l.bottom);
}

int CardGridView::verticalOffset() const { return verticalScrollBar()->value(); }

QRect CardGridView::visualRect(const QModelIndex &index) const
{
    // An index from another model, or one past the end, has no place here and gives an empty
    // rectangle.
    if (!index.isValid() || index.model() != model() || index.row() >= count())
        return {};
    return cardRect(index.row(), currentLayout()).translated(0, -verticalOffset());
}

QModelIndex CardGridView::indexAt(const QPoint &point) const
{
    const Layout l = currentLayout();
    const QPoint content = point + QPoint(0, verticalOffset());
    // rowAtY gives the nearest row even for a point in a gap or below the last card, so the
    // rectangle decides whether it was hit.
    if (l.varying && count() > 0 && content.y() >= 0) {
        const int row = rowAtY(content.y(), l);
        return cardRect(row, l).contains(content) ? model()->index(row, 0, rootIndex()) : QModelIndex();
    }
    if (l.cellWidth <= 0 || l.cellHeight <= 0 || content.y() < 0 || content.x() < 0)
        return {};
    const int line = int((content.y() - l.top) / (l.cellHeight + l.spacingY));
    const int column = int((content.x() - l.left) / (l.cellWidth + l.spacingX));
    // A card's whole pixels may start up to one before its place: the next cell is a candidate too.
    for (int dy : {0, 1}) {
        for (int dx : {0, 1}) {
            const int c = column + dx;
            const int row = (line + dy) * l.columns + c;
            if (c >= 0 && c < l.columns && line + dy >= 0 && row < count() && cardRect(row, l).contains(content))
                return model()->index(row, 0, rootIndex());
        }
    }
    return {};
}

void CardGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= count())
        return;
    // Brings the scroll range up to date first; setValue would otherwise cut the target to the
    // range of the old contents, for example just after cards were added.
    executeDelayedItemsLayout();
    const Layout l = currentLayout();
    // A card scrolled into view keeps the gap it has from its neighbours, or from the top.
    const int margin = int(qMin(l.spacingY, l.top));
    const int value = scrollValueFor(cardRect(index.row(), l), verticalOffset(),
                                                         viewport()->height(), margin, hint);
    verticalScrollBar()->setValue(value);
}

QModelIndex CardGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = count();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current card, the first cursor key of any kind lands on the first card.
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    const Layout l = currentLayout();
    if (l.varying && (cursorAction == MovePageUp || cursorAction == MovePageDown)) {
        // A screenful from the current card's top.
        const int top = cardRect(current.row(), l).top();
        const int height = viewport()->height();
        // rowAtY clamps, so a page past either end stops at the first or last card.
        return model()->index(rowAtY(cursorAction == MovePageDown ? top + height : top - height, l), 0, rootIndex());
    }
    const int perPage = qMax(1, int(viewport()->height() / qMax(1.0, l.cellHeight + l.spacingY))) * l.columns;
    const int row = movedRow(cursorAction, current.row(), rows, l.columns, perPage);
    return model()->index(row, 0, rootIndex());
}

void CardGridView::updateGeometries()
{
    QAbstractItemView::updateGeometries();
    const int height = viewportSize().height();
    verticalScrollBar()->setSingleStep(m_scrollStep);
    verticalScrollBar()->setPageStep(height);
    // The scroll value runs up to the part that does not fit: 900 of content in 600 gives 0 to
    // 300. Content shorter than the viewport gives 0, so there is nothing to scroll.
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - height));
}

CardDelegate *CardGridView::cardDelegate(const QModelIndex &index) const
{
    // Null for a delegate of another type; such cards are painted but have no controls.
    return qobject_cast<CardDelegate *>(itemDelegateForIndex(index));
}

QList<CardControl> CardGridView::controls(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model())
        return {};
    const CardDelegate *delegate = cardDelegate(index);
    // The delegate gets the card's rectangle in the viewport, so control positions hold for the
    // present scroll value. Ask again after scrolling instead of keeping the list.
    return delegate ? delegate->controls(visualRect(index), index) : QList<CardControl>{};
}

QList<CardControl> CardGridView::tabStops() const
{
    QList<CardControl> stops = controls(currentIndex());
    // Tab passes over disabled controls, though they are still drawn and reported to readers as
    // disabled.
    stops.removeIf([](const CardControl &control) { return !control.enabled; });
    return stops;
}

std::optional<int> CardGridView::focusedControl() const
{
    // The card may have lost the control since (a minus at nothing).
    if (m_focusedAction && findControl(controls(currentIndex()), *m_focusedAction))
        return m_focusedAction;
    return std::nullopt;
}

void CardGridView::setFocusedControl(std::optional<int> action)
{
    // A control that the current card does not have means focus on the card itself.
    if (action && !findControl(controls(currentIndex()), *action))
        action.reset();
    if (action == m_focusedAction)
        return;
    m_focusedAction = action;
    const QRect card = visualRect(currentIndex());
    // Comes to 4 pixels. The ring reaches 3 beyond its control, which may touch the card's edge,
    // so the repainted area has to be larger than the card for an old ring to disappear.
    const int ring = int(std::ceil(kControlRingGap + kControlRingWidth));
    viewport()->update(card.adjusted(-ring, -ring, ring, ring));
    notifyFocus();
}

bool CardGridView::triggerControl(const QModelIndex &index, int action)
{
    // The gate for mouse, keys and readers alike: the control is looked up afresh, so one that
    // vanished or was disabled in the meantime sends no signal and the caller gets false.
    const std::optional<CardControl> control = findControl(controls(index), action);
    if (!control || !control->enabled)
        return false;
    Q_EMIT controlTriggered(index, action);
    return true;
}

void CardGridView::activateCard(const QModelIndex &index)
{
    if (index.isValid() && index.model() == model() && isCardActivatable(index))
        Q_EMIT cardActivated(index);
}

void CardGridView::notifyFocus()
{
    const QModelIndex current = currentIndex();
    // Building the accessibility objects is skipped while no assistive technology is listening, or
    // while the focus is elsewhere.
    if (!QAccessible::isActive() || !current.isValid() || !hasFocus())
        return;
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface *card = view ? view->child(current.row()) : nullptr;
    QAccessibleInterface *control = card ? card->focusChild() : nullptr;
    // A control is a grandchild of the view, so its event is sent for its own object; the child
    // number used below can name just a card.
    if (control) {
        QAccessibleEvent event(control, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
        return;
    }
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(current.row());
    QAccessible::updateAccessibility(&event);
}

void CardGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // An action is looked up among the current card's controls. Kept across the move, it could put
    // the focus on a control of the new card that the user did not choose.
    m_focusedAction.reset();
    notifyFocus();
}

CardGridView::Target CardGridView::targetAt(const QPointF &point) const
{
    const QModelIndex index = indexAt(point.toPoint());
    if (!index.isValid())
        return {};
    // The first control containing the point wins where controls overlap. A card hit beside its
    // controls gives a target without an action.
    for (const CardControl &control : controls(index))
        if (control.rect.contains(point))
            return {index, control.action};
    return {index, std::nullopt};
}

// Decides whether the hand cursor shows, by the same conditions that triggerControl and
// activateCard apply to a tap.
bool CardGridView::isTappable(const Target &target) const
{
    if (!target.card.isValid())
        return false;
    if (!target.action)
        return isCardActivatable(target.card);
    const std::optional<CardControl> control = findControl(controls(target.card), *target.action);
    return control && control->enabled;
}

void CardGridView::paintEvent(QPaintEvent *event)
{
    const int rows = count();
    if (rows == 0)
        return;
    const Layout l = currentLayout();
    // Cells without an area cannot be drawn, and in the fixed grid the height is part of the
    // divisor below.
    if (l.cellWidth <= 0 || (l.cellHeight <= 0 && !l.varying))
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int offset = verticalOffset();
    int first = 0;
    int last = 0;
    if (l.varying) {
        // Clamped rows may lie outside the area, such as when just the footer is repainted; the
        // intersection test in the loop drops them.
        first = rowAtY(area.top() + offset, l);
        last = rowAtY(area.bottom() + offset, l);
    } else {
        const double stride = l.cellHeight + l.spacingY;
        const int firstLine = qMax(0, int((area.top() + offset - l.top) / stride));
        const int lastLine = qMax(0, int((area.bottom() + 1 + offset - l.top) / stride));
        first = firstLine * l.columns;
        last = qMin(rows - 1, (lastLine + 1) * l.columns - 1);
    }

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State base = option.state;
    const QModelIndex current = currentIndex();
    const bool focused = hasFocus();
    for (int row = first; row <= last; ++row) {
        option.rect = cardRect(row, l).translated(0, -offset);
        if (!option.rect.intersects(area))
            continue;
        const QModelIndex index = model()->index(row, 0, rootIndex());
        // Starts again from the common flags, so the hover or press mark of one card does not
        // carry over to the next.
        option.state = base;
        if (focused && index == current)
            option.state |= QStyle::State_HasFocus;
        if (index == m_hovered.card)
            option.state |= QStyle::State_MouseOver;
        if (index == m_pressed.card)
            option.state |= QStyle::State_Sunken;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }

    // Drawn after the cards, so that a neighbour painted later cannot cover a ring reaching past
    // its card. The control is looked up again because the card may have lost it.
    if (focused && m_focusedAction) {
        if (const std::optional<CardControl> control = findControl(controls(current), *m_focusedAction)) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Tones::accent().ink, kControlRingWidth));
            painter.setBrush(Qt::NoBrush);
            const double out = kControlRingGap;
            painter.drawRoundedRect(control->rect.adjusted(-out, -out, out, out), kControlRingRadius, kControlRingRadius);
        }
    }
}

void CardGridView::mousePressEvent(QMouseEvent *event)
{
    // Forgets an earlier press whose release did not arrive, so it cannot pair with a later
    // release.
    m_pressed = {};
    // Other buttons (the mouse's back button) belong to the frames around the grid.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const Target target = targetAt(event->position());
    if (target.card.isValid()) {
        // As in every item view, a press does not scroll: the release must meet what was pressed.
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        setCurrentIndex(target.card);
        setAutoScroll(scrolls);
        // Remembered for the release and for the sunken look. A press beside the cards leaves it
        // empty, so its release does nothing.
        m_pressed = target;
        update(target.card);
    }
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void CardGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Cleared before the signals below go out, so a slot that repaints or changes the grid does
    // not find the old press.
    const Target pressed = std::exchange(m_pressed, Target{});
    if (pressed.card.isValid())
        update(pressed.card);
    const Target target = targetAt(event->position());
    // Card and action must both match: pressing a control and letting go beside it, or on another
    // card, does nothing.
    if (target.card.isValid() && target == pressed) {
        if (target.action)
            triggerControl(target.card, *target.action);
        else
            activateCard(target.card);
    }
    event->accept();
}

void CardGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a tap of its own.
    mousePressEvent(event);
}

void CardGridView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(targetAt(event->position()));
    event->accept();
}

void CardGridView::leaveEvent(QEvent *event)
{
    setHovered({});
    QAbstractItemView::leaveEvent(event);
}

void CardGridView::setHovered(const Target &target)
{
    // Runs on each call, before the test for an unchanged card, because moving from a control to
    // the card around it can change whether a tap works.
    if (m_handCursor && isTappable(target))
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    // The hover look belongs to the card as a whole, so moves within it need no repaint.
    if (target.card == m_hovered.card) {
        m_hovered = target;
        return;
    }
    if (m_hovered.card.isValid())
        update(m_hovered.card);
    m_hovered = target;
    if (m_hovered.card.isValid())
        update(m_hovered.card);
}

void CardGridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
        case Qt::Key_Select:
            // The keyboard's tap: on the focused control, else on the card.
            if (const std::optional<int> focused = focusedControl())
                triggerControl(current, *focused);
            else
                activateCard(current);
            // Taken even if nothing was activated, so that these keys do not fall through to the
            // base view.
            event->accept();
            return;
        default:
            break;
        }
        // Keys with Ctrl, Alt or Meta are left for shortcuts elsewhere. Shift is allowed, since
        // some characters need it to be typed.
        const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (event->key() != 0 && !(event->modifiers() & chords)) {
            for (const CardControl &control : controls(current)) {
                if (control.key == event->key()) {
                    // A disabled control still takes its key, which keeps it from being handled by
                    // the base view as something else.
                    if (control.enabled)
                        triggerControl(current, control.action);
                    event->accept();
                    return;
                }
            }
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

void CardGridView::focusInEvent(QFocusEvent *event)
{
    // Tabbing in makes the first card the current one.
    QAbstractItemView::focusInEvent(event);
    // Comes after the base call, because the focused control is looked up on the current card.
    // Other reasons, such as a click or the window becoming active again, leave the focused
    // control as it was.
    if (event->reason() == Qt::TabFocusReason) {
        setFocusedControl(std::nullopt);
    } else if (event->reason() == Qt::BacktabFocusReason) {
        // Backwards into the grid: the current card's last control, as Tab would have left it.
        const QList<CardControl> stops = tabStops();
        setFocusedControl(stops.isEmpty() ? std::nullopt : std::optional<int>(stops.last().action));
    }
    // Needed even if setFocusedControl has just run: that one reports nothing when the control
    // stays the same, yet the view itself has gained the focus.
    notifyFocus();
}

bool CardGridView::focusNextPrevChild(bool next)
{
    if (hasFocus() && currentIndex().isValid()) {
        // Tab walks from the card through its enabled controls and then out of the grid; moving
        // between cards is left to the cursor keys.
        const QList<CardControl> stops = tabStops();
        const std::optional<int> focused = focusedControl();
        int at = -1;   // the card itself
        for (int i = 0; focused && i < stops.size(); ++i)
            if (stops[i].action == *focused)
                at = i;
        const int to = next ? at + 1 : at - 1;
        // Place -1 is the card. With two enabled controls, Tab goes -1, 0, 1 and leaves at 2;
        // backwards from the card gives -2 and leaves as well. True tells Qt that the focus has
        // been dealt with here.
        if (to >= -1 && to < stops.size()) {
            setFocusedControl(to < 0 ? std::nullopt : std::optional<int>(stops[to].action));
            return true;
        }
        // Set directly and not through setFocusedControl, which would report the card as focused
        // just as the focus is about to leave.
        m_focusedAction.reset();
    }
    return QAbstractItemView::focusNextPrevChild(next);
}
