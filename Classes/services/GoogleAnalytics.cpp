/*
 * Forwards screens and events to the analytics plugin loaded in the constructor; when that load
 * gives null, every report is a no-op. The game start and end reports are built on trackEvent, so
 * they share its null check, its enabling of the tracker and its cut to a whole number. The plugin
 * manager keeps charge of the plugin: the destructor asks it to unload the plugin and deletes
 * nothing itself.
 */
#include "services/GoogleAnalytics.h"

#include "VelbrookPluginManager.h"
#include "services/AdAccounts.h"
#include "stage/base/Log.h"

namespace kartoval {

using velbrook::plugin::AnalyticsPluginType;
using velbrook::plugin::VelbrookPluginManager;
using velbrook::plugin::analytics::GALogLevel;
using velbrook::plugin::analytics::GoogleProtocolAnalytics;

namespace {

const std::string& trackingId() {
    return getBuildAdAccounts().analyticsTrackingId;
}

} // namespace

GoogleAnalytics::GoogleAnalytics() {
    plugin_ = VelbrookPluginManager::getInstance()->loadAnalyticsPlugin<GoogleProtocolAnalytics>(
        AnalyticsPluginType::Google);
    if (!plugin_) {
        stage::logAt(stage::LogLevel::Warning,
                     "GoogleAnalytics: no analytics plugin; reports go nowhere");
        return;
    }
    plugin_->configureTracker(trackingId());
    plugin_->setLogLevel(GALogLevel{0});
}

GoogleAnalytics::~GoogleAnalytics() {
    if (plugin_) {
        VelbrookPluginManager::getInstance()->unloadAnalyticsPlugin(AnalyticsPluginType::Google);
    }
}

void GoogleAnalytics::trackScreen(const std::string& screenName) const {
    if (plugin_) {
        plugin_->enableTracker(trackingId());
        plugin_->trackScreen(screenName);
    }
}

void GoogleAnalytics::trackEvent(const std::string& category, const std::string& action,
                                 const std::string& label, float value) const {
    if (plugin_) {
        plugin_->enableTracker(trackingId());
        // The cast drops the fraction: 2.9 goes out as 2 and -2.9 as -2.
        plugin_->trackEvent(category, action, label, static_cast<int>(value));
    }
}

void GoogleAnalytics::trackGameStart(const std::string& category, const std::string& name) const {
    // The qualified name skips virtual dispatch, so a subclass that overrides trackEvent does not
    // change this report. The category travels as the event's action and the name as its label.
    GoogleAnalytics::trackEvent("game_start", category, name, 0);
}

void GoogleAnalytics::trackGameEnd(const std::string& category, const std::string& name,
                                   int result) const {
    GoogleAnalytics::trackEvent("game_end", category, name, static_cast<float>(result));
}

} // namespace kartoval
