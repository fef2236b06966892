/*
 * Copies an unfinished game and turns it into JSON text and back. toString writes the totals,
 * profiles, engine state and point mode; parse checks the document's shape, then rebuilds the same
 * members, using defaults for profiles or a mode that the text lacks. Errors inside parse travel
 * as exceptions to one handler, which drops the state and answers false. The game owns its
 * profiles and state through unique pointers, so copying makes new objects and shares nothing.
 */
#include "components/GameData.h"

#include "UXAssert.h"

#include <stdexcept>

namespace kartoval {
namespace {

using nlohmann::json;

// The program writes four profiles and four totals; a text with fewer
// profiles or more totals was written by something else and is refused.
void checkShape(const json& document) {
    const json& totals = document.at("total_points");
    // parse writes the totals into a fixed array by unchecked index, so more than four must be
    // stopped here. Fewer are accepted.
    if (!totals.is_array() || totals.size() > GameData::SeatCount) {
        throw std::out_of_range("total_points");
    }
    if (document.contains("profiles") && (!document.at("profiles").is_array() ||
                                          document.at("profiles").size() < GameData::SeatCount)) {
        throw std::out_of_range("profiles");
    }
}

} // namespace

engine::StringMap GameData::readStateMap(const json& object) {
    engine::StringMap map;
    for (const auto& [key, value] : object.items()) {
        // The exception for a member that is not a text is caught in parse, which then answers
        // false.
        map.emplace(key, value.get<std::string>());
    }
    return map;
}

GameData::GameData(const GameData& other) { copy(other); }

GameData& GameData::operator=(const GameData& other) {
    if (this != &other) {
        copy(other);
    }
    return *this;
}

GameData::~GameData() = default;

void GameData::copy(const GameData& other) {
    totalPoints_ = other.totalPoints_;
    for (unsigned int seat = 0; seat < SeatCount; ++seat) {
        if (other.profiles_[seat]) {
            // The new profile is made before the old one is released. A seat that is empty in the
            // other game is skipped, whereas an empty state there clears this one's.
            profiles_[seat] = std::make_unique<PlayerProfile>(*other.profiles_[seat]);
        }
    }
    state_ = other.state_ ? std::make_unique<engine::thirteen::State>(*other.state_) : nullptr;
    gameMode_ = other.gameMode_;
}

const PlayerProfile* GameData::getPlayerProfile(unsigned int seat) const {
    return seat < SeatCount ? profiles_[seat].get() : nullptr;
}

void GameData::setPlayerProfile(unsigned int seat, const PlayerProfile& profile) {
    // A seat of 4 or more throws std::out_of_range here, while getPlayerProfile answers null for
    // it.
    profiles_.at(seat) = std::make_unique<PlayerProfile>(profile);
}

void GameData::setThirteenState(const engine::thirteen::State& state) {
    state_ = std::make_unique<engine::thirteen::State>(state);
}

std::string GameData::toString() const {
    json document = json::object();
    document["total_points"] = json::array();
    for (const float points : totalPoints_) {
        document["total_points"].push_back(static_cast<double>(points));
    }
    document["profiles"] = json::array();
    // The test comes before the decrement, so the unsigned counter visits 3, 2, 1, 0 and stops
    // without wrapping.
    for (unsigned int seat = SeatCount; seat-- > 0;) {
        UX_ASSERT(profiles_[seat]); // a game is saved with all four profiles
        if (!profiles_[seat]) {
            // A skipped seat leaves fewer than four entries, and checkShape refuses such a text
            // when it is read back.
            continue;
        }
        document["profiles"].push_back(
            {{"player_index", seat}, {"profile_index", profiles_[seat]->getIndex()}});
    }
    document["state"] = state_ ? json(state_->save()) : json::object();
    document["game_mode"] = static_cast<int>(gameMode_);
    // Ill-formed UTF-8 in the state's texts is replaced, where the library's default would throw.
    // The indent of -1 keeps everything on one line.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

// StateType must be storable in the pointer to engine::thirteen::State. After false, totals and
// profiles may already be partly replaced, so the object should be discarded, as the preferences
// store does.
template <class StateType>
bool GameData::parse(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    try {
        const json document = json::parse(text);
        // Runs before any member changes, because the steps below rely on the shape it checks.
        checkShape(document);
        state_ = std::make_unique<StateType>();
        const bool loaded = state_->load(readStateMap(document.at("state")));
        // Seats beyond the end of a shorter list must not keep old totals: [3.0, 1.0] reads as 3,
        // 1, 0, 0.
        totalPoints_.fill(0.0f);
        const json& totals = document.at("total_points");
        for (std::size_t seat = 0; seat < totals.size(); ++seat) {
            totalPoints_[seat] = totals.at(seat).get<float>();
        }
        for (unsigned int seat = 0; seat < SeatCount; ++seat) {
            // Each seat first gets the built-in profile of its own number, so a text without
            // "profiles", or one that names a seat twice, still leaves no seat empty.
            profiles_[seat] = std::make_unique<PlayerProfile>(PlayerProfile::AllProfiles[seat]);
        }
        if (document.contains("profiles")) {
            for (const json& entry : document.at("profiles")) {
                const auto seat = entry.at("player_index").get<unsigned int>();
                const auto index = entry.at("profile_index").get<unsigned int>();
                // Both at() calls turn a bad index into an exception. A negative number wraps to a
                // huge unsigned value and is refused the same way.
                profiles_.at(seat) =
                    std::make_unique<PlayerProfile>(PlayerProfile::AllProfiles.at(index));
            }
        }
        gameMode_ = engine::thirteen::PointMode::Score;
        if (document.is_object() && document.contains("game_mode")) {
            const int mode = document.at("game_mode").get<int>();
            // The range is checked before the cast, so gameMode_ cannot take a number outside 0 to
            // CountCard.
            if (mode < 0 || mode > static_cast<int>(engine::thirteen::PointMode::CountCard)) {
                throw std::out_of_range("game_mode");
            }
            gameMode_ = static_cast<engine::thirteen::PointMode>(mode);
        }
        return loaded;
    } catch (const std::exception&) {
        // The JSON library's errors and the std::out_of_range thrown above all derive from
        // std::exception, so each of them ends here.
        state_.reset();
        return false;
    }
}

// The template's body is visible only in this source file, so parseThirteen in the header links
// against this instantiation. Another state type would need its own line here.
template bool GameData::parse<engine::thirteen::State>(const std::string& text);

} // namespace kartoval
