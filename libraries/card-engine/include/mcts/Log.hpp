#pragma once

#include <functional>
#include <string>

namespace mcts {

// Sink for diagnostic lines of a search; may be empty.
using Log = std::function<void(std::string const&)>;

} // namespace mcts
