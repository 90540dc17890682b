/*
 * Gives the settings tabs a shared header row and a pair of calls that carry the keyboard focus
 * across a reload. The caller owns the slot between the two: keepFocusOver() fills it before the
 * page is hidden, while the focus is still inside, and restoreFocus() empties it once the page is
 * visible again.
 */
#include "settings/settings_widgets.h"
#include "ui/theme/icons.h"
#include "ui/theme/looks.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace SettingsWidgets {

QWidget *tabHeader(const QString &title, const QString &buttonText, const QString &buttonName, QWidget *parent,
                   QPushButton **button)
{
    auto *head = new QWidget(parent);
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(8);
    auto *bar = new QFrame(head);
    bar->setFixedSize(4, 14);
    Look::panel(bar, Tones::info().ink, Corner::tiny);
    row->addWidget(bar);
    auto *label = new QLabel(title.toUpper(), head);
    label->setObjectName(QStringLiteral("tabHeaderTitle"));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    setLabelColor(label, Ink::muted());
    row->addWidget(label);
    row->addStretch(1);
    auto *add = new QPushButton(buttonText, head);
    add->setObjectName(buttonName);
    add->setCursor(Qt::PointingHandCursor);
    add->setIcon(QIcon(svgIconPixmap(Icons::add, 16, Tones::info().ink, 2.0)));
    Look::button(add, Look::Button::secondary, Look::Role::info);
    row->addWidget(add);
    // The out pointer may be null when the caller has no use for the button.
    if (button)
        *button = add;
    return head;
}

void keepFocusOver(QWidget *page, QPointer<QWidget> *slot)
{
    QWidget *focused = QApplication::focusWidget();
    // Focus outside the page leaves the slot as it was, so a widget remembered earlier is still
    // held.
    if (focused && page->isAncestorOf(focused))
        *slot = focused;
}

void restoreFocus(QPointer<QWidget> *slot)
{
    // The slot is cleared either way, so a widget that is still hidden here loses its claim to the
    // focus.
    if (*slot && (*slot)->isVisible())
        (*slot)->setFocus(Qt::OtherFocusReason);
    *slot = nullptr;
}

} // namespace SettingsWidgets
