#pragma once
#include <functional>

// What the desktop shortcuts run; a callback left empty leaves its keys unbound.
struct ShortcutCallbacks
{
    std::function<void()> onSearch;
    std::function<void()> onRefresh;
    std::function<void()> onOpenMenu;
    std::function<void(int tabIndex)> onSwitchTab;   // 0 to 3
    std::function<void()> onOpenAssistant;
    std::function<void()> onEscape;
};
