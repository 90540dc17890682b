#pragma once
#include "core/json.h"
#include "ui/kit/card_grid_view.h"
#include <QAbstractListModel>
#include <memory>

class PictureCache;

// How a cart line reads in the checkout panel and the cart sheet. A line is held as the
// back-end sends it; every missing key takes its fallback here.
namespace PosCartLineText {
// enquired_quantity, else quantity, in the form the back-end sent it; "0" without either.
QString quantity(const Json &line);
// "name: value" of each variant attribute, joined by " • "; empty without attributes.
QString variant(const Json &line);
// "₹" and item_total with two decimals.
QString price(const Json &line);
// Whether the line carries a discount above 0.
bool discounted(const Json &line);
// "₹" and original_sale_price_excl_tax, else selling_amount_excluding_tax, else 0.
QString struckPrice(const Json &line);
// "-" and the discount percent rounded to a whole number, "%": "-13%".
QString discountBadge(const Json &line);
// product_image, else image, else img_url; empty without one.
QString imageUrl(const Json &line);
} // namespace PosCartLineText

// The available lines, then the unavailable ones, as one list.
class PosCartLineModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { UnavailableRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setLines(const Json &available, const Json &unavailable);
    int availableCount() const { return int(m_available.size()); }
    // The line of a row; null past the end.
    const Json &lineAt(int row) const;
    bool isUnavailable(int row) const { return row >= availableCount(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    // Display: what assistive technology reads (name, quantity, price, "Unavailable").
    QVariant data(const QModelIndex &index, int role) const override;

private:
    Json m_available = Json::array();
    Json m_unavailable = Json::array();
};

// Paints one line: thumbnail, name with the quantity, variant line, price, the discount, edit and
// delete buttons and the quantity stepper. The panel's entries are compact (56 px pictures, buttons
// over the stepper); the sheet's are larger (76 px, stepper and buttons on one row). The buttons are
// the line's controls, in the order they read; an unavailable line's plus is greyed.
class PosCartLineDelegate : public CardDelegate
{
    Q_OBJECT
public:
    enum class Form { Panel, Sheet };
    enum class Action { Discount, Edit, Delete, Minus, Plus };

    PosCartLineDelegate(Form form, QAbstractItemView *view);
    ~PosCartLineDelegate() override;

    Form form() const { return m_form; }
    // An entry's height, whatever its width.
    int entryHeight() const;
    // Where an action's button sits in an entry's rectangle.
    QRectF actionRect(const QRect &entry, Action action) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &entry, const QModelIndex &index) const override;

private:
    void paintPicture(QPainter *painter, const QRectF &area, const QString &url) const;

    Form m_form;
    int m_thumb;
    std::unique_ptr<PictureCache> m_pictures;
};

// The scrolling list of lines of the panel or the sheet; only the entries in view are painted.
// Tab reaches it (a click does not take the focus from where the cashier types): Up and Down
// move between lines, Tab steps through a line's buttons, Enter presses one, and + and -
// change the current line's quantity at once. The current line stays current when the cart
// is shown again after a change.
class PosCartLineList : public CardGridView
{
    Q_OBJECT
public:
    PosCartLineList(PosCartLineDelegate::Form form, QWidget *parent = nullptr);

    PosCartLineModel *lineModel() const { return m_model; }
    PosCartLineDelegate *lineDelegate() const { return m_delegate; }
    // Presses an action of a row as a person would (tests and keyboard users).
    void trigger(int row, PosCartLineDelegate::Action action);

Q_SIGNALS:
    void actionRequested(const Json &line, PosCartLineDelegate::Action action);

protected:
    Layout cardLayout(int viewportWidth) const override;
    bool isCardActivatable(const QModelIndex &) const override { return false; }

private:
    // Which line is current, and which of its controls has the focus, over a reset of the lines.
    struct Kept
    {
        QString key;
        int row = 0;
        std::optional<int> action;
    };
    static QString lineKey(const Json &line);
    void keepCurrent();
    void restoreCurrent();

    PosCartLineModel *m_model;
    PosCartLineDelegate *m_delegate;
    int m_spacing;
    std::optional<Kept> m_kept;
};
