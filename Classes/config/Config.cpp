/*
 * Turns the JSON answer of the remote service into the fields of the Config singleton, and fetches
 * the app's identity from the build settings and the Java side. onUpdate checks the answer's outer
 * shape before it writes a field, then reads members through small readers, those for texts and
 * links bounding the size; _parseEvent builds the entry lists with entryOf and imagesOf. Each
 * answer taken raises answerNumber, which tells handlers that something new is in force.
 */
#include "config/Config.h"

#include "common/JSONUtils.h"
#include "config/ConfigSettings.h"
#include "stage/base/Log.h"
#include "stage/plugin/JavaSide.h"

namespace kartoval {
namespace {

constexpr const char* ActivityClass = "com/zimtel/fenmarsh/AppActivity";

using stage::Value;
using stage::ValueMap;

// The member, or null when the map has none.
const Value& member(const ValueMap& map, const char* name) {
    // One shared empty value lives for the whole run, so the returned reference stays valid when
    // the name is missing.
    static const Value none;
    const auto found = map.find(name);
    return found == map.end() ? none : found->second;
}

bool isScalar(const Value& value) {
    return value.getType() != Value::Type::Vector && value.getType() != Value::Type::Map;
}

// The text cut to at most `limit` bytes, never inside a UTF-8 sequence.
std::string bounded(std::string text, size_t limit, const char* what) {
    if (text.size() <= limit) {
        return text;
    }
    // text[end] is the first byte to be dropped; while it continues a character, the cut moves
    // back. With a limit of 2048 and a three-byte character starting at byte 2047, end goes from
    // 2048 to 2047 and the whole character is left out.
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) {
        --end;
    }
    stage::logAt(stage::LogLevel::Warning, "Config: %s of %zu bytes cut to %zu", what, text.size(),
                 end);
    text.resize(end);
    return text;
}

// Scalars convert by the engine value's rules; a list or an object where a
// scalar belongs reads as the default.
std::string textOf(const ValueMap& map, const char* name) {
    const Value& value = member(map, name);
    return isScalar(value) ? bounded(value.asString(), Config::MaxTextBytes, name) : std::string();
}

std::string linkOf(const ValueMap& map, const char* name) {
    const Value& value = member(map, name);
    std::string link = isScalar(value) ? value.asString() : std::string();
    // A long link is refused, not cut as texts are: a shortened address would lead somewhere else.
    if (link.size() > Config::MaxLinkBytes) {
        stage::logAt(stage::LogLevel::Warning, "Config: %s of %zu bytes is no link", name,
                     link.size());
        return {};
    }
    return link;
}

int intOf(const ValueMap& map, const char* name) {
    const Value& value = member(map, name);
    return isScalar(value) ? value.asInt() : 0;
}

float floatOf(const ValueMap& map, const char* name) {
    const Value& value = member(map, name);
    return isScalar(value) ? value.asFloat() : 0.0f;
}

bool boolOf(const ValueMap& map, const char* name) {
    const Value& value = member(map, name);
    return isScalar(value) && value.asBool();
}

std::map<std::string, bool> imagesOf(const ValueMap& entry) {
    std::map<std::string, bool> images;
    for (const Value& url : member(entry, "ImgUrls").asValueVector()) {
        if (url.getType() != Value::Type::String || url.asString().empty() ||
            url.asString().size() > Config::MaxLinkBytes) {
            continue;
        }
        // Checked before the insert, so 8 distinct URLs fit and the next usable one ends the loop.
        // A URL listed twice takes one place in the map.
        if (images.size() == Config::MaxImages) {
            stage::logAt(stage::LogLevel::Warning,
                         "Config: pictures beyond %zu of an entry left out", Config::MaxImages);
            break;
        }
        images.emplace(url.asString(), false);
    }
    return images;
}

AppEvent entryOf(const ValueMap& entry) {
    AppEvent event;
    event.id = intOf(entry, "ID");
    event.link = linkOf(entry, "Link");
    event.images = imagesOf(entry);
    event.title = textOf(entry, "Title");
    event.content = textOf(entry, "Content");
    event.bonusAdd = intOf(entry, "BonusAdd");
    event.bonusMulti = floatOf(entry, "BonusMulti");
    event.eventType = intOf(entry, "EventType");
    event.bundleId = textOf(entry, "BundleId");
    return event;
}

std::string staticText(const char* method) {
    return stage::callStaticTextMethod(ActivityClass, method);
}

} // namespace

Config* Config::getInstance() {
    static Config instance;
    return &instance;
}

Config::Config() {
    partner = getBuildRemoteServiceSettings().partner;
    versionCode = "1.0";
}

std::string Config::getBundleId() const {
    return staticText("getBundleId");
}
std::string Config::getBuildCode() const {
    return staticText("getBuildCode");
}
std::string Config::getUDID() const {
    return staticText("getUDID");
}
std::string Config::getDeviceName() const {
    return staticText("getDeviceName");
}

const stage::Size& Config::getDesignResolution() const {
    static const stage::Size design(480, 320);
    return design;
}

// getScreenSize returns 2, so the default case applies and the result is Iphonehd.
ResourcesPackage Config::getResourcesPackage() const {
    switch (getScreenSize()) {
    case 3:
        return ResourcesPackage::Ipadhd;
    case 1:
        return ResourcesPackage::Iphone;
    default:
        return ResourcesPackage::Iphonehd;
    }
}

bool Config::onUpdate(const std::string& body) {
    const Value parsed = JSONUtils::gI()->valueFromString(body);
    if (parsed.getType() != Value::Type::Map || parsed.asValueMap().empty()) {
        stage::logAt(stage::LogLevel::Warning,
                     "Config: the answer (%zu bytes) is not a JSON object; nothing changes",
                     body.size());
        return false;
    }
    const ValueMap& answer = parsed.asValueMap();
    // Nothing has been written up to here, which is why both refusals leave the previous answer
    // whole.
    if (!answer.contains("Code")) {
        stage::logAt(stage::LogLevel::Warning,
                     "Config: the answer has no \"Code\"; nothing changes");
        return false;
    }
    apiStatusCode = intOf(answer, "Code");
    apiMessage = textOf(answer, "Message");
    apiUrl = linkOf(answer, "Url");
    const Value& info = member(answer, "Info");
    // Without an Info object the version block of the previous answer stays in force, while the
    // status, message and link above are already the new ones.
    if (info.getType() == Value::Type::Map) {
        const ValueMap& block = info.asValueMap();
        appVersion.versionCode = textOf(block, "VersionCode");
        appVersion.mustUpdate = boolOf(block, "MustUpdate");
        appVersion.updateUrl = linkOf(block, "UpdateUrl");
        appVersion.events = _parseEvent(member(block, "Events"));
        appVersion.promotes = _parseEvent(member(block, "Promotes"));
    }
    ++answerNumber;
    return true;
}

std::map<int, AppEvent> Config::_parseEvent(const stage::Value& value) const {
    std::map<int, AppEvent> entries;
    for (const Value& element : value.asValueVector()) {
        if (element.getType() != Value::Type::Map) {
            stage::logAt(stage::LogLevel::Warning,
                         "Config: an entry that is not an object is left out");
            continue;
        }
        AppEvent entry = entryOf(element.asValueMap());
        // An ID already held may still replace its entry when the list is full: with 32 entries, a
        // 33rd with a known ID passes and one with a new ID ends the loop.
        if (!entries.contains(entry.id) && entries.size() == MaxEntries) {
            stage::logAt(stage::LogLevel::Warning, "Config: entries beyond %zu left out",
                         MaxEntries);
            break;
        }
        // Called for its side effect: pictures already on disk get their flags set before the
        // entry is stored.
        entry.iSReadyForShow();
        // A later entry with the same ID overwrites the earlier one.
        entries[entry.id] = std::move(entry);
    }
    return entries;
}

// answerNumber keeps its value, so the next answer still gets a number that handlers have not
// seen.
void Config::resetAnswer() {
    appVersion = {};
    apiStatusCode = 0;
    apiMessage.clear();
    apiUrl.clear();
}

} // namespace kartoval
