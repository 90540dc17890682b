#include "pos/pos_variant_sheet.h"
#include "core/spawn.h"
#include "pos/pos_cart_widgets.h"
#include "ui/theme/icons.h"
#include "pos/pos_variant_sheet_model.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A tile: the value's name, a check mark at the right while it is chosen.
QPushButton *makeTile(const QString &name, QWidget *parent)
{
    auto *tile = new QPushButton(parent);
    tile->setAccessibleName(name);
    tile->setCheckable(true);
    tile->setCursor(Qt::PointingHandCursor);
    tile->setMinimumHeight(48);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(16, 8, 12, 8);
    auto *text = new QLabel(name, tile);
    text->setObjectName(QStringLiteral("tileText"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *check = new QLabel(tile);
    check->setObjectName(QStringLiteral("tileCheck"));
    check->setPixmap(svgIconPixmap(Icons::checkCircle, 20, Tones::accent().ink));
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    row->addWidget(check);
    return tile;
}

void styleTile(QPushButton *tile, bool chosen)
{
    const QColor primary = Tones::accent().ink;
    tile->setChecked(chosen);
    Look::box(tile, {.fill = chosen ? AppTheme::withAlpha(primary, 20) : Ground::surface(), .radius = 8,
                     .border = chosen ? primary : Edge::field(), .borderWidth = chosen ? 2 : 1,
                     .padding = QStringLiteral("0")});
    auto *text = tile->findChild<QLabel *>(QStringLiteral("tileText"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    font.setBold(chosen);
    text->setFont(font);
    Look::box(text, {.words = {.ink = Ink::text()}});
    tile->findChild<QLabel *>(QStringLiteral("tileCheck"))->setVisible(chosen);
}

} // namespace

PosVariantSheet::PosVariantSheet(PosVariantSheetModel *model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("variantSheet"));
    m_model->setParent(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);

    m_handle = new QWidget(this);
    m_handle->setObjectName(QStringLiteral("variantSheetHandle"));
    m_handle->setFixedHeight(16);
    m_handle->setCursor(Qt::SizeVerCursor);
    auto *handleRow = new QHBoxLayout(m_handle);
    handleRow->setContentsMargins(0, 0, 0, 0);
    auto *grip = sheetGrip(m_handle);
    handleRow->addWidget(grip, 0, Qt::AlignCenter);
    m_handle->installEventFilter(this);
    layout->addWidget(m_handle);

    // Header.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 8, 12, 12);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(m_model->title(), this);
    title->setObjectName(QStringLiteral("variantSheetTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto *subtitle = new QLabel(QStringLiteral("Choose your preferences"), this);
    subtitle->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    setTextRole(subtitle, TextRole::Muted);
    titles->addWidget(title);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto *close =
        PosCartWidgets::iconButton(Icons::close, QStringLiteral("variantSheetClose"), QStringLiteral("Close"), this);
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    header->addWidget(close, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto *divider = dividerLine(this);
    layout->addWidget(divider);

    // The groups.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *list = new QWidget(scroll);
    auto *groups = new QVBoxLayout(list);
    groups->setContentsMargins(20, 16, 20, 16);
    groups->setSpacing(8);
    const QList<PosVariantSheetModel::Group> &modelGroups = m_model->groups();
    for (int g = 0; g < modelGroups.size(); ++g) {
        const PosVariantSheetModel::Group &group = modelGroups[g];
        auto *headingRow = new QHBoxLayout;
        auto *heading = new QLabel(group.heading, list);
        heading->setObjectName(QStringLiteral("variantGroupHeading"));
        QFont headingFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
        headingFont.setBold(true);
        heading->setFont(headingFont);
        headingRow->addWidget(heading);
        if (group.isRequired) {
            auto *badge = new QLabel(QStringLiteral("Required"), list);
            badge->setObjectName(QStringLiteral("variantRequiredBadge"));
            badge->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall));
            Look::box(badge, {.fill = AppTheme::withAlpha(Tones::negative().deep, 26), .radius = 4,
                              .padding = QStringLiteral("2px 6px"), .words = {.ink = Tones::negative().deep}});
            headingRow->addWidget(badge);
        }
        headingRow->addStretch();
        groups->addSpacing(g == 0 ? 0 : 8);
        groups->addLayout(headingRow);
        for (const PosVariantSheetModel::Value &value : group.values) {
            QPushButton *tile = makeTile(value.name, list);
            tile->setObjectName(QStringLiteral("variantTile_") + value.id);
            connect(tile, &QPushButton::clicked, this, [this, g, id = value.id] { m_model->selectVariation(g, id); });
            groups->addWidget(tile);
            m_tiles.append({value.id, tile});
        }
    }
    groups->addStretch();
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);

    // The bottom bar: stepper and "Add item".
    auto *barDivider = dividerLine(this);
    layout->addWidget(barDivider);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 12, 20, 16);
    bar->setSpacing(16);
    auto *stepper = new QFrame(this);
    stepper->setObjectName(QStringLiteral("variantStepper"));
    Look::box(stepper, {.radius = 8, .border = Edge::field()});
    auto *stepperRow = new QHBoxLayout(stepper);
    stepperRow->setContentsMargins(4, 4, 4, 4);
    m_minus =
        PosCartWidgets::iconButton(Icons::remove, QStringLiteral("variantMinus"), QStringLiteral("Less"), stepper);
    m_plus = PosCartWidgets::iconButton(Icons::add, QStringLiteral("variantPlus"), QStringLiteral("More"), stepper);
    m_quantity = new QLabel(stepper);
    m_quantity->setObjectName(QStringLiteral("variantQuantity"));
    m_quantity->setMinimumWidth(32);
    m_quantity->setAlignment(Qt::AlignCenter);
    QFont quantityFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    quantityFont.setBold(true);
    m_quantity->setFont(quantityFont);
    stepperRow->addWidget(m_minus);
    stepperRow->addWidget(m_quantity);
    stepperRow->addWidget(m_plus);
    connect(m_minus, &QToolButton::clicked, m_model, &PosVariantSheetModel::decrementQuantity);
    connect(m_plus, &QToolButton::clicked, m_model, &PosVariantSheetModel::incrementQuantity);
    bar->addWidget(stepper);
    m_add = new BusyButton(QStringLiteral("Add item"), this);
    m_add->setObjectName(QStringLiteral("variantAddButton"));
    connect(m_add, &QPushButton::clicked, this, [this] { spawn(m_model->addToCart()); });
    bar->addWidget(m_add, 1);
    layout->addLayout(bar);

    connect(m_model, &PosVariantSheetModel::changed, this, &PosVariantSheet::refresh);
    connect(m_model, &PosVariantSheetModel::closeRequested, this, [this] { OverlayHost::close(this); });
    connect(m_model, &PosVariantSheetModel::messageRequested, this,
            [this](const QString &text, SnackKind kind, std::chrono::milliseconds duration) {
                showSnackMessage(this, text, kind, duration);
            });
    refresh();
}

void PosVariantSheet::refresh()
{
    const bool choices = m_model->acceptsChoices();
    for (const auto &[id, tile] : m_tiles) {
        styleTile(tile, m_model->isSelected(id));
        tile->setEnabled(choices);
    }
    m_quantity->setText(QString::number(m_model->quantity()));
    m_minus->setEnabled(choices);
    m_plus->setEnabled(choices);
    const QString label = m_model->addLabel();
    m_add->setBusy(m_model->isLoading());
    if (!m_model->isLoading())
        m_add->setText(label);
    m_add->setAccessibleName(label);
    m_add->setEnabled(m_model->canAdd());
}

void PosVariantSheet::setHeightFraction(double fraction)
{
    m_heightFraction = std::clamp(fraction, kMinHeight, kMaxHeight);
    updateGeometry();
}

QSize PosVariantSheet::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_host && m_host->area())
        hint.setHeight(int(m_host->area()->height() * m_heightFraction));
    return hint;
}

bool PosVariantSheet::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (watched == m_handle && isMouse) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int areaHeight = m_host && m_host->area() ? m_host->area()->height() : 0;
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragY = int(mouse->globalPosition().y());
            return true;
        }
        if (event->type() == QEvent::MouseMove && m_dragY >= 0 && areaHeight > 0) {
            const int y = int(mouse->globalPosition().y());
            setHeightFraction(m_heightFraction - double(y - m_dragY) / areaHeight);
            m_dragY = y;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_dragY = -1;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PosVariantSheet::open(OverlayHost *host, PosVariantSheetModel *model)
{
    if (!host) {
        delete model;
        return;
    }
    BottomSheetOptions options;
    options.maxHeightFraction = kMaxHeight;
    options.objectName = QStringLiteral("variantBottomSheet");
    auto *sheet = new PosVariantSheet(model);
    sheet->m_host = host;
    spawn([](QPointer<OverlayHost> host, PosVariantSheet *sheet, BottomSheetOptions options) -> QCoro::Task<> {
        if (host)
            co_await host->showBottomSheet(sheet, options);
    }(host, sheet, options));
}
