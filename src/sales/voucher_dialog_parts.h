#pragma once
#include "ui/theme/app_theme.h"
#include <QSize>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

// What the register's voucher dialogs share: the frame, the coloured head (the status beside Close,
// "TOTAL AMOUNT" over the total), the section captions and the party's row.
namespace VoucherDialogParts {

// Bounds `dialog` and answers its column, without margins or spacing.
QVBoxLayout *frame(QWidget *dialog, QSize maxSize, int minWidth);

struct Head
{
    QFrame *frame = nullptr;    // the caller paints it (Kit::asGradientHead)
    QVBoxLayout *column = nullptr;
    QLabel *status = nullptr;
    QLabel *total = nullptr;
};
// The head of `dialog`, its Close closing it; the status and the total are named and filled by the
// caller, who adds what follows the total to `column`.
Head head(QWidget *dialog, const QString &objectName, const QString &statusName, const QString &totalName, int spacing);
// A label on the head, in white.
QLabel *onHead(const QString &text, AppTheme::TextStyle style, bool bold, QWidget *parent);

// A section's caption: small bold spaced capitals, muted.
QLabel *sectionCaption(const QString &text, QWidget *parent);
// The party: a person icon in the accent, then `name` (the caller's font) over its type, muted.
QHBoxLayout *partyRow(QLabel *name, const QString &type, const QString &typeName, int iconSize, QWidget *parent);

} // namespace VoucherDialogParts
