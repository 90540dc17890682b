#pragma once
#include "core/json.h"
#include "pos/pos_cart_line_list.h"
#include "ui/kit/tone.h"
#include <QPointer>
#include <QWidget>

class PosCart;
class PosOrderOptionsView;
class PosOrderPlacement;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TranslatedText;

// What a tap on a line's buttons does, the same in the panel and the sheet: the discount and
// edit dialogs, the removal question, minus and plus. `refresh` runs when the line may have changed.
void runCartLineAction(PosCart *cart, const Json &line, PosCartLineDelegate::Action action,
                       std::function<void()> refresh);

// An icon drawn in a colour, as a fixed-size label.
QLabel *posIconLabel(QStringView icon, int size, Kit::Tone color, QWidget *parent);
// The green "Place Order" button with its forward arrow.
QPushButton *posPlaceOrderButton(const QString &objectName, int height, QWidget *parent);

// The drag strip left of the checkout panel: a drag to the left widens the panel.
class PosPanelDragHandle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 8;
    explicit PosPanelDragHandle(QWidget *parent = nullptr);

Q_SIGNALS:
    // The drag's horizontal movement since its start.
    void dragStarted();
    void dragMoved(double dx);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    double m_startX = 0;
};

// The cart column of the counter's wide layout: the drag handle and a card with the header
// ("Order Summary" and the count), the lines (or the empty state) and, while an available line
// is there, the footer: the order options (open or closed to their tags), the total and
// "Place Order". It keeps no cart of its own: every change of the counter shows at once.
class PosCheckoutPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardMargin = 12;

    PosCheckoutPanel(PosCart *cart, PosOrderPlacement *placement, QWidget *parent = nullptr);

    // The width a drag of dx from `start` gives: start - dx, within 260..480.
    static double draggedWidth(double start, double dx);

    bool optionsExpanded() const { return m_optionsExpanded; }
    void setOptionsExpanded(bool expanded);

    PosCartLineList *lineList() const { return m_lines; }
    PosOrderOptionsView *optionsView() const { return m_options; }
    QPushButton *placeOrderButton() const { return m_placeOrder; }
    PosPanelDragHandle *dragHandle() const { return m_handle; }
    // The closed options header's tags, in order.
    QStringList optionTags() const;
    QString totalText() const;
    QString countText() const;
    bool showsEmptyState() const;
    bool showsFooter() const;

private:
    // The collapsible "Order Options" card; answers its header (a tap folds it).
    QPushButton *buildOptionsCard(QVBoxLayout *footer, PosCart *cart);
    void refresh();
    void refreshOptionsHeader();

    QPointer<PosCart> m_cart;
    QPointer<PosOrderPlacement> m_placement;
    bool m_optionsExpanded = true;
    double m_dragStartWidth = 0;

    PosPanelDragHandle *m_handle = nullptr;
    QLabel *m_count = nullptr;
    QStackedWidget *m_body = nullptr;
    PosCartLineList *m_lines = nullptr;
    QWidget *m_footer = nullptr;
    QWidget *m_tags = nullptr;
    QLabel *m_arrow = nullptr;
    QWidget *m_optionsBody = nullptr;
    PosOrderOptionsView *m_options = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_placeOrder = nullptr;
};
