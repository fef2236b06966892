#pragma once

// Resolving a scene file's click selectors to a node's handlers: the handler
// is parked as the click callback that the toolkit's widget loader attaches
// to the widget being read, and the reader gets a placeholder handler.

#include "stage/scenefile/OwnerHooks.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

namespace kartoval {

// Parks the handler; the answer for the reader.
stage::scenefile::ClickHandler parkClickCallback(std::function<void()> handler);

template <typename T>
using ClickSelector = std::pair<std::string_view, void (T::*)()>;

// The handler named by the selector in the table, parked; none when the
// table does not name it.
template <typename T, std::size_t N>
stage::scenefile::ClickHandler resolveClickSelectorIn(T* owner, std::string_view selector,
                                                      const ClickSelector<T> (&table)[N]) {
    for (const auto& [name, method] : table) {
        if (selector == name) {
            return parkClickCallback([owner, method = method] { (owner->*method)(); });
        }
    }
    return {};
}

} // namespace kartoval
