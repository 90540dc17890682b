/*
 * Shows the order methods as a bottom sheet of rows and hands the tapped one to PosOrderMethods. A
 * StatePanel follows the load and switches between its states and the list, while showRows builds
 * the rows from the model's stored methods, once at the start and again on changed(). A tap closes
 * the sheet first and then makes the choice, which also starts the cart's validation.
 */
#include "pos/pos_order_methods_sheet.h"
#include "core/json.h"
#include "pos/pos_cart.h"
#include "pos/pos_choice_sheet.h"
#include "ui/theme/icons.h"
#include "pos/pos_order_methods.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/cached_network_image.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Picture and placeholder share this side length, so the row texts line up whether or not a method
// has an image.
constexpr int kImageBox = 44;

QWidget *imageBox(const Json &method, QWidget *parent)
{
    const QString url = jsonString(method, "img_url");
    if (!url.isEmpty()) {
        auto *image = new CustomCachedNetworkImage(url, kImageBox, kImageBox, 8, Qt::KeepAspectRatioByExpanding, parent);
        image->setFixedSize(kImageBox, kImageBox);
        return image;
    }
    auto *box = new QLabel(parent);
    box->setFixedSize(kImageBox, kImageBox);
    box->setAlignment(Qt::AlignCenter);
    // The icon is drawn for the parent's pixel ratio, so it stays sharp on a scaled screen.
    box->setPixmap(svgIconPixmap(Icons::inventory, 24, Ink::muted(), parent->devicePixelRatioF()));
    Kit::ground(box, Kit::Panel::chip, Kit::Fill::quiet);
    return box;
}
} // namespace

PosOrderMethodsSheet::PosOrderMethodsSheet(PosOrderMethods *orderMethods, QWidget *parent)
    : QWidget(parent), m_orderMethods(orderMethods)
{
    setObjectName(QStringLiteral("orderMethodSheet"));
    QVBoxLayout *layout = PosChoiceSheet::sheetLayout(this, QStringLiteral("Select Order Type"),
                                                      QStringLiteral("orderMethodSheetTitle"));
    // The methods' load under the title: loading, its failure with Retry, or the rows.
    auto *panel = new StatePanel(this, QStringLiteral("orderMethods"));
    panel->setEmptyState({.title = QStringLiteral("No order types"), .objectName = QStringLiteral("orderMethodsEmpty")});
    auto *page = new QWidget(panel);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll = PosChoiceSheet::addScrollingList(pageLayout, page);
    panel->setContent(page);
    panel->follow(orderMethods->orderMethodsLoad());
    layout->addWidget(panel, 1);
    // Fills in what the model already holds, since changed() reports later changes only.
    showRows();
    connect(orderMethods, &PosOrderMethods::changed, this, &PosOrderMethodsSheet::showRows);
}

void PosOrderMethodsSheet::showRows()
{
    // changed() also fires for tables and loading flags, so an unchanged list keeps its rows. With
    // no rows the build always runs, which lets the first call through and hides an empty list.
    if (!m_orderMethods || (!m_rows.isEmpty() && m_shown == m_orderMethods->orderMethods()))
        return;
    m_shown = m_orderMethods->orderMethods();
    qDeleteAll(m_rows);
    m_rows.clear();
    // Deleting the row widgets takes them out of the layout, but the stretch at the end is no
    // widget and stays. Without this loop each rebuild would leave another stretch behind.
    while (QLayoutItem *item = m_scroll.rows->takeAt(0))
        delete item;
    QWidget *list = m_scroll.list;
    // Looking up a key with value() throws on JSON that is no object, so an unset choice is turned
    // into a null id here.
    const Json chosenId = m_orderMethods->cart()->selectedOrderMethod().is_object()
                              ? m_orderMethods->cart()->selectedOrderMethod().value("id", Json())
                              : Json();
    for (size_t i = 0; m_shown.is_array() && i < m_shown.size(); ++i) {
        const Json method = m_shown[i];
        const QString name = jsonString(method, "order_method_name", QStringLiteral("Unknown"));
        auto *row = new PosChoiceSheet::ChoiceRow(name, jsonString(method, "order_method_description"), list);
        row->setObjectName(QStringLiteral("orderMethodRow_%1").arg(i));
        row->setLeading(imageBox(method, row));
        const Json id = method.is_object() ? method.value("id", Json()) : Json();
        // The null test keeps a method without an id from being marked while nothing is chosen.
        row->setChosen(!chosenId.is_null() && id == chosenId);
        connect(row, &QPushButton::clicked, this, [this, method] {
            // Closing may destroy the sheet, so the model pointer is copied out first and nothing
            // after the close touches a member. The QPointer turns null if the model goes too, and
            // the method is the lambda's own copy.
            QPointer<PosOrderMethods> orderMethods = m_orderMethods;
            OverlayHost::close(this);
            if (orderMethods)
                orderMethods->chooseOrderMethod(method);
        });
        m_scroll.rows->addWidget(row);
        m_rows.append(row);
    }
    // Takes up the spare height so that a short list stays at the top.
    m_scroll.rows->addStretch();
    m_scroll.area->setVisible(!m_rows.isEmpty());
}

// Completes at once without a host or model; otherwise it waits for the host's sheet task. The
// host is held in a QPointer because it can be deleted before the call.
QCoro::Task<> PosOrderMethodsSheet::open(QPointer<OverlayHost> host, PosOrderMethods *orderMethods)
{
    if (!host || !orderMethods)
        co_return;
    BottomSheetOptions options;
    options.maxHeightFraction = 1.0;
    options.objectName = QStringLiteral("orderMethodSheet");
    co_await host->showBottomSheet(new PosOrderMethodsSheet(orderMethods), options);
}
