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
#include "ui/theme/look.h"
#include <QLabel>
#include <QVBoxLayout>

namespace {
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
    box->setPixmap(svgIconPixmap(Icons::inventory, 24, AppTheme::palette().icon, parent->devicePixelRatioF()));
    Look::box(box, {.fill = AppTheme::palette().surfaceAlt, .radius = 8});
    return box;
}
} // namespace

PosOrderMethodsSheet::PosOrderMethodsSheet(PosOrderMethods *orderMethods, QWidget *parent)
    : QWidget(parent), m_orderMethods(orderMethods)
{
    setObjectName(QStringLiteral("orderMethodSheet"));
    QVBoxLayout *layout = PosChoiceSheet::sheetLayout(this, QStringLiteral("Select Order Type"),
                                                      QStringLiteral("orderMethodSheetTitle"));
    const PosChoiceSheet::ScrollingList scroll = PosChoiceSheet::addScrollingList(layout, this);
    QWidget *list = scroll.list;
    const Json chosenId = orderMethods->cart()->selectedOrderMethod().is_object()
                              ? orderMethods->cart()->selectedOrderMethod().value("id", Json())
                              : Json();
    const Json &methods = orderMethods->orderMethods();
    for (size_t i = 0; methods.is_array() && i < methods.size(); ++i) {
        const Json method = methods[i];
        const QString name = jsonString(method, "order_method_name", QStringLiteral("Unknown"));
        auto *row = new PosChoiceSheet::ChoiceRow(name, jsonString(method, "order_method_description"), list);
        row->setObjectName(QStringLiteral("orderMethodRow_%1").arg(i));
        row->setLeading(imageBox(method, row));
        const Json id = method.is_object() ? method.value("id", Json()) : Json();
        row->setChosen(!chosenId.is_null() && id == chosenId);
        connect(row, &QPushButton::clicked, this, [this, method] {
            QPointer<PosOrderMethods> orderMethods = m_orderMethods;
            OverlayHost::close(this);
            if (orderMethods)
                orderMethods->chooseOrderMethod(method);
        });
        scroll.rows->addWidget(row);
        m_rows.append(row);
    }
    scroll.rows->addStretch();
    scroll.area->setVisible(!m_rows.isEmpty());
}

QCoro::Task<> PosOrderMethodsSheet::open(QPointer<OverlayHost> host, PosOrderMethods *orderMethods)
{
    if (!host || !orderMethods)
        co_return;
    BottomSheetOptions options;
    options.maxHeightFraction = 1.0;
    options.objectName = QStringLiteral("orderMethodSheet");
    co_await host->showBottomSheet(new PosOrderMethodsSheet(orderMethods), options);
}
