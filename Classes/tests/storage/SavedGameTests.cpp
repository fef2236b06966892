/*
 * Checks that a game survives the trip to text and back, and that the store keeps resumable games
 * per point mode. makeGame() joins a repeatable engine state with totals, profiles and a mode; the
 * GameData tests use the result directly, while the SavedGameTest cases pass it through the store
 * and often launch() again. Engine states are compared by their save() maps. Because the same
 * arguments give the same game, a test can rebuild the original after a launch and compare it with
 * what was loaded.
 */
#include "PreferencesFixture.h"
#include "UXDataHandler.h"
#include "components/StateDataTraits.h"
#include "engine/thirteen/StateBuilder.hpp"
#include "stage/base/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::thirteen::PointMode;
using engine::thirteen::State;
using gametest::PreferencesTest;
using kartoval::GameData;
using kartoval::PlayerProfile;
using nlohmann::json;
namespace data = kartoval::data;

// A game some moves in, dealt the same way every time.
State gameUnderWay(PointMode mode, int moves) {
    engine::thirteen::StateBuilder builder(mode);
    // Fixed seeds together with the first listed action at each step make the state depend on mode
    // and moves alone.
    builder.setDealSeeds({11, 7});
    State state = builder.build();
    // A game that ends early stops here, so fewer than the requested moves may have been played.
    for (int move = 0; move < moves && !state.isTerminal(); ++move) {
        state.applyAction(state.getActions().front());
    }
    return state;
}

GameData makeGame(PointMode mode, std::array<float, 4> totals, std::array<unsigned, 4> profiles) {
    GameData game;
    game.setTotalPoints(totals);
    for (unsigned int seat = 0; seat < 4; ++seat) {
        // The seat's entry is an index into AllProfiles: {4, 1, 2, 3} gives seat 0 the profile at
        // index 4.
        game.setPlayerProfile(seat, PlayerProfile::AllProfiles[profiles[seat]]);
    }
    game.setThirteenState(gameUnderWay(mode, 9));
    // The mode is held twice, here and in the engine state, and both come from the same argument
    // so that they agree.
    game.setGameMode(mode);
    return game;
}

std::array<unsigned, 4> profileIndices(const GameData& game) {
    std::array<unsigned, 4> indices{};
    for (unsigned int seat = 0; seat < 4; ++seat) {
        // The profile is dereferenced unchecked, so each of the four seats must have one.
        indices[seat] = game.getPlayerProfile(seat)->getIndex();
    }
    return indices;
}

TEST(GameDataText, ListsTheProfilesFromSeatThreeAndParsesBack) {
    // The totals are exact in binary, so they can be compared for equality after going through
    // decimal text.
    const GameData game = makeGame(PointMode::CountCard, {1.5f, -2, 0, 0.5f}, {4, 1, 2, 3});
    const std::string text = game.toString();
    const json document = json::parse(text);
    EXPECT_EQ(text.find(' '), std::string::npos);
    // rfind with position 0 matches only at the start, so this pins the order of the members and
    // seat 3 as the first profile. CountCard is stored as 2.
    EXPECT_EQ(text.rfind(R"({"game_mode":2,"profiles":[{"player_index":3,"profile_index":3},)", 0),
              0u);
    EXPECT_EQ(document.at("profiles").back(), (json{{"player_index", 0}, {"profile_index", 4}}));
    EXPECT_EQ(document.at("total_points"), (json{1.5, -2.0, 0.0, 0.5}));
    EXPECT_EQ(document.at("state").size(), 37u);

    GameData parsed;
    // An ASSERT, since the lines below follow pointers to profiles and state that a failed parse
    // may not have set.
    ASSERT_TRUE(parsed.parseThirteen(text));
    EXPECT_EQ(parsed.getTotalPoints(), (std::array<float, 4>{1.5f, -2, 0, 0.5f}));
    EXPECT_EQ(profileIndices(parsed), (std::array<unsigned, 4>{4, 1, 2, 3}));
    EXPECT_EQ(parsed.getPlayerProfile(0)->getName(), "Taylor");
    EXPECT_EQ(parsed.getGameMode(), PointMode::CountCard);
    EXPECT_EQ(parsed.getThirteenState()->save(), game.getThirteenState()->save());
}

TEST(GameDataText, MissingMembersAndBrokenTexts) {
    // One valid text serves as the base; each case changes its own copy, so the change alone
    // accounts for the result.
    json document = json::parse(makeGame(PointMode::CountCard, {1, 2, 3, 4}, {5, 4, 3, 2}).toString());
    const auto parses = [](const json& changed) {
        GameData game;
        return game.parseThirteen(changed.dump());
    };
    {
        json withoutMode = document;
        withoutMode.erase("game_mode");
        GameData game;
        ASSERT_TRUE(game.parseThirteen(withoutMode.dump()));
        // The state inside was played as CountCard, so Score here is the fallback for the missing
        // member and is not taken from the state.
        EXPECT_EQ(game.getGameMode(), PointMode::Score);
    }
    {
        json withoutProfiles = document;
        withoutProfiles.erase("profiles");
        GameData game;
        ASSERT_TRUE(game.parseThirteen(withoutProfiles.dump()));
        // Without the list each seat gets the profile of its own number, not the 5, 4, 3, 2 of the
        // original.
        EXPECT_EQ(profileIndices(game), (std::array<unsigned, 4>{0, 1, 2, 3}));
    }
    // Each row breaks one thing. The row that copies player 0's collection to player 1 leaves
    // every member well formed but gives two seats the same cards.
    const struct {
        const char* what;
        std::function<void(json&)> change;
    } refused[] = {
        {"no totals", [](json& d) { d.erase("total_points"); }},
        {"five totals", [](json& d) { d["total_points"].push_back(1.0); }},
        {"a total that is text", [](json& d) { d["total_points"][1] = "2"; }},
        {"a profile index of 6", [](json& d) { d["profiles"][0]["profile_index"] = 6; }},
        {"a seat of 4", [](json& d) { d["profiles"][0]["player_index"] = 4; }},
        {"three profiles", [](json& d) { d["profiles"].erase(0); }},
        {"profiles that are no list", [](json& d) { d["profiles"] = {{"a", 1}}; }},
        {"a state without a key", [](json& d) { d["state"].erase("next_player_index"); }},
        {"a state value that is a number", [](json& d) { d["state"]["next_player_index"] = 1; }},
        {"a state the rules cannot go on from",
         [](json& d) { d["state"]["player_1_collection"] = d["state"]["player_0_collection"]; }},
        {"an unknown game mode", [](json& d) { d["game_mode"] = 7; }},
        {"no object", [](json& d) { d = json::array({1, 2}); }},
    };
    for (const auto& r : refused) {
        json changed = document;
        r.change(changed);
        EXPECT_FALSE(parses(changed)) << r.what;
    }
    GameData game;
    EXPECT_FALSE(game.parseThirteen(""));
    EXPECT_FALSE(game.parseThirteen("{\"state\":"));
    // Failed parses leave no half-read state behind.
    EXPECT_EQ(game.getThirteenState(), nullptr);
}

TEST(GameDataCopy, AnEmptyProfileOfTheSourceLeavesTheTargets) {
    GameData source;
    source.setPlayerProfile(1, PlayerProfile::Player6);
    source.setTotalPoints({1, 1, 1, 1});
    GameData target = makeGame(PointMode::Score, {0, 0, 0, 0}, {0, 1, 2, 3});
    target.copy(source);
    // Only seat 1 is set in the source, so it alone changes, from profile 1 to 5. State and totals
    // follow the source regardless: its missing state clears the target's.
    EXPECT_EQ(profileIndices(target), (std::array<unsigned, 4>{0, 5, 2, 3}));
    EXPECT_EQ(target.getThirteenState(), nullptr);
    EXPECT_EQ(target.getTotalPoints(), (std::array<float, 4>{1, 1, 1, 1}));
}

class SavedGameTest : public PreferencesTest {};

TEST_F(SavedGameTest, EachPointModeRoundTripsThroughTheEngineState) {
    for (PointMode mode : {PointMode::Score, PointMode::Casino, PointMode::CountCard}) {
        const GameData game = makeGame(mode, {3, -1, -1, -1}, {1, 5, 0, 2});
        // The modes are saved one after another into the same store, and the later loads show that
        // one mode's game does not displace another's.
        store->saveGame(mode, game);
        ASSERT_TRUE(store->hasSavedGame(mode));
        const GameData* held = store->getLastSavedGame(mode);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getThirteenState()->save(), game.getThirteenState()->save());
        EXPECT_EQ(held->getThirteenState()->getPointMode(), mode);
    }
    EXPECT_TRUE(ux::get<data::CountCardGameWaitingInfo>());
    launch();
    EXPECT_FALSE(store->hasSavedGame(PointMode::Casino)); // held in memory only
    for (PointMode mode : {PointMode::Score, PointMode::CountCard}) {
        const GameData* loaded = store->getLastSavedGame(mode);
        ASSERT_NE(loaded, nullptr);
        // Rebuilt instead of kept from the first loop, which works because makeGame() repeats
        // itself exactly.
        const GameData original = makeGame(mode, {3, -1, -1, -1}, {1, 5, 0, 2});
        EXPECT_EQ(loaded->getThirteenState()->save(), original.getThirteenState()->save());
        EXPECT_EQ(loaded->getTotalPoints(), original.getTotalPoints());
        EXPECT_EQ(profileIndices(*loaded), (std::array<unsigned, 4>{1, 5, 0, 2}));
        EXPECT_EQ(loaded->getGameMode(), mode);
    }
}

TEST_F(SavedGameTest, ACasinoGameChangesNothingInTheFile) {
    // Gives the file some content, so the comparison is between real bytes.
    ux::set<data::WinsInfo>(1u);
    const std::string before = savedBytes();
    store->saveGame(PointMode::Casino, makeGame(PointMode::Casino, {}, {0, 1, 2, 3}));
    EXPECT_EQ(savedBytes(), before);
}

TEST_F(SavedGameTest, ACountCardGameIsStoredBeforeTheFlagIsRaised) {
    std::vector<unsigned> written;
    ux::DataHandler observer(ux::DataHandler::LowestPriority);
    // Notes the id of each write it is told of, in order.
    observer.setCallback([&](unsigned id, const std::string&, const std::string&) {
        written.push_back(id);
    });
    store->saveGame(PointMode::CountCard, makeGame(PointMode::CountCard, {}, {0, 1, 2, 3}));
    // Exactly these two writes in this order. With the flag first, a stop between the two would
    // leave a flag raised with no game stored for it.
    EXPECT_EQ(written, (std::vector<unsigned>{data::SavedCountCardGame, data::CountCardGameWaiting}));
}

TEST_F(SavedGameTest, AStoredGameThatCannotGoOnIsDroppedAndTheChipsStay) {
    json game = json::parse(makeGame(PointMode::CountCard, {}, {0, 1, 2, 3}).toString());
    // Leaves three profiles, which parseThirteen() refuses although the JSON itself is valid; the
    // Score text below is not even JSON.
    game["profiles"].erase(0);
    // Written as plain values, since saveGame() takes a GameData and could not produce these
    // texts.
    ux::set<data::SavedCountCardGameInfo>(game.dump());
    ux::set<data::SavedScoreGameInfo>("{not a game");
    ux::set<data::MoneyInfo>(4321, 0u);
    // Captures from before the launch, so messages logged while the file is loaded are included.
    stage::LogCapture log;
    launch();
    EXPECT_FALSE(store->hasSavedGame(PointMode::CountCard));
    EXPECT_FALSE(store->hasSavedGame(PointMode::Score));
    EXPECT_TRUE(log.contains("the saved game of point mode 2 cannot be continued"));
    // Dropping both games must not touch the other values in the document.
    EXPECT_EQ(ux::get<data::MoneyInfo>(0u), 4321);
}

} // namespace

namespace {

TEST(StateDataTraits, AStateRoundTripsAsItsStringMapAndBadTextThrows) {
    const State state = gameUnderWay(PointMode::Casino, 5);
    const std::string text = ux::DataTraits<State>::store(state);
    EXPECT_EQ(json::parse(text), json(state.save()));
    EXPECT_EQ(ux::DataTraits<State>::load(text).save(), state.save());
    // The bad texts include a list, an object with one known key, one with an unknown key, and
    // cut-off JSON.
    for (const char* bad : {"", "[1]", "{\"next_player_index\":\"0\"}", "{\"a\":1}", "{"}) {
        // The JSON library's own exceptions do not derive from std::logic_error, so a parse error
        // passed on unchanged would fail this check.
        EXPECT_THROW(ux::DataTraits<State>::load(bad), std::logic_error) << bad;
    }
}

} // namespace
