#pragma once

#include <cstddef>
#include <cstdint>

namespace stage {

// While one lives, Program's uniform setters fold what they would upload into
// a hash instead of calling GL: the renderer runs a program state's uniform
// callbacks under it to learn whether a frame draws with the same values as
// the one before. Main thread; captures do not nest.
class UniformCapture {
public:
    UniformCapture();
    ~UniformCapture();
    UniformCapture(const UniformCapture&) = delete;
    UniformCapture& operator=(const UniformCapture&) = delete;

    uint64_t hash() const { return hash_; }

    // The capture in progress, or null.
    static UniformCapture* active();
    void add(int location, const float* values, size_t count);

private:
    uint64_t hash_;
    UniformCapture* previous_;
};

} // namespace stage
