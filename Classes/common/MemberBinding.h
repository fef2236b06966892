#pragma once

// Binding scene-file nodes to typed members: a node of the wrong class
// leaves the member empty and logs the game's assertion, naming the class
// and the member, but the binding still counts as taken, so the reader
// does not report the name as unknown.

#include "UXAssert.h"
#include "stage/base/Log.h"

#include <string_view>

namespace stage {
class Node;
}

namespace kartoval {

template <typename T, typename Member>
bool bindMember(Member*& member, stage::Node* node, const char* owner, std::string_view name) {
    member = dynamic_cast<T*>(node);
    if (!member) {
        stage::logAt(stage::LogLevel::Error, "%s: the member \"%.*s\" is of another class", owner,
                     static_cast<int>(name.size()), name.data());
        UX_ASSERT_MSG(false, "assignMember");
    }
    return true;
}

} // namespace kartoval
