#pragma once

// Lookups for the player's rank displays: VIP tiers and their names and
// colours, the finishing-rank pictures and the stars a rank earns.

#include "stage/math/Color.h"

#include <string>
#include <utility>

namespace kartoval {

class GameUtils {
public:
    GameUtils() = delete;

    // (tier, step within the tier): levels 0 to 2 are tier 0, 3 to 6 tier 1,
    // then five levels a tier up to 46 (tier 9); any other level is (10, 0).
    static std::pair<int, int> getVipInfo(int level);
    // In the current language (data id 14: 1 English, otherwise Vietnamese);
    // empty for a tier outside 0 to 9.
    static std::string getNameVipText(int tier);
    // White for an index outside 0 to 15.
    static stage::Color3B getColorVipText(int index);
    // The picture of a finishing rank: 0 first, 1 second, 2 third, else fourth.
    static std::string getSpriteRankFileName(int rank);
    // 2 - rank for ranks 0 to 3, 0 for any other.
    static int getStarsFromRank(int rank);
};

} // namespace kartoval
