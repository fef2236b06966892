#pragma once

// The cards of the state editor: the four seats' hands and the free pool,
// which together hold each of the 52 cards exactly once. The editor's panels
// show these collections; every move goes through here, so a selection that
// names cards a holder no longer has (a stale view) moves only what that
// holder holds, and no card is ever doubled or lost.
//
// The edits are a developer's scratch pad: nothing writes them back into a
// game state.

#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/State.hpp"

#include <array>

namespace kartoval {

class EditorHands {
public:
    static constexpr unsigned SeatCount = 4;
    using Hands = std::array<engine::core::CardCollection, SeatCount>;

    // All 52 cards.
    static engine::core::CardCollection fullDeck();

    // Empty hands, every card in the pool.
    EditorHands();
    // The state's four hands; the pool is the 52 cards less the hands.
    explicit EditorHands(const engine::thirteen::State& state);

    const engine::core::CardCollection& getHand(unsigned seat) const { return hands_.at(seat); }
    const Hands& getHands() const { return hands_; }
    const engine::core::CardCollection& getPool() const { return pool_; }

    // The seat's selected cards go to the pool; answers the cards moved.
    engine::core::CardCollection moveToPool(unsigned seat,
                                            const engine::core::CardCollection& selected);
    // Every selected card, in whichever hand or in the pool, goes to the
    // seat; answers the cards taken from each hand and (last) from the pool.
    struct Gathered {
        Hands fromHands;
        engine::core::CardCollection fromPool;
        engine::core::CardCollection all() const;
    };
    Gathered gather(unsigned seat, const Hands& selectedInHands,
                    const engine::core::CardCollection& selectedInPool);

    // Whether the hands and the pool are disjoint and hold all 52 cards.
    bool isComplete() const;

private:
    Hands hands_{};
    engine::core::CardCollection pool_;
};

} // namespace kartoval
