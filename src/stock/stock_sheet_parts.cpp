#include "stock/stock_sheet_parts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/theme/look.h"
#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
constexpr int kFieldIcon = 18;

QWidget *labelled(const QString &label, QWidget *box, QWidget *column)
{
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(4);
    layout->addWidget(roleLabel(label, TextRole::FieldLabel, column));
    layout->addWidget(box);
    return column;
}

QFrame *fieldBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(objectName + QStringLiteral("Box"));
    setOutlinedPanel(box, 12, AppTheme::palette().surface);
    return box;
}
} // namespace

QLabel *StockSheetParts::sectionTitle(const QString &text, QWidget *parent)
{
    auto *label = roleLabel(text, TextRole::Muted, parent);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QWidget *StockSheetParts::labelledLine(const QString &label, QStringView icon, const QString &hint, QLineEdit **field,
                                       const QString &objectName, QWidget *parent)
{
    auto *column = new QWidget(parent);
    QFrame *box = fieldBox(objectName, column);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 4, 8, 4);
    row->addWidget(iconLabel(icon, kFieldIcon, AppTheme::palette().faint, box));
    *field = new QLineEdit(box);
    (*field)->setObjectName(objectName);
    (*field)->setPlaceholderText(hint);
    (*field)->setAccessibleName(label);
    setStyleProperty(*field, "variant", QStringLiteral("bare"));
    row->addWidget(*field, 1);
    return labelled(label, box, column);
}

QWidget *StockSheetParts::labelledText(const QString &label, QStringView icon, const QString &hint,
                                       QPlainTextEdit **field, const QString &objectName, QWidget *parent)
{
    auto *column = new QWidget(parent);
    QFrame *box = fieldBox(objectName, column);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 8, 8);
    row->addWidget(iconLabel(icon, kFieldIcon, AppTheme::palette().faint, box), 0, Qt::AlignTop);
    *field = new QPlainTextEdit(box);
    (*field)->setObjectName(objectName);
    (*field)->setPlaceholderText(hint);
    (*field)->setAccessibleName(label);
    (*field)->setTabChangesFocus(true);
    (*field)->setFrameShape(QFrame::NoFrame);
    // The box around it is the field's frame.
    Look::box(*field, {});
    const int lines = 3;
    (*field)->setFixedHeight((*field)->fontMetrics().lineSpacing() * lines + 12);
    row->addWidget(*field, 1);
    return labelled(label, box, column);
}

QWidget *StockSheetParts::toggleCard(const QString &title, const QString &line, QStringView icon, const QColor &accent,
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
    const QString iconPath = icon.toString();
    const auto follow = [card, badge, accent, iconPath](bool on) {
        const QColor border = on ? accent : AppTheme::palette().line;
        Look::box(card, {.fill = AppTheme::palette().surface, .radius = 14, .border = border, .borderWidth = on ? 2 : 1});
        const QColor iconColor = on ? accent : AppTheme::palette().faint;
        badge->setPixmap(svgIconPixmap(iconPath, 22, iconColor, badge->devicePixelRatioF()));
    };
    QObject::connect(*toggle, &ToggleSwitch::toggled, card, follow);
    follow(false);
    return card;
}

AppTheme::RoleColors StockSheetParts::tint(const QColor &hue)
{
    const QColor wash = AppTheme::withAlpha(hue, 28);
    return {hue, wash, wash};
}

void StockSheetParts::showFocusRing(QAbstractButton *button, const QColor &ring)
{
    // Kept as a sheet: a state no look says. Named, so it outranks the button's own named look.
    const QString type = QString::fromLatin1(button->metaObject()->className());
    const QString who = button->objectName().isEmpty() ? type : QStringLiteral("#") + button->objectName();
    button->setStyleSheet(button->styleSheet() + QStringLiteral(" %1:focus { border: 2px solid %2; }")
                                                     .arg(who, AppTheme::css(ring.isValid() ? ring : AppTheme::palette().accent)));
}

QWidget *StockSheetParts::captioned(const QString &caption, QWidget *button, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *label = new QLabel(caption, column);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setBold(true);
    label->setFont(font);
    Look::text(label, AppTheme::palette().inkBody);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    button->setParent(column);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    return column;
}
