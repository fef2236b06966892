#pragma once

// What the game's scene-file classes share when a file binds members and
// resolves click selectors:
//
//     if (isMemberNamed("noButton_", name)) {
//         return bindMember<ux::detail::ButtonEx>(noButton_, node, name, "NotifyDialog");
//     }
//     if (selector == "onNoButtonPressed") {
//         return parkClickHandler([this] { onNoButtonPressed(); });
//     }

#include "UXAssert.h"
#include "stage/base/Log.h"
#include "stage/scenefile/OwnerHooks.h"

#include <functional>
#include <string_view>

namespace stage {
class Node;
}

namespace kartoval {

// Binds the node to the member when it is a T. A node of another kind leaves
// the member empty and logs the assertion; the name still counts as bound.
template <typename T, typename Member>
bool bindMember(Member*& member, stage::Node* node, std::string_view name, const char* owner) {
    member = dynamic_cast<T*>(node);
    if (!member) {
        stage::logAt(stage::LogLevel::Error, "%s: the member \"%.*s\" is of another class", owner,
                     static_cast<int>(name.size()), name.data());
        UX_ASSERT(false);
    }
    return true;
}

// Parks the handler for the "block" being read (the toolkit's widget
// callback) and answers the selector that attaches it.
stage::scenefile::ClickHandler parkClickHandler(std::function<void()> handler);

} // namespace kartoval
