/*
 * Supplies the building blocks of the AI template sheets: header, paired fields, info box, editors
 * and an action button with a busy look. The functions build widgets and hand back pointers to the
 * parts a sheet changes later, while the Qt parents own them. TemplateEditors carries a template
 * both ways, with fill() writing it into the editors and fields() reading it back. AiActionButton
 * draws its content with child widgets, and its setters end in applyStyle(), so a change of
 * colour, icon or busy state shows at once.
 */
#include "catalogue/ai_sheet_parts.h"
#include "ui/kit/form_fields.h"
#include "ui/kit/panel.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kBadgeSize = 40;
constexpr int kButtonIcon = 20;

QLabel *styledLabel(const QString &text, AppTheme::TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::textStyle(style));
    label->setWordWrap(true);
    return label;
}
} // namespace

// Everything is a child of header.widget, so the returned pointers are valid only as long as it
// is. The close button is not connected to anything here; the caller decides what it does.
AiSheetParts::Header AiSheetParts::header(const QString &title, const QString &subtitle, QWidget *parent)
{
    Header header;
    header.widget = new QWidget(parent);
    header.widget->setObjectName(QStringLiteral("aiSheetHeader"));
    auto *row = new QHBoxLayout(header.widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QColor accent = Hue::of(Hue::purpleBright);
    auto *badge = iconLabel(Icons::sparkle, 22, accent, header.widget);
    // The label is larger than its icon so that the tinted ground shows around it: a 22 icon
    // centred in a 40 square leaves 9 on each side.
    badge->setFixedSize(kBadgeSize, kBadgeSize);
    badge->setAlignment(Qt::AlignCenter);
    badge->setObjectName(QStringLiteral("aiSheetBadge"));
    Kit::ground(badge, Kit::Panel::panel, Hue::purpleBright, Kit::Shade::wash);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    header.title = styledLabel(title, AppTheme::TextStyle::TitleLarge, header.widget);
    header.title->setObjectName(QStringLiteral("aiSheetTitle"));
    header.subtitle = roleLabel(subtitle, TextRole::Muted, header.widget);
    header.subtitle->setObjectName(QStringLiteral("aiSheetSubtitle"));
    header.subtitle->setWordWrap(true);
    texts->addWidget(header.title);
    texts->addWidget(header.subtitle);
    row->addLayout(texts, 1);
    header.close = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::bar, QStringLiteral("Close"),
                                    QStringLiteral("aiSheetCloseButton"), header.widget);
    row->addWidget(header.close, 0, Qt::AlignTop);
    return header;
}

// Both widgets move under the new row, which then owns them. `right` may be null: a stretch of the
// same weight takes its place, so a single field keeps half the width instead of spreading over
// the whole row.
QWidget *AiSheetParts::pair(QWidget *left, QWidget *right, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    left->setParent(row);
    layout->addWidget(left, 1);
    if (right) {
        right->setParent(row);
        layout->addWidget(right, 1);
    } else {
        layout->addStretch(1);
    }
    return row;
}

// The three info labels start empty and are filled by the caller later. The flag only changes the
// arrangement: model and variations share a line or stand one under the other, with combinations
// last either way.
AiSheetParts::InfoBox AiSheetParts::infoBox(bool variationsBesideModel, QWidget *parent)
{
    InfoBox box;
    box.frame = new QFrame(parent);
    box.frame->setObjectName(QStringLiteral("aiInfoBox"));
    Kit::outline(box.frame, Kit::Panel::tile, Kit::Fill::quiet);
    auto *column = new QVBoxLayout(box.frame);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto *title = styledLabel(QStringLiteral("AI Generation Info"), AppTheme::TextStyle::TitleSmall, box.frame);
    column->addWidget(title);
    box.model = roleLabel(QString(), TextRole::Muted, box.frame);
    box.model->setObjectName(QStringLiteral("aiInfoModel"));
    box.variations = roleLabel(QString(), TextRole::Muted, box.frame);
    box.variations->setObjectName(QStringLiteral("aiInfoVariations"));
    box.combinations = roleLabel(QString(), TextRole::Muted, box.frame);
    box.combinations->setObjectName(QStringLiteral("aiInfoCombinations"));
    if (variationsBesideModel) {
        auto *line = new QHBoxLayout;
        line->addWidget(box.model, 1);
        line->addWidget(box.variations, 0, Qt::AlignRight);
        column->addLayout(line);
    } else {
        column->addWidget(box.model);
        column->addWidget(box.variations);
    }
    column->addWidget(box.combinations);
    return box;
}

// Icon, spinner and text are child widgets in a layout, because QPushButton's own icon cannot be a
// turning spinner. Equal stretches on both sides keep the group centred at any width.
AiActionButton::AiActionButton(const QString &objectName, QStringView icon, const QString &text, QWidget *parent)
    : QPushButton(parent), m_iconPath(icon)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    row->addStretch(1);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(kButtonIcon, kButtonIcon);
    // Without this attribute on all three children, a press on the icon, spinner or text would
    // land on the child and not on the button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner = new Spinner(kButtonIcon - 4, Ground::surface(), this);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();
    m_text = new QLabel(this);
    m_text->setObjectName(objectName + QStringLiteral("Text"));
    m_text->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelLarge));
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_icon);
    row->addWidget(m_spinner);
    row->addWidget(m_text);
    row->addStretch(1);
    // Sets the first texts and hides the spinner. The styling part waits in applyStyle() as long
    // as no ink has been set.
    setContent(icon, text, false);
}

// With `outlined` set the button gets the card look and `fill` is stored but not drawn; the ink
// colours icon, spinner and text in both cases.
void AiActionButton::setColors(Kit::Tone fill, Kit::Tone ink, bool outlined)
{
    m_fill = fill;
    m_ink = ink;
    m_outlined = outlined;
    applyStyle();
}

void AiActionButton::setInk(Kit::Tone ink)
{
    m_ink = ink;
    applyStyle();
}

// Changes the look only: busy swaps the icon for the spinner but leaves the button enabled, so the
// caller must also call setEnabled() to stop presses. The accessible name is set because the words
// are in a child label and the button's own text is empty.
void AiActionButton::setContent(QStringView icon, const QString &text, bool busy)
{
    m_iconPath = icon;
    m_text->setText(text);
    setAccessibleName(text);
    m_icon->setVisible(!busy);
    m_spinner->setVisible(busy);
    applyStyle();
}

QString AiActionButton::labelText() const { return m_text->text(); }

// Asks isHidden() and not isVisible(): a spinner that was told to show still counts as not visible
// while the button's page or window is off screen, and the button would then wrongly seem idle.
bool AiActionButton::isBusy() const { return !m_spinner->isHidden(); }

// Runs again on every setter, since the icon is a pixmap drawn in the ink colour and must be
// redrawn whenever icon or ink changes.
void AiActionButton::applyStyle()
{
    if (m_ink.isNone())
        return;
    const QColor ink = m_ink.color();
    m_icon->setPixmap(svgIconPixmap(m_iconPath, kButtonIcon, ink, devicePixelRatioF()));
    m_spinner->setColor(ink);
    Kit::words(m_text, m_ink);
    if (m_outlined)
        Kit::asCard(this, Kit::Panel::panel);
    else
        Kit::ground(this, Kit::Panel::panel, m_fill);
}

// Makes three rows of two editors. The description editor is not made here; the caller must set it
// before using fill() or fields().
AiSheetParts::TemplateEditors AiSheetParts::TemplateEditors::lines(QVBoxLayout *column, QWidget *parent)
{
    TemplateEditors editors;
    // Each call stores the new editor through `edit`, which points into `editors`, and returns the
    // labelled widget that pair() places in a row.
    const auto line = [parent](const QString &label, const char *name, QLineEdit **edit) {
        return Kit::labelledLine(label, {}, QString(), edit, QString::fromLatin1(name), parent);
    };
    column->addWidget(pair(line(QStringLiteral("Product Name"), "product_name", &editors.name),
                           line(QStringLiteral("Brand"), "brand", &editors.brand), parent));
    column->addWidget(pair(line(QStringLiteral("HSN Code"), "hsn_code", &editors.hsn),
                           line(QStringLiteral("Parent Category"), "parent_category", &editors.parent), parent));
    column->addWidget(pair(line(QStringLiteral("Child Category"), "child_category", &editors.child),
                           line(QStringLiteral("Slug"), "slug", &editors.slug), parent));
    // Closed to typing only: fill() can still set the code, and fields() returns it with the rest.
    editors.hsn->setReadOnly(true);
    return editors;
}

// Const because only the widgets change, not the pointers to them. All seven pointers must be set.
void AiSheetParts::TemplateEditors::fill(const TemplateFields &fields) const
{
    name->setText(fields.productName);
    brand->setText(fields.brand);
    hsn->setText(fields.hsnCode);
    parent->setText(fields.parentCategory);
    child->setText(fields.childCategory);
    slug->setText(fields.slug);
    description->setPlainText(fields.description);
}

// The values are matched by position, so their order must be that of the members of
// TemplateFields. All but the description are plain strings from line editors, so two swapped
// entries would compile and silently exchange their texts. Texts are returned as typed, without
// trimming.
TemplateFields AiSheetParts::TemplateEditors::fields() const
{
    return {name->text(), brand->text(), hsn->text(), parent->text(), child->text(), slug->text(),
            description->toPlainText()};
}

AiActionButton *AiSheetParts::generateButton(QStringView icon, Kit::Tone fill, Kit::Tone ink,
                                             QPlainTextEdit *description, std::function<void(const QString &)> generate,
                                             QWidget *parent)
{
    auto *button = new AiActionButton(QStringLiteral("aiGenerateButton"), icon,
                                      QStringLiteral("Generate Product Template"), parent);
    button->setColors(fill, ink);
    // The description is read at each click, so the latest text is sent, untrimmed and possibly
    // empty; checking it is left to `generate`. The editor is held by plain pointer and must live
    // as long as the button can be pressed.
    QObject::connect(button, &QPushButton::clicked, button,
                     [description, generate = std::move(generate)] { generate(description->toPlainText()); });
    return button;
}
