/*
 * Tallies equal moves in a hash table, using the hash and equality given at construction, then
 * looks the winner up again in the caller's list so that the returned reference outlives the
 * table.
 */
#pragma once

#include "engine/utility/Assert.hpp"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace mcts::parallel {

// Combines the moves of parallel searches by majority vote.
template <class ActionT>
class MajorSelection {
public:
    using Hash = std::function<std::uint32_t(ActionT const&)>;
    using Equal = std::function<bool(ActionT const&, ActionT const&)>;

    // Both functions stay empty, and calling one throws std::bad_function_call, so a filled policy
    // must be assigned before a vote.
    MajorSelection() = default;
    MajorSelection(Hash hash, Equal equal) : hash_(std::move(hash)), equal_(std::move(equal)) {}

    // The move given most often; among equally frequent ones, the tally's
    // first. Returns the first occurrence of it in `actions`.
    ActionT const& choose(std::vector<ActionT> const& actions) const {
        auto const hash = [this](ActionT const& action) -> std::size_t {
            return hash_(action);
        };
        auto const equal = [this](ActionT const& a, ActionT const& b) {
            return equal_(a, b);
        };
        std::unordered_map<ActionT, unsigned, decltype(hash), decltype(equal)> tally(actions.size(),
                                                                                     hash, equal);
        for (ActionT const& action : actions) {
            // For the moves A, B, A the tally ends as A 2, B 1, and actions[0] is returned.
            ++tally.try_emplace(action, 0u).first->second;
        }
        ActionT const* best = nullptr;
        unsigned bestCount = 0;
        for (auto const& [action, count] : tally) {
            // On a tie the earlier entry in the table's iteration order stays, which need not
            // follow the order of the votes.
            if (best == nullptr || count > bestCount) {
                best = &action;
                bestCount = count;
            }
        }
        for (ActionT const& action : actions) {
            if (best != nullptr && equal_(action, *best)) {
                return action;
            }
        }
        // An empty list leaves `best` null and ends up here, so callers must pass at least one
        // move.
        ENGINE_ASSERT(false);
        __builtin_unreachable();
    }

private:
    Hash hash_;
    Equal equal_;
};

} // namespace mcts::parallel
