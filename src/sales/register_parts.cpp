/*
 * Builds the shared pieces of the register and detail pages: a banner with a title and round
 * buttons, a box for one figure, and a detail banner with a back button. Colours are read from
 * AppTheme when a piece is built or a button's highlight is set, and are then fixed in its style
 * sheet. The frames' style rules select by object name, so renaming such a frame later would cut
 * it off from its style.
 */
#include "sales/register_parts.h"
#include "ui/app_theme.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/svg_icon.h"
#include "ui/widgets.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace RegisterParts {
namespace {
// Also gives the corner radius in setActionHighlighted: half of 40 is 20, which makes the button a
// circle. Keep both uses on this constant.
constexpr int kActionDiameter = 40;
constexpr int kActionIcon = 20;

// Stacks a small bold caption above a control. The control becomes a child of the new box, and the
// box itself has no parent, so the caller must place it in a layout or give it one.
QWidget *captioned(const QString &caption, QWidget *control)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(caption, box);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    setTextRole(label, TextRole::Muted);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    layout->addWidget(control, 0, Qt::AlignHCenter);
    return box;
}
} // namespace

// Sets up the row as titles first and actions last. The leading button is added later, in front of
// both. The subtitle may be null; otherwise the banner takes it over as a child.
Banner::Banner(const QString &objectName, const QString &title, QWidget *subtitle, QWidget *parent) : QFrame(parent)
{
    setObjectName(objectName);
    // The rule names the frame itself, so the background and bottom border don't spread to the
    // labels and buttons inside.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border-bottom: 1px solid %3; }")
                      .arg(objectName, AppTheme::extraColors().primaryWash.name(), AppTheme::extraColors().divider.name()));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 10, 16, 10);
    m_row->setSpacing(14);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("bannerTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    if (subtitle) {
        subtitle->setParent(this);
        titles->addWidget(subtitle, 0, Qt::AlignLeft);
    }
    // The titles take all spare width, which pushes the actions to the right edge.
    m_row->addLayout(titles, 1);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(12);
    m_row->addLayout(m_actions);
}

// Inserting at index 0 puts the button before the titles whenever this is called. A second call
// adds another button in front and doesn't replace the first.
QToolButton *Banner::setLeading(const QString &caption, QStringView icon, const QString &objectName, const QString &name)
{
    QToolButton *button = roundIconButton(icon, kActionDiameter, kActionIcon, AppTheme::colors().primary,
                                          AppTheme::colors().background, this);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    // Reachable by Tab as well as by click.
    button->setFocusPolicy(Qt::StrongFocus);
    // With a caption the button moves into a captioned box, so its parent is then that box and not
    // the banner.
    m_row->insertWidget(0, caption.isEmpty() ? static_cast<QWidget *>(button) : captioned(caption, button));
    return button;
}

// Actions stand from left to right in the order of the calls. The button is returned, and its
// parentWidget() is the box that holds the caption too. The caption must not be empty, as its
// first character is read.
QToolButton *Banner::addAction(const QString &caption, QStringView icon, const QString &objectName)
{
    QToolButton *button = roundIconButton(icon, kActionDiameter, kActionIcon, AppTheme::colors().primary,
                                          AppTheme::colors().background, this);
    button->setObjectName(objectName);
    // Turns a caption in capitals into a spoken name: "FILTER" becomes "Filter".
    button->setAccessibleName(caption.at(0) + caption.mid(1).toLower());
    button->setFocusPolicy(Qt::StrongFocus);
    QWidget *box = captioned(caption, button);
    box->setParent(this);
    m_actions->addWidget(box);
    return button;
}

// Swaps the colours of an action: highlighted is a light icon on the primary colour's ground,
// plain is a primary icon on the page background. Call it again on every change of state, with the
// icon, which the button doesn't remember by name.
void setActionHighlighted(QToolButton *button, QStringView icon, bool highlighted)
{
    const auto &colors = AppTheme::colors();
    button->setProperty("highlighted", highlighted);
    // The colour is drawn into the pixmap, so a new state needs a newly drawn icon.
    button->setIcon(QIcon(svgIconPixmap(icon, kActionIcon, highlighted ? colors.onPrimary : colors.primary, 2.0)));
    // This replaces the button's whole style sheet, so the focus border has to be written again
    // here. Each arg() fills the lowest numbers still open, so the calls must stay in the order of
    // the placeholders.
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: %3px; }"
                                         "QToolButton:focus { border: 2px solid %4; }")
                              .arg(highlighted ? colors.primary.name() : colors.background.name(),
                                   AppTheme::extraColors().divider.name())
                              .arg(kActionDiameter / 2)
                              .arg(colors.primary.name()));
}

// A hero box stands out by a 2 pixel border in its own colour, a larger value and 14 pixels of
// space above and below; others have a 1 pixel divider border and 10.
StatBox::StatBox(const QString &label, QStringView icon, const QColor &color, bool hero, const QString &objectName,
                 QWidget *parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    QColor border = hero ? color : AppTheme::extraColors().divider;
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: %3px solid %4; border-radius: 12px; }")
                      .arg(objectName, AppTheme::colors().background.name())
                      .arg(hero ? 2 : 1)
                      .arg(border.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, hero ? 14 : 10, 14, hero ? 14 : 10);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(iconLabel(icon, 18, color, this));
    // Upper case is for the eye only; the box's accessible name below keeps the label as it was
    // given.
    auto *caption = new QLabel(label.toUpper(), this);
    QFont captionFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    captionFont.setWeight(QFont::Bold);
    caption->setFont(captionFont);
    setTextRole(caption, TextRole::Muted);
    top->addWidget(caption, 1);
    layout->addLayout(top);
    // Stays empty until setValue is called. Its name is derived from the box: "total" gives
    // "totalValue".
    m_value = new QLabel(this);
    m_value->setObjectName(objectName + QStringLiteral("Value"));
    QFont valueFont = AppTheme::textStyle(hero ? AppTheme::TextStyle::HeadlineSmall : AppTheme::TextStyle::TitleLarge);
    valueFont.setWeight(QFont::Bold);
    m_value->setFont(valueFont);
    layout->addWidget(m_value);
    setAccessibleName(label);
}

// The text and the accessible name are set together, so a screen reader is told the figure on
// show.
void StatBox::setValue(const QString &value)
{
    m_value->setText(value);
    m_value->setAccessibleName(value);
}

// The banner is a child of the page, but placing it is left to the caller.
QFrame *detailsBanner(QWidget *page, const QString &objectName, const QString &title, const QString &titleName,
                      const QString &badge)
{
    auto *banner = new QFrame(page);
    banner->setObjectName(objectName);
    banner->setStyleSheet(QStringLiteral("#%1 { background: %2; border-bottom: 1px solid %3; }")
                              .arg(objectName, AppTheme::colors().background.name(),
                                   AppTheme::extraColors().divider.name()));
    auto *bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(16, 10, 16, 10);
    bannerLayout->setSpacing(12);
    QToolButton *back = roundIconButton(Icons::arrowBack, 40, 20, AppTheme::colors().primary,
                                        AppTheme::extraColors().primaryWash, banner);
    back->setObjectName(QStringLiteral("backButton"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setFocusPolicy(Qt::StrongFocus);
    // The page is the connection's context, so the handler goes away with it and can't use a dead
    // pointer. The navigator is looked up at the click, not when the banner is built; if there is
    // none, the click does nothing.
    QObject::connect(back, &QToolButton::clicked, page, [page]() {
        if (Navigator *nav = Navigator::of(page))
            nav->removeRouteOf(page);
    });
    bannerLayout->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *titleLabel = new QLabel(title, banner);
    titleLabel->setObjectName(titleName);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    titleLabel->setFont(titleFont);
    titleLabel->setMinimumWidth(0);
    // With its width hint ignored, a long title is cut off instead of forcing the page wider.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(titleLabel);
    auto *badgeLabel = new QLabel(badge, banner);
    QFont badgeFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    badgeFont.setWeight(QFont::Bold);
    badgeLabel->setFont(badgeFont);
    // A copy of the theme colour, because its alpha is changed: 30 of 255 is about 12 percent, a
    // faint ground behind text of the full colour.
    QColor wash = AppTheme::extraColors().accentBlue;
    wash.setAlpha(30);
    setLabelColor(badgeLabel, AppTheme::extraColors().accentBlue, wash);
    titles->addWidget(badgeLabel, 0, Qt::AlignLeft);
    bannerLayout->addLayout(titles, 1);
    return banner;
}

} // namespace RegisterParts
