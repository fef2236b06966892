#pragma once

// Makes a message service by its type number; there is none yet.

#include "services/MessageInterface.h"

#include <memory>

namespace kartoval {

class MessageFactory {
public:
    // Nothing, whatever the type.
    static std::unique_ptr<MessageInterface> create(int type);
};

} // namespace kartoval
