// The string-map form of a state: its 37 keys, the text of every value, what
// an absent key does, and the maps that a load refuses.

#include "engine/core/StringMap.hpp"

#include "StateTestSupport.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace test;

std::vector<std::string> keys(StringMap const& map) {
    std::vector<std::string> result;
    for (auto const& [key, value] : map) {
        result.push_back(key);
    }
    return result;
}

TEST(StringMap, ASavedStateHoldsExactlyTheThirtySevenKeys) {
    std::vector<std::string> expected = {"accumulated_points", "beaten_player_index",
                                         "last_collection", "last_player_index",
                                         "next_player_index"};
    for (int seat = 0; seat < 4; ++seat) {
        for (char const* field : {"collection", "instant_win", "passed", "passed_bomb", "points",
                                  "ranking", "should_compensate"}) {
            expected.push_back("player_" + std::to_string(seat) + "_" + field);
        }
    }
    for (char const* key :
         {"point_mode", "required_collection", "winning_collection", "winning_player_index"}) {
        expected.push_back(key);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys(State().save()), expected);
    EXPECT_EQ(expected.size(), 37u);
}

TEST(StringMap, AFreshStateSavesNobodyAsTheLargestIndexAndZeros) {
    auto const map = State().save();
    EXPECT_EQ(map.at("last_player_index"), "4294967295");
    EXPECT_EQ(map.at("winning_player_index"), "4294967295");
    EXPECT_EQ(map.at("beaten_player_index"), "4294967295");
    EXPECT_EQ(map.at("next_player_index"), "0");
    EXPECT_EQ(map.at("accumulated_points"), "0.000000");
    EXPECT_EQ(map.at("last_collection"), "0");
    EXPECT_EQ(map.at("winning_collection"), "0");
    EXPECT_EQ(map.at("required_collection"), "0");
    EXPECT_EQ(map.at("point_mode"), "2");
    EXPECT_EQ(map.at("player_3_passed"), "0");
    EXPECT_EQ(map.at("player_0_points"), "0.000000");
}

TEST(StringMap, ValuesAreWrittenInTheirFixedTextForms) {
    auto state = position(PointMode::Casino, {"3s 4s 5s", "6c", "7c", "8c"},
                          {{"player_2_points", "3.5"},
                           {"player_1_points", "-2"},
                           {"player_1_ranking", "1"},
                           {"player_3_passed", "1"},
                           {"player_0_instant_win", "10"}});
    auto const map = state.save();
    EXPECT_EQ(map.at("player_0_collection"), "273");
    EXPECT_EQ(map.at("player_2_points"), "3.500000");
    EXPECT_EQ(map.at("player_1_points"), "-2.000000");
    EXPECT_EQ(map.at("player_1_ranking"), "1");
    EXPECT_EQ(map.at("player_3_passed"), "1");
    EXPECT_EQ(map.at("player_0_instant_win"), "10");
    EXPECT_EQ(map.at("point_mode"), "1");
}

TEST(StringMap, TheLayerWritesEveryValueType) {
    StringMap map;
    engine::save(map, "flag", true);
    engine::save(map, "count", -7);
    engine::save(map, "mask", std::uint64_t{4503599627370495});
    engine::save(map, "deck", CardCollection(std::uint64_t{4503599627370495}));
    engine::save(map, "card", card("2h"));
    engine::save(map, "text", std::string("as is"));
    engine::save(map, "mode", PointMode::Score);
    EXPECT_EQ(map, (StringMap{{"flag", "1"},
                              {"count", "-7"},
                              {"mask", "4503599627370495"},
                              {"deck", "4503599627370495"},
                              {"card", "2251799813685248"},
                              {"text", "as is"},
                              {"mode", "0"}}));
    engine::save(map, "flag", false);
    EXPECT_EQ(map.at("flag"), "0");
    EXPECT_EQ(map.size(), 7u);
}

TEST(StringMap, SavingAndLoadingGivesBackEveryField) {
    auto state = position(PointMode::Score, {"3s 4s 5s 9h", "6c 2h", "7c Kd", "8c"});
    state.applyAction(play("3s 4s 5s"));
    state.applyAction(pass());
    auto const map = state.save();
    State loaded;
    ASSERT_TRUE(loaded.load(map));
    EXPECT_EQ(loaded.save(), map);
    EXPECT_EQ(loaded.getLastPlayerIndex(), 1u);
    EXPECT_EQ(loaded.getLastAction().getType(), Action::Type::Pass);
    EXPECT_EQ(loaded.getWinningCollection(), cards("3s 4s 5s"));
    EXPECT_TRUE(loaded.isPassed(1));
    EXPECT_EQ(loaded.getPointMode(), PointMode::Score);
}

TEST(StringMap, AnAbsentStateKeyStopsTheLoadWhereItIs) {
    auto map = position(PointMode::Score, {"3s", "6c", "7c", "8c"},
                        {{"accumulated_points", "0"}, {"required_collection", "1"}})
                   .save();
    map.erase("point_mode");
    State loaded;
    loaded.setCollection(1, cards("Kh"));
    EXPECT_FALSE(loaded.load(map));
    EXPECT_EQ(loaded.getRequiredCollection(), cards("3s"));
    EXPECT_EQ(loaded.getPointMode(), PointMode::CountCard);
    EXPECT_EQ(loaded.getCollection(1), cards("Kh"));
}

TEST(StringMap, AnAbsentSeatKeyStopsTheLoadInsideThatSeat) {
    auto map = position(PointMode::Score, {"3s", "6c", "7c", "8c"},
                        {{"player_1_ranking", "4"}, {"player_1_passed", "1"}})
                   .save();
    map.erase("player_1_points");
    State loaded;
    loaded.setCollection(0, cards("Kh"));
    loaded.setCollection(1, cards("Ah"));
    EXPECT_FALSE(loaded.load(map));
    EXPECT_EQ(loaded.getCollection(3), cards("8c"));
    EXPECT_EQ(loaded.getCollection(2), cards("7c"));
    EXPECT_EQ(loaded.getRanking(1), PlayerRanking::Last);
    EXPECT_EQ(loaded.getCollection(1), cards("Ah"));
    EXPECT_EQ(loaded.getCollection(0), cards("Kh"));
}

TEST(StringMap, ExtraKeysAreIgnored) {
    auto map = position(PointMode::Score, {"3s", "6c", "7c", "8c"}).save();
    map["player_4_points"] = "9.000000";
    map["comment"] = "anything";
    State loaded;
    EXPECT_TRUE(loaded.load(map));
}

// A map that no rule can go on from is refused instead of being played.
struct CorruptMap {
    char const* name;
    char const* key;
    char const* value;
};

void PrintTo(CorruptMap const& corrupt, std::ostream* stream) {
    *stream << corrupt.name;
}

class CorruptStringMap : public testing::TestWithParam<CorruptMap> {};

TEST_P(CorruptStringMap, IsRefused) {
    auto map = position(PointMode::CountCard, {"3s 4c", "6c", "7c", "8c"}).save();
    ASSERT_TRUE(State().load(map));
    map[GetParam().key] = GetParam().value;
    State loaded;
    EXPECT_FALSE(loaded.load(map));
}

CorruptMap const corruptMaps[] = {
    {"UnknownPointMode", "point_mode", "3"},
    {"NextSeatAboveThree", "next_player_index", "4"},
    {"NextSeatNobody", "next_player_index", "4294967295"},
    {"LastSeatAboveThree", "last_player_index", "7"},
    {"WinningSeatAboveThree", "winning_player_index", "5"},
    {"BeatenSeatAboveThree", "beaten_player_index", "4"},
    {"CardInTwoHands", "player_2_collection", "1"}, // the Three of Spades, also seat 0's
    {"CardOutsideTheDeck", "player_2_collection", "4503599627370496"},
    {"MoreThanThirteenCards", "player_2_collection", "16383"},
    {"UnknownRanking", "player_1_ranking", "10"},
    {"NegativeRanking", "player_1_ranking", "-1"},
    {"UnknownInstantWin", "player_1_instant_win", "11"},
    {"WinnerWithoutCollection", "winning_player_index", "2"},
    {"CollectionWithoutWinner", "winning_collection", "8192"},
    {"TableIsNoCombination", "winning_collection", "65552"},
    {"NotANumber", "accumulated_points", "many"},
    {"FlagThatIsNoFlag", "player_0_passed", "2"},
    {"EmptyText", "player_0_points", ""},
    {"SeatToMoveHoldsNothing", "player_0_collection", "0"},
};

INSTANTIATE_TEST_SUITE_P(Load, CorruptStringMap, testing::ValuesIn(corruptMaps),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(StringMap, CardOnTheTableAndInAHandIsRefused) {
    auto state = position(PointMode::CountCard, {"3s 4c", "6c", "7c", "8c"});
    state.applyAction(play("3s"));
    auto map = state.save();
    map["player_2_collection"] = map["winning_collection"];
    EXPECT_FALSE(State().load(map));
}

} // namespace
