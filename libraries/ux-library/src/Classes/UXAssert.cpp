/*
 * Writes failed checks to the error log; the fatal variant goes through the same report before it
 * aborts, so the failing expression and its place are logged first.
 */
#include "UXAssert.h"

#include "stage/base/Log.h"

#include <cstdlib>

namespace ux::detail {

void reportFailedCheck(const char* file, const char* function, int line, const char* message) {
    if (message != nullptr) {
        stage::logAt(stage::LogLevel::Error, "Assert failed: %s", message);
    }
    stage::logAt(stage::LogLevel::Error, "%s function:%s line:%d", file, function, line);
}

void reportFatalCheck(const char* file, const char* function, int line, const char* expression) {
    reportFailedCheck(file, function, line, expression);
    std::abort();
}

} // namespace ux::detail
