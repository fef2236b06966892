#pragma once

// What the build fixes about the remote-configuration service: the partner
// code the app reports and the service's host. They come from the build's
// settings (THIRTEEN_PARTNER_CODE, THIRTEEN_CONFIG_HOST); nothing may log or
// print them, nor the request URLs built from them.

#include <string>

namespace kartoval {

struct RemoteServiceSettings {
    std::string partner;
    std::string host;
};

const RemoteServiceSettings& getBuildRemoteServiceSettings();

} // namespace kartoval
