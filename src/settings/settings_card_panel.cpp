/*
 * Builds a titled page for a list of cards and hands it to StatePanel, which follows the given
 * load. The constructor stacks the heading, the words for none, the unread note and the caller's
 * view in one column, and makes the view a child of that page. Around a reload, keepFocus() has to
 * run while the page still holds the focus; showList() then sets what is visible and gives the
 * focus back.
 */
#include "settings/settings_card_panel.h"
#include "settings/fitted_card_view.h"
#include "ui/kit/headings.h"
#include "ui/kit/widgets.h"
#include "ui/theme/icons.h"
#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

SettingsCardPanel::SettingsCardPanel(const Texts &texts, LoadState *load, FittedCardView *view,
                                     QAbstractItemModel *list, QWidget *parent)
    : StatePanel(parent, texts.prefix), m_view(view)
{
    follow(load);
    m_contentPage = new QWidget(this);
    m_column = new QVBoxLayout(m_contentPage);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);
    auto *heading = new Kit::BarHeading(texts.title, Kit::Role::info, m_contentPage);
    m_add = heading->addButton(texts.addText, texts.prefix + QStringLiteral("Add"));
    m_column->addWidget(heading);
    m_empty = StatePanel::emptyStatePanel({.text = texts.emptyText,
                                           .icon = Icons::inventoryBox,
                                           .objectName = texts.prefix + QStringLiteral("Empty"),
                                           .compact = true},
                                          m_contentPage);
    m_column->addWidget(m_empty);
    m_skipped = unreadEntriesNote(texts.prefix + QStringLiteral("Skipped"), m_contentPage);
    m_column->addWidget(m_skipped);
    m_view->setParent(m_contentPage);
    m_view->setObjectName(texts.prefix + QStringLiteral("List"));
    m_view->setAccessibleName(texts.listName);
    m_view->setModel(list);
    m_column->addWidget(m_view);
    setContent(m_contentPage);
}

void SettingsCardPanel::keepFocus()
{
    // A card rebuilt meanwhile is gone, and forgotten with it.
    QWidget *focused = QApplication::focusWidget();
    if (focused && m_contentPage->isAncestorOf(focused))
        m_refocus = focused;
}

void SettingsCardPanel::showList(int count, int skipped)
{
    showUnreadEntries(m_skipped, skipped);
    // With count 0 and skipped 2 the words for none stay hidden, since records do exist, and the
    // note stands without cards.
    m_empty->setVisible(count == 0 && skipped == 0);
    m_view->setVisible(count > 0);
    // Tested after the visibility above is settled: a widget inside a hidden view is not visible
    // and gets no focus.
    if (m_refocus && m_refocus->isVisible())
        m_refocus->setFocus(Qt::OtherFocusReason);
    m_refocus = nullptr;
}
