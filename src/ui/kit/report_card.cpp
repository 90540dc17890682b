/*
 * Builds two ready-made parts of a report page: a clickable card and a title bar that may carry a
 * subtitle. The card is a push button with a layout of labels inside it, and a ReportCardHeight
 * filter adjusts its minimum height whenever it is resized. The bar starts as a plain AppBar; when
 * a subtitle is given, the title label moves into a small column that takes its former place, with
 * the subtitle below it.
 */
#include "ui/kit/report_card.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Keeps a widget's minimum height at its layout's height for the width it has.
class ReportCardHeight : public QObject
{
public:
    // The filter is a child of the widget, but the layout is only borrowed and must live as long
    // as the filter does. In reportCard() the layout belongs to the same card.
    ReportCardHeight(QWidget *widget, QLayout *layout) : QObject(widget), m_layout(layout) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *widget = static_cast<QWidget *>(watched);
            const int height = m_layout->totalHeightForWidth(widget->width());
            // Qt answers -1 for a layout whose height does not depend on its width, and that is
            // passed over. The comparison avoids setting the same minimum again when the change
            // itself brings another resize.
            if (height > 0 && height != widget->minimumHeight())
                widget->setMinimumHeight(height);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLayout *m_layout;
};
} // namespace

namespace Kit {

QPushButton *reportCard(const QString &objectName, QStringView icon, const QColor &accent,
                                     const QString &title, const QString &description, bool chevron, QWidget *parent,
                                     const QString &actionText)
{
    auto *card = new QPushButton(parent);
    card->setObjectName(objectName);
    card->setAccessibleName(title);
    card->setCursor(Qt::PointingHandCursor);
    // The rules select the card by its object name, so its border does not spread to the labels
    // inside. The name must therefore be usable as a style sheet id, for example without spaces.
    card->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: 14px; "
                                       "padding: 0; text-align: left; } QPushButton#%1:hover { border-color: %4; } "
                                       "QPushButton#%1:focus { border: 2px solid %4; }")
                            .arg(objectName, Ground::surface().name(),
                                 Edge::line().name(), accent.name()));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    auto *square = iconLabel(icon, 24, accent, card, false);
    square->setFixedSize(44, 44);
    square->setAlignment(Qt::AlignCenter);
    // The colour is written with its alpha, since the plain name() would drop it and give a solid
    // square.
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                              .arg(AppTheme::withAlpha(accent, 28).name(QColor::HexArgb)));
    row->addWidget(square, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *name = new QLabel(title, card);
    name->setObjectName(QStringLiteral("reportCardTitle"));
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    auto *about = roleLabel(description, TextRole::Muted, card);
    // Wrapping is what makes the row's height depend on its width, which ReportCardHeight needs.
    about->setWordWrap(true);
    texts->addWidget(about);
    auto *action = new QLabel((actionText.isEmpty() ? QStringLiteral("VIEW REPORT") : actionText) + QStringLiteral("  \u2192"), card);
    QFont small = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
    small.setBold(true);
    action->setFont(small);
    action->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
    texts->addWidget(action);
    texts->addStretch(1);   // the texts stay together at the top however tall the card is
    row->addLayout(texts, 1);
    if (chevron)
        row->addWidget(iconLabel(Icons::chevronRight, 20, accent, card), 0, Qt::AlignVCenter);
    // The button's height follows its wrapped text: at first as the labels guess their width, then,
    // once the card has its width, as wrapped at that width, so cards of one width are as tall as
    // their texts and none keeps a blank band from the guess.
    card->setMinimumHeight(row->sizeHint().height());
    // Upwards the card may grow beyond its hint, and the stretch under the texts takes up the
    // extra height.
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    new ReportCardHeight(card, row);
    return card;
}

AppBar *titleBar(QWidget *page, const QString &title, const QString &subtitle)
{
    auto *bar = new AppBar(title, AppBar::Tone::Surface, page);
    bar->setBackButton(page);
    QLabel *titleLabel = bar->titleLabel();
    titleLabel->setMinimumWidth(0);
    // With its width hint ignored and no minimum, the label can become narrower than its text, so
    // a long title does not force the bar wider.
    titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (subtitle.isEmpty())
        return bar;
    auto *titles = new QWidget(bar);
    auto *column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar->layout()->replaceWidget(titleLabel, titles);
    titleLabel->setParent(titles);
    column->addWidget(titleLabel);
    // Changing a widget's parent hides it, so the label has to be shown again.
    titleLabel->show();
    auto *sub = roleLabel(subtitle, TextRole::Hint, titles);
    sub->setObjectName(QStringLiteral("appBarSubtitle"));
    // Plain text keeps any markup characters in the subtitle as they were typed.
    sub->setTextFormat(Qt::PlainText);
    column->addWidget(sub);
    return bar;
}

} // namespace Kit
