#pragma once

// The text form of a card-engine position as a stored value: its string map
// as one compact JSON object of texts, the form of a saved game's "state".
// Reading text that holds no position the rules can go on from throws
// std::logic_error("invalid_json"), as a conversion of the data layer does.

#include "UXDataTraits.h"
#include "components/GameData.h"
#include "engine/thirteen/State.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ux {

template <>
struct DataTraits<engine::thirteen::State> {
    static engine::thirteen::State load(const std::string& text) {
        engine::thirteen::State state;
        try {
            const nlohmann::json object = nlohmann::json::parse(text);
            if (object.is_object() && state.load(kartoval::GameData::readStateMap(object))) {
                return state;
            }
        } catch (const nlohmann::json::exception&) {
        }
        throw std::logic_error("invalid_json");
    }

    static std::string store(const engine::thirteen::State& state) {
        return nlohmann::json(state.save()).dump();
    }
};

} // namespace ux
