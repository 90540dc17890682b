/*
 * Builds two pieces of an invoice-scan page from Qt widgets and the kit's styling. Neither keeps
 * state: the texts and the step number are fixed when a piece is built, so a strip for another
 * step is built anew. Both results belong to the parent passed in, and the caller still has to lay
 * them out.
 */
#include "purchases/purchase_widgets.h"
#include "ui/kit/box_look.h"
#include "ui/kit/badge_look.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace PurchaseWidgets {

QWidget *roadHeader(Screen *page, const QString &title, const QString &stepTag, const QString &caption)
{
    auto *header = new QFrame(page);
    header->setObjectName(QStringLiteral("roadHeader"));
    Kit::asHeaderBar(header);
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::bar, header);
    back->setFocusPolicy(Qt::StrongFocus);
    // The page is the connection's context, so the handler ends with it and never runs on a
    // deleted page. A page that stands in no navigator has no route to remove, hence the null
    // check.
    QObject::connect(back, &QToolButton::clicked, page, [page]() {
        if (Navigator *nav = page->navigator())
            nav->removeRouteOf(page);
    });
    layout->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *heading = new QLabel(title, header);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleLarge);
    titleFont.setWeight(QFont::Bold);
    heading->setFont(titleFont);
    titles->addWidget(heading);
    auto *subRow = new QHBoxLayout;
    subRow->setSpacing(8);
    auto *tag = new QLabel(stepTag, header);
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setWeight(QFont::Bold);
    tag->setFont(tagFont);
    Kit::asBadge(tag, Kit::Role::positive);
    subRow->addWidget(tag);
    subRow->addWidget(roleLabel(caption, TextRole::Muted, header));
    subRow->addStretch();
    titles->addLayout(subRow);
    // The stretch of 1 gives the titles the width that the back button leaves.
    layout->addLayout(titles, 1);
    return header;
}

QWidget *stepStrip(int current, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("stepStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The row fills a wide strip and scrolls sideways once it needs more than the strip has.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(6);
    const QStringList names{QStringLiteral("Upload"), QStringLiteral("Supplier"), QStringLiteral("Products"),
                            QStringLiteral("Payment"), QStringLiteral("Review")};
    layout->addStretch();
    constexpr Kit::Tone doneTone(Kit::Role::positive, Kit::Shade::light);
    for (int i = 0; i < names.size(); ++i) {
        const int number = i + 1;
        // With current 3, steps 1 and 2 are done, 3 is active, 4 and 5 are to come; with 6 all
        // five are done and none is active.
        const bool done = number < current;
        const bool active = number == current;
        if (i > 0) {
            auto *connector = new QFrame(row);
            connector->setFixedSize(24, 2);
            // A connector takes the state of the step on its right: with current 3 the two leading
            // to 2 and 3 are coloured, the two leading to 4 and 5 stay plain.
            Kit::ground(connector, Kit::Panel::band, done || active ? doneTone : Kit::Tone(Kit::Line::divider));
            layout->addWidget(connector);
        }
        QLabel *badge = done ? iconLabel(Icons::check, 14, doneTone.color(), row) : new QLabel(QString::number(number), row);
        badge->setFixedSize(24, 24);
        badge->setAlignment(Qt::AlignCenter);
        const Kit::Tone fill = done     ? doneTone.faded(40)
                               : active ? Kit::Tone(Kit::Role::accent)
                                        : Kit::Tone(Kit::Line::divider);
        Kit::asNumberDot(badge, fill, active ? Kit::Tone(Kit::Words::onColour) : Kit::Tone(Kit::Words::hint));
        layout->addWidget(badge);
        auto *label = new QLabel(names.at(i), row);
        QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelMedium);
        font.setBold(active);
        label->setFont(font);
        Kit::words(label, done ? doneTone : active ? Kit::Tone(Kit::Words::text) : Kit::Tone(Kit::Words::hint));
        layout->addWidget(label);
    }
    // Together with the stretch at the front this centres the steps in a wide strip.
    layout->addStretch();
    // The row was made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(row);
    // Measured only now that the row holds its content; the vertical bar is off, so anything
    // taller would be cut.
    scroll->setFixedHeight(row->sizeHint().height() + 6);
    return scroll;
}

} // namespace PurchaseWidgets
