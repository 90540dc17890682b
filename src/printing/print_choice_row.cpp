/*
 * Builds a tappable list row from a push button that holds labels in a layout and leaves its own
 * text empty. Changes to the mark go through restyle(), which derives the look from the stored
 * state, and changes to the words go through updateAccessibleName(). A separate static helper
 * makes the bottom buttons of a picker, which close it through OverlayHost.
 */
#include "printing/print_choice_row.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kIconSize = 22;
constexpr int kMarkSize = 20;

// Lets mouse events pass through the label to the button, so a tap on the icon or the words
// presses the row. It returns the same label for use in the initialiser list.
QLabel *passive(QLabel *label)
{
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
} // namespace

PrintChoiceRow::PrintChoiceRow(QStringView iconPath, Kit::Tone iconTone, const QString &text, QWidget *parent)
    : QPushButton(parent)
    , m_icon(passive(new QLabel(this)))
    , m_caption(passive(new QLabel(this)))
    , m_text(passive(new QLabel(text, this)))
    , m_detail(passive(new QLabel(this)))
    , m_trailing(passive(new QLabel(this)))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    m_caption->setObjectName(QStringLiteral("choiceCaption"));
    m_text->setObjectName(QStringLiteral("choiceText"));
    m_detail->setObjectName(QStringLiteral("choiceDetail"));
    m_trailing->setObjectName(QStringLiteral("choiceMark"));
    m_text->setWordWrap(true);
    m_detail->setWordWrap(true);

    QFont small = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
    m_caption->setFont(small);
    m_detail->setFont(small);
    setTextRole(m_caption, TextRole::Hint);
    setTextRole(m_detail, TextRole::Hint);
    // A hidden widget takes no room in a Qt layout, so the row shows just its icon and text until
    // a setter fills one of these.
    m_caption->hide();
    m_detail->hide();
    m_trailing->hide();

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_caption);
    texts->addWidget(m_text);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    row->addWidget(m_trailing, 0, Qt::AlignVCenter);

    setIconPath(iconPath, iconTone);
    restyle();
    updateAccessibleName();
}

void PrintChoiceRow::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    m_caption->setVisible(!caption.isEmpty());
    updateAccessibleName();
}

void PrintChoiceRow::setDetail(const QString &detail)
{
    m_detail->setText(detail);
    m_detail->setVisible(!detail.isEmpty());
    updateAccessibleName();
}

void PrintChoiceRow::setTrailing(Trailing trailing)
{
    m_trailingKind = trailing;
    restyle();
}

void PrintChoiceRow::setIconPath(QStringView iconPath, Kit::Tone tone)
{
    const QColor color = tone.color();
    m_icon->setPixmap(svgIconPixmap(iconPath, kIconSize, color, devicePixelRatioF()));
    m_icon->setProperty("iconColor", color);
}

void PrintChoiceRow::setLabel(const QString &text)
{
    m_text->setText(text);
    updateAccessibleName();
}

// Replaces the top and bottom margins and keeps the side ones: 6 turns 12, 10, 12, 10 into 12, 6,
// 12, 6.
void PrintChoiceRow::setVerticalPadding(int pixels)
{
    const QMargins margins = layout()->contentsMargins();
    layout()->setContentsMargins(margins.left(), pixels, margins.right(), pixels);
}

QString PrintChoiceRow::label() const { return m_text->text(); }

QSize PrintChoiceRow::sizeHint() const { return layout()->sizeHint(); }

QSize PrintChoiceRow::minimumSizeHint() const { return layout()->minimumSize(); }

// The text and detail wrap, so a narrower row can need more lines; the layout works out that
// height with its margins included.
int PrintChoiceRow::heightForWidth(int width) const { return layout()->totalHeightForWidth(width); }

void PrintChoiceRow::setMarked(bool marked, Kit::Tone accent)
{
    m_marked = marked;
    m_accent = accent.isNone() ? Kit::Tone(Kit::Role::accent) : accent;
    restyle();
}

void PrintChoiceRow::restyle()
{
    // The fallback is needed here too, because the constructor calls restyle() before setMarked()
    // has stored an accent.
    const QColor accent = (m_accent.isNone() ? Kit::Tone(Kit::Role::accent) : m_accent).color();
    Kit::asListRow(this, m_marked);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyLarge);
    // Both weights are set explicitly, so that unmarking a row takes the bold away again.
    font.setWeight(m_marked ? QFont::Bold : QFont::Medium);
    m_text->setFont(font);
    Kit::words(m_text, Kit::Words::text);

    // A check needs both the Check kind and a marked row, while a chevron shows whether marked or
    // not. With neither, the label is hidden and any earlier pixmap in it no longer matters.
    const bool check = m_trailingKind == Trailing::Check && m_marked;
    const bool chevron = m_trailingKind == Trailing::Chevron;
    if (check)
        m_trailing->setPixmap(svgIconPixmap(Icons::check, kMarkSize, accent, devicePixelRatioF()));
    else if (chevron)
        m_trailing->setPixmap(
            svgIconPixmap(Icons::chevronRight, kMarkSize, Ink::hint(), devicePixelRatioF()));
    m_trailing->setVisible(check || chevron);
}

void PrintChoiceRow::updateAccessibleName()
{
    QStringList parts;
    // Tests the text and not the visibility, since a label also counts as not visible before its
    // window is shown. Caption "Paper", text "80 mm" and no detail give "Paper, 80 mm".
    for (const QLabel *part : {m_caption, m_text, m_detail}) {
        if (!part->text().isEmpty())
            parts.append(part->text());
    }
    setAccessibleName(parts.join(QStringLiteral(", ")));
}

// The buttons belong to the picker, but the returned layout has no parent yet: the caller must add
// it to the picker's own layout.
QHBoxLayout *PrintChoiceRow::pickerButtons(QWidget *picker, const QString &clearName, std::function<void()> clear,
                                           const QString &closeName, const QString &closeLabel)
{
    auto *buttons = new QHBoxLayout;
    if (clear) {
        const Kit::Tone red(Kit::Role::negative);
        auto *button = new QPushButton(QStringLiteral("Clear"), picker);
        button->setObjectName(clearName);
        button->setProperty("variant", QStringLiteral("text"));
        button->setIcon(QIcon(svgIconPixmap(Icons::deleteBin, 18, red.color(), picker->devicePixelRatioF())));
        Kit::words(button, red);
        // The lambda keeps its own copy of `clear`, which outlives this call. With the picker as
        // context, Qt drops the connection when the picker is destroyed.
        QObject::connect(button, &QPushButton::clicked, picker, [picker, clear]() {
            clear();
            OverlayHost::close(picker);
        });
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto *close = new QPushButton(closeLabel, picker);
    close->setObjectName(closeName);
    close->setProperty("variant", QStringLiteral("text"));
    QObject::connect(close, &QPushButton::clicked, picker, [picker]() { OverlayHost::close(picker); });
    buttons->addWidget(close);
    return buttons;
}
