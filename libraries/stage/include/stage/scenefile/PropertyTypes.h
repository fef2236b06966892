#pragma once

#include "stage/ui/ControlEvent.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace stage {
class Node;
class Ref;
} // namespace stage

namespace stage::scenefile {

class Reader;

// The value types of scene-file properties; each has its own loader hook.
enum class PropertyType : uint8_t {
    Check,           // bool
    Color,           // three bytes: red, green, blue
    Byte,            // 0 to 255
    Integer,         // 32-bit
    LabelledInteger, // an integer chosen from a named list (an enumeration)
    Point,           // two floats, not scaled (anchors, offsets, fractions)
    Position,        // two floats in points, times the reader's resolution scale
    Size,            // two floats in points, times the reader's resolution scale
    Float,           // not scaled
    ScaledFloat,     // times the reader's resolution scale before the hook sees it
    Text,            // a text to show
    String,          // any other string
    Font,            // a font file name
    SpriteFrame,     // a sprite sheet (may be empty) and an image name
    Block,           // a click selector
    ControlBlock,    // a control-event selector
};

// The name scene files use for the type ("check", "scaledFloat", ...).
const char* propertyTypeName(PropertyType type);

// What every property hook gets besides the node and the value.
struct Property {
    std::string_view name;
    // The node's parent in the file; null for a file's root.
    Node* parent;
    Reader& reader;
};

// A sprite-frame value as the file names it. Both views stay valid for the
// whole read (they live in the reader's string cache).
struct SpriteFrameName {
    // The sprite sheet (path without extension, under the reader's root
    // path); empty when `image` is a picture file of its own.
    std::string_view sheet;
    std::string_view image;
};

// Called with the widget that was clicked.
using ClickHandler = std::function<void(Ref* sender)>;

// A resolved click selector.
struct BlockData {
    std::string_view selector;
    // The object that resolved it.
    Ref* target;
    ClickHandler handler;
};

// A resolved control-event selector.
struct ControlBlockData {
    std::string_view selector;
    Ref* target;
    ui::ControlEventMask events;
    ui::ControlHandler handler;
};

} // namespace stage::scenefile
