#pragma once

// Binding a node that a scene file names to a member of the class that read
// it: a node of another class leaves the member empty, with the game's
// assertion message and a log line naming the class and the member.

#include "UXAssert.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

#include <string_view>

namespace kartoval {

template <typename T, typename Member>
bool bindMember(Member*& member, stage::Node* node, const char* owner, std::string_view name) {
    member = dynamic_cast<T*>(node);
    if (!member) {
        stage::logAt(stage::LogLevel::Error, "%s: the member \"%.*s\" is of another class", owner,
                     static_cast<int>(name.size()), name.data());
        UX_ASSERT(false);
    }
    return member != nullptr;
}

} // namespace kartoval
