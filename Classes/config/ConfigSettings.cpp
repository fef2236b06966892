#include "config/ConfigSettings.h"

// The values are compile definitions of this source alone (Classes/CMakeLists.txt).
#if !defined(THIRTEEN_PARTNER_CODE) || !defined(THIRTEEN_CONFIG_HOST)
#error "the build settings of the remote-configuration service are missing"
#endif

namespace kartoval {

const RemoteServiceSettings& getBuildRemoteServiceSettings() {
    static const RemoteServiceSettings settings{THIRTEEN_PARTNER_CODE, THIRTEEN_CONFIG_HOST};
    return settings;
}

} // namespace kartoval
