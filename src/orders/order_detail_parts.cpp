/*
 * Builds the widgets the order detail's cards are made of. addCard and addDivider put their
 * widgets into the layout they are given, while text, infoRow and amountRow hand back a widget for
 * the caller to place, which is what gives it a parent if it has none. Captions and info values go
 * through TranslatedText; amounts and other texts made by text() show as they are passed.
 */
#include "orders/order_detail_parts.h"
#include "ui/kit/info_row.h"
#include "ui/kit/panel.h"
#include "ui/kit/widgets.h"
#include "ui/theme/icons.h"
#include "ui/translated_text.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace OrderDetailParts {

QLabel *text(const QString &value, AppTheme::TextStyle style, Kit::Tone color, int weight, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    QFont font = AppTheme::textStyle(style);
    // A negative weight keeps the style's own; from 0 up it replaces it, so QFont::Bold can be
    // passed as a plain int.
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    Kit::words(label, color);
    return label;
}

QVBoxLayout *addCard(QVBoxLayout *into, const QString &heading, const QString &objectName)
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    auto *title = new QLabel(heading);
    title->setFont(font);
    setTextRole(title, TextRole::Muted);
    into->addWidget(title);
    auto *panel = new QFrame;
    panel->setObjectName(objectName);
    Kit::outline(panel, Kit::Panel::large);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    into->addWidget(panel);
    return layout;
}

void addDivider(QVBoxLayout *into)
{
    into->addWidget(dividerLine());
}

QWidget *infoRow(const QString &label, const QString &value, QStringView icon, std::function<void()> onTap)
{
    // The caption and the value are shown in the display language.
    auto *valueText = new TranslatedText(value);
    auto *info = new Kit::InfoRow(new TranslatedText(label), valueText, icon);
    info->setAccessibleName(label + QStringLiteral(": ") + value);
    // An empty std::function counts as false: the row goes back as it is, without the button.
    if (!onTap)
        return info;
    // A row that acts is a bare button around it: the value in the accent ink, a phone at the right.
    const Kit::Tone accent(Kit::Role::accent);
    auto *button = new QPushButton;
    button->setAccessibleName(info->accessibleName());
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("variant", QStringLiteral("bare"));
    button->setMinimumHeight(48);
    Kit::words(valueText, accent);
    // Lets clicks on the row's texts reach the button underneath, which the row would otherwise
    // cover for most of its surface.
    info->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(info, 1);
    layout->addWidget(iconLabel(Icons::phone, 18, accent.color(), button));
    // The button is its own context, so the connection ends with it; whatever the action captured
    // by reference must live as long.
    QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    return button;
}

QWidget *amountRow(const QString &title, const QString &amount, Kit::Tone color, int weight)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *left = new TranslatedText(title, row);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    // The weight applies to title and amount alike, the colour to the amount alone.
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    left->setFont(font);
    layout->addWidget(left, 1);
    layout->addWidget(text(amount, AppTheme::TextStyle::BodyMedium, color, weight, row));
    return row;
}

} // namespace OrderDetailParts
