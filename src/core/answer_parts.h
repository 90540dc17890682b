#pragma once
#include "core/json.h"
#include <string>
#include <utility>
#include <vector>

// The members of an answer at the places its call names, JSON pointers of map keys as PageShape
// names them ("/response", "/current_state"); the rest of the answer stays with core. "/response",
// the house record, is always among them.
using Places = std::vector<std::string>;
class Parts
{
public:
    // The member at a named place, null included; nullptr when a step is missing or passes through no map.
    const Json *find(const std::string &place) const;
    // The member at a named place; null when absent.
    const Json &at(const std::string &place) const;
    // The answer's record, "response"; null when absent.
    const Json &record() const { return at("/response"); }
    // Sets the member at place (core fills them; a test builds its own).
    void put(std::string place, Json member);
    // The members held, in the order named.
    const std::vector<std::pair<std::string, Json>> &members() const { return m_members; }
    // False when there was nothing to read: no body, no map, or an empty one.
    bool hasAnswer() const { return m_held; }
    void setHasAnswer(bool held) { m_held = held; }

private:
    std::vector<std::pair<std::string, Json>> m_members;
    bool m_held = false;
};
