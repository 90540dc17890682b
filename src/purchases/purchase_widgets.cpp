#include "purchases/purchase_widgets.h"
#include "ui/app_theme.h"
#include "ui/svg_icon.h"
#include "ui/widgets.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace PurchaseWidgets {

QWidget *labelRow(const QString &label, QStringView icon, bool required, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!icon.isEmpty())
        layout->addWidget(iconLabel(icon, 16, AppTheme::extraColors().fieldIcon, row));
    QString text = label.toHtmlEscaped();
    if (required)
        text += QStringLiteral("<span style=\"color:%1\"> *</span>").arg(AppTheme::colors().error.name());
    auto *title = roleLabel(text, TextRole::FieldLabel, row);
    title->setTextFormat(Qt::RichText);
    title->setAccessibleName(label);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelLarge);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch();
    return row;
}

Field textField(const QString &label, QStringView icon, const QString &hint, const QString &objectName, bool required,
                QWidget *parent)
{
    Field field;
    field.box = new QWidget(parent);
    auto *layout = new QVBoxLayout(field.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(labelRow(label, icon, required, field.box));
    field.edit = new QLineEdit(field.box);
    field.edit->setObjectName(objectName);
    field.edit->setPlaceholderText(hint);
    field.edit->setAccessibleName(label);
    layout->addWidget(field.edit);
    field.error = roleLabel(QString(), TextRole::Error, field.box);
    field.error->setObjectName(objectName + QStringLiteral("Error"));
    field.error->setWordWrap(true);
    field.error->hide();
    layout->addWidget(field.error);
    return field;
}

void setFieldError(const Field &field, const QString &message)
{
    field.error->setText(message);
    field.error->setVisible(!message.isEmpty());
}

Choice choiceField(const QString &label, QStringView icon, const QString &hint, const QString &objectName,
                   QWidget *parent)
{
    Choice choice;
    choice.box = new QWidget(parent);
    auto *layout = new QVBoxLayout(choice.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(labelRow(label, icon, false, choice.box));
    choice.combo = new QComboBox(choice.box);
    choice.combo->setObjectName(objectName);
    choice.combo->setAccessibleName(label);
    choice.combo->setPlaceholderText(hint);
    // A scrolling list under the box, not a menu over the whole window.
    choice.combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"
                                               "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 12px; }"));
    choice.combo->setMaxVisibleItems(8);
    layout->addWidget(choice.combo);
    return choice;
}

PickField pickField(const QString &label, QStringView icon, const QString &objectName, QWidget *parent)
{
    PickField field;
    field.box = new QWidget(parent);
    auto *layout = new QVBoxLayout(field.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(labelRow(label, icon, false, field.box));
    field.button = new QPushButton(field.box);
    field.button->setObjectName(objectName);
    field.button->setAccessibleName(label);
    field.button->setCursor(Qt::PointingHandCursor);
    const auto &c = AppTheme::colors();
    field.button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; "
                                               "border-radius: 8px; padding: 12px 16px; text-align: left; "
                                               "font-weight: normal; }"
                                               "QPushButton:focus { border: 2px solid %4; padding: 11px 15px; }")
                                    .arg(c.surfaceVariant.name(), c.onSurface.name(), c.outline.name(),
                                         c.primary.name()));
    layout->addWidget(field.button);
    return field;
}

void setPickText(const PickField &field, const QString &text, const QString &hint)
{
    field.button->setText(text.isEmpty() ? hint : text);
    field.button->setProperty("showsHint", text.isEmpty());
}

QVBoxLayout *infoCard(const QString &title, const QString &objectName, QVBoxLayout *into, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    setOutlinedPanel(card, 12, AppTheme::colors().background);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *bar = new QFrame(card);
    bar->setFixedSize(4, 18);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(AppTheme::colors().primary.name()));
    head->addWidget(bar);
    auto *label = new QLabel(title, card);
    label->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    head->addWidget(label);
    head->addStretch();
    layout->addLayout(head);
    into->addWidget(card);
    return layout;
}

} // namespace PurchaseWidgets
