#pragma once

// The base of the play area: the ordered seats that cards are dealt to. It
// does not own them; the control panel lists them before every game.
// Inconsistencies (a seat listed twice, more than four, a shared seat
// index) are logged as assertion failures and play goes on.

#include "engine/core/Card.hpp"
#include "gui/core/CardDeckProtocol.hpp"

#include <functional>
#include <vector>

namespace kartoval {

class CardPlayer;

class CardDeck : public engine::core::CardDeckProtocol<engine::core::Card> {
public:
    using engine::core::CardDeckProtocol<engine::core::Card>::dealCards;

    // Appends the seat; one already listed is logged and appended again.
    void addPlayer(CardPlayer* player);
    // Empties the list; the seats are not touched.
    void clearAllPlayers() { players_.clear(); }
    // Takes the seat out, keeping the order of the others; a seat that is
    // not listed is logged.
    void removePlayer(CardPlayer* player);
    // Logs more than four seats and seats that share an index.
    void verify() const;
    // Calls the function on every seat in list order.
    void notify(const std::function<void(CardPlayer*)>& function) const;

    const std::vector<CardPlayer*>& getPlayers() const { return players_; }

private:
    std::vector<CardPlayer*> players_;
};

} // namespace kartoval
