/*
 * Forwards platform questions and requests to the Java side. It is fetched anew for each call and
 * not kept, so one installed through setJavaSide() takes effect from the next call on.
 */
#include "stage/plugin/PlatformProtocol.h"

#include "stage/plugin/JavaSide.h"

namespace stage {

float PlatformProtocol::getDipScale() const {
    return getJavaSide()->getDipScale();
}
std::string PlatformProtocol::getVersionCode() const {
    return getJavaSide()->getVersionCode();
}
std::string PlatformProtocol::getVersionName() const {
    return getJavaSide()->getVersionName();
}
void PlatformProtocol::finishActivity() const {
    getJavaSide()->finishActivity();
}

bool PlatformProtocol::isAppInstalled(const std::string& packageName) const {
    return getJavaSide()->isAppInstalled(packageName);
}

void PlatformProtocol::openApplication(const std::string& packageName) const {
    getJavaSide()->openApplication(packageName);
}

} // namespace stage
