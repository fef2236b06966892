#include "UXAssert.h"

#include "stage/base/Log.h"

namespace ux::detail {

void reportFailedCheck(const char* message, const char* file, const char* function, int line) {
    if (message) {
        stage::logAt(stage::LogLevel::Error, "Assert failed: %s", message);
    }
    stage::logAt(stage::LogLevel::Error, "%s function:%s line:%d", file, function, line);
}

} // namespace ux::detail
