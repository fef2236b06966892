/*
 * Implements reference counting with delayed release. An object deletes itself when its count
 * reaches zero; autorelease instead leaves one release to the pool, which carries it out in clear.
 */
#include "stage/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace stage {

Ref::~Ref() = default;

void Ref::retain() {
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release() {
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0) {
        delete this;
    }
}

// No retain happens here: the pool takes over a reference the caller already holds. Calling this
// twice queues two releases and so needs two references.
Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().add(this);
    return this;
}

struct AutoreleasePool::Entries {
    std::vector<Ref*> objects;
};

AutoreleasePool::Entries& AutoreleasePool::entries() const {
    static Entries instance;
    return instance;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) { entries().objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease again, so
    // take the list out first and loop until nothing is left.
    while (!entries().objects.empty()) {
        std::vector<Ref*> pending;
        // Destructors that add entries during the loop write to the now empty shared list, not to
        // the vector being walked.
        pending.swap(entries().objects);
        for (Ref* object : pending) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    const auto& objects = entries().objects;
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

size_t AutoreleasePool::size() const { return entries().objects.size(); }

} // namespace stage
