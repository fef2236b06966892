#pragma once

// Resolving a scene file's click selectors from a table of a node's
// handlers: the one named is parked (`parkClickHandler`) for the widget
// being read.

#include "common/SceneBinding.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace kartoval {

template <typename T>
using ClickSelector = std::pair<std::string_view, void (T::*)()>;

// The handler named by the selector in the table, parked; none when the
// table does not name it.
template <typename T, std::size_t N>
stage::scenefile::ClickHandler resolveClickSelectorIn(T* owner, std::string_view selector,
                                                      const ClickSelector<T> (&table)[N]) {
    for (const auto& [name, method] : table) {
        if (selector == name) {
            return parkClickHandler([owner, method = method] { (owner->*method)(); });
        }
    }
    return {};
}

} // namespace kartoval
