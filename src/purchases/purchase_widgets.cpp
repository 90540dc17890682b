#include "purchases/purchase_widgets.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/shown_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen.h"
#include "ui/theme/look.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/card.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/looks.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace PurchaseWidgets {

namespace {
// A field's box: its label row over `control`, which is named and takes the label as its name for
// assistive technology. Answers the box's column, for what follows the control.
QVBoxLayout *labelledColumn(QWidget *control, const QString &label, QStringView icon, bool required,
                            const QString &objectName, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(labelRow(label, icon, required, box));
    control->setObjectName(objectName);
    control->setAccessibleName(label);
    layout->addWidget(control);
    return layout;
}
} // namespace

QWidget *labelRow(const QString &label, QStringView icon, bool required, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (!icon.isEmpty())
        layout->addWidget(iconLabel(icon, 16, Ink::faint(), row));
    QString text = label.toHtmlEscaped();
    if (required)
        text += QStringLiteral("<span style=\"color:%1\"> *</span>").arg(AppTheme::css(Tones::negative().deep));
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
    field.edit = new QLineEdit;
    field.edit->setPlaceholderText(hint);
    QVBoxLayout *layout = labelledColumn(field.edit, label, icon, required, objectName, parent);
    field.box = layout->parentWidget();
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
    choice.combo = new QComboBox;
    choice.combo->setPlaceholderText(hint);
    // A scrolling list under the box, not a menu over the whole window: the popup and its ::item rows are
    // sub-controls no look reaches.
    choice.combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"
                                               "QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 12px; }"));
    choice.combo->setMaxVisibleItems(8);
    choice.box = labelledColumn(choice.combo, label, icon, false, objectName, parent)->parentWidget();
    return choice;
}

PickField pickField(const QString &label, QStringView icon, const QString &objectName, QWidget *parent)
{
    PickField field;
    field.button = new QPushButton;
    field.button->setCursor(Qt::PointingHandCursor);
    Look::field(field.button);
    field.box = labelledColumn(field.button, label, icon, false, objectName, parent)->parentWidget();
    return field;
}

void setPickText(const PickField &field, const QString &text, const QString &hint)
{
    field.button->setText(shortcutFree(text.isEmpty() ? hint : text));
    field.button->setProperty("showsHint", text.isEmpty());
    // The caption stays the name; what the field shows is read after it, as a line edit's value is.
    field.button->setAccessibleDescription(text.isEmpty() ? hint : text);
}

QVBoxLayout *infoCard(const QString &title, const QString &objectName, QVBoxLayout *into, QWidget *parent)
{
    auto *card = new Kit::Card(objectName, parent, Kit::Panel::panel);
    QVBoxLayout *layout = card->body();
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *bar = new QFrame(card);
    bar->setFixedSize(4, 18);
    Look::panel(bar, Tones::accent().ink, Corner::huge);
    head->addWidget(bar);
    auto *label = new QLabel(title, card);
    label->setFont(AppTheme::textStyle(AppTheme::TextStyle::TitleMedium));
    head->addWidget(label);
    head->addStretch();
    layout->addLayout(head);
    into->addWidget(card);
    return layout;
}

QWidget *roadHeader(Screen *page, const QString &title, const QString &stepTag, const QString &caption)
{
    auto *header = new QFrame(page);
    header->setObjectName(QStringLiteral("roadHeader"));
    Look::headerBar(header);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::bar, header);
    back->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(back, &QToolButton::clicked, page, [page]() {
        if (Navigator *nav = page->navigator())
            nav->removeRouteOf(page);
    });
    layout->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *heading = new QLabel(title, header);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    heading->setFont(titleFont);
    titles->addWidget(heading);
    auto *subRow = new QHBoxLayout;
    subRow->setSpacing(8);
    auto *tag = new QLabel(stepTag, header);
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setWeight(QFont::Bold);
    tag->setFont(tagFont);
    Kit::asBadge(tag, Kit::Role::positive);
    subRow->addWidget(tag);
    subRow->addWidget(roleLabel(caption, TextRole::Muted, header));
    subRow->addStretch();
    titles->addLayout(subRow);
    layout->addLayout(titles, 1);
    return header;
}

QWidget *stepStrip(int current, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("stepStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(6);
    const QStringList names{QStringLiteral("Upload"), QStringLiteral("Supplier"), QStringLiteral("Products"),
                            QStringLiteral("Payment"), QStringLiteral("Review")};
    layout->addStretch();
    for (int i = 0; i < names.size(); ++i) {
        const int number = i + 1;
        const bool done = number < current;
        const bool active = number == current;
        if (i > 0) {
            auto *connector = new QFrame(row);
            connector->setFixedSize(24, 2);
            Look::panel(connector, done || active ? Tones::positive().light : Edge::divider(), Corner::square);
            layout->addWidget(connector);
        }
        QLabel *badge = done ? iconLabel(Icons::check, 14, Tones::positive().light, row) : new QLabel(QString::number(number), row);
        badge->setFixedSize(24, 24);
        badge->setAlignment(Qt::AlignCenter);
        QColor fill = done ? Tones::positive().light : active ? Tones::accent().ink : Edge::divider();
        if (done)
            fill.setAlpha(40);
        Look::numberDot(badge, fill, active ? Ground::surface() : Ink::hint());
        layout->addWidget(badge);
        auto *label = new QLabel(names.at(i), row);
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
        font.setBold(active);
        label->setFont(font);
        Look::text(label, done ? Tones::positive().light : active ? Ink::text() : Ink::hint());
        layout->addWidget(label);
    }
    layout->addStretch();
    scroll->setWidget(row);
    scroll->setFixedHeight(row->sizeHint().height() + 6);
    return scroll;
}

} // namespace PurchaseWidgets
