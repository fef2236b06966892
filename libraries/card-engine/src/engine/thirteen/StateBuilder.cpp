/*
 * Builds the starting state of a game: shuffles and deals a deck, sometimes swaps a preset hand
 * into seat 0, and settles who opens. Two seeds drive the deal, one for the shuffle and one for
 * the rigging decision with its preset hand, so fixing both through setDealSeeds repeats a deal.
 * Explicit hands replace the dealt ones, and a last state supplies the opener; without one, the
 * holder of card 0 opens.
 */
#include "engine/thirteen/StateBuilder.hpp"

#include "engine/thirteen/PresetHands.hpp"
#include "engine/utility/Assert.hpp"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <random>
#include <utility>

namespace engine::thirteen {

using core::Card;
using core::CardCollection;

namespace {

constexpr SizeType DeckSize = 52;

// When a deal gives seat 0 a preset hand, by deal level: a preset hand when
// the first draw is below `first` or the second below `second`; from table B
// when the second is below `tableB` and the third at least 70.
struct RiggingThresholds {
    unsigned first;
    unsigned second;
    unsigned tableB;
};

// With draws from 0 to 99, a preset hand comes up in about 52 percent of deals up to level 2 (1 -
// 0.6 * 0.8), 37 percent at level 3, 31 percent at levels 4 and 5, and 6 percent above.
RiggingThresholds riggingThresholds(int level) {
    if (level <= 2) {
        return {40, 20, 30};
    }
    if (level == 3) {
        return {30, 10, 10};
    }
    if (level <= 5) {
        return {25, 8, 8};
    }
    return {0, 6, 6};
}

// Starts a new generator from the seed, so the hand depends on seed and table alone and not on the
// draws made before.
template <std::size_t Size>
CardCollection drawPresetHand(std::array<std::uint64_t, Size> const& table, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::size_t> entry(0, Size - 1);
    return CardCollection(table[entry(generator)]);
}

std::uint32_t shuffleSeed() {
    std::random_device device("/dev/urandom");
    return static_cast<std::uint32_t>(device());
}

// All deals within the same second take the same rigging decision.
std::uint32_t riggingSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

} // namespace

// The state must be over by the time build runs, because the opener is read from its final
// rankings.
StateBuilder& StateBuilder::setLastState(State state) {
    lastState_ = std::move(state);
    hasLastState_ = true;
    return *this;
}

StateBuilder& StateBuilder::setCardCollections(Array<CardCollection> const& collections) {
    cardCollections_ = collections;
    hasCardCollections_ = true;
    return *this;
}

StateBuilder& StateBuilder::setDealSeeds(DealSeeds const& seeds) {
    seeds_ = seeds;
    return *this;
}

std::vector<SizeType> StateBuilder::generateCardIndices() {
    return generateCardIndices(shuffleSeed());
}

// The same seed gives the same order only within one standard library, since the way std::shuffle
// uses the generator is not specified.
std::vector<SizeType> StateBuilder::generateCardIndices(std::uint32_t seed) {
    std::vector<SizeType> indices(DeckSize);
    std::iota(indices.begin(), indices.end(), SizeType{0});
    std::minstd_rand generator(seed);
    std::shuffle(indices.begin(), indices.end(), generator);
    return indices;
}

Array<CardCollection> StateBuilder::generateCardCollections(std::vector<SizeType> const& indices,
                                                            int level) {
    return generateCardCollections(indices, level, riggingSeed());
}

Array<CardCollection> StateBuilder::generateCardCollections(std::vector<SizeType> const& indices,
                                                            int level, std::uint32_t seed) {
    Array<CardCollection> collections{};
    for (SizeType cardIndex = 0; cardIndex < DeckSize; ++cardIndex) {
        ENGINE_ASSERT(cardIndex < indices.size());
        collections[cardIndex / MaxCardsPerPlayer].insert(Card(indices[cardIndex]));
    }
    std::mt19937 generator(seed);
    std::uniform_int_distribution<unsigned> draw(0, 100000);
    // All three draws are made before any test, so a seed yields the same three numbers at every
    // level.
    unsigned const r1 = draw(generator) % 100;
    unsigned const r2 = draw(generator) % 100;
    unsigned const r3 = draw(generator) % 100;
    auto const thresholds = riggingThresholds(level);
    if (r1 < thresholds.first || r2 < thresholds.second) {
        // At level 1, draws of 10, 25 and 80 pick table B: 10 is below 40, 25 below 30, and 80 at
        // least 70. With 50 as the first draw there is no preset hand, as 25 is not below 20.
        bool const fromTableB = r2 < thresholds.tableB && r3 >= 70;
        auto const hand = fromTableB ? drawPresetHand(presetHandTableB, seed)
                                     : drawPresetHand(presetHandTableA, seed);
        swapCardCollection(collections, 0, hand);
    }
    return collections;
}

// Gives a seat the target hand by trading, so no card is lost or doubled. If 5 of 13 target cards
// are already held, 8 are wanted and 8 are spare, and a seat that gives up 3 gets 3 spare ones
// back.
void StateBuilder::swapCardCollection(Array<CardCollection>& collections, SizeType playerIndex,
                                      CardCollection const& target) {
    auto const current = collections[playerIndex];
    auto wanted = CardCollection(target).erase(current);
    auto kept = CardCollection(target).erase(wanted);
    auto spare = CardCollection(current).erase(kept);
    for (SizeType seat = PlayerCount; seat-- > 0;) {
        if (seat == playerIndex) {
            continue;
        }
        auto common = wanted.intersect(collections[seat]);
        if (common.isEmpty()) {
            continue;
        }
        collections[seat].erase(common);
        wanted.erase(common);
        kept.insert(common);
        // One of the seat's cards back for every card taken, lowest first.
        for (auto count = common.getSize(); count > 0 && not spare.isEmpty(); --count) {
            auto const given = spare[0];
            collections[seat].insert(given);
            spare.erase(given);
        }
    }
    // Spare cards not traded away stay with the seat, as when a wanted card was in no other hand.
    collections[playerIndex] = kept.insert(spare);
}

State StateBuilder::build() const {
    auto const seeds = seeds_ ? *seeds_ : DealSeeds{shuffleSeed(), riggingSeed()};
    auto collections =
        generateCardCollections(generateCardIndices(seeds.shuffle), dealLevel_, seeds.rigging);
    // Given hands override the deal as a whole, after any preset hand was swapped in.
    if (hasCardCollections_) {
        collections = cardCollections_;
    }
    State state;
    if (hasLastState_) {
        state.requiredCollection_ = lastState_.getNextRequiredCollection();
        state.nextPlayerIndex_ = lastState_.getFirstPlayerIndex();
    } else {
        state.requiredCollection_ = CardCollection(Card(0));
        state.nextPlayerIndex_ = NullPlayerIndex;
    }
    state.pointMode_ = pointMode_;
    for (SizeType seat = 0; seat < state.getPlayerCount(); ++seat) {
        state.setCollection(seat, collections[seat]);
    }
    // Has to come last: it searches the hands for the required card set above and may replace the
    // null opener.
    state.placeFirstLead();
    return state;
}

} // namespace engine::thirteen
