/*
 * Builds the labelled parts of a form: columns with a caption over a field, and a card with a
 * switch. A field builder makes the column, puts the field in it, then ends in labelledColumn,
 * which lays the column out and returns it for the caller to place. Boxed fields also get a
 * FocusFrame, which redraws the box as the keyboard focus comes and goes. The control comes back
 * through an out pointer or a small struct; Qt's parent tree owns the widgets.
 */
#include "ui/kit/form_fields.h"
#include "ui/kit/shown_text.h"
#include "ui/private/named_looks.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/private/kit_paint.h"
#include "ui/theme/app_theme.h"
#include "ui/private/look.h"
#include "ui/private/looks.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kFormFieldIcon = 18;
constexpr int kCaptionIcon = 16;

// Gives `column` its layout, so the column must come without one. It returns the same column,
// which lets the builders end with this call.
QWidget *labelledColumn(const QString &label, QWidget *box, QWidget *column, Kit::Need need = Kit::Need::optional,
                        QStringView icon = {})
{
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    QLabel *caption = roleLabel(label, TextRole::FieldLabel, column);
    if (need == Kit::Need::required) {
        // The star's colour needs rich text, so the label is escaped first: a "<" or "&" in it
        // shows as typed instead of being read as markup.
        caption->setTextFormat(Qt::RichText);
        caption->setText(label.toHtmlEscaped() + QStringLiteral("<span style=\"color:%1\"> *</span>")
                                                      .arg(AppTheme::css(Tones::negative().deep)));
        // The plain label, so that the star stays out of the name that assistive technology reads.
        caption->setAccessibleName(label);
    }
    if (icon.isEmpty()) {
        layout->addWidget(caption);
    } else {
        // The icon beside the label.
        auto *captionRow = new QHBoxLayout;
        captionRow->setSpacing(6);
        QLabel *mark = iconLabel(icon, kCaptionIcon, Ink::muted(), column);
        mark->setObjectName(QStringLiteral("fieldLabelIcon"));
        captionRow->addWidget(mark);
        // The caption takes all the spare width, which keeps the icon at its own size on the left.
        captionRow->addWidget(caption, 1);
        layout->addLayout(captionRow);
    }
    layout->addWidget(box);
    return column;
}

// The box at rest. FocusFrame goes back to this same outline when the focus leaves, so a change to
// the radius or the fill belongs in both places.
QFrame *formFieldBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(objectName + QStringLiteral("Box"));
    setOutlinedPanel(box, 12, Ground::surface());
    return box;
}

// The box around a field is its frame: it takes the accent's edge while the field has the keyboard.
class FocusFrame : public QObject
{
public:
    // A child of the box, which deletes it; callers create it with new and keep no pointer.
    FocusFrame(QFrame *box, QWidget *field) : QObject(box), m_box(box) { field->installEventFilter(this); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            Look::box(m_box, {.fill = Ground::surface(), .radius = 12, .border = Tones::accent().ink});
        else if (event->type() == QEvent::FocusOut)
            setOutlinedPanel(m_box, 12, Ground::surface());
        // The field still needs its focus events, for its caret among other things, so nothing is
        // consumed here.
        return false;
    }

private:
    QFrame *m_box;
};

// The row inside a field's box, its icon (if any) at the left.
QHBoxLayout *fieldRow(QFrame *box, QStringView icon)
{
    auto *row = new QHBoxLayout(box);
    // Without an icon the left margin shrinks from 12 to 4.
    row->setContentsMargins(icon.isEmpty() ? 4 : 12, 4, 8, 4);
    if (!icon.isEmpty())
        row->addWidget(iconLabel(icon, kFormFieldIcon, Ink::faint(), box));
    return row;
}

// The common part of labelledLine and lineField. The new edit is written through `field`, which
// must not be null, before the function returns.
QWidget *lineColumn(const QString &label, QStringView icon, const QString &hint, QLineEdit **field,
                    const QString &objectName, QWidget *parent, Kit::Need need)
{
    auto *column = new QWidget(parent);
    QFrame *box = formFieldBox(objectName, column);
    QHBoxLayout *row = fieldRow(box, icon);
    *field = new QLineEdit(box);
    // Not stored: it belongs to the box and works through the event filter it installs on the
    // edit.
    new FocusFrame(box, *field);
    (*field)->setObjectName(objectName);
    (*field)->setPlaceholderText(hint);
    (*field)->setAccessibleName(label);
    setStyleProperty(*field, "variant", QStringLiteral("bare"));
    row->addWidget(*field, 1);
    return labelledColumn(label, box, column, need);
}
} // namespace

namespace Kit {

QLabel *sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = roleLabel(text, TextRole::Muted, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QWidget *labelledLine(const QString &label, QStringView icon, const QString &hint, QLineEdit **field,
                      const QString &objectName, QWidget *parent)
{
    return lineColumn(label, icon, hint, field, objectName, parent, Need::optional);
}

// The text alone decides whether the line shows: an empty string hides it, and a hidden label
// takes no room in the column. It can be const because only the label changes, not the struct.
void LineField::setError(const QString &text) const
{
    error->setText(text);
    error->setVisible(!text.isEmpty());
}

LineField lineField(const QString &label, QStringView icon, const QString &hint, const QString &text,
                    const QString &objectName, QWidget *parent, Need need)
{
    LineField field;
    // Must come first: it creates the edit used next and the column layout to which the error line
    // is added.
    field.box = lineColumn(label, icon, hint, &field.edit, objectName, parent, need);
    field.edit->setText(text);
    field.error = roleLabel(QString(), TextRole::Error, field.box);
    field.error->setObjectName(objectName + QStringLiteral("Error"));
    field.error->setWordWrap(true);
    field.error->hide();
    // Added after labelledColumn has filled the layout, so the error stands below the box.
    field.box->layout()->addWidget(field.error);
    return field;
}

QWidget *labelledDropdown(const QString &label, QComboBox *combo, QWidget *parent, QStringView icon)
{
    auto *column = new QWidget(parent);
    // The column takes over the caller's combo and deletes it with itself.
    combo->setParent(column);
    prepareDropdown(combo);
    Look::formField(combo);
    combo->setAccessibleName(label);
    combo->setMinimumHeight(36);
    // The combo stands where other fields have their box: it gets its look from Look::formField
    // and has no FocusFrame.
    return labelledColumn(label, combo, column, Need::optional, icon);
}

QWidget *labelledText(const QString &label, QStringView icon, const QString &hint, QPlainTextEdit **field,
                      const QString &objectName, QWidget *parent, TextSpace space)
{
    auto *column = new QWidget(parent);
    QFrame *box = formFieldBox(objectName, column);
    // Laid out here rather than by fieldRow, because a tall field wants 8 above and below and its
    // icon level with the first line, not centred.
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(icon.isEmpty() ? 4 : 12, 8, 8, 8);
    if (!icon.isEmpty())
        row->addWidget(iconLabel(icon, kFormFieldIcon, Ink::faint(), box), 0, Qt::AlignTop);
    *field = new QPlainTextEdit(box);
    new FocusFrame(box, *field);
    (*field)->setObjectName(objectName);
    (*field)->setPlaceholderText(hint);
    (*field)->setAccessibleName(label);
    (*field)->setTabChangesFocus(true);
    (*field)->setFrameShape(QFrame::NoFrame);
    // The box around it is the field's frame.
    Look::box(*field, {});
    // The height is fixed from the font, so longer text scrolls. With a line spacing of 17, a note
    // is 17 * 3 + 12 = 63 high and a passage 17 * 5 + 12 = 97.
    const int lines = space == TextSpace::passage ? 5 : 3;
    (*field)->setFixedHeight((*field)->fontMetrics().lineSpacing() * lines + 12);
    row->addWidget(*field, 1);
    return labelledColumn(label, box, column);
}

PickField pickField(const QString &label, QStringView icon, const QString &objectName, QWidget *parent)
{
    PickField field;
    auto *column = new QWidget(parent);
    QFrame *box = formFieldBox(objectName, column);
    QHBoxLayout *row = fieldRow(box, icon);
    field.button = new QPushButton(box);
    new FocusFrame(box, field.button);
    field.button->setObjectName(objectName);
    field.button->setAccessibleName(label);
    field.button->setCursor(Qt::PointingHandCursor);
    // As tall as a line field beside it.
    QLineEdit line;
    // The variant lineColumn gives its edits, so the height measured from this throwaway edit is
    // that of a real line field.
    setStyleProperty(&line, "variant", QStringLiteral("bare"));
    field.button->setMinimumHeight(line.sizeHint().height());
    row->addWidget(field.button, 1);
    field.box = labelledColumn(label, box, column);
    // Puts the button in its unpicked look at once. It has no words until the caller passes a
    // value or a hint to showPicked.
    showPicked(field.button, QString(), QString());
    return field;
}

// Text and hint share one button, so each call sets the words, the description and the whole look
// again; an empty `text` means nothing is picked.
void showPicked(QPushButton *button, const QString &text, const QString &hint)
{
    // A button reads "&" as a shortcut mark, so its words go through shortcutFree, while the
    // description below takes them as they are.
    button->setText(shortcutFree(text.isEmpty() ? hint : text));
    button->setAccessibleDescription(text.isEmpty() ? hint : text);
    // Set in the field as a line's text is, the hint in a placeholder's ink.
    const QColor ink = text.isEmpty() ? Ink::hint() : Ink::text();
    Look::box(button, {.padding = Pad::of(Pad::wide), .words = {.ink = ink, .weight = 400}, .textLeft = true});
}

QWidget *toggleCard(const QString &title, const QString &line, QStringView icon, const QColor &accent,
                                     ToggleSwitch **toggle, const QString &objectName, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName + QStringLiteral("Card"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto *badge = iconLabel(icon, 22, accent, card);
    row->addWidget(badge);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel = new QLabel(title, card);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    auto *lineLabel = roleLabel(line, TextRole::Muted, card);
    lineLabel->setWordWrap(true);
    texts->addWidget(lineLabel);
    row->addLayout(texts, 1);
    *toggle = new ToggleSwitch(card);
    (*toggle)->setObjectName(objectName);
    (*toggle)->setAccessibleName(title);
    row->addWidget(*toggle);
    // A QStringView does not own its characters. The lambda outlives this call, so it needs a copy
    // of its own.
    const QString iconPath = icon.toString();
    const auto follow = [card, badge, accent, iconPath](bool on) {
        const QColor border = on ? accent : Edge::line();
        Look::box(card, {.fill = Ground::surface(), .radius = 14, .border = border, .borderWidth = on ? 2 : 1});
        const QColor iconColor = on ? accent : Ink::faint();
        badge->setPixmap(svgIconPixmap(iconPath, 22, iconColor, badge->devicePixelRatioF()));
    };
    // With the card as context, the connection ends when the card is destroyed, so the captured
    // card and badge are not used after that.
    QObject::connect(*toggle, &ToggleSwitch::toggled, card, follow);
    // toggled comes only with a change, so the off look is set by hand. This also turns the badge,
    // made in the accent above, to the faint ink.
    follow(false);
    return card;
}

} // namespace Kit
