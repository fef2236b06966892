#pragma once

// Makes a configuration service by its type number.

#include "services/ConfigInterface.h"

#include <memory>

namespace kartoval {

class ConfigFactory {
public:
    // Types 0 and 1 give the in-memory configuration; any other, nothing.
    static std::unique_ptr<ConfigInterface> create(int type);
};

} // namespace kartoval
