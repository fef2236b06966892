/*
 * Passes questions about the phone and its other apps to one platform protocol object, created
 * with the agent and kept for its life. The two calls that take a package name test it with
 * isPackageName first, so malformed text goes to the log, escaped, and not to the platform. Web
 * addresses take another way, through the application object, which does its own checking.
 */
#include "services/PlatformAgent.h"

#include "stage/base/Log.h"
#include "stage/platform/Application.h"
#include "stage/scene/Director.h"

#include <cctype>

namespace kartoval {

namespace {

bool isPackageSegment(const std::string& text, std::size_t begin, std::size_t end) {
    // The empty range is tested first, so text[begin] is not read for a segment such as the one
    // between two adjacent dots. The cast is needed because the <cctype> functions are undefined
    // for negative values other than EOF, and a plain char may be negative for a non-ASCII byte.
    if (begin == end || !std::isalpha(static_cast<unsigned char>(text[begin]))) {
        return false;
    }
    for (std::size_t i = begin; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '_') {
            return false;
        }
    }
    return true;
}

// The longest package name a platform accepts.
constexpr std::size_t kMaxPackageName = 255;

} // namespace

PlatformAgent& PlatformAgent::getInstance() {
    static PlatformAgent agent;
    return agent;
}

PlatformAgent::PlatformAgent() : platform_(std::make_unique<stage::PlatformProtocol>()) {}

bool PlatformAgent::isPackageName(const std::string& text) {
    if (text.empty() || text.size() > kMaxPackageName) {
        return false;
    }
    // Walks the segments from dot to dot. In "com.example" the dot is at 3, so the segments are
    // [0, 3) and [4, 11); no dot follows the second, which ends the loop with true. In "com."
    // begin becomes 4, the size of the text, so the last segment is empty and the name is refused.
    // A name without a dot passes as a single segment.
    std::size_t begin = 0;
    while (true) {
        const std::size_t dot = text.find('.', begin);
        const std::size_t end = dot == std::string::npos ? text.size() : dot;
        if (!isPackageSegment(text, begin, end)) {
            return false;
        }
        if (dot == std::string::npos) {
            return true;
        }
        begin = dot + 1;
    }
}

float PlatformAgent::getDipScale() const {
    return platform_->getDipScale();
}

std::string PlatformAgent::getVersionCode() const {
    return platform_->getVersionCode();
}

std::string PlatformAgent::getVersionName() const {
    return platform_->getVersionName();
}

void PlatformAgent::exitApplication() const {
    platform_->finishActivity();
    stage::Director::getInstance().end();
}

bool PlatformAgent::isAppInstalled(const std::string& packageName) const {
    if (!isPackageName(packageName)) {
        stage::logAt(stage::LogLevel::Warning,
                     "PlatformAgent: \"%s\" is not a package name; not installed",
                     stage::escapedForLog(packageName).c_str());
        return false;
    }
    return platform_->isAppInstalled(packageName);
}

void PlatformAgent::openApplication(const std::string& packageName) const {
    if (!isPackageName(packageName)) {
        stage::logAt(stage::LogLevel::Warning,
                     "PlatformAgent: \"%s\" is not a package name; nothing is launched",
                     stage::escapedForLog(packageName).c_str());
        return;
    }
    platform_->openApplication(packageName);
}

bool PlatformAgent::openURL(const std::string& url) const {
    // The application refuses, with a log line, anything but a web address.
    return stage::Application::getInstance().openURL(url);
}

} // namespace kartoval
