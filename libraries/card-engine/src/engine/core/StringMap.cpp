/*
 * Stores cards and collections as their masks, the form that the matching `convert` overloads
 * parse.
 */
#include "engine/core/StringMap.hpp"

#include <utility>

namespace engine {

void save(StringMap& map, std::string const& key, core::detail::CardCollectionBase const& value) {
    save(map, key, value.getMask());
}

void save(StringMap& map, std::string const& key, core::detail::CardBase const& value) {
    save(map, key, value.getMask());
}

void save(StringMap& map, std::string const& key, std::string value) {
    // Overwrites whatever the key held before.
    map[key] = std::move(value);
}

} // namespace engine
