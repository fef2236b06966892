/*
 * Loads sprite sheets, property lists that name rectangles on one picture, and serves their frames
 * by name. Both loaders read the list at once through readSheet and end in addFrames; the
 * asynchronous one defers the picture alone, parking the sheet in pendingSheets_ until finishSheet
 * takes it out. A lookup that misses while sheets are pending finishes them before giving up, so
 * callers need not wait for the callbacks. Loaded and pending sheets are known by the full path of
 * their list, which keeps a sheet from being read twice.
 */
#include "stage/render/SpriteFrameCache.h"

#include "stage/base/Log.h"
#include "stage/base/PropertyList.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/TextureCache.h"

#include <filesystem>
#include <optional>

namespace stage {
namespace {

const Value* find(const ValueMap& map, const char* key) {
    auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// Takes null as "not a number", so a missing field and one of the wrong type fail the same test.
bool isNumber(const Value* value) {
    return value &&
           (value->getType() == Value::Type::Integer || value->getType() == Value::Type::Double ||
            value->getType() == Value::Type::Float);
}

// Nothing comes back unless all four fields are numbers. Whether the rectangle fits the texture is
// left to SpriteFrame's init.
std::optional<Rect> frameRectOf(const Value& frame) {
    if (frame.getType() != Value::Type::Map) {
        return std::nullopt;
    }
    const ValueMap& fields = frame.asValueMap();
    const Value* x = find(fields, "x");
    const Value* y = find(fields, "y");
    const Value* width = find(fields, "width");
    const Value* height = find(fields, "height");
    if (!isNumber(x) || !isNumber(y) || !isNumber(width) || !isNumber(height)) {
        return std::nullopt;
    }
    return Rect(x->asFloat(), y->asFloat(), width->asFloat(), height->asFloat());
}

// The picture: the one asked for, else the sheet's "texture" beside the
// property list, else the list's name with ".png".
std::string picturePath(const std::string& plistPath, const ValueMap& sheet,
                        const std::string& texturePath) {
    if (!texturePath.empty()) {
        return texturePath;
    }
    // Absolute, so that the picture's path is one whatever the resource root is.
    std::error_code error;
    const std::filesystem::path list =
        std::filesystem::absolute(FileUtils::getInstance().fullPathForFilename(plistPath), error);
    // For the list /res/ui/icons.plist, a "texture" of a.png gives /res/ui/a.png; without that
    // entry the picture is /res/ui/icons.png.
    const Value* named = find(sheet, "texture");
    if (named && named->getType() == Value::Type::String && !named->asString().empty()) {
        return (list.parent_path() / named->asString()).string();
    }
    return std::filesystem::path(list).replace_extension(".png").string();
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

// Fills in the picture and the frames but not sheet.list, which the caller sets and addFrames
// relies on.
bool SpriteFrameCache::readSheet(const std::string& plistPath, const std::string& texturePath,
                                 Sheet& sheet) {
    const Value list = readPropertyList(plistPath);
    // Points into the list above, which must stay alive until the map is taken from it at the end.
    const Value* frames =
        list.getType() == Value::Type::Map ? find(list.asValueMap(), "frames") : nullptr;
    if (!frames || frames->getType() != Value::Type::Map) {
        logAt(LogLevel::Warning, "sprite sheet \"%s\" missing or without frames",
              plistPath.c_str());
        return false;
    }
    sheet.picture = picturePath(plistPath, list.asValueMap(), texturePath);
    // Looks for the file before any decoding, so that the asynchronous loader can report a missing
    // picture by its return value.
    if (FileUtils::getInstance().fullPathForFilename(sheet.picture).empty()) {
        logAt(LogLevel::Warning, "sprite sheet \"%s\": no picture \"%s\"", plistPath.c_str(),
              sheet.picture.c_str());
        return false;
    }
    sheet.frames = frames->asValueMap();
    return true;
}

bool SpriteFrameCache::addFrames(const Sheet& sheet, Texture* texture) {
    // The sheet is not marked as loaded here, so a later call tries it again.
    if (!texture) {
        logAt(LogLevel::Warning, "sprite sheet \"%s\": no picture \"%s\"", sheet.list.c_str(),
              sheet.picture.c_str());
        return false;
    }
    for (const auto& [name, entry] : sheet.frames) {
        const std::optional<Rect> rect = frameRectOf(entry);
        SpriteFrame* frame = rect ? SpriteFrame::create(texture, *rect) : nullptr;
        // One bad entry costs that frame alone; the sheet still counts as loaded.
        if (!frame) {
            logAt(LogLevel::Warning, "sprite sheet \"%s\": frame \"%s\" skipped",
                  sheet.list.c_str(), name.c_str());
            continue;
        }
        addSpriteFrame(frame, name);
    }
    loadedSheets_.insert(sheet.list);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath,
                                               const std::string& texturePath) {
    const std::string list = FileUtils::getInstance().fullPathForFilename(plistPath);
    // The path alone decides: texturePath is not looked at once the list is loaded.
    if (loadedSheets_.count(list) != 0) {
        return true;
    }
    // This call promises frames on return, so it can't leave the sheet waiting. It finishes all
    // the pending ones, then answers whether this one made it.
    if (pendingSheets_.count(list) != 0) {
        finishAsyncSheets();
        return loadedSheets_.count(list) != 0;
    }
    Sheet sheet;
    sheet.list = list.empty() ? plistPath : list;
    if (!readSheet(plistPath, texturePath, sheet)) {
        return false;
    }
    return addFrames(sheet, TextureCache::getInstance().addImage(sheet.picture));
}

bool SpriteFrameCache::addSpriteFramesWithFileAsync(const std::string& plistPath,
                                                    const std::string& texturePath) {
    const std::string list = FileUtils::getInstance().fullPathForFilename(plistPath);
    // True means loaded or under way. A picture that fails to decode later shows up in the log,
    // not here.
    if (loadedSheets_.count(list) != 0 || pendingSheets_.count(list) != 0) {
        return true;
    }
    Sheet sheet;
    sheet.list = list;
    // An empty path is refused before reading, as it would become a key shared by all lists that
    // were not found.
    if (list.empty() || !readSheet(plistPath, texturePath, sheet)) {
        if (list.empty()) {
            logAt(LogLevel::Warning, "sprite sheet \"%s\" missing or without frames",
                  plistPath.c_str());
        }
        return false;
    }
    // Copied first, because the sheet is moved from on the next line.
    const std::string picture = sheet.picture;
    // The entry goes in before the request: should the callback run within the call itself,
    // finishSheet must already find it.
    pendingSheets_.emplace(list, std::move(sheet));
    TextureCache::getInstance().addImageAsync(
        picture, [this, list](Texture* texture) { finishSheet(list, texture); });
    return true;
}

void SpriteFrameCache::finishSheet(const std::string& list, Texture* texture) {
    auto found = pendingSheets_.find(list);
    if (found == pendingSheets_.end()) {
        return; // finished already, or forgotten
    }
    // Taken out of the map before the frames are added, so a second finish for the same list stops
    // at the lookup above. The sheet leaves the map even when the texture is null.
    const Sheet sheet = std::move(found->second);
    pendingSheets_.erase(found);
    addFrames(sheet, texture);
}

void SpriteFrameCache::finishAsyncSheets() {
    while (!pendingSheets_.empty()) {
        // Copies, since the callback may erase the entry during addImage. Either the callback or
        // finishSheet below removes it, so the map shrinks on each round and the loop ends even if
        // pictures fail.
        const std::string list = pendingSheets_.begin()->first;
        const std::string picture = pendingSheets_.begin()->second.picture;
        // Finishes the decode, whose completion adds the frames; a decode that
        // was forgotten meanwhile is done again here.
        Texture* texture = TextureCache::getInstance().addImage(picture);
        finishSheet(list, texture);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        // A name already present is replaced, so of two sheets sharing a frame name the one added
        // last wins.
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    // A frame already cached is returned without waiting for the pending sheets.
    if (!pendingSheets_.empty() && frames_.count(name) == 0) {
        finishAsyncSheets();
    }
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        logAt(LogLevel::Warning, "sprite frame \"%s\" not found", name.c_str());
        return nullptr;
    }
    // The cache keeps its own hold on the frame; the caller gets a plain pointer.
    return found->second.get();
}

// May block like the lookup, to finish pending sheets, but a miss logs no warning of its own.
bool SpriteFrameCache::isSpriteFrameCached(const std::string& name) {
    if (!pendingSheets_.empty() && frames_.count(name) == 0) {
        finishAsyncSheets();
    }
    return frames_.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
    // A decode still running then finds no entry in finishSheet and adds nothing.
    pendingSheets_.clear();
}

} // namespace stage
