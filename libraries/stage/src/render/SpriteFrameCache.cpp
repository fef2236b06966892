#include "stage/render/SpriteFrameCache.h"

#include "render/ResourceFiles.h"
#include "stage/base/Log.h"
#include "stage/render/TextureCache.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>

namespace stage {
namespace {

// The value element after <key>name</key> in a property-list dict, or null.
pugi::xml_node valueOf(pugi::xml_node dict, const char* name) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        if (std::string_view(key.text().get()) == name) {
            return key.next_sibling();
        }
    }
    return {};
}

std::optional<float> integerOf(pugi::xml_node dict, const char* name) {
    const pugi::xml_node value = valueOf(dict, name);
    if (std::string_view(value.name()) != "integer" && std::string_view(value.name()) != "real") {
        return std::nullopt;
    }
    const double number = value.text().as_double(NAN);
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

std::optional<Rect> frameRectOf(pugi::xml_node frame) {
    if (std::string_view(frame.name()) != "dict") {
        return std::nullopt;
    }
    const auto x = integerOf(frame, "x");
    const auto y = integerOf(frame, "y");
    const auto width = integerOf(frame, "width");
    const auto height = integerOf(frame, "height");
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return Rect(*x, *y, *width, *height);
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath,
                                               const std::string& texturePath) {
    const std::vector<uint8_t> bytes = readResourceFile(plistPath);
    pugi::xml_document document;
    if (bytes.empty() || !document.load_buffer(bytes.data(), bytes.size())) {
        logAt(LogLevel::Warning, "sprite sheet \"%s\" missing or not a property list",
              plistPath.c_str());
        return false;
    }
    const pugi::xml_node root = document.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(root, "frames");
    if (!root || std::string_view(frames.name()) != "dict") {
        logAt(LogLevel::Warning, "sprite sheet \"%s\" has no frames", plistPath.c_str());
        return false;
    }
    std::string picture = texturePath;
    if (picture.empty()) {
        const pugi::xml_node named = valueOf(root, "texture");
        const std::string name = named.text().get();
        if (name.empty()) {
            picture = std::filesystem::path(plistPath).replace_extension(".png").string();
        } else {
            picture = (std::filesystem::path(plistPath).parent_path() / name).string();
        }
    }
    Texture* texture = TextureCache::getInstance().addImage(picture);
    if (!texture) {
        logAt(LogLevel::Warning, "sprite sheet \"%s\": no picture \"%s\"", plistPath.c_str(),
              picture.c_str());
        return false;
    }
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const std::string name = key.text().get();
        const std::optional<Rect> rect = frameRectOf(key.next_sibling());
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
