#pragma once
#include "ui/kit/state_panel.h"
#include <QPointer>

class FittedCardView;
class LoadState;
class QAbstractItemModel;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A settings tab's list of cards over its load: loading, the failure with Retry, or the page of
// the tab's header with its add button, the words for none, the note of unread entries and the
// cards. Its parts are named after `prefix` ("payoutsAdd", "payoutsEmpty", "payoutsList").
class SettingsCardPanel : public StatePanel
{
public:
    struct Texts
    {
        QString prefix;
        QString title;
        QString addText;
        QString emptyText;
        QString listName;   // the cards' accessible name
    };
    SettingsCardPanel(const Texts &texts, LoadState *load, FittedCardView *view, QAbstractItemModel *list,
                      QWidget *parent);

    // The page's column: the header, the words for none, the note and the cards.
    QVBoxLayout *column() const { return m_column; }
    QPushButton *addButton() const { return m_add; }
    // The list reads again and its page hides: the keyboard's place in it is kept.
    void keepFocus();
    // The list shows `count` records, `skipped` left unread; the keyboard goes back where it was.
    void showList(int count, int skipped);

private:
    QWidget *m_contentPage = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_skipped = nullptr;
    FittedCardView *m_view = nullptr;
    QPointer<QWidget> m_refocus;   // what had the focus when a reload hid the content
};
