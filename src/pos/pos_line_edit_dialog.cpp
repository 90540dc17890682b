/*
 * Builds the widgets of two cart-line dialogs, one for quantity and discount and one for the
 * discount alone, and wires them to their models. Edits and clicks go to the model's methods; the
 * model answers with changed, on which refresh() reads its state again, and with closeRequested,
 * which closes the overlay. The static open() functions create a dialog without a parent and hand
 * it to present(), which shows it on the host or deletes it. A model belongs to its dialog from
 * construction on, so the two go together.
 */
#include "pos/pos_line_edit_dialog.h"
#include "core/spawn.h"
#include "ui/kit/icon_button.h"
#include "ui/theme/icons.h"
#include "pos/pos_line_edit_model.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pieces join into one string, so the space at the end of a piece matters: without it ".55 "
// and "0" would read as .550 and the curve would be one number short.
constexpr QStringView kLocalOffer =
    u"M21.41 11.58l-9-9C12.05 2.22 11.55 2 11 2H4c-1.1 0-2 .9-2 2v7c0 .55.22 1.05.59 1.42l9 9c.36.36.86.58 1.41.58.55 "
    u"0 1.05-.22 1.41-.59l7-7c.37-.36.59-.86.59-1.41 0-.55-.23-1.06-.59-1.42zM5.5 7C4.67 7 4 6.33 4 5.5S4.67 4 5.5 4 7 "
    u"4.67 7 5.5 6.33 7 5.5 7z";

QLabel *label(const QString &text, AppTheme::TextStyle style, QWidget *parent, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(style);
    font.setBold(bold);
    l->setFont(font);
    return l;
}

// Starts hidden and is shown by showError() once there is a message. The object name lets the line
// be found from outside.
QLabel *errorLine(const QString &name, QWidget *parent)
{
    QLabel *l = label(QString(), AppTheme::TextStyle::BodySmall, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    setTextRole(l, TextRole::Error);
    l->hide();
    return l;
}

// An empty text hides the line, and a hidden widget takes no room in the layout, so the rows below
// move up again.
void showError(QLabel *line, const QString &text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

// Without `filled` the button gets the "variant" property "text" for the styling to pick up; the
// main action of a dialog, Save or Apply, leaves it unset. The visible text doubles as the
// accessible name.
QPushButton *actionButton(const QString &text, const QString &name, QWidget *parent, bool filled = false)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    if (!filled)
        button->setProperty("variant", QStringLiteral("text"));
    return button;
}

QPushButton *removeButton(const QString &text, const QString &name, QWidget *parent)
{
    QPushButton *button = actionButton(text, name, parent);
    Kit::words(button, Kit::Tone(Kit::Role::negative));
    return button;
}

// The field's text follows the model unless it already says that (typing keeps its cursor).
void followText(OnscreenKeyboardAwareField *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

// The zero timer runs after the current event has been handled, so the focus is set once the show
// event is over. The field may be destroyed before that, hence the guarded pointer.
void focusSoon(QWidget *field)
{
    QPointer<QWidget> target(field);
    QTimer::singleShot(0, field, [target] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    });
}

// Parameters are taken by value because the coroutine can outlive the caller's variables. With the
// host gone nobody would own the content, which has no parent, so it is deleted here, and a
// dialog's model with it.
QCoro::Task<> present(QPointer<OverlayHost> host, QWidget *content, DialogOptions options)
{
    if (host)
        co_await host->showDialog(content, std::move(options));
    else
        delete content;
}

} // namespace

// ---- the edit dialog ----

PosLineEditDialog::PosLineEditDialog(PosLineEditModel *model, bool useOnscreenKeyboard, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("editCartItemDialog"));
    // The model becomes a child of the dialog and is deleted with it; the caller must not delete
    // it or keep using it after the dialog is closed.
    m_model->setParent(this);
    setMaximumWidth(kMaxWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(label(QStringLiteral("Edit Cart Item"), AppTheme::TextStyle::TitleLarge, this, true), 1);
    auto *close =
        Kit::iconButton(Icons::close, QStringLiteral("Close"), QStringLiteral("editCartItemClose"), this,
                        Kit::IconFrame::flat, Kit::Role::neutral, 20);
    connect(close, &QToolButton::clicked, m_model, &PosLineEditModel::cancel);
    titleRow->addWidget(close);
    layout->addLayout(titleRow);

    // The product.
    auto *product = new QFrame(this);
    product->setObjectName(QStringLiteral("editCartItemProduct"));
    Kit::ground(product, Kit::Panel::chip, Kit::Fill::quiet);
    auto *productBox = new QVBoxLayout(product);
    productBox->setContentsMargins(12, 10, 12, 10);
    QLabel *name = label(m_model->productName(), AppTheme::TextStyle::TitleMedium, product, true);
    name->setObjectName(QStringLiteral("editCartItemName"));
    name->setWordWrap(true);
    // Room for two lines of the wrapped name: with a line spacing of 20 that is 42 pixels, and a
    // longer name is cut off. The font must already be set, since the metrics come from it.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    QLabel *price = label(m_model->unitPriceText(), AppTheme::TextStyle::BodyMedium, product);
    price->setObjectName(QStringLiteral("editCartItemUnitPrice"));
    productBox->addWidget(name);
    productBox->addWidget(price);
    layout->addWidget(product);

    // Quantity.
    layout->addWidget(label(QStringLiteral("Set Quantity"), AppTheme::TextStyle::TitleSmall, this, true));
    auto *quantityRow = new QHBoxLayout;
    auto *minus =
        Kit::iconButton(Icons::remove, QStringLiteral("Less"), QStringLiteral("editQuantityMinus"), this,
                        Kit::IconFrame::flat, Kit::Role::neutral, 20);
    auto *plus =
        Kit::iconButton(Icons::add, QStringLiteral("More"), QStringLiteral("editQuantityPlus"), this,
                        Kit::IconFrame::flat, Kit::Role::neutral, 20);
    m_quantity = new OnscreenKeyboardAwareField(useOnscreenKeyboard, this);
    m_quantity->setObjectName(QStringLiteral("editQuantityField"));
    m_quantity->setAccessibleName(QStringLiteral("Quantity"));
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    // Keeps out signs, dots and letters but lets the empty text through, so the field can be
    // cleared while typing. Whether the number is at least 1 is for the model to judge.
    m_quantity->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_quantity));
    m_quantity->setText(m_model->quantityText());
    m_checking = new Spinner(16, Kit::Tone(Kit::Role::accent).color(), this);
    m_checking->setObjectName(QStringLiteral("editQuantityChecking"));
    m_checking->hide();
    quantityRow->addWidget(minus);
    quantityRow->addWidget(m_quantity, 1);
    quantityRow->addWidget(m_checking);
    quantityRow->addWidget(plus);
    layout->addLayout(quantityRow);
    m_quantityError = errorLine(QStringLiteral("editQuantityError"), this);
    layout->addWidget(m_quantityError);
    connect(minus, &QToolButton::clicked, m_model, &PosLineEditModel::decrementQuantity);
    connect(plus, &QToolButton::clicked, m_model, &PosLineEditModel::incrementQuantity);
    // textEdited comes only from the user's edits, not from setText(), so text the model writes
    // into the field does not come back to it as input.
    connect(m_quantity, &QLineEdit::textEdited, m_model, &PosLineEditModel::setQuantityText);
    // Sent when the model itself changes the number, through a button, a preset or an answer from
    // the cart. The cursor goes to the end so that typing carries on after the last digit.
    connect(m_model, &PosLineEditModel::quantityTextReset, this, [this](const QString &text) {
        m_quantity->setText(text);
        m_quantity->setCursorPosition(int(text.size()));
    });

    // Presets.
    QLabel *presetsLine =
        label(QStringLiteral("Tap a preset to add to current quantity"), AppTheme::TextStyle::BodySmall, this);
    setTextRole(presetsLine, TextRole::Muted);
    layout->addWidget(presetsLine);
    auto *presets = new QGridLayout;
    presets->setSpacing(6);
    constexpr int kPresetsPerRow = 4;
    // Fills the grid row by row: with four to a row, index 5 lands in row 1, column 1.
    for (int i = 0; i < PosLineEditModel::kPresets.size(); ++i) {
        const int preset = PosLineEditModel::kPresets[i];
        auto *button = actionButton(QStringLiteral("+%1").arg(preset), QStringLiteral("preset_%1").arg(preset), this);
        Kit::asButton(button, Kit::ButtonKind::secondary);
        // The preset is captured by value, since each button needs its own number after the loop
        // has ended.
        connect(button, &QPushButton::clicked, m_model, [this, preset] { m_model->addPreset(preset); });
        presets->addWidget(button, i / kPresetsPerRow, i % kPresetsPerRow);
    }
    layout->addLayout(presets);

    // Discount.
    layout->addWidget(label(QStringLiteral("Apply Discount"), AppTheme::TextStyle::TitleSmall, this, true));
    m_discount = new OnscreenKeyboardAwareField(useOnscreenKeyboard, this);
    m_discount->setObjectName(QStringLiteral("editDiscountField"));
    m_discount->setAccessibleName(QStringLiteral("Discount (%)"));
    m_discount->setPlaceholderText(QStringLiteral("Discount (%)"));
    m_discount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Allows at most one dot: "12.5", ".5" and "5." pass, and so does a lone ".", which the model
    // then fails to parse and reports. The upper limit is not checked here either.
    m_discount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_discount));
    m_discount->setText(m_model->discountText());
    layout->addWidget(m_discount);
    m_discountError = errorLine(QStringLiteral("editDiscountError"), this);
    layout->addWidget(m_discountError);
    // Written once; the limit is read when the dialog is built and refresh() does not touch this
    // label.
    QLabel *limit = label(m_model->maxDiscountText(), AppTheme::TextStyle::BodySmall, this);
    limit->setObjectName(QStringLiteral("editDiscountLimit"));
    setTextRole(limit, TextRole::Muted);
    layout->addWidget(limit);
    connect(m_discount, &QLineEdit::textEdited, m_model, &PosLineEditModel::setDiscountText);

    // Actions.
    auto *actions = new QHBoxLayout;
    QPushButton *remove = removeButton(QStringLiteral("Remove"), QStringLiteral("editRemoveButton"), this);
    QPushButton *cancel = actionButton(QStringLiteral("Cancel"), QStringLiteral("editCancelButton"), this);
    m_save = actionButton(QStringLiteral("Save"), QStringLiteral("editSaveButton"), this, true);
    actions->addWidget(remove);
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(m_save);
    layout->addLayout(actions);
    // remove() is a coroutine, so the click starts it through spawn() and returns at once. The
    // dialog stays open until the model asks to close, which it does only after a deletion.
    connect(remove, &QPushButton::clicked, m_model, [this] { spawn(m_model->remove()); });
    connect(cancel, &QPushButton::clicked, m_model, &PosLineEditModel::cancel);
    connect(m_save, &QPushButton::clicked, m_model, &PosLineEditModel::save);

    connect(m_model, &PosLineEditModel::changed, this, &PosLineEditDialog::refresh);
    // The one way this dialog closes itself: Cancel, the close icon, Save and a finished Remove
    // all reach it through the model.
    connect(m_model, &PosLineEditModel::closeRequested, this, [this] { OverlayHost::close(this); });
    // Brings errors, spinner and Save in line with the model before its first signal arrives.
    refresh();
}

// Reads the whole state each time, as changed does not say what changed. Only the quantity text is
// written back; the model does not alter the discount text on its own, so that field is left to
// the user.
void PosLineEditDialog::refresh()
{
    followText(m_quantity, m_model->quantityText());
    showError(m_quantityError, m_model->quantityError());
    showError(m_discountError, m_model->discountError());
    m_checking->setVisible(m_model->isChecking());
    m_save->setEnabled(m_model->canSave());
}

// The focus is set on each show, not in the constructor, where the dialog is not yet on the
// screen.
void PosLineEditDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    focusSoon(m_quantity);
}

// The model is handed over for good: if the host is null, present() deletes the dialog and the
// model with it.
void PosLineEditDialog::open(OverlayHost *host, PosLineEditModel *model, bool useOnscreenKeyboard)
{
    DialogOptions options;
    options.objectName = QStringLiteral("editCartItemCard");
    spawn(present(host, new PosLineEditDialog(model, useOnscreenKeyboard), options));
}

// ---- the discount dialog ----

PosDiscountDialog::PosDiscountDialog(PosDiscountModel *model, bool useOnscreenKeyboard, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("discountDialog"));
    // Ties the model's lifetime to the dialog, as in the edit dialog.
    m_model->setParent(this);
    setMaximumWidth(kMaxWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(svgIconPixmap(kLocalOffer, 24, Kit::Tone(Kit::Role::accent).color()));
    titleRow->addWidget(icon);
    titleRow->addWidget(label(QStringLiteral("Apply Discount"), AppTheme::TextStyle::TitleLarge, this, true), 1);
    layout->addLayout(titleRow);

    layout->addWidget(label(QStringLiteral("Discount %"), AppTheme::TextStyle::LabelLarge, this));
    auto *fieldRow = new QHBoxLayout;
    m_field = new OnscreenKeyboardAwareField(useOnscreenKeyboard, this);
    m_field->setObjectName(QStringLiteral("discountField"));
    m_field->setAccessibleName(QStringLiteral("Discount %"));
    // The allowed range, seen only while the field is empty. Applying an empty field counts as a
    // discount of 0.
    m_field->setPlaceholderText(m_model->hint());
    m_field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), m_field));
    // The opening text does not pass through setDiscountText(), so it brings up no error before
    // the user has typed something.
    m_field->setText(m_model->discountText());
    fieldRow->addWidget(m_field, 1);
    fieldRow->addWidget(label(QStringLiteral("%"), AppTheme::TextStyle::BodyLarge, this));
    layout->addLayout(fieldRow);
    m_error = errorLine(QStringLiteral("discountError"), this);
    layout->addWidget(m_error);
    QLabel *limit = label(m_model->maxDiscountText(), AppTheme::TextStyle::BodySmall, this);
    limit->setObjectName(QStringLiteral("discountLimit"));
    setTextRole(limit, TextRole::Muted);
    layout->addWidget(limit);
    connect(m_field, &QLineEdit::textEdited, m_model, &PosDiscountModel::setDiscountText);

    auto *actions = new QHBoxLayout;
    // Asked once, while building: the button does not appear or go away later. The stretch after
    // it keeps Cancel and Apply on the right either way.
    if (m_model->offersClear()) {
        QPushButton *clear = removeButton(QStringLiteral("Clear"), QStringLiteral("discountClearButton"), this);
        connect(clear, &QPushButton::clicked, m_model, &PosDiscountModel::clear);
        actions->addWidget(clear);
    }
    actions->addStretch();
    QPushButton *cancel = actionButton(QStringLiteral("Cancel"), QStringLiteral("discountCancelButton"), this);
    m_apply = actionButton(QStringLiteral("Apply"), QStringLiteral("discountApplyButton"), this, true);
    actions->addWidget(cancel);
    actions->addWidget(m_apply);
    layout->addLayout(actions);
    connect(cancel, &QPushButton::clicked, m_model, &PosDiscountModel::cancel);
    // apply() checks the value again by itself, so the enabled state of the button is not the only
    // guard.
    connect(m_apply, &QPushButton::clicked, m_model, &PosDiscountModel::apply);

    connect(m_model, &PosDiscountModel::changed, this, &PosDiscountDialog::refresh);
    // The model emits this before it sends its request, so the dialog is already closing while the
    // cart works.
    connect(m_model, &PosDiscountModel::closeRequested, this, [this] { OverlayHost::close(this); });
    refresh();
}

// The field is not rewritten here, so typing keeps its text and cursor.
void PosDiscountDialog::refresh()
{
    showError(m_error, m_model->error());
    m_apply->setEnabled(m_model->canApply());
}

void PosDiscountDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    focusSoon(m_field);
}

// Takes the model over in both cases: the dialog adopts it, or it is deleted when the product
// allows no discount.
void PosDiscountDialog::open(OverlayHost *host, PosDiscountModel *model, bool useOnscreenKeyboard)
{
    // Decided before a dialog is built, so a blocked product never shows a field. The limit is
    // read from the model first, because the next step deletes it.
    if (PosDiscountModel::isBlocked(model->maxDiscountPercent())) {
        delete model;
        const QList<DialogAction> ok{
            DialogAction{QStringLiteral("OK"), true, DialogAction::Style::Text, QStringLiteral("discountBlockedOk")}};
        // The notice goes through present() as well, so it is deleted rather than leaked when
        // there is no host.
        spawn(present(host,
                      new AlertDialog(QStringLiteral("Discount Blocked"),
                                      QStringLiteral("Discounts are not enabled for this product. Ask the admin to set "
                                                     "max_discount_percent > 0 on the product combination."),
                                      ok),
                      DialogOptions{}));
        return;
    }
    DialogOptions options;
    options.objectName = QStringLiteral("discountCard");
    spawn(present(host, new PosDiscountDialog(model, useOnscreenKeyboard), options));
}
