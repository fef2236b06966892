#include "stage/render/SpriteFrameCache.h"

#include "stage/base/Log.h"

namespace stage {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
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
