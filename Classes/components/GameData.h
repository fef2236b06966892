#pragma once

// An unfinished game as the preferences store keeps it: the four seats'
// running totals, their opponent profiles, the card engine's position and
// the point mode. It travels as one compact JSON text:
//   {"game_mode":2,"profiles":[{"player_index":3,"profile_index":5},...],
//    "state":{...the state's string map...},"total_points":[0.0,...]}
// with the profiles listed from seat 3 down to seat 0.

#include "adapter/PlayerProfile.h"
#include "engine/thirteen/PointMode.hpp"
#include "engine/thirteen/State.hpp"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace kartoval {

class GameData {
public:
    static constexpr unsigned int SeatCount = 4;

    GameData() = default;
    GameData(const GameData& other);
    GameData& operator=(const GameData& other);
    ~GameData();

    // Takes the totals, the state, the mode and every profile that the other
    // game has; a seat without a profile there keeps its own.
    void copy(const GameData& other);

    // Null while the seat has no profile.
    const PlayerProfile* getPlayerProfile(unsigned int seat) const;
    void setPlayerProfile(unsigned int seat, const PlayerProfile& profile);
    const std::array<float, SeatCount>& getTotalPoints() const { return totalPoints_; }
    void setTotalPoints(const std::array<float, SeatCount>& totals) { totalPoints_ = totals; }
    // Null until a state is set or parsed.
    const engine::thirteen::State* getThirteenState() const { return state_.get(); }
    void setThirteenState(const engine::thirteen::State& state);
    engine::thirteen::PointMode getGameMode() const { return gameMode_; }
    void setGameMode(engine::thirteen::PointMode mode) { gameMode_ = mode; }

    std::string toString() const;
    // False for text that holds no game the card engine can go on from; the
    // game then has no state. Never throws.
    template <class StateType>
    bool parse(const std::string& text);
    bool parseThirteen(const std::string& text) { return parse<engine::thirteen::State>(text); }

    // The members of a saved "state" object as the state's string map;
    // throws the JSON library's error for a member that is not a text.
    static engine::StringMap readStateMap(const nlohmann::json& object);

private:
    std::array<std::unique_ptr<PlayerProfile>, SeatCount> profiles_;
    std::array<float, SeatCount> totalPoints_{};
    std::unique_ptr<engine::thirteen::State> state_;
    engine::thirteen::PointMode gameMode_ = engine::thirteen::PointMode::Score;
};

} // namespace kartoval
