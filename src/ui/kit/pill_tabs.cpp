/*
 * Builds a row of equally wide, checkable pills inside an outlined track and keeps one of them
 * chosen through an exclusive button group. The constructor dresses the track and uses one inset
 * for its margins and gaps. Each addTab() call then styles a button, ties its shadow to its
 * checked state, gives it to the group under the next id and appends it to the row.
 */
#include "ui/kit/pill_tabs.h"
#include "ui/theme/app_theme.h"
#include "ui/private/look.h"
#include "ui/private/looks.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QButtonGroup>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
constexpr int kTabHeight = 34;
constexpr int kTrackInset = 4;
} // namespace

namespace Kit {

PillTabs::PillTabs(const QString &objectName, QWidget *parent)
    : QFrame(parent), m_group(new QButtonGroup(this)), m_row(new QHBoxLayout(this))
{
    setObjectName(objectName);
    Look::outlined(this, Corner::medium, Ground::quiet());
    m_row->setContentsMargins(kTrackInset, kTrackInset, kTrackInset, kTrackInset);
    m_row->setSpacing(kTrackInset);
}

QPushButton *PillTabs::addTab(const QString &text, const QString &objectName)
{
    auto *tab = new QPushButton(text, this);
    tab->setObjectName(objectName);
    tab->setCheckable(true);
    tab->setCursor(Qt::PointingHandCursor);
    tab->setMinimumHeight(kTabHeight);
    // An edge of the track's own ground while unchosen, so choosing moves no word.
    Look::box(tab, {.fill = Ground::quiet(), .radius = Corner::small, .border = Ground::quiet(),
                    .padding = QStringLiteral("4px"), .words = {.ink = Ink::muted(), .weight = 500},
                    .focusBorder = Tones::accent().ink, .focusBorderWidth = 2, .checkedFill = Ground::surface(),
                    .checkedBorder = Edge::line(), .checkedInk = Ink::text(), .checkedWeight = 700});
    // Raised: a soft shadow under the chosen pill alone.
    auto *lift = new QGraphicsDropShadowEffect(tab);
    lift->setBlurRadius(8);
    lift->setOffset(0, 1);
    lift->setColor(AppTheme::withAlpha(Ground::scrim(), 40));
    // The shadow starts off because a new button is unchecked; the connection below then switches
    // it with each toggle.
    lift->setEnabled(false);
    tab->setGraphicsEffect(lift);
    connect(tab, &QPushButton::toggled, lift, &QGraphicsEffect::setEnabled);
    // The id is the number of tabs before this one joins, so the first gets 0 and the second 1.
    m_group->addButton(tab, int(m_group->buttons().size()));
    m_row->addWidget(tab, 1);
    // The count now includes the new tab, so 1 means it is the first. Checking it after the
    // connection is made also turns its shadow on.
    if (m_group->buttons().size() == 1)
        tab->setChecked(true);
    return tab;
}

} // namespace Kit
