#pragma once

// A message service (pushed messages to the user); nothing of it is used yet
// beyond its lifetime.

namespace kartoval {

class MessageInterface {
public:
    virtual ~MessageInterface() = default;
};

// The message service the locator answers while none is registered.
class NullMessage : public MessageInterface {};

} // namespace kartoval
