#pragma once

// The checked contents of one scene file, before any node exists. Parsing
// never throws: what is malformed is logged (file and node path) and left out,
// so building the nodes afterwards only meets well-typed values.

#include "stage/base/Log.h"
#include "stage/math/Color.h"
#include "stage/math/Geometry.h"
#include "stage/scenefile/AnimationManager.h"
#include "stage/scenefile/PropertyTypes.h"
#include "stage/scenefile/Reader.h"
#include "stage/ui/ControlEvent.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stage::scenefile {

// Who answers a member binding or a selector of a node.
enum class Target : uint8_t {
    // The root node of the file that holds the node.
    Root,
    // The object that the caller handed to the read.
    Owner,
};

struct SelectorRef {
    std::string selector;
    Target target = Target::Root;
    // For control blocks: the events the handler listens to.
    ui::ControlEventMask events = 0;
};

struct SpriteFrameRef {
    std::string sheet;
    std::string frame;
};

// One value per PropertyType: bool (check), Color3B (color), uint8_t (byte),
// int (integer, labelledInteger), Vec2 (point, position), Size (size), float
// (float, scaledFloat: not scaled yet), std::string (text, string, font),
// SpriteFrameRef (spriteFrame), SelectorRef (block, controlBlock).
using PropertyValue = std::variant<bool, Color3B, uint8_t, int, Vec2, Size, float, std::string,
                                   SpriteFrameRef, SelectorRef>;

struct PropertyEntry {
    std::string name;
    PropertyType type = PropertyType::Check;
    PropertyValue value;
};

using CustomValue = std::variant<bool, int, float, std::string>;

struct CustomEntry {
    std::string name;
    CustomValue value;
};

struct Keyframe {
    float time = 0;
    // Vec2 (position, scale), float (rotation), uint8_t (opacity), bool
    // (visible), Color3B (color), SpriteFrameRef (spriteFrame).
    PropertyValue value;
};

struct TrackEntry {
    std::string timeline;
    AnimatedProperty property = AnimatedProperty::Position;
    // Ascending times.
    std::vector<Keyframe> keys;
};

struct NodeEntry {
    // The loader's class name; empty when the node comes from a sub-file.
    std::string className;
    // The sub-file whose root takes this node's place (path without extension).
    std::string file;
    std::string name;
    // How log lines name this node within its parent ("playButton", "Button#2").
    std::string segment;
    std::string member;
    Target memberTarget = Target::Root;
    std::vector<PropertyEntry> properties;
    std::vector<CustomEntry> custom;
    std::vector<TrackEntry> tracks;
    std::vector<NodeEntry> children;
};

struct TimelineEntry {
    std::string name;
    float duration = 0;
};

struct Document {
    static constexpr int Version = 1;
    // Deeper trees are cut off: reading them would only exhaust the stack.
    static constexpr int MaxDepth = 64;

    NodeEntry root;
    std::vector<TimelineEntry> timelines;
    // The timeline that starts when the file has been read; empty for none.
    std::string autoPlay;
};

// Logs `scene file "<file>", node "<path>": <message>` (without the node
// when `nodePath` is empty).
void logSceneProblem(LogLevel level, std::string_view file, std::string_view nodePath,
                     const char* message);

// Null (logged) when the text is not JSON, has no usable root node or is of
// another version; every other fault drops only the part it spoils, with a
// log line naming `fileLabel` and the node's path. `problems` receives the
// number of log lines.
std::optional<Document> parseDocument(std::string_view text, std::string_view fileLabel,
                                      int* problems = nullptr);

// The parsed document of a scene file's text, shared: a text read again under
// the same label (a sub-file that a scene holds several times, a dialog opened
// again) is parsed once. The most recently used documents are kept (64 files,
// 16 MiB of text at most); a text that gave log lines is not kept, so its
// problems are logged each time it is read. Main thread only.
std::shared_ptr<const Document> sharedDocument(std::string_view text, const std::string& fileLabel);
DocumentCacheCounts documentCacheCounts();

} // namespace stage::scenefile
