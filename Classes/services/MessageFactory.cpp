#include "services/MessageFactory.h"

namespace kartoval {

std::unique_ptr<MessageInterface> MessageFactory::create(int) {
    return nullptr;
}

} // namespace kartoval
