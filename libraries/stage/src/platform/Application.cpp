/*
 * Holds the process-wide Application and runs the game loop. A delegate registers itself on
 * construction; `run` then lets it set up and launch, and afterwards polls the view, measures the
 * time passed and runs a Director frame until the Director has ended. Background and foreground
 * changes are passed on to the delegate if there is one. The remaining parts choose the view,
 * check URLs and read the user's language from the environment.
 */
#include "stage/platform/Application.h"

#include "stage/base/Log.h"
#include "stage/platform/HeadlessView.h"
#include "stage/scene/Director.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#ifndef STAGE_APPLICATION_VERSION
#define STAGE_APPLICATION_VERSION "0.0.0"
#endif

namespace stage {
namespace {

// A frame longer than this is a stall (a debugger, a suspended laptop), not
// time the game should catch up on.
constexpr float longestFrame = 0.25f;

bool hasWebScheme(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    const bool printable =
        std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; });
    return web && printable && url.size() > (lower.starts_with("https") ? 8u : 7u);
}

} // namespace

ApplicationDelegate::ApplicationDelegate() {
    Application& application = Application::getInstance();
    if (application.delegate_) {
        logAt(LogLevel::Warning, "Application: a second delegate replaces the first");
    }
    application.delegate_ = this;
}

ApplicationDelegate::~ApplicationDelegate() {
    Application& application = Application::getInstance();
    // A delegate that was replaced must not unregister its successor.
    if (application.delegate_ == this) {
        application.delegate_ = nullptr;
    }
}

Application& Application::getInstance() {
    static Application instance;
    return instance;
}

Application::Application() : version_(STAGE_APPLICATION_VERSION) {}

// Returns 1 when there is no delegate or it declines to launch, and 0 once the Director has ended.
int Application::run() {
    if (!delegate_) {
        logAt(LogLevel::Error, "Application::run: no application delegate");
        return 1;
    }
    delegate_->initSurfaceAttributes();
    if (!delegate_->applicationDidFinishLaunching()) {
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    Director& director = Director::getInstance();
    // Taken after launching, so loading time does not count towards the first frame.
    Clock::time_point last = Clock::now();
    bool wasAnimating = director.isAnimating();
    while (!director.hasEnded()) {
        // Asked for anew on each round, since there may be no view.
        if (View* view = director.getView()) {
            view->pollEvents();
        }
        const Clock::time_point now = Clock::now();
        if (director.isAnimating() && !wasAnimating) {
            last = now; // back from the background: no jump
        }
        wasAnimating = director.isAnimating();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        // A gap of 3 s reaches the game as 0.25 s.
        director.runFrame(std::min(seconds, longestFrame));
        // Counts from the start of the frame, so the work is part of the interval: at 1/60 s, a
        // frame that took 5 ms sleeps for about 11.7 ms, and one that overran does not sleep.
        std::this_thread::sleep_until(
            now + std::chrono::duration<double>(director.getAnimationInterval()));
    }
    return 0;
}

void Application::didEnterBackground() {
    if (delegate_) {
        delegate_->applicationDidEnterBackground();
    }
}

void Application::willEnterForeground() {
    if (delegate_) {
        delegate_->applicationWillEnterForeground();
    }
}

void Application::setViewFactory(ViewFactory factory) {
    viewFactory_ = std::move(factory);
}

View* Application::createView(const std::string& title) {
    if (viewFactory_) {
        return viewFactory_(title);
    }
    return HeadlessView::create({960, 640});
}

bool Application::openURL(const std::string& url) {
    if (!hasWebScheme(url)) {
        // A refused text may hold line breaks, so it goes through escapedForLog first.
        logAt(LogLevel::Warning, "Application: refused to open '%s' (http and https only)",
              escapedForLog(url).c_str());
        return false;
    }
    logAt(LogLevel::Info, "Application: open URL %s", escapedForLog(url).c_str());
    return true;
}

// Takes the first two letters of the first usable variable, lower-cased: "pt_BR.UTF-8" gives "pt".
// A value that does not start with two letters is passed over for the next variable.
std::string Application::getCurrentLanguageCode() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) {
            continue;
        }
        const std::string locale(value);
        if (locale == "C" || locale.starts_with("C.") || locale == "POSIX") {
            // The plain C locale names no language; it ends the search, so later variables are not
            // consulted and the result is "en".
            break;
        }
        std::string code;
        for (char c : locale) {
            if (!std::isalpha(static_cast<unsigned char>(c)) || code.size() == 2) {
                break;
            }
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (code.size() == 2) {
            return code;
        }
    }
    return "en";
}

} // namespace stage
