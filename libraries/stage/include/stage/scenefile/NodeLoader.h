#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Color.h"
#include "stage/math/Geometry.h"
#include "stage/scenefile/PropertyTypes.h"

#include <cstdint>
#include <string>

namespace stage {
class Node;
class SpriteFrame;
} // namespace stage

namespace stage::scenefile {

class Reader;

// Makes the nodes of one class name and applies their properties. The reader
// calls `createNode` once per node, then one hook per property in file order,
// each with the value already typed. A hook handles the names it knows and
// hands every other name to the same hook of its base class; this class
// handles the standard node properties below and logs the rest as unknown
// (the property is skipped).
//
// Standard node properties:
//   position (position), contentSize (size), anchorPoint (point),
//   scale (point: x and y), rotation (float, degrees clockwise),
//   visible (check), tag (integer), localZOrder (integer),
//   globalZOrder (float), opacity (byte), color (color),
//   cascadeOpacityEnabled (check), cascadeColorEnabled (check).
//
// A library holds one loader object per class name for a whole read, so what
// a loader remembers between properties carries over from one node to the
// next node of its class.
class NodeLoader : public Ref {
public:
    static NodeLoader* create();
    virtual bool init() { return true; }

    // The node for one entry of the file; a plain node here. Null makes the
    // reader leave the entry out (logged).
    virtual Node* createNode(Node* parent, Reader& reader);

    virtual void applyCheck(Node* node, const Property& property, bool value);
    virtual void applyColor(Node* node, const Property& property, Color3B value);
    virtual void applyByte(Node* node, const Property& property, uint8_t value);
    virtual void applyInteger(Node* node, const Property& property, int value);
    virtual void applyLabelledInteger(Node* node, const Property& property, int value);
    virtual void applyPoint(Node* node, const Property& property, Vec2 value);
    virtual void applyPosition(Node* node, const Property& property, Vec2 value);
    virtual void applySize(Node* node, const Property& property, Size value);
    virtual void applyFloat(Node* node, const Property& property, float value);
    virtual void applyScaledFloat(Node* node, const Property& property, float value);
    virtual void applyText(Node* node, const Property& property, const std::string& value);
    virtual void applyString(Node* node, const Property& property, const std::string& value);
    virtual void applyFont(Node* node, const Property& property, const std::string& value);
    // `frame` is what `resolveSpriteFrame` gave; null when it found none.
    virtual void applySpriteFrame(Node* node, const Property& property, SpriteFrame* frame);
    // `block` is null when the file names no selector.
    virtual void applyBlock(Node* node, const Property& property, const BlockData* block);
    virtual void applyControlBlock(Node* node, const Property& property,
                                   const ControlBlockData* block);

    // Turns a sprite-frame value into a frame before `applySpriteFrame`.
    // Without a sheet the image is a picture file under the reader's root
    // path and the frame covers it; with one, the sheet (under the root path)
    // is added to the frame cache once per reader and the frame is found by
    // the image name. An empty image name gives null; a missing picture,
    // sheet or frame gives null and a log line. A frame of an animated
    // property becomes its base value.
    virtual SpriteFrame* resolveSpriteFrame(Node* node, const Property& property,
                                            const SpriteFrameName& name);

protected:
    // Logs that no loader of the chain knows the property; it is skipped.
    static void reportUnknown(const Property& property, PropertyType type);
};

} // namespace stage::scenefile
