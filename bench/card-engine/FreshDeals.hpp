#pragma once

#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateBuilder.hpp"

#include <cstdint>
#include <random>
#include <vector>

namespace bench {

// Fresh deals as a new game makes them (the rigging included, deals that win
// at once left out), made once so that only the work on them is timed.
inline std::vector<engine::thirteen::State> freshDeals(engine::thirteen::PointMode mode,
                                                       std::size_t count) {
    std::vector<engine::thirteen::State> deals;
    std::mt19937 seeds(7);
    while (deals.size() < count) {
        auto deal =
            engine::thirteen::StateBuilder(mode)
                .setDealSeeds(engine::thirteen::DealSeeds{static_cast<std::uint32_t>(seeds()),
                                                          static_cast<std::uint32_t>(seeds())})
                .build();
        deal.checkInstantWin(true, deal.getNextPlayerIndex(), nullptr);
        if (not deal.isOver()) {
            deals.push_back(deal);
        }
    }
    return deals;
}

} // namespace bench
