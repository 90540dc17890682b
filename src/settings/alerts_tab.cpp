/*
 * Lays out one tile per switch from the model's groups and keeps no switch state of its own. A
 * press goes to the model as setSwitch(), and the model's changed() comes back to showState(),
 * which copies the values onto the toggles. That same way back returns a toggle to its old place
 * when a change is refused. The tiles must be built before showState() runs, since it works
 * through the list that buildGroups() fills.
 */
#include "settings/alerts_tab.h"
#include "core/spawn.h"
#include "settings/alert_settings_model.h"
#include "ui/kit/card.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/toggle_switch.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each group's accent: its bar and its switches' emblems.
Kit::Tone groupAccent(int group)
{
    const Kit::Tone accents[] = {Kit::Tone(Kit::Role::info), Kit::Tone(Hue::violet), Kit::Tone(Hue::teal)};
    // The remainder keeps the index inside the array: a fourth group, index 3, would take the
    // first accent again.
    return accents[group % 3];
}
} // namespace

AlertsTab::AlertsTab(QString storeId, QWidget *parent) : SettingsTab(parent)
{
    setObjectName(QStringLiteral("alertsTab"));
    m_model = new AlertSettingsModel(std::move(storeId), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Created before buildGroups(), which makes its page a child of this panel.
    m_panel = new StatePanel(this, QStringLiteral("alerts"));
    m_panel->follow(m_model->loadState());
    outer->addWidget(m_panel);

    m_switchesPage = buildGroups();
    m_panel->setContent(m_switchesPage);

    connect(m_model, &AlertSettingsModel::changed, this, &AlertsTab::showState);
    connect(m_model, &AlertSettingsModel::message, this,
            [this](const QString &text, SnackKind kind) { showSnackMessage(this, text, kind); });
    connect(m_model, &AlertSettingsModel::maybeSaved, this, [this](const QString &text) { showMaybeSaved(this, text); });
    // Nothing has been read yet, so this shows each switch off and disabled until a fetch
    // succeeds.
    showState();
}

void AlertsTab::startFetch() { spawn(m_model->fetch()); }

bool AlertsTab::isLoading() const { return m_model->isLoading(); }

QWidget *AlertsTab::buildGroups()
{
    auto *page = new QWidget(m_panel);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    int groupIndex = 0;
    for (const AlertSettingsModel::Group &group : AlertSettingsModel::groups()) {
        // The accent takes the index from 0; after the increment the same variable counts from 1,
        // which the margin test and the card's object name below rely on.
        const Kit::Tone accent = groupAccent(groupIndex++);
        auto *head = new QHBoxLayout;
        // The first heading sits flush with the top, and later ones get 12 pixels of air above
        // them.
        head->setContentsMargins(4, groupIndex > 1 ? 12 : 0, 0, 0);
        head->setSpacing(8);
        auto *bar = new QFrame(page);
        bar->setFixedSize(4, 14);
        Kit::ground(bar, Kit::Panel::tick, accent);
        head->addWidget(bar);
        auto *title = new QLabel(group.title, page);
        title->setObjectName(QStringLiteral("alertGroupTitle"));
        QFont font = title->font();
        font.setBold(true);
        // A step smaller than the normal text but never under 6 points: 9 becomes 7.5 and 7
        // becomes 6. A font sized in pixels reports -1 and also ends at 6.
        font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1.5));
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        title->setFont(font);
        Kit::words(title, Kit::Words::muted);
        head->addWidget(title);
        head->addStretch(1);
        column->addLayout(head);

        auto *card = new Kit::Card(QStringLiteral("alertGroup%1").arg(groupIndex), page);
        card->layout()->setContentsMargins(6, 4, 6, 4);
        card->layout()->setSpacing(0);
        bool first = true;
        for (const AlertSettingsModel::Switch &entry : group.switches) {
            // A line goes before each tile except the first, so none is left at the card's edges.
            if (!first)
                card->layout()->addWidget(dividerLine(card));
            first = false;
            auto *tile = new QPushButton(card);
            tile->setObjectName(QStringLiteral("alertTile_") + entry.key);
            tile->setProperty("variant", QStringLiteral("bare"));
            tile->setFocusPolicy(Qt::NoFocus);
            tile->setCursor(Qt::PointingHandCursor);
            auto *row = new QHBoxLayout(tile);
            row->setContentsMargins(10, 10, 10, 10);
            row->setSpacing(12);
            auto *emblem = new QLabel(tile);
            emblem->setFixedSize(36, 36);
            emblem->setAlignment(Qt::AlignCenter);
            // Drawn for the screen's pixel ratio, so that the icon stays sharp on a scaled
            // display.
            emblem->setPixmap(svgIconPixmap(entry.icon, 20, accent.color(), tile->devicePixelRatioF()));
            Kit::ground(emblem, Kit::Panel::chip, accent.faded(26));
            row->addWidget(emblem);
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            auto *name = new QLabel(entry.title, tile);
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
            Kit::words(name, Kit::Words::title);
            texts->addWidget(name);
            auto *subtitle = new QLabel(entry.subtitle, tile);
            subtitle->setWordWrap(true);
            Kit::words(subtitle, Kit::Words::muted);
            texts->addWidget(subtitle);
            row->addLayout(texts, 1);
            auto *toggle = new ToggleSwitch(tile);
            toggle->setObjectName(QStringLiteral("alertSwitch_") + entry.key);
            // The words stand in separate labels, so the toggle is given them for screen readers.
            toggle->setAccessibleName(entry.title);
            toggle->setAccessibleDescription(entry.subtitle);
            row->addWidget(toggle);
            // A push button takes its size hint from its own text and icon, not from a layout
            // placed in it. Without this minimum the textless tile would be too low for its row.
            tile->setMinimumHeight(row->sizeHint().height());
            const QString key = entry.key;
            // The switch goes where it was flipped; a tap elsewhere on the tile turns the shown value over.
            connect(toggle, &ToggleSwitch::clicked, this, [this, key](bool on) { spawn(m_model->setSwitch(key, on)); });
            // The value to turn over is read from the model at the moment of the press, not when
            // the tile is built.
            connect(tile, &QPushButton::clicked, this, [this, key] { spawn(m_model->setSwitch(key, !m_model->isOn(key))); });
            card->layout()->addWidget(tile);
            // Kept so that showState() can reach both widgets by key.
            m_tiles.append({key, tile, toggle});
        }
        column->addWidget(card);
    }
    return page;
}

void AlertsTab::showState()
{
    const bool ready = m_model->isReady();
    for (const Tile &tile : std::as_const(m_tiles)) {
        // Set from the model even when the user has just moved the toggle, which is how a dropped
        // or refused flip is undone on screen.
        tile.toggle->setChecked(m_model->isOn(tile.key));
        tile.toggle->setEnabled(ready);
        // The tile is disabled along with its toggle, because a tap on it would send a change too.
        tile.tile->setEnabled(ready);
    }
}
