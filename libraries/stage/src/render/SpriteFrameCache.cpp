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

bool isNumber(const Value* value) {
    return value &&
           (value->getType() == Value::Type::Integer || value->getType() == Value::Type::Double ||
            value->getType() == Value::Type::Float);
}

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
    const std::filesystem::path list(FileUtils::getInstance().fullPathForFilename(plistPath));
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

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath,
                                               const std::string& texturePath) {
    const Value sheet = readPropertyList(plistPath);
    const Value* frames =
        sheet.getType() == Value::Type::Map ? find(sheet.asValueMap(), "frames") : nullptr;
    if (!frames || frames->getType() != Value::Type::Map) {
        logAt(LogLevel::Warning, "sprite sheet \"%s\" missing or without frames",
              plistPath.c_str());
        return false;
    }
    const std::string picture = picturePath(plistPath, sheet.asValueMap(), texturePath);
    Texture* texture = TextureCache::getInstance().addImage(picture);
    if (!texture) {
        logAt(LogLevel::Warning, "sprite sheet \"%s\": no picture \"%s\"", plistPath.c_str(),
              picture.c_str());
        return false;
    }
    for (const auto& [name, entry] : frames->asValueMap()) {
        const std::optional<Rect> rect = frameRectOf(entry);
        SpriteFrame* frame = rect ? SpriteFrame::create(texture, *rect) : nullptr;
        if (!frame) {
            logAt(LogLevel::Warning, "sprite sheet \"%s\": frame \"%s\" skipped", plistPath.c_str(),
                  name.c_str());
            continue;
        }
        addSpriteFrame(frame, name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        frames_[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        logAt(LogLevel::Warning, "sprite frame \"%s\" not found", name.c_str());
        return nullptr;
    }
    return found->second.get();
}

bool SpriteFrameCache::isSpriteFrameCached(const std::string& name) const {
    return frames_.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

} // namespace stage
