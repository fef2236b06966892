#pragma once

#include "stage/base/Ref.h"
#include "stage/base/Value.h"
#include "stage/render/SpriteFrame.h"

#include <map>
#include <set>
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
// x and y count pixels from the picture's top-left corner. A sheet is added
// once: adding its property list again (by any name) finds it there.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of the sheet; the picture is `texturePath`, else the
    // property list's "texture" beside the list. False (logged) when the list
    // or the picture is missing or malformed; bad frames are skipped and logged.
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath = {});
    // The same, with the picture decoded on a worker thread
    // (`TextureCache::addImageAsync`): the frames are added on the main thread
    // once it is made. The property list is read now, and the picture must be
    // there (else false, logged). Asking for a frame that is not there while
    // sheets are on their way first finishes them, waiting for their decodes,
    // so that nobody misses a frame that is coming.
    bool addSpriteFramesWithFileAsync(const std::string& plistPath,
                                      const std::string& texturePath = {});
    // Adds the frames of every sheet still on its way now.
    void finishAsyncSheets();
    bool hasAsyncSheets() const { return !pendingSheets_.empty(); }

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null with a warning when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool isSpriteFrameCached(const std::string& name);
    size_t size() const { return frames_.size(); }
    // Drops every frame and forgets every sheet, those on their way included.
    void removeSpriteFrames();

private:
    struct Sheet {
        std::string list;    // the property list's full path
        std::string picture; // the picture's name
        ValueMap frames;
    };

    SpriteFrameCache() = default;
    // The sheet's list and picture; false (logged) when either is missing or bad.
    static bool readSheet(const std::string& plistPath, const std::string& texturePath,
                          Sheet& sheet);
    bool addFrames(const Sheet& sheet, Texture* texture);
    void finishSheet(const std::string& list, Texture* texture);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> loadedSheets_;
    std::map<std::string, Sheet> pendingSheets_;
};

} // namespace stage
