/*
 * Shows the choice held by a PosVariantSheetModel as tiles, a stepper and an add button, and sends
 * taps back to it. The model answers a change with its changed signal, and refresh then draws the
 * widgets anew from the model's state, so they keep no choice of their own. The form's save runs
 * the model's add, and the write's busy state flows back through setAdding, which locks the
 * choices meanwhile. Dragging the grip alters a fraction that sizeHint turns into a height within
 * the host's area.
 */
#include "pos/pos_variant_sheet.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "core/write_pass.h"
#include "ui/kit/icon_button.h"
#include "ui/theme/icons.h"
#include "pos/pos_variant_sheet_model.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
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
    check->setPixmap(svgIconPixmap(Icons::checkCircle, 20, Kit::Tone(Kit::Role::accent).color()));
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    row->addWidget(check);
    return tile;
}

void styleTile(QPushButton *tile, bool chosen)
{
    // A checkable button flips itself on a click, so a tap on the tile already chosen would
    // uncheck it. The refresh that follows the tap sets the state from the model again.
    tile->setChecked(chosen);
    Kit::asListRow(tile, chosen);
    auto *text = tile->findChild<QLabel *>(QStringLiteral("tileText"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    font.setBold(chosen);
    text->setFont(font);
    Kit::words(text, Kit::Words::text);
    tile->findChild<QLabel *>(QStringLiteral("tileCheck"))->setVisible(chosen);
}

} // namespace

PosVariantSheet::PosVariantSheet(PosVariantSheetModel *model, QWidget *parent)
    : FormDialog(Shape::Sheet, QStringLiteral("variant"), model->title(), QStringLiteral("Add item"),
                 {.boldTitle = true, .subtitle = QStringLiteral("Choose your preferences"), .closeButton = true}, parent),
      m_model(model)
{
    setObjectName(QStringLiteral("variantSheet"));
    setThing(QStringLiteral("cart item"));
    write()->setSubject({.lead = QStringLiteral("Error adding to cart: ")});
    titleLabel()->setObjectName(QStringLiteral("variantSheetTitle"));
    saveButton()->setObjectName(QStringLiteral("variantAddButton"));
    // The model becomes the sheet's child and is deleted with it. Its title was already read for
    // the base class, so the caller must pass a model that is not null.
    m_model->setParent(this);

    // The grip drags the sheet's height.
    for (auto *grip : findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
        // The grip is found by its role property among the frames the base constructor left
        // directly under the sheet. Without one, m_handle stays null and no drag is handled.
        if (grip->property("role").toString() != QStringLiteral("grip"))
            continue;
        m_handle = grip;
        m_handle->setObjectName(QStringLiteral("variantSheetHandle"));
        m_handle->setCursor(Qt::SizeVerCursor);
        m_handle->installEventFilter(this);
    }

    // The header (its line and the close icon) stays while the groups scroll.
    subtitleLabel()->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    closeButton()->setObjectName(QStringLiteral("variantSheetClose"));
    fixedLayout()->addWidget(dividerLine(this));
    QVBoxLayout *form = formLayout();

    // The groups.
    const QList<PosVariantSheetModel::Group> &modelGroups = m_model->groups();
    for (int g = 0; g < modelGroups.size(); ++g) {
        const PosVariantSheetModel::Group &group = modelGroups[g];
        auto *headingRow = new QHBoxLayout;
        auto *heading = new QLabel(group.heading, this);
        heading->setObjectName(QStringLiteral("variantGroupHeading"));
        QFont headingFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
        headingFont.setBold(true);
        heading->setFont(headingFont);
        headingRow->addWidget(heading);
        if (group.isRequired) {
            auto *badge = new QLabel(QStringLiteral("Required"), this);
            badge->setObjectName(QStringLiteral("variantRequiredBadge"));
            badge->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall));
            Kit::asBadge(badge, AppTheme::Role::negative, Kit::BadgeGround::toned);
            headingRow->addWidget(badge);
        }
        headingRow->addStretch();
        form->addLayout(headingRow);
        for (const PosVariantSheetModel::Value &value : group.values) {
            QPushButton *tile = makeTile(value.name, this);
            tile->setObjectName(QStringLiteral("variantTile_") + value.id);
            // The index and the id are captured by value, as the loop's references are gone when
            // the tile is tapped. The index must be the group's place in groups(), which
            // selectVariation uses to clear the former choice.
            connect(tile, &QPushButton::clicked, this, [this, g, id = value.id] { m_model->selectVariation(g, id); });
            form->addWidget(tile);
            m_tiles.append({value.id, tile});
        }
    }

    // The quantity's stepper, beside "Add item" in the bottom bar.
    auto *stepper = new QFrame(this);
    stepper->setObjectName(QStringLiteral("variantStepper"));
    Kit::asCard(stepper, Kit::Panel::chip);
    auto *stepperRow = new QHBoxLayout(stepper);
    stepperRow->setContentsMargins(4, 4, 4, 4);
    m_minus =
        Kit::iconButton(Icons::remove, QStringLiteral("Less"), QStringLiteral("variantMinus"), stepper,
                        Kit::IconFrame::flat, Kit::Role::neutral, 20);
    m_plus = Kit::iconButton(Icons::add, QStringLiteral("More"), QStringLiteral("variantPlus"), stepper,
                             Kit::IconFrame::flat, Kit::Role::neutral, 20);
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
    // The model keeps the lower limit: a tap on the minus at a quantity of 1 reaches it and
    // changes nothing.
    connect(m_minus, &QToolButton::clicked, m_model, &PosVariantSheetModel::decrementQuantity);
    connect(m_plus, &QToolButton::clicked, m_model, &PosVariantSheetModel::incrementQuantity);
    barLayout()->insertWidget(0, stepper);

    // While the add runs the choices wait; the model's state then sets the button (after the road's).
    connect(write(), &WriteOnce::changed, m_model, [this] { m_model->setAdding(write()->isBusy()); });
    connect(m_model, &PosVariantSheetModel::changed, this, &PosVariantSheet::refresh);
    // The model has emitted nothing yet, so the first drawing is asked for here. It leaves the add
    // button disabled, because availability starts as false and is checked only once a value is
    // chosen.
    refresh();
}

std::variant<QString, FormDialog::Saving> PosVariantSheet::prepareSave()
{
    // The button takes no press meanwhile; a press that slipped through sends nothing.
    if (!m_model->canAdd())
        return QString();
    // The returned function can run after the sheet and its model are gone, so the model is
    // watched through a QPointer and tested before use.
    QPointer<PosVariantSheetModel> model(m_model);
    return Saving([model](const WritePass &pass) -> QCoro::Task<std::optional<QString>> {
        if (!model)
            co_return std::nullopt;
        co_return co_await model->add(pass);
    });
}

void PosVariantSheet::refresh()
{
    // Only a running add locks the tiles and the stepper. During an availability check they stay
    // live, so the next tap can replace a check that is still under way.
    const bool choices = m_model->acceptsChoices();
    for (const auto &[id, tile] : m_tiles) {
        styleTile(tile, m_model->isSelected(id));
        tile->setEnabled(choices);
    }
    m_quantity->setText(QString::number(m_model->quantity()));
    m_minus->setEnabled(choices);
    m_plus->setEnabled(choices);
    const QString label = m_model->addLabel();
    BusyButton *add = saveButton();
    add->setBusy(m_model->isLoading());
    add->setLabel(label);
    add->setAccessibleName(label);
    add->setEnabled(m_model->canAdd() && write()->isOpen());
}

void PosVariantSheet::setHeightFraction(double fraction)
{
    // Keeps the fraction between 0.5 and 0.95, so 0.3 becomes 0.5. The size hint depends on it,
    // hence the call that makes the layout ask again.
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
            // Global coordinates are needed because the grip itself moves as the sheet grows or
            // shrinks, which would shift positions measured within it.
            m_dragY = int(mouse->globalPosition().y());
            return true;
        }
        // A move counts only between press and release, as m_dragY is -1 otherwise. The test of
        // the area's height keeps the division below from dividing by zero.
        if (event->type() == QEvent::MouseMove && m_dragY >= 0 && areaHeight > 0) {
            const int y = int(mouse->globalPosition().y());
            // Up means a smaller y and a taller sheet. In an area 800 high, a move from y 300 to
            // 260 adds 40/800, so 0.7 becomes 0.75.
            setHeightFraction(m_heightFraction - double(y - m_dragY) / areaHeight);
            // Each move is measured from the one before. Movement past a limit is therefore not
            // saved up, and turning back changes the height at once.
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
    // The sheet would have owned the model. With no sheet made, the model is deleted here and
    // onAdded does not run.
    if (!host) {
        delete model;
        return;
    }
    BottomSheetOptions options;
    options.maxHeightFraction = kMaxHeight;
    options.objectName = QStringLiteral("variantBottomSheet");
    auto *sheet = new PosVariantSheet(model);
    // Set before showing, since sizeHint needs the host's area to turn the fraction into a height.
    sheet->m_host = host;
    // The model goes with the sheet: the counter's action is taken out first.
    spawn([](QPointer<OverlayHost> host, PosVariantSheet *sheet, BottomSheetOptions options,
             std::function<void()> onAdded) -> QCoro::Task<> {
        // The lambda captures nothing, because its object is gone after the call, while arguments
        // passed by value live on in the coroutine's frame.
        if (!host)
            co_return;
        const std::optional<QVariant> closed = co_await host->showBottomSheet(sheet, options);
        // Added, or it may have been: the counter reads its cart.
        if (closed && closed->toBool() && onAdded)
            onAdded();
    }(host, sheet, options, model->onAdded()));
}
