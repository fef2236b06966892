/*
 * Reads cards back from text that holds a bit mask of the 52-card deck; on failure the target
 * keeps its old value.
 */
#include "engine/core/Convert.hpp"

#include <cstdint>

namespace engine {
namespace {

constexpr std::uint64_t DeckMask = (std::uint64_t{1} << 52) - 1;

} // namespace

bool convert(std::string const& text, core::detail::CardCollectionBase& value) {
    std::uint64_t mask = 0;
    if (not detail::extractExactly(text, mask) || (mask & ~DeckMask) != 0) {
        return false;
    }
    value.setMask(mask);
    return true;
}

bool convert(std::string const& text, core::detail::CardBase& value) {
    std::uint64_t mask = 0;
    // Unlike a collection, a card needs exactly one bit: 8 gives index 3, while 0 and 12 are
    // refused.
    if (not detail::extractExactly(text, mask) || (mask & ~DeckMask) != 0 ||
        bitPopCount(mask) != 1) {
        return false;
    }
    value.setIndex(bitScanForward(mask));
    return true;
}

} // namespace engine
