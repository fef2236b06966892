#pragma once

#include "stage/base/Ref.h"
#include "stage/render/SpriteFrame.h"

#include <map>
#include <string>

namespace stage {

// Sprite frames by name, filled from sprite sheets. A sheet is a picture with
// a property list beside it:
//   <dict>
//     <key>texture</key><string>pack-0.png</string>     (optional)
//     <key>frames</key>
//     <dict>
//       <key>card-0.png</key>
//       <dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>
//             <key>width</key><integer>60</integer><key>height</key><integer>84</integer></dict>
//       ...
//     </dict>
//   </dict>
// x and y count pixels from the picture's top-left corner.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of the sheet; the picture is `texturePath`, else the
    // property list's "texture" beside the list. False (logged) when the list
    // or the picture is missing or malformed; bad frames are skipped and logged.
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath = {});
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null with a warning when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFrameCached(const std::string& name) const;
    size_t size() const { return frames_.size(); }
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

} // namespace stage
