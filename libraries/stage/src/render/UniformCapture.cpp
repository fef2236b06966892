/*
 * Folds each captured uniform into a running hash, by hashing the value so far with the location
 * and the raw float bytes, and restores the previously active capture when this one is destroyed.
 */
#include "render/UniformCapture.h"

#include "render/FrameHash.h"

namespace stage {
namespace {
UniformCapture* activeCapture = nullptr;
} // namespace

UniformCapture::UniformCapture() : hash_(FrameHash().value()), previous_(activeCapture) {
    activeCapture = this;
}

UniformCapture::~UniformCapture() {
    activeCapture = previous_;
}

UniformCapture* UniformCapture::active() {
    return activeCapture;
}

void UniformCapture::add(int location, const float* values, size_t count) {
    FrameHash next;
    next.add(hash_);
    next.add(static_cast<uint64_t>(static_cast<int64_t>(location)));
    next.addBytes(values, count * sizeof(float));
    hash_ = next.value();
}

} // namespace stage
