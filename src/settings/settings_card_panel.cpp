#include "settings/settings_card_panel.h"
#include "settings/fitted_card_view.h"
#include "settings/settings_widgets.h"
#include "ui/kit/widgets.h"
#include "ui/theme/icons.h"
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
    m_column->addWidget(SettingsWidgets::tabHeader(texts.title, texts.addText, texts.prefix + QStringLiteral("Add"),
                                                   m_contentPage, &m_add));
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
    SettingsWidgets::keepFocusOver(m_contentPage, &m_refocus);
}

void SettingsCardPanel::showList(int count, int skipped)
{
    showUnreadEntries(m_skipped, skipped);
    m_empty->setVisible(count == 0 && skipped == 0);
    m_view->setVisible(count > 0);
    SettingsWidgets::restoreFocus(&m_refocus);
}
