// VIP tiers, their names in both languages and colours, rank pictures and
// stars.

#include "../storage/PreferencesFixture.h"
#include "common/GameUtils.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using kartoval::GameUtils;

// Each case maps a level to its tier and the step within it. Tier 0 spans three levels, tier 1
// four, and the later ones up to tier 9 five each: tier 4 starts at 17, so level 21 is step 4.
// From 47 on the answer is tier 10, step 0, and a negative level gets the same.
TEST(VipInfo, TiersAndSteps) {
    const std::vector<std::pair<int, std::pair<int, int>>> cases = {
        {0, {0, 0}},  {2, {0, 2}},   {3, {1, 0}},   {6, {1, 3}},     {7, {2, 0}},
        {11, {2, 4}}, {12, {3, 0}},  {21, {4, 4}},  {27, {6, 0}},    {42, {9, 0}},
        {46, {9, 4}}, {47, {10, 0}}, {-1, {10, 0}}, {1000, {10, 0}},
    };
    for (const auto& [level, expected] : cases) {
        EXPECT_EQ(GameUtils::getVipInfo(level), expected) << level;
    }
}

// The last cases of each group pin the fallbacks: white for a tier without a colour, the fourth
// picture for a rank outside 0 to 3, and no stars for such a rank. Within 0 to 3 the stars are 2
// minus the rank, so the last place loses one.
TEST(VipInfo, ColoursRankPicturesAndStars) {
    EXPECT_EQ(GameUtils::getColorVipText(0), stage::Color3B(255, 157, 0));
    EXPECT_EQ(GameUtils::getColorVipText(9), stage::Color3B(20, 20, 20));
    EXPECT_EQ(GameUtils::getColorVipText(14), stage::Color3B(253, 229, 79));
    EXPECT_EQ(GameUtils::getColorVipText(16), stage::Color3B::white());
    EXPECT_EQ(GameUtils::getColorVipText(-1), stage::Color3B::white());

    const std::vector<std::pair<int, const char*>> pictures = {
        {0, "ToiNhat.png"}, {1, "ToiNhi.png"},  {2, "ToiBa.png"},
        {3, "ToiBon.png"},  {-1, "ToiBon.png"}, {9, "ToiBon.png"}};
    for (const auto& [rank, file] : pictures) {
        EXPECT_EQ(GameUtils::getSpriteRankFileName(rank), file) << rank;
    }
    const std::vector<std::pair<int, int>> stars = {{0, 2},  {1, 1}, {2, 0},
                                                    {3, -1}, {4, 0}, {-1, 0}};
    for (const auto& [rank, count] : stars) {
        EXPECT_EQ(GameUtils::getStarsFromRank(rank), count) << rank;
    }
}

// The names depend on the stored language, so these tests need a preferences store, unlike the
// plain ones above.
class VipNames : public gametest::PreferencesTest {};

TEST_F(VipNames, FollowTheStoredLanguage) {
    EXPECT_EQ(GameUtils::getNameVipText(0), "ĐỒNG"); // Vietnamese by default
    EXPECT_EQ(GameUtils::getNameVipText(4), "NGỌC LỤC BẢO");
    EXPECT_EQ(GameUtils::getNameVipText(9), "TITAN");
    // Changes the stored value directly. The names are looked up on each call, so the next one
    // answers in English.
    ux::set<ux::DataInfo<kartoval::data::Language, unsigned int>>(1u);
    EXPECT_EQ(GameUtils::getNameVipText(0), "BRONZE");
    EXPECT_EQ(GameUtils::getNameVipText(7), "DIAMOND");
    EXPECT_EQ(GameUtils::getNameVipText(9), "TITANIUM");
    // Names exist for tiers 0 to 9. Tier 10, which getVipInfo gives for the highest levels, has an
    // empty name, as a negative tier does.
    for (int tier : {-1, 10}) {
        EXPECT_EQ(GameUtils::getNameVipText(tier), "") << tier;
    }
}

} // namespace
