#include "settings/settings_widgets.h"
#include "core/log.h"
#include "core/remote_config_service.h"
#include "platform/url_launcher.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/badge.h"
#include "ui/kit/card.h"
#include "ui/kit/info_row.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/theme/look.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace SettingsWidgets {

namespace {
QFont sized(QFont font, qreal delta, bool bold)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max<qreal>(6, font.pointSizeF() + delta));
    else
        font.setPixelSize(std::max(8, int(font.pixelSize() + delta * 4 / 3)));
    font.setBold(bold);
    return font;
}

} // namespace

QFrame *card(const QString &objectName, QWidget *parent) { return new Kit::Card(objectName, parent); }

Kit::SectionCard *headedCard(const QString &objectName, QStringView icon, const QColor &accent, const QString &title,
                             const QString &subtitle, bool readOnly, QWidget *parent)
{
    auto *card = new Kit::SectionCard(title, objectName, parent, icon);
    card->setEmblem(accent);
    card->setSubtitle(subtitle);
    if (readOnly)
        card->titleRow()->insertWidget(card->titleRow()->count() - 1, readOnlyBadge(card));
    return card;
}

QLabel *badge(const QString &text, const QColor &colour, const QColor &fill, QWidget *parent)
{
    return new Kit::Badge(text, AppTheme::RoleColors{colour, fill, colour}, parent);
}

QLabel *toneBadge(const QString &text, StoreProfile::Tone tone, QWidget *parent)
{
    switch (tone) {
    case StoreProfile::Tone::Green:
        return badge(text, Tones::positive().ink, Tones::positive().fill, parent);
    case StoreProfile::Tone::Amber:
        return badge(text, Tones::warning().ink, Tones::warning().fill, parent);
    case StoreProfile::Tone::Grey:
    case StoreProfile::Tone::None:
        break;
    }
    return badge(text, Ink::muted(), Ground::quiet(), parent);
}

QWidget *readOnlyBadge(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("readOnlyBadge"));
    Look::box(box, {.fill = Ground::quiet(), .radius = 9});
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(3);
    row->addWidget(iconLabel(Icons::lock, 11, Ink::muted(), box));
    auto *word = new QLabel(QStringLiteral("read-only"), box);
    word->setFont(sized(word->font(), -2, false));
    setLabelColor(word, Ink::muted());
    row->addWidget(word);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    box->setAccessibleName(QStringLiteral("read-only"));
    return box;
}

QWidget *infoRow(const StoreProfile::InfoRow &row, QWidget *parent)
{
    QLabel *value = nullptr;
    if (row.badge) {
        value = toneBadge(row.value, row.tone, nullptr);
    } else if (row.value.isEmpty()) {
        value = new QLabel(QStringLiteral("Not provided"));
        QFont font = value->font();
        font.setItalic(true);
        value->setFont(font);
        setLabelColor(value, Ink::faint());
    } else {
        value = new QLabel(row.value);
        value->setFont(sized(value->font(), 0, true));
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setLabelColor(value, Ink::title());
    }
    value->setObjectName(QStringLiteral("infoValue"));
    // A text takes the rest of the row at its right and wraps only where the row is too narrow.
    if (!row.badge)
        value->setAlignment(Qt::AlignRight | Qt::AlignTop);
    auto *line = new Kit::InfoRow(row.label, value, {}, parent);
    line->setObjectName(QStringLiteral("infoRow"));
    line->captionLabel()->setObjectName(QStringLiteral("infoLabel"));
    line->setBeside(row.badge ? Qt::AlignRight | Qt::AlignTop : Qt::Alignment());
    line->layout()->setContentsMargins(0, 3, 0, 3);
    line->setAccessibleName(row.label + QStringLiteral(": ") + value->text());
    return line;
}

QWidget *sectionLabel(const QString &text, QStringView icon, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 6, 0, 2);
    row->setSpacing(6);
    if (!icon.isEmpty())
        row->addWidget(iconLabel(icon, 14, Ink::muted(), box));
    auto *label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("sectionLabel"));
    QFont font = sized(label->font(), -2, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    setLabelColor(label, Ink::muted());
    row->addWidget(label);
    row->addStretch(1);
    return box;
}

QPushButton *contactUsButton(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Contact Us"), parent);
    button->setObjectName(QStringLiteral("contactUsButton"));
    button->setIcon(QIcon(svgIconPixmap(Icons::chat, 16, Tones::info().ink, 2.0)));
    button->setCursor(Qt::PointingHandCursor);
    Look::box(button, {.fill = Ground::surface(), .radius = 8, .border = Tones::info().ink, .padding = QStringLiteral("6px 12px"),
                       .words = {.ink = Tones::info().ink}, .hoverFill = Tones::accent().fill, .focusBorder = Tones::info().ink,
                       .focusBorderWidth = 2});
    QObject::connect(button, &QPushButton::clicked, button, [] { openSupportPage(); });
    return button;
}

QWidget *cardFooter(QWidget *parent)
{
    auto *footer = new QFrame(parent);
    footer->setObjectName(QStringLiteral("cardFooter"));
    Look::box(footer, {.fill = Ground::page(), .radius = 10});
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 8, 8, 8);
    auto *line = new QLabel(QStringLiteral("Need to make changes? Contact our support team."), footer);
    line->setWordWrap(true);
    line->setFont(sized(line->font(), -1, false));
    setLabelColor(line, Ink::muted());
    row->addWidget(line, 1);
    row->addWidget(contactUsButton(footer));
    return footer;
}

QWidget *pageColumn(QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return column;
}

void showOnly(QWidget *column, QWidget *page)
{
    QLayout *layout = column->layout();
    if (layout->indexOf(page) < 0)
        layout->addWidget(page);
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *each = layout->itemAt(i)->widget(); each && each != page)
            each->hide();
    page->show();
}

QPushButton *solidButton(const QString &text, const QString &objectName, const QColor &fill, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    paintSolid(button, fill);
    return button;
}

void paintSolid(QPushButton *button, const QColor &fill)
{
    Look::box(button, {.fill = fill, .radius = 8, .padding = QStringLiteral("7px 14px"),
                       .words = {.ink = Ground::surface(), .weight = 600},
                       .focusBorder = Ink::title(), .focusBorderWidth = 2,
                       .disabledFill = AppTheme::withAlpha(fill, 140)});
}

void openSupportPage() { openAddress(FirebaseRemoteConfigService::getContactUsUrl()); }

void openAddress(const QString &address)
{
    const QUrl url(address);
    if (UrlLauncher::canLaunch(url) && UrlLauncher::launch(url))
        return;
    qCWarning(lcConsole).noquote() << QStringLiteral("Could not launch ") +
                                          url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                              .toString();
}

// ---- the order method, payment method and payout account tabs ----

QWidget *tabHeader(const QString &title, const QString &buttonText, const QString &buttonName, QWidget *parent,
                   QPushButton **button)
{
    auto *head = new QWidget(parent);
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(8);
    auto *bar = new QFrame(head);
    bar->setFixedSize(4, 14);
    Look::box(bar, {.fill = Tones::info().ink, .radius = 2});
    row->addWidget(bar);
    auto *label = new QLabel(title.toUpper(), head);
    label->setObjectName(QStringLiteral("tabHeaderTitle"));
    QFont font = sized(label->font(), -1, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    setLabelColor(label, Ink::muted());
    row->addWidget(label);
    row->addStretch(1);
    auto *add = new QPushButton(buttonText, head);
    add->setObjectName(buttonName);
    add->setCursor(Qt::PointingHandCursor);
    add->setIcon(QIcon(svgIconPixmap(Icons::add, 16, Ink::title(), 2.0)));
    Look::box(add, {.fill = Ground::surface(), .radius = 8, .border = Edge::line(), .padding = QStringLiteral("6px 12px"),
                    .words = {.ink = Ink::title(), .weight = 600}, .focusBorder = Tones::info().ink, .focusBorderWidth = 2});
    row->addWidget(add);
    if (button)
        *button = add;
    return head;
}

void SheetInput::setError(const QString &text) const
{
    error->setText(text);
    error->setVisible(!text.isEmpty());
}

namespace {
QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(sized(label->font(), -1, true));
    setLabelColor(label, Ink::muted());
    return label;
}

} // namespace

void keepFocusOver(QWidget *page, QPointer<QWidget> *slot)
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && page->isAncestorOf(focused))
        *slot = focused;
}

void restoreFocus(QPointer<QWidget> *slot)
{
    if (*slot && (*slot)->isVisible())
        (*slot)->setFocus(Qt::OtherFocusReason);
    *slot = nullptr;
}

SheetInput sheetInput(const QString &label, const QString &text, const QString &objectName, QWidget *parent)
{
    SheetInput input;
    input.box = new QWidget(parent);
    auto *column = new QVBoxLayout(input.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = fieldLabel(label, input.box);
    column->addWidget(caption);
    input.edit = new QLineEdit(text, input.box);
    input.edit->setObjectName(objectName);
    input.edit->setPlaceholderText(QStringLiteral("Enter value"));
    input.edit->setAccessibleName(label);
    input.edit->setMinimumHeight(36);
    Look::box(input.edit, {.fill = Ground::page(), .radius = 8, .border = Edge::line(),
                           .padding = QStringLiteral("6px 8px"), .focusBorder = Tones::info().ink,
                           .focusBorderWidth = 2});
    caption->setBuddy(input.edit);
    column->addWidget(input.edit);
    input.error = new QLabel(input.box);
    input.error->setObjectName(objectName + QStringLiteral("Error"));
    input.error->setWordWrap(true);
    setTextRole(input.error, TextRole::Error);
    input.error->hide();
    column->addWidget(input.error);
    return input;
}

QToolButton *bannerBackButton(QWidget *banner, QWidget *page)
{
    auto *back = new QToolButton(banner);
    back->setObjectName(QStringLiteral("backButton"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setToolTip(QStringLiteral("Back"));
    back->setCursor(Qt::PointingHandCursor);
    back->setFixedSize(44, 44);
    back->setIconSize(QSize(22, 22));
    back->setIcon(QIcon(svgIconPixmap(Icons::arrowBack, 22, Ink::title(), 2.0)));
    Look::box(back, {.fill = Ground::surface(), .radius = 12, .border = Edge::line(), .focusBorder = Tones::info().ink, .focusBorderWidth = 2});
    QObject::connect(back, &QToolButton::clicked, page, [page] { AppBar::leavePage(page); });
    return back;
}

QWidget *sheetDropdown(const QString &label, QComboBox *combo, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel *caption = fieldLabel(label, box);
    column->addWidget(caption);
    combo->setParent(box);
    prepareDropdown(combo);
    combo->setAccessibleName(label);
    combo->setMinimumHeight(36);
    caption->setBuddy(combo);
    column->addWidget(combo);
    return box;
}

} // namespace SettingsWidgets
