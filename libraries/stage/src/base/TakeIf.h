#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

namespace stage {

// Moves the entries that match out of the list, keeping the others in order,
// and returns them. Lists of entries that may hold the last reference to an
// object use it: the caller lets the removed entries die only once its own
// lists are consistent, because a destructor may reach back into them.
template <typename Entry, typename Predicate>
std::vector<Entry> takeIf(std::vector<Entry>& entries, Predicate predicate) {
    std::vector<Entry> taken;
    auto kept = entries.begin();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (predicate(*entry)) {
            taken.push_back(std::move(*entry));
        } else {
            if (kept != entry) {
                *kept = std::move(*entry);
            }
            ++kept;
        }
    }
    entries.erase(kept, entries.end());
    return taken;
}

} // namespace stage
