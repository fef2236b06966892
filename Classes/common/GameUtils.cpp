/*
 * Answers questions about VIP levels and finishing ranks from fixed tables and a little
 * arithmetic. A level becomes a tier and a step in getVipInfo, and such a tier can then index the
 * names, whose language is read from the data store at each call. Input outside a table's range
 * gives a neutral result instead of an error.
 */
#include "common/GameUtils.h"

#include "UXData.h"
#include "components/DataIds.h"

#include <array>
#include <vector>

namespace kartoval {

namespace {

constexpr int kTierCount = 10;
// One past the last named tier, so getNameVipText gives an empty text for it.
constexpr int kBeyondTiers = 10;
// The two tiers before this one have three and four levels, so getVipInfo treats them apart and
// uses the division only from here on.
constexpr int kFirstFiveLevelTier = 2;
constexpr int kFirstFiveLevelLevel = 7;
constexpr int kLevelsPerTier = 5;

using LanguageInfo = ux::DataInfo<data::Language, unsigned int>;
constexpr unsigned int kEnglish = 1;

// Both lists need kTierCount entries in tier order, since getNameVipText checks the tier against
// that count and not against the list.
struct VipNames {
    std::vector<std::string> english;
    std::vector<std::string> vietnamese;
};

// Built once, on first use; the initialisation of a local static is
// thread-safe.
const VipNames& vipNames() {
    static const VipNames names = {
        {"BRONZE", "SILVER", "GOLD", "AMETHYST", "EMERALD", "RUBY", "SAPPHIRE", "DIAMOND",
         "PLATINUM", "TITANIUM"},
        {"ĐỒNG", "BẠC", "VÀNG", "THẠCH ANH TÍM", "NGỌC LỤC BẢO", "HỒNG NGỌC", "NGỌC BÍCH",
         "KIM CƯƠNG", "BẠCH KIM", "TITAN"},
    };
    return names;
}

constexpr std::array<stage::Color3B, 16> kVipColors = {{
    {255, 157, 0},
    {213, 217, 217},
    {255, 248, 0},
    {255, 120, 219},
    {0, 255, 143},
    {241, 47, 88},
    {210, 210, 255},
    {238, 255, 255},
    {255, 242, 190},
    {20, 20, 20},
    {251, 226, 225},
    {0, 223, 255},
    {157, 255, 0},
    {141, 95, 251},
    {253, 229, 79},
    {255, 255, 255},
}};

} // namespace

std::pair<int, int> GameUtils::getVipInfo(int level) {
    if (level >= 0 && level <= 2) {
        return {0, level};
    }
    if (level >= 3 && level <= 6) {
        return {1, level - 3};
    }
    // Exclusive end of the five-level tiers: 7 + (10 - 2) * 5 = 47.
    const int lastLevel =
        kFirstFiveLevelLevel + (kTierCount - kFirstFiveLevelTier) * kLevelsPerTier;
    if (level >= kFirstFiveLevelLevel && level < lastLevel) {
        // Level 23 gives above = 16, hence tier 2 + 16 / 5 = 5 and step 16 % 5 = 1.
        const int above = level - kFirstFiveLevelLevel;
        return {kFirstFiveLevelTier + above / kLevelsPerTier, above % kLevelsPerTier};
    }
    return {kBeyondTiers, 0};
}

std::string GameUtils::getNameVipText(int tier) {
    if (tier < 0 || tier >= kTierCount) {
        return "";
    }
    const auto& names =
        ux::get<LanguageInfo>() == kEnglish ? vipNames().english : vipNames().vietnamese;
    return names[tier];
}

stage::Color3B GameUtils::getColorVipText(int index) {
    if (index < 0 || index >= static_cast<int>(kVipColors.size())) {
        return stage::Color3B::white();
    }
    return kVipColors[index];
}

std::string GameUtils::getSpriteRankFileName(int rank) {
    switch (rank) {
    case 0:
        return "ToiNhat.png";
    case 1:
        return "ToiNhi.png";
    case 2:
        return "ToiBa.png";
    default:
        return "ToiBon.png";
    }
}

int GameUtils::getStarsFromRank(int rank) {
    // Ranks 0, 1 and 2 give 2, 1 and 0, and rank 3 gives -1, so callers must expect a negative
    // result.
    return rank >= 0 && rank <= 3 ? 2 - rank : 0;
}

} // namespace kartoval
