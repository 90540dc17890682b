/*
 * Builds the pieces that choice sheets are put together from. sheetLayout() comes first and
 * returns the layout that addScrollingList() extends; the rows then go into the list's own layout.
 * A ChoiceRow stores its icon path and chosen flag, and each change to them, or to its object
 * name, runs restyle(), which derives the look from that stored state. The setters can therefore
 * be called in any order.
 */
#include "pos/pos_choice_sheet.h"
#include "ui/kit/control_look.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/widgets.h"
#include "ui/theme/icons.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace PosChoiceSheet {

namespace {
constexpr int kIconSize = 22;
constexpr int kRowHeight = 56;

// One line, cut with an ellipsis to the width it is given.
class ElidedLabel : public QLabel
{
public:
    ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent), m_full(text)
    {
        setTextFormat(Qt::PlainText);
        // An explicit minimum replaces the one QLabel derives from its text, so a layout can
        // squeeze the label and the text gets cut. The tooltip and accessible name keep the full
        // wording.
        setMinimumWidth(1);
        setToolTip(text);
        setAccessibleName(text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        // Cuts from m_full and not from the text on display; otherwise a label that was once
        // narrow could not regain its words when widened.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }
    // Asks for the width of the full text even while a cut one is shown, so the label grows back
    // when there is room, and setText() during a resize does not alter the wanted width.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full), QLabel::sizeHint().height()}; }

private:
    QString m_full;
};
} // namespace

QVBoxLayout *sheetLayout(QWidget *sheet, const QString &title, const QString &titleObjectName,
                         const QString &closeObjectName)
{
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(sheetGrip(sheet), 0, Qt::AlignHCenter);
    auto *head = new QHBoxLayout;
    head->addWidget(label(title, int(AppTheme::TextStyle::TitleLarge), Kit::Words::text, sheet,
                          titleObjectName),
                    1);
    // The name doubles as the switch: an empty one means a sheet without a close button.
    if (!closeObjectName.isEmpty()) {
        QToolButton *close = Kit::iconButton(Icons::close, QStringLiteral("Close"), closeObjectName, sheet,
                                             Kit::IconFrame::flat, Kit::Role::neutral, 20);
        QObject::connect(close, &QToolButton::clicked, sheet, [sheet] { OverlayHost::close(sheet); });
        head->addWidget(close);
    }
    layout->addLayout(head);
    return layout;
}

ScrollingList addScrollingList(QVBoxLayout *layout, QWidget *sheet)
{
    ScrollingList out;
    out.area = new QScrollArea(sheet);
    // The list follows the width of the viewport, so long subtitles are elided rather than
    // scrolled sideways.
    out.area->setWidgetResizable(true);
    out.area->setFrameShape(QFrame::NoFrame);
    out.list = new QWidget(out.area);
    out.rows = new QVBoxLayout(out.list);
    out.rows->setContentsMargins(0, 0, 0, 0);
    out.rows->setSpacing(8);
    out.area->setWidget(out.list);
    // The stretch gives the list the height that the grip and title leave over.
    layout->addWidget(out.area, 1);
    return out;
}

QLabel *label(const QString &text, int style, Kit::Tone color, QWidget *parent, const QString &objectName)
{
    auto *l = new QLabel(text, parent);
    // Names with characters such as < or & are shown as typed and not read as markup.
    l->setTextFormat(Qt::PlainText);
    // The int is cast without a range check, so callers must pass a value of AppTheme::TextStyle.
    l->setFont(AppTheme::textStyle(AppTheme::TextStyle(style)));
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color.color());
    l->setPalette(palette);
    if (!objectName.isEmpty())
        l->setObjectName(objectName);
    return l;
}

TranslatedText *translatedLabel(const QString &text, int style, Kit::Tone color, QWidget *parent,
                                const QString &objectName, bool bold)
{
    auto *t = new TranslatedText(text, parent);
    t->setObjectName(objectName);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle(style));
    font.setBold(bold);
    t->setFont(font);
    // The application's style sheet resets the inner label's font to the application's; a rule
    // of its own keeps the style.
    Kit::words(t, color, AppTheme::TextStyle(style), bold ? Kit::Weight::bold : Kit::Weight::same);
    return t;
}

ChoiceRow::ChoiceRow(const QString &title, const QString &subtitle, QWidget *parent)
    : QPushButton(parent), m_title(title)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    // A button takes its size hint from its own text, which is empty here, and not from the layout
    // inside it. The minimum height is what makes room: 56 less the margins of 6 and 6 leaves 44
    // for title and subtitle.
    setMinimumHeight(kRowHeight);
    // The chosen state lives in m_chosen, not in the button's checked state, so a tap alone does
    // not move the mark; the owner has to call setChosen().
    setCheckable(false);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(12, 6, 12, 6);
    m_layout->setSpacing(12);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kIconSize, kIconSize);
    // A hidden widget takes no space in the layout, so a row without an icon starts directly with
    // its leading widget or title.
    m_icon->hide();
    m_layout->addWidget(m_icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_titleLabel = label(title, int(AppTheme::TextStyle::TitleSmall), Kit::Words::text, this);
    texts->addWidget(m_titleLabel);
    if (!subtitle.isEmpty()) {
        m_subtitleLabel = new ElidedLabel(subtitle, this);
        m_subtitleLabel->setObjectName(QStringLiteral("choiceSubtitle"));
        m_subtitleLabel->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
        QPalette palette = m_subtitleLabel->palette();
        palette.setColor(QPalette::WindowText, Ink::muted());
        m_subtitleLabel->setPalette(palette);
        texts->addWidget(m_subtitleLabel);
    }
    m_layout->addLayout(texts, 1);
    m_check = new QLabel(this);
    m_check->setObjectName(QStringLiteral("choiceCheck"));
    // Drawn once, as the mark appears only on a chosen row and is then in the accent colour.
    m_check->setPixmap(svgIconPixmap(Icons::check, kIconSize, Kit::Tone(Kit::Role::accent).color()));
    m_check->hide();
    m_layout->addWidget(m_check);
    // Has to follow the creation of the icon, title and check labels, which it uses without null
    // checks.
    restyle();
    // The look is bound to the row's name, which its sheet gives it after this.
    connect(this, &QObject::objectNameChanged, this, &ChoiceRow::restyle);
}

void ChoiceRow::setIcon(QStringView path)
{
    // A QStringView does not own its characters, and restyle() reads them again on later changes.
    // The path must outlive the row, as a string constant does.
    m_iconPath = path;
    m_icon->show();
    restyle();
}

void ChoiceRow::setLeading(QWidget *leading)
{
    m_leading = leading;
    leading->setParent(this);
    // Index 1 lies between the icon label at 0 and the texts. A widget set earlier is not removed,
    // so call this once per row.
    m_layout->insertWidget(1, leading);
}

void ChoiceRow::setChosen(bool chosen)
{
    // Affects this row alone; whoever moves the choice must also clear the row that had it.
    m_chosen = chosen;
    restyle();
}

void ChoiceRow::restyle()
{
    const Kit::Tone accent(Kit::Role::accent);
    if (!m_iconPath.isEmpty())
        m_icon->setPixmap(svgIconPixmap(m_iconPath, kIconSize,
                                        (m_chosen ? accent : Kit::Tone(Kit::Words::muted)).color(), devicePixelRatioF()));
    // Its own ink: the row's look would otherwise give the label the row's.
    Kit::words(m_titleLabel, m_chosen ? accent : Kit::Tone(Kit::Words::text));
    // Works on the label's current font and sets only the weight, in both directions, so a row
    // that loses the choice returns to normal weight.
    QFont font = m_titleLabel->font();
    font.setBold(m_chosen);
    m_titleLabel->setFont(font);
    m_check->setVisible(m_chosen);
    Kit::asListRow(this, m_chosen);
}

} // namespace PosChoiceSheet
