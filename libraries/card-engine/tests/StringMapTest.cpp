// The string-map form of a state: its 37 keys, the text of every value, what
// an absent key does, and the maps that a load refuses.

#include "engine/core/StringMap.hpp"

#include "StateTestSupport.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace test;

// Keeps the map's own iteration order, which the next test compares with a sorted list.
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
    // Seven fields for each of four seats give 28 keys; with the five above and the four below
    // that makes 37.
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
    // Sorting makes the comparison independent of the order in which the names are written above.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys(State().save()), expected);
    EXPECT_EQ(expected.size(), 37u);
}

TEST(StringMap, AFreshStateSavesNobodyAsTheLargestIndexAndZeros) {
    auto const map = State().save();
    // The largest 32-bit unsigned number, 2^32 - 1, stands for no seat at all.
    EXPECT_EQ(map.at("last_player_index"), "4294967295");
    EXPECT_EQ(map.at("winning_player_index"), "4294967295");
    EXPECT_EQ(map.at("beaten_player_index"), "4294967295");
    // Unlike the other three indexes, the seat to move always names a real seat, so a fresh state
    // starts with seat 0.
    EXPECT_EQ(map.at("next_player_index"), "0");
    EXPECT_EQ(map.at("accumulated_points"), "0.000000");
    EXPECT_EQ(map.at("last_collection"), "0");
    EXPECT_EQ(map.at("winning_collection"), "0");
    EXPECT_EQ(map.at("required_collection"), "0");
    // The mode is saved as its number: Score is 0, Casino 1 and CountCard, the mode of a fresh
    // state, 2.
    EXPECT_EQ(map.at("point_mode"), "2");
    EXPECT_EQ(map.at("player_3_passed"), "0");
    EXPECT_EQ(map.at("player_0_points"), "0.000000");
}

TEST(StringMap, ValuesAreWrittenInTheirFixedTextForms) {
    auto state = position(PointMode::Casino, {"3s 4s 5s", "6c 9c", "7c 10c", "8c Jc"},
                          {{"player_2_points", "3.5"}, {"player_1_points", "-2"}});
    state.applyAction(play("3s"));
    state.applyAction(pass());
    auto map = state.save();
    // A hand is saved as a bit mask in decimal, with four bits to a rank starting at the Three of
    // Spades. The Four and Five of Spades are bits 4 and 8, so the hand left after the play is 16
    // + 256 = 272.
    EXPECT_EQ(map.at("player_0_collection"), "272");
    // Points come back with six decimals, however short the text was that set them.
    EXPECT_EQ(map.at("player_2_points"), "3.500000");
    EXPECT_EQ(map.at("player_1_points"), "-2.000000");
    EXPECT_EQ(map.at("player_1_passed"), "1");
    EXPECT_EQ(map.at("player_0_instant_win"), "0");
    EXPECT_EQ(map.at("point_mode"), "1");
    // Seat 1 has passed, so after the Seven and Eight of Clubs from seats 2 and 3 only seats 0 and
    // 2 still have to pass. Seat 3 then leads its last card, the Jack.
    state.applyAction(play("7c"));
    state.applyAction(play("8c"));
    state.applyAction(pass());
    state.applyAction(pass());
    state.applyAction(play("Jc"));
    map = state.save();
    // Rankings are numbers too: 1 is the first place and 4 the last.
    EXPECT_EQ(map.at("player_3_ranking"), "1");
    EXPECT_EQ(map.at("player_2_ranking"), "4");
}

TEST(StringMap, TheLayerWritesEveryValueType) {
    StringMap map;
    engine::save(map, "flag", true);
    engine::save(map, "count", -7);
    // 2^52 - 1 sets the lowest 52 bits, one for each card of the deck. The raw number and the
    // collection made from it must give the same text.
    engine::save(map, "mask", std::uint64_t{4503599627370495});
    engine::save(map, "deck", CardCollection(std::uint64_t{4503599627370495}));
    // A single card is written as a mask like a collection: the Two of Hearts is card 51, so the
    // text is 2^51 and not "51".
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
    // Saving under a key that exists replaces its value, so the map still has seven entries.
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
    // Saving the loaded state again compares all 37 keys at once; the getters below check that the
    // values also reach the right members.
    EXPECT_EQ(loaded.save(), map);
    EXPECT_EQ(loaded.getLastPlayerIndex(), 1u);
    // No key holds the type of the last action. It has to follow from the saved last seat and the
    // empty last collection.
    EXPECT_EQ(loaded.getLastAction().getType(), Action::Type::Pass);
    // A pass changes the last action but not the cards to beat, which are still those of seat 0.
    EXPECT_EQ(loaded.getWinningCollection(), cards("3s 4s 5s"));
    EXPECT_TRUE(loaded.isPassed(1));
    EXPECT_EQ(loaded.getPointMode(), PointMode::Score);
}

// Shows the order of reading: the required cards come before the point mode, and the point mode
// before the hands. A failed load does not restore the old values, so the state may be a mixture
// afterwards.
TEST(StringMap, AnAbsentStateKeyStopsTheLoadWhereItIs) {
    auto map = position(PointMode::Score, {"3s", "6c", "7c", "8c"},
                        {{"accumulated_points", "0"}, {"required_collection", "1"}})
                   .save();
    map.erase("point_mode");
    State loaded;
    // A card that the map does not give to seat 1, so an untouched hand can be told from a loaded
    // one.
    loaded.setCollection(1, cards("Kh"));
    EXPECT_FALSE(loaded.load(map));
    EXPECT_EQ(loaded.getRequiredCollection(), cards("3s"));
    // The map was saved in Score mode, so CountCard is the value the state had before the load.
    EXPECT_EQ(loaded.getPointMode(), PointMode::CountCard);
    EXPECT_EQ(loaded.getCollection(1), cards("Kh"));
}

// Seats are read from 3 down to 0. Seats 3 and 2 are complete, seat 1 gets its ranking but stops
// at the missing points before its hand is read, and seat 0 is never reached.
TEST(StringMap, AnAbsentSeatKeyStopsTheLoadInsideThatSeat) {
    auto map = position(PointMode::Score, {"3s", "6c", "7c", "8c"}).save();
    map["player_1_ranking"] = "4";
    map["player_1_passed"] = "1";
    map.erase("player_1_points");
    State loaded;
    // Marker cards that differ from the hands in the map show which seats the load left alone.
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
    // Looks like a seat key, but seats end at 3, so it must be ignored as much as the plain
    // comment is.
    map["player_4_points"] = "9.000000";
    map["comment"] = "anything";
    State loaded;
    EXPECT_TRUE(loaded.load(map));
}

// A map that no rule can go on from is refused instead of being played.
enum class Saved { Opening, MidRound, Ended, InstantWin };

// One refused map: a good position to start from and the entries that spoil it.
struct CorruptMap {
    // Also the suffix of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    char const* name;
    Saved saved;
    // Written over the saved map. Most rows change one value; where a single change would not show
    // the case, a row changes two.
    StringMap entries;
};

// Makes GoogleTest show the row's name for the parameter instead of its raw contents.
void PrintTo(CorruptMap const& corrupt, std::ostream* stream) {
    *stream << corrupt.name;
}

// Seat 0 to lead with the Three of Spades; seat 1 to beat seat 0's Four of
// Clubs; seat 1 gone out on its Six of Clubs; seat 2 won at once with a
// dragon head.
StringMap savedMap(Saved saved) {
    auto opening = position(PointMode::CountCard, {"3s 4c", "6c", "7c", "8c"});
    switch (saved) {
    case Saved::Opening:
        return opening.save();
    case Saved::MidRound:
        // Seat 0 keeps the Three of Spades, so the game goes on and seat 1 is to move.
        opening.applyAction(play("4c"));
        return opening.save();
    case Saved::Ended:
        opening.applyAction(play("3s"));
        // Beats the Three and empties the hand of seat 1, which ends the game while the other
        // seats still hold cards.
        opening.applyAction(play("6c"));
        return opening.save();
    case Saved::InstantWin:
        break;
    }
    // Uses the builder directly because this position needs a complete deal, and position() takes
    // its hands only as texts.
    auto state = StateBuilder(PointMode::CountCard)
                     .setCardCollections(twoDragonHeads())
                     .setDealSeeds({})
                     .build();
    state.checkInstantWin(true, 2, nullptr);
    return state.save();
}

class CorruptStringMap : public testing::TestWithParam<CorruptMap> {};

TEST_P(CorruptStringMap, IsRefused) {
    auto map = savedMap(GetParam().saved);
    // The map must load before it is changed; otherwise a refusal would say nothing about the
    // entries.
    ASSERT_TRUE(State().load(map));
    for (auto const& [key, value] : GetParam().entries) {
        map[key] = value;
    }
    State loaded;
    EXPECT_FALSE(loaded.load(map));
}

// Hands here are masks as well. 4503599627370496 is 2^52, the first bit past the deck; 16383 is
// 2^14 - 1, fourteen cards; 65552 is 2^16 + 2^4, two cards of different ranks; 2097152 is 2^21,
// the Eight of Clubs held by seat 3. Read as an unsigned 64-bit number, -18446744073709551615
// wraps round to 1, the Three of Spades that seat 0 holds anyway, so only the sign can give it
// away. The huge points value lies just below the largest float, about 3.4028e38.
CorruptMap const corruptMaps[] = {
    {"UnknownPointMode", Saved::Opening, {{"point_mode", "3"}}},
    {"NextSeatAboveThree", Saved::Opening, {{"next_player_index", "4"}}},
    {"NextSeatNobody", Saved::Opening, {{"next_player_index", "4294967295"}}},
    {"LastSeatAboveThree", Saved::Opening, {{"last_player_index", "7"}}},
    {"WinningSeatAboveThree", Saved::Opening, {{"winning_player_index", "5"}}},
    {"BeatenSeatAboveThree", Saved::Opening, {{"beaten_player_index", "4"}}},
    {"CardInTwoHands", Saved::Opening, {{"player_2_collection", "1"}}}, // seat 0's 3♠
    {"CardOutsideTheDeck", Saved::Opening, {{"player_2_collection", "4503599627370496"}}},
    {"MoreThanThirteenCards", Saved::Opening, {{"player_2_collection", "16383"}}},
    {"UnknownRanking", Saved::Opening, {{"player_1_ranking", "10"}}},
    {"NegativeRanking", Saved::Opening, {{"player_1_ranking", "-1"}}},
    {"UnknownInstantWin", Saved::Opening, {{"player_1_instant_win", "11"}}},
    {"WinnerWithoutCollection", Saved::Opening, {{"winning_player_index", "2"}}},
    {"CollectionWithoutWinner", Saved::Opening, {{"winning_collection", "8192"}}},
    {"TableIsNoCombination", Saved::Opening, {{"winning_collection", "65552"}}},
    {"NotANumber", Saved::Opening, {{"accumulated_points", "many"}}},
    {"FlagThatIsNoFlag", Saved::Opening, {{"player_0_passed", "2"}}},
    {"EmptyText", Saved::Opening, {{"player_0_points", ""}}},
    {"SeatToMoveHoldsNothing", Saved::Opening, {{"player_0_collection", "0"}}},
    // Read through a sign, these would name nobody and leave seat 0 its 3♠ alone.
    {"SignedNobody", Saved::Opening, {{"winning_player_index", "-1"}}},
    {"SignedMask", Saved::Opening, {{"player_0_collection", "-18446744073709551615"}}},
    // Positions the rules never reach, which would abort in them.
    {"RankedWhileTheGameGoesOn", Saved::Opening, {{"player_1_ranking", "1"}}},
    {"UnrankedSeatWithoutCards", Saved::Opening, {{"player_1_collection", "0"}}},
    {"InstantWinWhileTheGameGoesOn", Saved::Opening, {{"player_2_instant_win", "3"}}},
    {"PassedAtARoundOpening", Saved::Opening, {{"player_0_passed", "1"}}},
    {"OtherSeatPassedAtARoundOpening", Saved::Opening, {{"player_2_passed", "1"}}},
    {"ChopPointsAtARoundOpening", Saved::Opening, {{"accumulated_points", "4"}}},
    {"RequiredCardsOfAnotherSeat", Saved::Opening, {{"required_collection", "2097152"}}},
    {"RequiredCardsAfterAMove", Saved::Opening, {{"last_player_index", "3"},
                                                 {"required_collection", "1"}}},
    {"RequiredCardsInsideARound", Saved::MidRound, {{"required_collection", "1"}}},
    {"SeatToMovePassedTwice", Saved::MidRound, {{"player_1_passed", "1"},
                                                {"player_1_passed_bomb", "1"}}},
    {"SeatToMovePassedOutsideABombRound", Saved::MidRound, {{"player_1_passed", "1"}}},
    {"BombPassWithoutAPass", Saved::MidRound, {{"player_2_passed_bomb", "1"}}},
    {"SeatToMoveLeadsTheRound", Saved::MidRound, {{"next_player_index", "0"}}},
    {"PointsThatAPlayOutMakesInfinite", Saved::Opening,
     {{"player_0_points", "340000000000000000000000000000000000000.000000"}}},
    {"ChopPointsBelowZero", Saved::MidRound, {{"accumulated_points", "-1"}}},
    {"EndedWithoutAFirstPlace", Saved::Ended, {{"player_1_ranking", "4"}}},
    {"EndedWithASecondPlace", Saved::Ended, {{"player_2_ranking", "2"}}},
    {"EndedWithTwoFirstPlaces", Saved::Ended, {{"player_2_ranking", "1"}}},
    {"FirstPlaceStillHoldsCards", Saved::Ended, {{"player_1_collection", "140737488355328"}}},
    {"EndedWithAnInstantWinKind", Saved::Ended, {{"player_0_instant_win", "3"}}},
    {"FrozenSeatWithoutItsThirteenCards", Saved::Ended, {{"player_2_ranking", "8"}}},
    {"InstantWinKindCleared", Saved::InstantWin, {{"player_2_instant_win", "0"}}},
    {"InstantWinnerAmongFirstPlaces", Saved::InstantWin, {{"player_0_ranking", "1"}}},
};

// Names each case after its row, as in Load/CorruptStringMap.IsRefused/NotANumber, so a failure
// points to the row without counting.
INSTANTIATE_TEST_SUITE_P(Load, CorruptStringMap, testing::ValuesIn(corruptMaps),
                         [](auto const& info) { return std::string(info.param.name); });
TEST(StringMap, CardOnTheTableAndInAHandIsRefused) {
    auto state = position(PointMode::CountCard, {"3s 4c", "6c", "7c", "8c"});
    state.applyAction(play("3s"));
    auto map = state.save();
    // The Three of Spades now lies on the table and in the hand of seat 2. It has left the hand of
    // seat 0, so comparing the hands with each other would not find the duplicate.
    map["player_2_collection"] = map["winning_collection"];
    EXPECT_FALSE(State().load(map));
}

} // namespace
