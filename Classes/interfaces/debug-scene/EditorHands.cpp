/*
 * Moves cards between four hands and a pool as set operations on card collections. Both
 * constructors start from a full pool, and each move erases from one holder exactly what it
 * inserts into another, so the total stays at 52. Selections are cut down to what a holder really
 * has before anything moves, and the cards moved are answered so that a view can follow.
 */
#include "interfaces/debug-scene/EditorHands.h"

#include "UXAssert.h"

namespace kartoval {

using engine::core::CardCollection;

namespace {

// Bits 0 to 51, one for each card; the shift needs the 64-bit operand, as 52 exceeds a 32-bit int.
constexpr std::uint64_t kDeckMask = (std::uint64_t{1} << 52) - 1;

} // namespace

CardCollection EditorHands::fullDeck() {
    return CardCollection(kDeckMask);
}

EditorHands::EditorHands() : pool_(fullDeck()) {}

// A damaged state may hold a card twice; the earlier seat keeps it, so the
// editor still shows every card once.
EditorHands::EditorHands(const engine::thirteen::State& state) : pool_(fullDeck()) {
    // Seats are served from 3 down to 0. A card listed for both seat 3 and seat 1 goes to seat 3
    // and leaves the pool, so the intersection for seat 1 no longer finds it.
    for (unsigned seat = SeatCount; seat-- > 0;) {
        hands_[seat] = state.getCollection(seat).intersect(pool_);
        pool_.erase(hands_[seat]);
    }
    UX_ASSERT(isComplete());
}

CardCollection EditorHands::moveToPool(unsigned seat, const CardCollection& selected) {
    // at() checks the seat before anything changes, which covers the plain index below.
    const CardCollection moved = hands_.at(seat).intersect(selected);
    hands_[seat].erase(moved);
    pool_.insert(moved);
    UX_ASSERT(isComplete());
    return moved;
}

EditorHands::Gathered EditorHands::gather(unsigned seat, const Hands& selectedInHands,
                                          const CardCollection& selectedInPool) {
    Gathered gathered;
    for (unsigned each = 0; each < SeatCount; ++each) {
        gathered.fromHands[each] = hands_[each].intersect(selectedInHands[each]);
        hands_[each].erase(gathered.fromHands[each]);
    }
    gathered.fromPool = pool_.intersect(selectedInPool);
    pool_.erase(gathered.fromPool);
    hands_.at(seat).insert(gathered.all());
    UX_ASSERT(isComplete());
    return gathered;
}

CardCollection EditorHands::Gathered::all() const {
    CardCollection cards = fromPool;
    for (const CardCollection& hand : fromHands) {
        cards.insert(hand);
    }
    return cards;
}

bool EditorHands::isComplete() const {
    std::uint64_t seen = pool_.getMask();
    unsigned count = pool_.getSize();
    for (const CardCollection& hand : hands_) {
        seen |= hand.getMask();
        count += hand.getSize();
    }
    // Both tests are needed: a doubled card leaves the mask full but makes the count 53, while one
    // card doubled and another lost gives 52 with a gap in the mask.
    return seen == kDeckMask && count == 52;
}

} // namespace kartoval
