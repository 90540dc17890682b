/*
 * Builds small labels, lines and notes and gives them their looks, along with helpers for
 * drop-downs and sideways scrolling. Most looks come from a "role" property that the application's
 * style sheet selects on; outlined panels and coloured labels get a sheet of their own, because
 * their colours are passed in. The note on unread entries is made hidden and then driven by
 * showUnreadEntries.
 */
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QStyle>
#include <QScrollBar>
#include <QWheelEvent>

void setStyleProperty(QWidget *widget, const char *name, const QString &value)
{
    widget->setProperty(name, value);
    // Qt does not match style sheet selectors again when a property changes, so a polished widget
    // has to be unpolished and polished to take the new look. One not yet polished picks the
    // property up at its first polish.
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

void setTextRole(QLabel *label, TextRole role)
{
    // Indexed by TextRole, so the order must match the enum: Error is 6 and gives "error". The
    // strings are the values the style sheet's selectors compare with.
    static const char *const names[] = {"muted", "hint", "prompt", "secondary", "headline", "fieldLabel", "error"};
    setStyleProperty(label, "role", QString::fromLatin1(names[int(role)]));
}

QLabel *roleLabel(const QString &text, TextRole role, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    setTextRole(label, role);
    return label;
}

QFrame *dividerLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    // Set directly, without setStyleProperty: the line is new and has not been polished yet.
    line->setProperty("role", QStringLiteral("divider"));
    return line;
}

QFrame *separatorLine(bool vertical, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setProperty("role", QStringLiteral("separator"));
    return line;
}

QFrame *sheetGrip(QWidget *parent)
{
    auto *grip = new QFrame(parent);
    grip->setFixedSize(40, 4);
    grip->setProperty("role", QStringLiteral("grip"));
    return grip;
}

void setOutlinedPanel(QWidget *frame, int radius, const QColor &fill)
{
    // The name becomes the sheet's #selector, which keeps the border off the child widgets;
    // without a name there is nothing to select.
    Q_ASSERT(!frame->objectName().isEmpty());
    const QString background = fill.isValid() ? QStringLiteral("background: %1; ").arg(fill.name(QColor::HexArgb)) : QString();
    // The first arg() fills %1 to %3 together, which leaves %4 as the lowest marker for the
    // radius.
    frame->setStyleSheet(QStringLiteral("#%1 { %2border: 1px solid %3; border-radius: %4px; }")
                             .arg(frame->objectName(), background, Edge::divider().name())
                             .arg(radius));
}

void setLabelColor(QLabel *label, const QColor &color, const QColor &fill, const QColor &border)
{
    // HexArgb writes the alpha too, so translucent colours survive: black at alpha 128 becomes
    // #80000000.
    QString style = QStringLiteral("QLabel { color: %1; ").arg(color.name(QColor::HexArgb));
    if (fill.isValid())
        style += QStringLiteral("background: %1; border-radius: 8px; padding: 3px 8px; ").arg(fill.name(QColor::HexArgb));
    if (border.isValid())
        style += QStringLiteral("border: 1px solid %1; ").arg(border.name(QColor::HexArgb));
    label->setStyleSheet(style + QLatin1Char('}'));
}

QString unreadEntriesText(int count)
{
    return count == 1 ? QStringLiteral("1 entry could not be read.")
                      : QStringLiteral("%1 entries could not be read.").arg(count);
}

QLabel *unreadEntriesNote(const QString &objectName, QWidget *parent)
{
    const QColor notice = Tones::warning().light;
    auto *note = new QLabel(parent);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    setLabelColor(note, notice.darker(150), AppTheme::withAlpha(notice, 28), AppTheme::withAlpha(notice, 90));
    note->hide();
    return note;
}

void showUnreadEntries(QLabel *note, int count)
{
    note->setText(unreadEntriesText(count));
    // At zero the text still changes, but the note is hidden, so "0 entries" is not seen.
    note->setVisible(count > 0);
}

void prepareDropdown(QComboBox *combo)
{
    // The menu-like popup measures itself without the page's padding and cuts its last entry.
    combo->setView(new QListView(combo));
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // The limit takes effect because the sheet above turns the menu-like popup off; that kind
    // ignores it. Longer lists scroll.
    combo->setMaxVisibleItems(10);
    // The field's width no longer follows its longest entry, so a long one cannot stretch the
    // form.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void scrollSideways(QScrollBar *bar, const QWheelEvent *wheel)
{
    const QPoint delta = wheel->angleDelta();
    // The axis that moved further wins, the vertical one on a tie, and half its delta is taken: a
    // wheel notch of +120 moves the bar back by 60. setValue() keeps the result within the bar's
    // range.
    bar->setValue(bar->value() - (qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y()) / 2);
}

