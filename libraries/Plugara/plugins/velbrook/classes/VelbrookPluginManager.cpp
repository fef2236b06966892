/*
 * Maps the enumeration values of each plugin kind to the names the bridge loads, and owns the
 * single manager that uses them. The first getInstance() runs the constructor, which takes the
 * bridge's manager and fills the tables that load and unload look names up in. end() deletes the
 * manager and with it the bridge's one, so plugin pointers obtained earlier must not be used
 * afterwards.
 */
#include "VelbrookPluginManager.h"

namespace velbrook::plugin {

// A full specialisation of a static member is an ordinary definition, so these stay in one source
// file; in a shared header they would be defined more than once.
template <>
const char* const PluginTypes<AnalyticsPluginType>::name = "PLUGIN_TYPE(Analytics)";
template <>
const char* const PluginTypes<AdsPluginType>::name = "PLUGIN_TYPE(Ads)";
template <>
const char* const PluginTypes<DataPluginType>::name = "PLUGIN_TYPE(Data)";
template <>
const char* const PluginTypes<SocialPluginType>::name = "PLUGIN_TYPE(Social)";
template <>
const char* const PluginTypes<IAPPluginType>::name = "PLUGIN_TYPE(IAP)";
template <>
const char* const PluginTypes<UserPluginType>::name = "PLUGIN_TYPE(User)";
template <>
const char* const PluginTypes<BaaSPluginType>::name = "PLUGIN_TYPE(BaaS)";
template <>
const char* const PluginTypes<SharePluginType>::name = "PLUGIN_TYPE(Share)";

namespace {

// Returns a reference to the static pointer so that getInstance() and end() can assign through the
// call.
VelbrookPluginManager*& instance() {
    static VelbrookPluginManager* manager = nullptr;
    return manager;
}

// Replaces whole tables, so a manager made after end() starts from the same contents. Don't keep a
// pointer from getPluginName() across that.
void fillRegistries() {
    PluginTypes<AnalyticsPluginType>::registeredPlugins = {
        {AnalyticsPluginType::Flurry, "AnalyticsFlurry"},
        {AnalyticsPluginType::Google, "AnalyticsGoogle"},
    };
    PluginTypes<AdsPluginType>::registeredPlugins = {
        {AdsPluginType::Colony, "AdsColony"},         {AdsPluginType::Admob, "AdsAdmob"},
        {AdsPluginType::Chartboost, "AdsChartboost"}, {AdsPluginType::Facebook, "AdsFacebook"},
        {AdsPluginType::Flurry, "AdsFlurry"},         {AdsPluginType::Vungle, "AdsVungle"},
        {AdsPluginType::Unity, "AdsUnity"},
    };
    PluginTypes<DataPluginType>::registeredPlugins = {
        {DataPluginType::GooglePlay, "DataGooglePlay"}};
    PluginTypes<SocialPluginType>::registeredPlugins = {
        {SocialPluginType::Facebook, "SocialFacebook"},
        {SocialPluginType::GameCenter, "SocialGameCenter"},
        {SocialPluginType::GooglePlay, "SocialGooglePlay"},
    };
    // With no entries, getPluginName() returns null for each value of this kind, and
    // loadIAPPlugin() passes that null name to the bridge.
    PluginTypes<IAPPluginType>::registeredPlugins = {};
    PluginTypes<UserPluginType>::registeredPlugins = {
        {UserPluginType::Facebook, "UserFacebook"},
        {UserPluginType::GameCenter, "UserGameCenter"},
        {UserPluginType::GooglePlay, "UserGooglePlay"},
        {UserPluginType::GooglePlus, "UserGooglePlus"},
    };
    PluginTypes<BaaSPluginType>::registeredPlugins = {
        {BaaSPluginType::Baasbox, "BaaSBaasbox"},
        {BaaSPluginType::Parse, "BaaSParse"},
    };
    PluginTypes<SharePluginType>::registeredPlugins = {
        {SharePluginType::Facebook, "ShareFacebook"},
        {SharePluginType::GooglePlus, "ShareGooglePlus"},
    };
}

} // namespace

VelbrookPluginManager* VelbrookPluginManager::getInstance() {
    if (!instance()) {
        instance() = new VelbrookPluginManager;
    }
    return instance();
}

void VelbrookPluginManager::end() {
    delete instance();
    // Without this reset the next getInstance() would return the deleted object. When no manager
    // exists, end() does nothing, since deleting null has no effect.
    instance() = nullptr;
}

VelbrookPluginManager::VelbrookPluginManager() : bridge_(stage::PluginManager::getInstance()) {
    fillRegistries();
}

VelbrookPluginManager::~VelbrookPluginManager() {
    if (bridge_) {
        stage::PluginManager::end();
        bridge_ = nullptr;
    }
}

} // namespace velbrook::plugin
