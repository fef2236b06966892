/*
 * Logs the reads that fall back to a default: a warning when no handler answered, an error when
 * the stored text could not be converted.
 */
#include "UXData.h"

#include "stage/base/Log.h"

namespace ux::detail {

void logUnansweredRead(unsigned dataId, const std::string& key) {
    // The key follows the id directly: 7 and "___2" print as "7___2".
    stage::logAt(stage::LogLevel::Warning,
                 "ux data: no handler answered the read of data id %u%s; it reads as its default",
                 dataId, key.c_str());
}

void logUnreadableValue(unsigned dataId, const std::string& key, const char* why) {
    stage::logAt(stage::LogLevel::Error,
                 "ux data: the stored text of data id %u%s is not a value of its type (%s); it "
                 "reads as its default",
                 dataId, key.c_str(), why);
}

} // namespace ux::detail
