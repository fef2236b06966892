/*
 * A list and a text-keyed map of Ref objects. Both refuse null with an error in the log, so a null
 * result from a lookup can only mean that nothing is there.
 */
#include "stage/base/Boxed.h"

#include "stage/base/Log.h"

namespace stage {

void Array::addObject(Ref* object) {
    if (!object) {
        logAt(LogLevel::Error, "array: a null object is not added");
        return;
    }
    objects_.emplace_back(object);
}

Ref* Array::getObjectAtIndex(size_t index) const {
    return index < objects_.size() ? objects_[index].get() : nullptr;
}

// Later objects move down by one, so a loop that removes by index should run backwards. An index
// past the end is ignored.
void Array::removeObjectAtIndex(size_t index) {
    if (index < objects_.size()) {
        objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        logAt(LogLevel::Error, "dictionary: a null object is not set");
        return;
    }
    // Replaces the object already stored under this key, if any.
    objects_[key] = object;
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    const auto found = objects_.find(key);
    return found == objects_.end() ? nullptr : found->second.get();
}

// Returns copies, so the dictionary may be changed while the caller walks through the keys.
std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(objects_.size());
    for (const auto& [key, object] : objects_) {
        keys.push_back(key);
    }
    return keys;
}

} // namespace stage
