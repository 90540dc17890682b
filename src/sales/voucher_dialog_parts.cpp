/*
 * Builds the widgets and layouts that the voucher dialogs have in common. frame() gives a dialog
 * its outer column, and the other functions return parts to put in it. The head and the labels get
 * a parent here, but placing them in a layout is left to the caller. Fonts start from the
 * application's text styles.
 */
#include "sales/voucher_dialog_parts.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/tone.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace VoucherDialogParts {

QVBoxLayout *frame(QWidget *dialog, QSize maxSize, int minWidth)
{
    dialog->setMaximumSize(maxSize);
    dialog->setMinimumWidth(minWidth);
    // Constructing the layout with the dialog installs it there, so the dialog must not have a
    // layout yet.
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

Head head(QWidget *dialog, const QString &objectName, const QString &statusName, const QString &totalName, int spacing)
{
    Head head;
    // The frame is a child of the dialog but in no layout yet: the caller adds it to the dialog's
    // column.
    head.frame = new QFrame(dialog);
    head.frame->setObjectName(objectName);
    head.column = new QVBoxLayout(head.frame);
    head.column->setContentsMargins(20, 14, 14, 18);
    head.column->setSpacing(spacing);
    auto *top = new QHBoxLayout;
    head.status = onHead(QString(), AppTheme::TextStyle::LabelMedium, true, head.frame);
    head.status->setObjectName(statusName);
    top->addWidget(head.status);
    top->addStretch();
    QToolButton *close = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::head, QStringLiteral("Close"),
                                          QStringLiteral("closeButton"), head.frame);
    close->setFocusPolicy(Qt::StrongFocus);
    // With the dialog as context the connection ends when the dialog is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(close, &QToolButton::clicked, dialog, [dialog]() { OverlayHost::close(dialog); });
    top->addWidget(close);
    head.column->addLayout(top);
    head.column->addWidget(onHead(QStringLiteral("TOTAL AMOUNT"), AppTheme::TextStyle::LabelSmall, false, head.frame), 0,
                           Qt::AlignHCenter);
    head.total = onHead(QString(), AppTheme::TextStyle::HeadlineMedium, true, head.frame);
    head.total->setObjectName(totalName);
    head.column->addWidget(head.total, 0, Qt::AlignHCenter);
    return head;
}

QLabel *onHead(const QString &text, AppTheme::TextStyle style, bool bold, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // A copy of the style's font: the bold weight set below stays with this label.
    QFont font = AppTheme::textStyle(style);
    if (bold)
        font.setWeight(QFont::Bold);
    label->setFont(font);
    Kit::words(label, Kit::Words::onColour);
    return label;
}

QLabel *sectionCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(font);
    setTextRole(label, TextRole::Muted);
    return label;
}

QHBoxLayout *partyRow(QLabel *name, const QString &type, const QString &typeName, int iconSize, QWidget *parent)
{
    // The row has no parent until the caller adds it to a layout, which also gives `name` its
    // place in the widget tree.
    auto *row = new QHBoxLayout;
    row->addWidget(iconLabel(Icons::person, iconSize, Kit::Tone(Kit::Role::accent).color(), parent));
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(name);
    auto *typeLabel = roleLabel(type, TextRole::Muted, parent);
    typeLabel->setObjectName(typeName);
    names->addWidget(typeLabel);
    // The stretch gives the spare width to the texts, not the icon.
    row->addLayout(names, 1);
    return row;
}

} // namespace VoucherDialogParts
