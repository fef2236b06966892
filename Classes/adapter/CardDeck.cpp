/*
 * Keeps the seats as plain pointers in one vector, whose order is the order in which notify calls
 * them. A broken list is reported through UX_ASSERT, and the code after such a check still copes
 * with it.
 */
#include "adapter/CardDeck.h"

#include "UXAssert.h"
#include "adapter/CardPlayer.h"

#include <algorithm>
#include <set>

namespace kartoval {

namespace {

constexpr std::size_t kSeatCount = 4;

} // namespace

void CardDeck::addPlayer(CardPlayer* player) {
    UX_ASSERT(std::find(players_.begin(), players_.end(), player) == players_.end());
    players_.push_back(player);
}

void CardDeck::removePlayer(CardPlayer* player) {
    const auto found = std::find(players_.begin(), players_.end(), player);
    UX_ASSERT(found != players_.end());
    // The check above only logs, so the test is repeated here: erasing at end() is undefined.
    if (found != players_.end()) {
        players_.erase(found);
    }
}

void CardDeck::verify() const {
    UX_ASSERT(players_.size() <= kSeatCount);
    std::set<engine::SizeType> seats;
    bool shared = false;
    for (const CardPlayer* player : players_) {
        // The insert stands before the "or", so it runs for every seat. Indices 0, 1, 1 set the
        // flag at the third seat, and it stays set.
        shared = not seats.insert(player->getPlayerIndex()).second || shared;
    }
    UX_ASSERT(not shared);
}

void CardDeck::notify(const std::function<void(CardPlayer*)>& function) const {
    // A copy: a seat's handler may change the list.
    const std::vector<CardPlayer*> players = players_;
    for (CardPlayer* player : players) {
        function(player);
    }
}

} // namespace kartoval
