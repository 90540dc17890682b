#pragma once
#include "core/json.h"
#include "ui/kit/tone.h"
#include "ui/theme/app_theme.h"
#include <QPointer>
#include <QWidget>

class PosActionBox;
class PosCart;
class QAbstractButton;
class QStackedLayout;
class QVBoxLayout;

// The counter's order options (order type, table, payment) for the checkout panel, in the
// dropdown style (three collapsible rows, each opening to its chips) or the inline style (every
// chip open under small headings). It shows the cart's fields and sets them; a change made
// anywhere shows here at once.
//
// Every change of the order type validates the cart again, so the totals and the amount sent
// are always those of the chosen method.
class PosOrderOptionsView : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Dropdown, Inline };
    enum class Row { OrderType, Table, Payment };

    // "inline" shows the inline style; any other value the dropdown style.
    static Style styleFor(const QString &optionsLayout);

    explicit PosOrderOptionsView(PosCart *cart, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    void setStyle(Style style);
    // The dropdown rows' open flags; they stay as they are while the style or the panel changes.
    bool isOpen(Row row) const;
    void setOpen(Row row, bool open);

    // The chips' actions.
    void chooseOrderMethod(const Json &method);
    void chooseTable(const Json &table);   // null: "None"
    void choosePaymentMode(const QString &mode);

    // The dropdown rows' value lines: the method's name or "Select"; "None" or "T" and the number.
    static QString orderTypeValue(const Json &method);

private:
    void rebuild();
    QWidget *chips(Row row, bool closesRow);
    QWidget *collapsibleRow(Row row, QStringView icon, Kit::Tone tint, const QString &caption,
                            const QString &value, Kit::Tone valueColor);
    QWidget *sectionHeader(const QString &title, QStringView icon, Kit::Tone color);

    QPointer<PosCart> m_cart;
    Style m_style = Style::Dropdown;
    bool m_open[3] = {false, false, false};
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
};

// The options bar's "Order Type" box in the counter's banner: a spinner while the methods load,
// else the chosen method's name ("Select Type" without one); a tap opens the order-type sheet.
class PosOrderTypeBox : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLoadingWidth = 120;

    // Builds the action box as a child of `parent`; it goes first in the banner's options bar.
    PosOrderTypeBox(PosCart *cart, QWidget *parent);
    PosActionBox *actionBox() const { return m_box; }
    QString valueText() const;

private:
    void refresh();

    QPointer<PosCart> m_cart;
    PosActionBox *m_box = nullptr;
    QStackedLayout *m_stack = nullptr;
    class TranslatedText *m_value = nullptr;
};

// A chip of the order options: the label on one line; a chosen chip in its role's ink on its wash.
QAbstractButton *posOptionChip(const QString &label, bool selected, AppTheme::Role role, const QString &objectName,
                               QWidget *parent);
