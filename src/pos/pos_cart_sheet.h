#pragma once
#include "core/json.h"
#include <QPointer>
#include <QWidget>

class OverlayHost;
class PosCart;
class PosCartLineList;
class PosOrderOptionsView;
class PosOrderPlacement;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The cart of the counter's narrow layout, over the counter from the bottom: the header ("Shopping
// Cart", the count, a close button), the lines or the empty state, and while an available line is
// there the footer: the order options (three rows opening their sheets, or the chips), the order
// summary and "Place Order", which closes the sheet before the review starts. It starts at 85 % of
// the window's height; its handle drags it between 50 % and 95 %, and down to 50 % closes it.
class PosCartSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kOpenHeight = 0.85;
    static constexpr double kMinHeight = 0.5;
    static constexpr double kMaxHeight = 0.95;
    static constexpr int kMaxWidth = 600;

    // Opens the sheet over `screen` and returns at once.
    static PosCartSheet *open(PosCart *cart, PosOrderPlacement *placement, QWidget *screen);

    PosCartSheet(PosCart *cart, PosOrderPlacement *placement, QWidget *parent = nullptr);

    double heightFraction() const { return m_heightFraction; }
    // A drag of the handle: within 50..95 %; reaching 50 % closes the sheet.
    void dragHeightTo(double fraction);
    bool summaryOpen() const { return m_summaryOpen; }
    void setSummaryOpen(bool open);
    // "Payment" row's value: "Unpaid", "Split Payment", the account's bank name, else "Paid".
    static QString paymentRowValue(const QString &paymentMode, const Json &accounts);

    PosCartLineList *lineList() const { return m_lines; }
    PosOrderOptionsView *optionChips() const { return m_chips; }
    QPushButton *placeOrderButton() const { return m_placeOrder; }
    QString countText() const;
    bool showsEmptyState() const;
    bool showsFooter() const;
    bool showsOptionRows() const;
    // The summary box's rows as shown: its first row's total while closed, then "title|amount" rows.
    QStringList summaryTexts() const;
    void close();

    QSize sizeHint() const override;
    // Its height is the dragged share of the window, whatever the chips' rows would take.
    bool hasHeightForWidth() const override { return false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void rebuildOptionRows();
    void rebuildSummary();
    QWidget *optionRow(const QString &objectName, QStringView icon, const QString &caption, const QString &value,
                       bool accent, bool clearable);

    QPointer<PosCart> m_cart;
    QPointer<PosOrderPlacement> m_placement;
    QPointer<OverlayHost> m_host;
    double m_heightFraction = kOpenHeight;
    bool m_summaryOpen = false;
    int m_dragY = -1;

    QWidget *m_handle = nullptr;
    QLabel *m_count = nullptr;
    QStackedWidget *m_body = nullptr;
    PosCartLineList *m_lines = nullptr;
    QWidget *m_footer = nullptr;
    QWidget *m_rows = nullptr;
    PosOrderOptionsView *m_chips = nullptr;
    QWidget *m_summary = nullptr;
    QVBoxLayout *m_summaryLayout = nullptr;
    QPushButton *m_placeOrder = nullptr;
    QStringList m_summaryTexts;
};
