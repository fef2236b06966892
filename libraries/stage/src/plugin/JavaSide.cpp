/*
 * Holds the process-wide Java side and the hook for a finished activity, both behind one mutex.
 * Other code reaches the Java side through getJavaSide(), which creates a desktop one on first use
 * if none was set. A finished activity is passed to the hook, which by default ends the Director
 * from the main thread's queue.
 */
#include "stage/plugin/JavaSide.h"

#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/plugin/DesktopJavaSide.h"
#include "stage/scene/Director.h"

#include <mutex>

namespace stage {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<JavaSide> javaSide;
    // Finishing the activity ends the frame loop, on the main thread whatever
    // thread the Java side reports from.
    std::function<void()> activityFinished = [] {
        MainThreadQueue::getInstance().post([] { Director::getInstance().end(); });
    };
};

Installed& installed() {
    static Installed state;
    return state;
}

} // namespace

void setJavaSide(std::shared_ptr<JavaSide> javaSide) {
    std::lock_guard lock(installed().mutex);
    installed().javaSide = std::move(javaSide);
}

std::shared_ptr<JavaSide> getJavaSide() {
    std::lock_guard lock(installed().mutex);
    // Tested and filled under one lock, so two threads arriving first still share one object.
    if (!installed().javaSide) {
        installed().javaSide = std::make_shared<DesktopJavaSide>();
    }
    return installed().javaSide;
}

// A missing method is logged and returned as "", which the caller cannot tell from an empty text.
std::string callStaticTextMethod(const std::string& className, const std::string& method) {
    std::optional<std::string> text = getJavaSide()->callStaticText(className, method);
    if (!text) {
        logAt(LogLevel::Warning, "plugin: no static method %s of %s", method.c_str(),
              className.c_str());
    }
    return text.value_or("");
}

// Returns the old hook so that a caller can put it back later. An empty hook turns the reaction
// off.
std::function<void()> setActivityFinishedHook(std::function<void()> hook) {
    std::lock_guard lock(installed().mutex);
    std::function<void()> previous = std::move(installed().activityFinished);
    installed().activityFinished = std::move(hook);
    return previous;
}

void deliverActivityFinished() {
    std::function<void()> hook;
    {
        std::lock_guard lock(installed().mutex);
        // Copied so that the hook runs unlocked and may itself call setActivityFinishedHook() or
        // getJavaSide().
        hook = installed().activityFinished;
    }
    log("plugin: the activity has finished");
    if (hook) {
        hook();
    }
}

} // namespace stage
