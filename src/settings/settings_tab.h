#pragma once
#include <QWidget>

// One tab of the store settings screen: its page and the fetch that choosing it, or a refresh while
// it is shown, starts (not awaited). A tab keeps its state in a widget-free class of its own and
// lives as long as the screen, so an answer for a tab not shown lands in its own state.
class SettingsTab : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void startFetch() {}
    // Whether the tab's fetch is under way: a refresh then starts no other.
    virtual bool isLoading() const { return false; }
};
