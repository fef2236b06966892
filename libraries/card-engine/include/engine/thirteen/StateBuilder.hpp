#pragma once

// Makes the opening state of a deal: shuffles and deals four blocks of
// thirteen, sometimes gives seat 0 a strong hand from the preset tables, and
// decides what the first lead must hold and who leads. It can also deal four
// given hands, and continue from a finished game, which then names the seat
// that leads.

#include "engine/core/CardCollection.hpp"
#include "engine/core/StateBuilderProtocol.hpp"
#include "engine/thirteen/PointMode.hpp"
#include "engine/thirteen/Seats.hpp"
#include "engine/thirteen/State.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::thirteen {

// Fixed seeds for the two random draws of a deal, so that tests can repeat a
// deal. Without them the shuffle is seeded from the system's random device
// and the rigging from the calendar time in seconds.
struct DealSeeds {
    std::uint32_t shuffle = 0;
    // Stands for the time in seconds that seeds the rigging draws.
    std::uint32_t rigging = 0;
};

class StateBuilder : public core::StateBuilderProtocol<State> {
public:
    explicit StateBuilder(PointMode pointMode) noexcept : pointMode_(pointMode) {}

    // The state must be a finished game.
    StateBuilder& setLastState(State state);
    StateBuilder& setCardCollections(Array<core::CardCollection> const& collections);
    StateBuilder& setDealSeeds(DealSeeds const& seeds);

    // Deals again on every call.
    State build() const override;

    // The 52 card indices, shuffled; seeded from the random device, or with
    // the given seed.
    static std::vector<SizeType> generateCardIndices();
    static std::vector<SizeType> generateCardIndices(std::uint32_t seed);
    // Deals the indices in blocks of thirteen and, with a chance that falls
    // with the deal level, gives seat 0 a preset hand. The rigging draws are
    // seeded with the time in seconds, or with the given seed.
    static Array<core::CardCollection> generateCardCollections(std::vector<SizeType> const& indices,
                                                               int level);
    static Array<core::CardCollection> generateCardCollections(std::vector<SizeType> const& indices,
                                                               int level,
                                                               std::uint32_t riggingSeed);
    // Gives the seat the target hand, moving cards one for one so that every
    // other seat keeps its size.
    static void swapCardCollection(Array<core::CardCollection>& collections, SizeType playerIndex,
                                   core::CardCollection const& target);

private:
    PointMode pointMode_;
    bool hasLastState_ = false;
    State lastState_;
    Array<core::CardCollection> cardCollections_{};
    bool hasCardCollections_ = false;
    std::optional<DealSeeds> seeds_;
};

} // namespace engine::thirteen
