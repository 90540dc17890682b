#include "pos/pos_order_methods_sheet.h"
#include "core/json.h"
#include "pos/pos_cart.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_icons.h"
#include "pos/pos_order_methods.h"
#include "ui/app_theme.h"
#include "ui/cached_network_image.h"
#include "ui/overlay_host.h"
#include "ui/svg_icon.h"
#include <QLabel>
#include <QScrollArea>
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
    box->setPixmap(svgIconPixmap(PosIcons::inventory, 24, AppTheme::extraColors().iconMuted, parent->devicePixelRatioF()));
    box->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(AppTheme::colors().surfaceVariant.name()));
    return box;
}
} // namespace

PosOrderMethodsSheet::PosOrderMethodsSheet(PosOrderMethods *orderMethods, QWidget *parent)
    : QWidget(parent), m_orderMethods(orderMethods)
{
    setObjectName(QStringLiteral("orderMethodSheet"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->setSpacing(10);
    PosChoiceSheet::addHandle(layout, this);
    layout->addWidget(PosChoiceSheet::label(QStringLiteral("Select Order Type"), int(AppTheme::TextStyle::TitleLarge),
                                            AppTheme::colors().onSurface, this, QStringLiteral("orderMethodSheetTitle")));

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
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
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch();
    scroll->setWidget(list);
    scroll->setVisible(!m_rows.isEmpty());
    layout->addWidget(scroll, 1);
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
