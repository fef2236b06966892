/*
 * Turns the JSON text of a scene file into a typed Document and caches results that had no
 * problems. Timelines are read first, then the node tree from the root down, then the autoplay
 * name, because tracks and autoplay both refer to timelines. A fault in the file's frame or in the
 * root's identity gives no document; one further down is logged, counted and costs only the part
 * concerned. The converters return null for JSON that does not fit and leave the reporting to the
 * parser.
 */
#include "scenefile/Document.h"

#include "base/BoundedCache.h"
#include "stage/base/Log.h"

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace stage::scenefile {

namespace {

using Json = nlohmann::json;

// Serves both directions, from names in the file to types and back. The count must match the
// entries: a spare slot would hold a null name, which the lookups cannot compare.
constexpr std::array<std::pair<PropertyType, const char*>, 16> PropertyTypeNames{{
    {PropertyType::Check, "check"},
    {PropertyType::Color, "color"},
    {PropertyType::Byte, "byte"},
    {PropertyType::Integer, "integer"},
    {PropertyType::LabelledInteger, "labelledInteger"},
    {PropertyType::Point, "point"},
    {PropertyType::Position, "position"},
    {PropertyType::Size, "size"},
    {PropertyType::Float, "float"},
    {PropertyType::ScaledFloat, "scaledFloat"},
    {PropertyType::Text, "text"},
    {PropertyType::String, "string"},
    {PropertyType::Font, "font"},
    {PropertyType::SpriteFrame, "spriteFrame"},
    {PropertyType::Block, "block"},
    {PropertyType::ControlBlock, "controlBlock"},
}};

// The comparison is exact, so "Check" does not name PropertyType::Check.
template <typename Enum, size_t N>
std::optional<Enum> enumNamed(const std::array<std::pair<Enum, const char*>, N>& names,
                              std::string_view name) {
    for (const auto& [value, text] : names) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

// --- JSON values to typed values; null when the JSON does not fit ---

std::optional<float> toFloat(const Json& json) {
    if (!json.is_number()) {
        return std::nullopt;
    }
    // Read as a double so that the range can be tested before narrowing: 1e39 is finite here but
    // beyond FLT_MAX, and gives null.
    const double value = json.get<double>();
    // Out of float's range the conversion would be undefined.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

std::optional<int> toInt(const Json& json) {
    // The library counts unsigned numbers as integers too, so they are excluded here and get their
    // own range test below.
    if (json.is_number_integer() && !json.is_number_unsigned()) {
        const int64_t value = json.get<int64_t>();
        if (value >= INT_MIN && value <= INT_MAX) {
            return static_cast<int>(value);
        }
        return std::nullopt;
    }
    if (json.is_number_unsigned()) {
        // Compared as unsigned, so 4294967295 is refused instead of wrapping to -1.
        const uint64_t value = json.get<uint64_t>();
        if (value <= static_cast<uint64_t>(INT_MAX)) {
            return static_cast<int>(value);
        }
        return std::nullopt;
    }
    // Writers that print every number with a fraction still mean integers.
    if (json.is_number_float()) {
        const double value = json.get<double>();
        // 2.0 gives 2 and 2.5 gives null. The range is tested before the cast, because casting a
        // double that int cannot hold is undefined.
        if (std::isfinite(value) && value == std::floor(value) && value >= INT_MIN &&
            value <= INT_MAX) {
            return static_cast<int>(value);
        }
    }
    return std::nullopt;
}

// Nothing is clamped: 256, -1 and 1.5 all give null.
std::optional<uint8_t> toByte(const Json& json) {
    const std::optional<int> value = toInt(json);
    if (value && *value >= 0 && *value <= 255) {
        return static_cast<uint8_t>(*value);
    }
    return std::nullopt;
}

std::optional<Vec2> toPair(const Json& json) {
    // A third element makes the whole value invalid; it is not dropped.
    if (!json.is_array() || json.size() != 2) {
        return std::nullopt;
    }
    const std::optional<float> x = toFloat(json[0]);
    const std::optional<float> y = toFloat(json[1]);
    if (!x || !y) {
        return std::nullopt;
    }
    return Vec2{*x, *y};
}

std::optional<Color3B> toColor(const Json& json) {
    if (!json.is_array() || json.size() != 3) {
        return std::nullopt;
    }
    const std::optional<uint8_t> r = toByte(json[0]);
    const std::optional<uint8_t> g = toByte(json[1]);
    const std::optional<uint8_t> b = toByte(json[2]);
    if (!r || !g || !b) {
        return std::nullopt;
    }
    return Color3B{*r, *g, *b};
}

std::optional<std::string> toString(const Json& json) {
    if (!json.is_string()) {
        return std::nullopt;
    }
    return json.get<std::string>();
}

// The string member `key` of an object, or `fallback` when it is absent.
// Null when it is present with another type.
std::optional<std::string> stringMember(const Json& object, const char* key,
                                        std::string fallback = {}) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    return toString(*found);
}

std::optional<SpriteFrameRef> toSpriteFrame(const Json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    // A missing name becomes an empty string and is accepted, so an empty object gives two empty
    // names. Only a member of another type refuses the frame.
    std::optional<std::string> sheet = stringMember(json, "sheet");
    std::optional<std::string> frame = stringMember(json, "frame");
    if (!sheet || !frame) {
        return std::nullopt;
    }
    return SpriteFrameRef{std::move(*sheet), std::move(*frame)};
}

std::optional<Target> toTarget(const Json& object, const char* key) {
    // An absent key means the root. A value that is not a string gives null, which equals neither
    // name and so ends in the null return below.
    const std::optional<std::string> name = stringMember(object, key, "root");
    if (name == "root") {
        return Target::Root;
    }
    if (name == "owner") {
        return Target::Owner;
    }
    return std::nullopt;
}

// With withEvents the list must be a non-empty array of known event names, and a single bad one
// refuses the whole selector. Without it the mask stays 0 and an "events" member in the JSON is
// ignored.
std::optional<SelectorRef> toSelector(const Json& json, bool withEvents) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    std::optional<std::string> selector = stringMember(json, "selector");
    const std::optional<Target> target = toTarget(json, "target");
    if (!selector || !target) {
        return std::nullopt;
    }
    SelectorRef result{std::move(*selector), *target, 0};
    if (!withEvents) {
        return result;
    }
    const auto events = json.find("events");
    if (events == json.end() || !events->is_array() || events->empty()) {
        return std::nullopt;
    }
    for (const Json& event : *events) {
        // Zero stands for no event. It marks an element that is not a string, and a 0 from the
        // lookup is treated the same way.
        const ui::ControlEventMask bit =
            event.is_string() ? ui::controlEventNamed(event.get<std::string>()) : 0;
        if (bit == 0) {
            return std::nullopt;
        }
        result.events |= bit;
    }
    return result;
}

// Lets a typed converter serve as a property converter: null stays null, and a value is moved into
// the variant.
template <typename T>
std::optional<PropertyValue> widen(std::optional<T> value) {
    if (!value) {
        return std::nullopt;
    }
    return PropertyValue{std::move(*value)};
}

std::optional<PropertyValue> toPropertyValue(PropertyType type, const Json& json) {
    switch (type) {
    case PropertyType::Check:
        return json.is_boolean() ? std::optional<PropertyValue>(json.get<bool>()) : std::nullopt;
    case PropertyType::Color:
        return widen(toColor(json));
    case PropertyType::Byte:
        return widen(toByte(json));
    case PropertyType::Integer:
    case PropertyType::LabelledInteger:
        return widen(toInt(json));
    case PropertyType::Point:
    case PropertyType::Position:
        return widen(toPair(json));
    // A point may have negative parts but a size may not: [10, -1] passes as a Point and gives
    // null as a Size, while [0, 0] is a valid size.
    case PropertyType::Size: {
        const std::optional<Vec2> pair = toPair(json);
        if (!pair || pair->x < 0 || pair->y < 0) {
            return std::nullopt;
        }
        return PropertyValue{Size{pair->x, pair->y}};
    }
    case PropertyType::Float:
    case PropertyType::ScaledFloat:
        return widen(toFloat(json));
    case PropertyType::Text:
    case PropertyType::String:
    case PropertyType::Font:
        return widen(toString(json));
    case PropertyType::SpriteFrame:
        return widen(toSpriteFrame(json));
    case PropertyType::Block:
        return widen(toSelector(json, false));
    case PropertyType::ControlBlock:
        return widen(toSelector(json, true));
    }
    return std::nullopt;
}

// Decides the JSON shape of a key: Scale takes a pair for x and y, Rotation a single number. A
// SpriteFrame key holds only the sheet and frame names at this stage, not a loaded frame.
std::optional<PropertyValue> toKeyValue(AnimatedProperty property, const Json& json) {
    switch (property) {
    case AnimatedProperty::Position:
    case AnimatedProperty::Scale:
        return widen(toPair(json));
    case AnimatedProperty::Rotation:
        return widen(toFloat(json));
    case AnimatedProperty::Opacity:
        return widen(toByte(json));
    case AnimatedProperty::Visible:
        return json.is_boolean() ? std::optional<PropertyValue>(json.get<bool>()) : std::nullopt;
    case AnimatedProperty::Color:
        return widen(toColor(json));
    case AnimatedProperty::SpriteFrame:
        return widen(toSpriteFrame(json));
    }
    return std::nullopt;
}

// When the type matches but the value does not fit, the remaining tests fail as well and the
// result is null. So "integer" with 2.5 is refused and does not turn into a float.
std::optional<CustomValue> toCustomValue(std::string_view type, const Json& json) {
    if (type == "check" && json.is_boolean()) {
        return CustomValue{json.get<bool>()};
    }
    if (type == "integer") {
        if (const std::optional<int> value = toInt(json)) {
            return CustomValue{*value};
        }
    }
    if (type == "float") {
        if (const std::optional<float> value = toFloat(json)) {
            return CustomValue{*value};
        }
    }
    if (type == "text" && json.is_string()) {
        return CustomValue{json.get<std::string>()};
    }
    return std::nullopt;
}

// The last component of a path ("common/AvatarSprite" gives "AvatarSprite").
std::string_view baseName(std::string_view path) {
    // The result is a view into `path` and lives no longer than that text. A path that ends in a
    // slash gives an empty name.
    const size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// One instance serves one file, since the problem count is not reset between parses. The label and
// the timelines are only borrowed, the first from the caller and the second from the document
// being built.
class Parser {
public:
    explicit Parser(std::string_view file) : file_(file) {}

    int problems() const { return problems_; }

    std::optional<Document> parse(std::string_view text) {
        // The null is the unused callback, and false turns exceptions off, so bad JSON comes back
        // as a discarded value.
        Json json = Json::parse(text, nullptr, false);
        if (json.is_discarded()) {
            // Parsed again only to tell where it broke; the fault path may be slow.
            fileProblem("not JSON (%s)", describeSyntaxError(text).c_str());
            return std::nullopt;
        }
        if (!json.is_object()) {
            fileProblem("the file must hold one JSON object");
            return std::nullopt;
        }
        const auto version = json.find("version");
        // A version that is not an integer converts to null, which never equals the number, so it
        // is refused here as well.
        if (version == json.end() || toInt(*version) != Document::Version) {
            fileProblem("\"version\" must be %d", Document::Version);
            return std::nullopt;
        }
        Document document;
        // Set before parseTimelines, which looks for duplicates through this pointer. It leads
        // into the local document and is good only during this call.
        timelines_ = &document.timelines;
        // Timelines come before nodes because parseTrack looks them up. None are added afterwards,
        // so pointers into the vector stay valid while the tree is read.
        parseTimelines(json, document);
        const auto root = json.find("root");
        if (root == json.end()) {
            fileProblem("no \"root\" node");
            return std::nullopt;
        }
        std::optional<NodeEntry> rootEntry = parseNode(*root, {}, std::nullopt, 0);
        if (!rootEntry) {
            return std::nullopt;
        }
        document.root = std::move(*rootEntry);
        parseAutoPlay(json, document);
        return document;
    }

private:
    static std::string describeSyntaxError(std::string_view text) {
        try {
            // The parsed value is of no use here; the call is made for the exception and its
            // message.
            const Json parsed = Json::parse(text);
            (void)parsed;
        } catch (const Json::exception& error) {
            return error.what();
        }
        return "unknown error";
    }

    // The attribute lets the compiler check the arguments against the format. The hidden `this`
    // counts as argument 1, so the format is 2 and the values start at 3.
    void fileProblem(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list arguments;
        va_start(arguments, format);
        report({}, format, arguments);
        va_end(arguments);
    }

    // The path comes before the format, so the attribute's positions are one higher than in
    // fileProblem.
    void nodeProblem(const std::string& path, const char* format, ...)
        __attribute__((format(printf, 3, 4))) {
        va_list arguments;
        va_start(arguments, format);
        report(path, format, arguments);
        va_end(arguments);
    }

    // Both problem methods end here, which keeps the count equal to the number of reports.
    // vsnprintf cuts a longer message to 511 bytes and the terminator.
    void report(const std::string& path, const char* format, va_list arguments) {
        char message[512];
        std::vsnprintf(message, sizeof message, format, arguments);
        logSceneProblem(LogLevel::Error, file_, path, message);
        ++problems_;
    }

    // A faulty timeline costs only itself here, but parseTrack later skips the tracks that name
    // it, and each of those is counted as a further problem.
    void parseTimelines(const Json& json, Document& document) {
        const auto timelines = json.find("timelines");
        if (timelines == json.end()) {
            return;
        }
        if (!timelines->is_array()) {
            fileProblem("\"timelines\" must be an array; ignored");
            return;
        }
        for (const Json& timeline : *timelines) {
            std::optional<std::string> name =
                timeline.is_object() ? stringMember(timeline, "name") : std::nullopt;
            // Negative when missing or not a number.
            const float duration = timeline.is_object() && timeline.contains("duration")
                                       ? toFloat(timeline["duration"]).value_or(-1.f)
                                       : -1.f;
            if (!name || name->empty() || duration < 0) {
                fileProblem("a timeline needs a \"name\" and a \"duration\" of 0 or more; ignored");
                continue;
            }
            // timelines_ points at the same vector that is filled below, so this sees the entries
            // accepted so far and the first definition wins.
            if (findTimeline(*name)) {
                fileProblem("timeline \"%s\" is defined twice; the second is ignored",
                            name->c_str());
                continue;
            }
            document.timelines.push_back({std::move(*name), duration});
        }
    }

    void parseAutoPlay(const Json& json, Document& document) {
        const auto autoPlay = json.find("autoPlay");
        if (autoPlay == json.end()) {
            return;
        }
        const std::optional<std::string> name = toString(*autoPlay);
        // A value that is not a string gets the same message as an unknown name, and autoPlay
        // keeps its default.
        if (!name || !findTimeline(*name)) {
            fileProblem("\"autoPlay\" names no timeline of the file; ignored");
            return;
        }
        document.autoPlay = *name;
    }

    const TimelineEntry* findTimeline(std::string_view name) const {
        for (const TimelineEntry& timeline : *timelines_) {
            if (timeline.name == name) {
                return &timeline;
            }
        }
        return nullptr;
    }

    // `index` is the node's place among its siblings; none for the root.
    std::optional<NodeEntry> parseNode(const Json& json, const std::string& parentPath,
                                       std::optional<size_t> index, int depth) {
        // Names the node in problems found before its own segment is known: the third child of
        // "menu" is "menu/#2", and the root is "#root".
        const std::string fallbackPath = parentPath + (parentPath.empty() ? "" : "/") + "#" +
                                         (index ? std::to_string(*index) : std::string("root"));
        if (!json.is_object()) {
            nodeProblem(fallbackPath, "a node must be a JSON object; left out");
            return std::nullopt;
        }
        // The root has depth 0, so depths up to MaxDepth - 1 are accepted. The limit also bounds
        // the recursion through parseChildren, and with it the use of the stack.
        if (depth >= Document::MaxDepth) {
            nodeProblem(fallbackPath, "nodes nest deeper than %d levels; left out",
                        Document::MaxDepth);
            return std::nullopt;
        }
        NodeEntry entry;
        // Identity comes first, because the path segment is built from it and the steps below
        // report their problems under that path.
        if (!parseIdentity(json, entry, fallbackPath)) {
            return std::nullopt;
        }
        entry.segment = makeSegment(entry, index);
        const std::string path = parentPath + (parentPath.empty() ? "" : "/") + entry.segment;
        parseMember(json, entry, path);
        parseProperties(json, entry, path);
        parseCustom(json, entry, path);
        parseTracks(json, entry, path);
        parseChildren(json, entry, path, depth);
        return entry;
    }

    bool parseIdentity(const Json& json, NodeEntry& entry, const std::string& path) {
        std::optional<std::string> className = stringMember(json, "class");
        std::optional<std::string> file = stringMember(json, "file");
        std::optional<std::string> name = stringMember(json, "name");
        if (!className || !file || !name) {
            nodeProblem(path, "\"class\", \"file\" and \"name\" must be strings; left out");
            return false;
        }
        // Equal emptiness means that both or neither were given, and exactly one is needed. An
        // empty string in the file counts as absent.
        if (className->empty() == file->empty()) {
            nodeProblem(path, "a node needs either a \"class\" or a \"file\"; left out");
            return false;
        }
        entry.className = std::move(*className);
        entry.file = std::move(*file);
        entry.name = std::move(*name);
        return true;
    }

    // A name is used as it is, even when siblings share it. Without one, the class "Sprite" at
    // index 2 gives "Sprite#2" and the file "common/AvatarSprite" gives "AvatarSprite#2"; an
    // unnamed root gets no number.
    static std::string makeSegment(const NodeEntry& entry, std::optional<size_t> index) {
        if (!entry.name.empty()) {
            return entry.name;
        }
        std::string segment(entry.className.empty() ? baseName(entry.file) : entry.className);
        if (index) {
            segment += "#" + std::to_string(*index);
        }
        return segment;
    }

    // A faulty binding does not cost the node: both fields are set together or keep their
    // defaults. Absent keys are no fault and give an empty member with Target::Root.
    void parseMember(const Json& json, NodeEntry& entry, const std::string& path) {
        std::optional<std::string> member = stringMember(json, "member");
        const std::optional<Target> target = toTarget(json, "memberOf");
        if (!member || !target) {
            nodeProblem(path, "\"member\" must be a string and \"memberOf\" \"root\" or "
                              "\"owner\"; the member is not bound");
            return;
        }
        entry.member = std::move(*member);
        entry.memberTarget = *target;
    }

    // Null covers an absent key and a wrong type alike, so callers simply return, but only the
    // wrong type is reported. The pointer leads into `json`, which must outlive its use.
    const Json* arrayMember(const Json& json, const char* key, const std::string& path) {
        const auto found = json.find(key);
        if (found == json.end()) {
            return nullptr;
        }
        if (!found->is_array()) {
            nodeProblem(path, "\"%s\" must be an array; ignored", key);
            return nullptr;
        }
        return &*found;
    }

    void parseProperties(const Json& json, NodeEntry& entry, const std::string& path) {
        const Json* properties = arrayMember(json, "properties", path);
        if (!properties) {
            return;
        }
        // Accepted properties keep the order of the file, and a name given twice is kept twice.
        for (const Json& property : *properties) {
            if (std::optional<PropertyEntry> parsed = parseProperty(property, path)) {
                entry.properties.push_back(std::move(*parsed));
            }
        }
    }

    std::optional<PropertyEntry> parseProperty(const Json& json, const std::string& path) {
        // For anything but an object both values stay null, so the test below covers that case
        // too, and the find further down runs only on an object.
        const std::optional<std::string> name =
            json.is_object() ? stringMember(json, "name") : std::nullopt;
        const std::optional<std::string> typeName =
            json.is_object() ? stringMember(json, "type") : std::nullopt;
        if (!name || name->empty() || !typeName) {
            nodeProblem(path, "a property needs a \"name\", a \"type\" and a \"value\"; skipped");
            return std::nullopt;
        }
        const std::optional<PropertyType> type = enumNamed(PropertyTypeNames, *typeName);
        if (!type) {
            nodeProblem(path, "property \"%s\" has the unknown type \"%s\"; skipped", name->c_str(),
                        typeName->c_str());
            return std::nullopt;
        }
        const auto value = json.find("value");
        // The end iterator must not be dereferenced, so a missing value is sorted out first. It
        // then shares its message with a value of the wrong type.
        std::optional<PropertyValue> parsed =
            value == json.end() ? std::nullopt : toPropertyValue(*type, *value);
        if (!parsed) {
            nodeProblem(path, "property \"%s\" has no valid %s value; skipped", name->c_str(),
                        typeName->c_str());
            return std::nullopt;
        }
        return PropertyEntry{*name, *type, std::move(*parsed)};
    }

    void parseCustom(const Json& json, NodeEntry& entry, const std::string& path) {
        const Json* custom = arrayMember(json, "custom", path);
        if (!custom) {
            return;
        }
        for (const Json& property : *custom) {
            const std::optional<std::string> name =
                property.is_object() ? stringMember(property, "name") : std::nullopt;
            const std::optional<std::string> type =
                property.is_object() ? stringMember(property, "type") : std::nullopt;
            // For anything but an object this is end(), which the condition below reads as a
            // missing value.
            const auto value = property.is_object() ? property.find("value") : property.end();
            std::optional<CustomValue> parsed =
                name && !name->empty() && type && value != property.end()
                    ? toCustomValue(*type, *value)
                    : std::nullopt;
            if (!parsed) {
                nodeProblem(path, "a custom property needs a \"name\", a \"type\" (check, "
                                  "integer, float or text) and a value of that type; skipped");
                continue;
            }
            entry.custom.push_back({*name, std::move(*parsed)});
        }
    }

    void parseTracks(const Json& json, NodeEntry& entry, const std::string& path) {
        const Json* tracks = arrayMember(json, "tracks", path);
        if (!tracks) {
            return;
        }
        for (const Json& track : *tracks) {
            if (std::optional<TrackEntry> parsed = parseTrack(track, path)) {
                entry.tracks.push_back(std::move(*parsed));
            }
        }
    }

    std::optional<TrackEntry> parseTrack(const Json& json, const std::string& path) {
        const std::optional<std::string> timeline =
            json.is_object() ? stringMember(json, "timeline") : std::nullopt;
        const std::optional<std::string> propertyName =
            json.is_object() ? stringMember(json, "property") : std::nullopt;
        const TimelineEntry* definition = timeline ? findTimeline(*timeline) : nullptr;
        const std::optional<AnimatedProperty> property =
            propertyName ? animatedPropertyNamed(*propertyName) : std::nullopt;
        const auto keys = json.is_object() ? json.find("keys") : json.end();
        // Past this test the definition and the property are known and there is at least one key,
        // which AnimationManager::startTrack needs in a track.
        if (!definition || !property || keys == json.end() || !keys->is_array() || keys->empty()) {
            nodeProblem(path, "a track needs a \"timeline\" of the file, an animatable "
                              "\"property\" and \"keys\"; skipped");
            return std::nullopt;
        }
        // The property holds a value at this point, so the fallback is not used.
        const AnimatedProperty animated = property.value_or(AnimatedProperty::Position);
        TrackEntry track{definition->name, animated, {}};
        for (const Json& key : *keys) {
            // Negative when missing or not a number.
            const float time = key.is_object() && key.contains("time")
                                   ? toFloat(key["time"]).value_or(-1.f)
                                   : -1.f;
            std::optional<PropertyValue> value = key.is_object() && key.contains("value")
                                                     ? toKeyValue(animated, key["value"])
                                                     : std::nullopt;
            // Equal times are allowed: 0, 0.5, 0.5 passes and 0.5, 0.2 does not. The first key is
            // held against 0, which also refuses the -1 of a missing time.
            const float earliest = track.keys.empty() ? 0.f : track.keys.back().time;
            if (time < earliest || time > definition->duration || !value) {
                nodeProblem(path,
                            "track \"%s\" of timeline \"%s\": keys need ascending times "
                            "within the timeline and %s values; skipped",
                            propertyName->c_str(), timeline->c_str(), propertyName->c_str());
                // One bad key drops the whole track, since leaving out just that key would change
                // the motion between its neighbours.
                return std::nullopt;
            }
            track.keys.push_back({time, std::move(*value)});
        }
        return track;
    }

    void parseChildren(const Json& json, NodeEntry& entry, const std::string& path, int depth) {
        const Json* children = arrayMember(json, "children", path);
        if (!children) {
            return;
        }
        // Tested before the loop, so the ignored children are not parsed and their own problems
        // are neither logged nor counted.
        if (!entry.file.empty()) {
            nodeProblem(path, "a sub-file node takes its children from its file; \"children\" "
                              "ignored");
            return;
        }
        for (size_t index = 0; index < children->size(); ++index) {
            // The index is the place in the file's array and also counts siblings that were left
            // out, so it can differ from the place in entry.children.
            std::optional<NodeEntry> child = parseNode((*children)[index], path, index, depth + 1);
            if (child) {
                entry.children.push_back(std::move(*child));
            }
        }
    }

    std::string_view file_;
    int problems_ = 0;
    const std::vector<TimelineEntry>* timelines_ = nullptr;
};

} // namespace

const char* propertyTypeName(PropertyType type) {
    for (const auto& [value, text] : PropertyTypeNames) {
        if (value == type) {
            return text;
        }
    }
    return "?";
}

// An empty path means that the problem concerns the file as a whole. A view need not end in a null
// character, so its length is passed along, as the int that "%.*s" expects.
void logSceneProblem(LogLevel level, std::string_view file, std::string_view nodePath,
                     const char* message) {
    if (nodePath.empty()) {
        logAt(level, "scene file \"%.*s\": %s", static_cast<int>(file.size()), file.data(),
              message);
    } else {
        logAt(level, "scene file \"%.*s\", node \"%.*s\": %s", static_cast<int>(file.size()),
              file.data(), static_cast<int>(nodePath.size()), nodePath.data(), message);
    }
}

// A document can come back even when there were problems, with the faulty parts left out, so the
// count is what tells a complete result from a partial one. `problems` may be null.
std::optional<Document> parseDocument(std::string_view text, std::string_view fileLabel,
                                      int* problems) {
    Parser parser(fileLabel);
    std::optional<Document> document = parser.parse(text);
    if (problems) {
        *problems = parser.problems();
    }
    return document;
}

} // namespace stage::scenefile

namespace stage::scenefile {
namespace {

// The text is kept beside the document so that a lookup can tell whether the content under a label
// has changed.
struct CachedDocument {
    std::string text;
    std::shared_ptr<const Document> document;
};

// A parsed document takes a few times its text's size.
constexpr size_t documentBytesPerTextByte = 4;

// Built at the first call and shared by all later ones.
BoundedCache<CachedDocument>& documentCache() {
    static BoundedCache<CachedDocument> cache(64, 16u << 20);
    return cache;
}

DocumentCacheCounts& counts() {
    static DocumentCacheCounts counts;
    return counts;
}

} // namespace

std::shared_ptr<const Document> sharedDocument(std::string_view text,
                                               const std::string& fileLabel) {
    BoundedCache<CachedDocument>& cache = documentCache();
    // The label alone does not make a hit. The full text is compared, so changed content under the
    // same label is parsed again.
    if (const CachedDocument* found = cache.find(fileLabel); found && found->text == text) {
        ++counts().found;
        return found->document;
    }
    int problems = 0;
    std::optional<Document> parsed = parseDocument(text, fileLabel, &problems);
    ++counts().parsed;
    if (!parsed) {
        // An entry still stored under this label holds other text and is out of date.
        cache.erase(fileLabel);
        return nullptr;
    }
    // Ownership is shared with the callers, so a document they hold stays valid after the cache
    // drops its entry.
    auto document = std::make_shared<const Document>(std::move(*parsed));
    if (problems == 0) {
        // Only documents without problems are stored, so a faulty file is parsed and its problems
        // are logged at each request. The cost adds the label, the stored text and the estimate
        // for the document: a label of 10 bytes and a text of 1000 give 10 + 1000 * 5 = 5010.
        cache.insert(fileLabel, {std::string(text), document},
                     fileLabel.size() + text.size() * (1 + documentBytesPerTextByte));
    } else {
        cache.erase(fileLabel);
    }
    return document;
}

// Returns a copy, which later lookups do not change.
DocumentCacheCounts documentCacheCounts() {
    return counts();
}

} // namespace stage::scenefile
