/*
 * Types 0 and 1 share one configuration class; another number is logged and yields a null pointer,
 * which the caller must check.
 */
#include "services/ConfigFactory.h"

#include "services/NullConfig.h"
#include "stage/base/Log.h"

namespace kartoval {

std::unique_ptr<ConfigInterface> ConfigFactory::create(int type) {
    if (type == 0 || type == 1) {
        return std::make_unique<NullConfig>();
    }
    stage::logAt(stage::LogLevel::Warning, "Config: no configuration of type %d", type);
    return nullptr;
}

} // namespace kartoval
