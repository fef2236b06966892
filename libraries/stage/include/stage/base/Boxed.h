#pragma once

// Values boxed as engine objects, and an array and a dictionary of engine
// objects, for code that carries reference-counted objects rather than plain
// values (the plain value type is stage::Value, Value.h).
//
// A box holds one value for its whole life: Integer, Float, Double, Bool or
// String. The containers retain what they hold and may hold any engine
// object (boxes, other containers, nodes); readers tell the kinds apart by
// class. A dictionary keeps its keys in ascending order. A container must
// not hold itself, directly or through another: neither would ever be freed.
// Main thread only, like every engine object.

#include "stage/base/Ref.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace stage {

template <typename T>
class Boxed : public Ref {
public:
    static Boxed* create(T value) { return stage::create<Boxed>(std::move(value)); }
    bool init(T value) {
        value_ = std::move(value);
        return true;
    }
    const T& getValue() const { return value_; }

private:
    T value_{};
};

using Integer = Boxed<int>;
using Float = Boxed<float>;
using Double = Boxed<double>;
using Bool = Boxed<bool>;
using String = Boxed<std::string>;

// What the array and the dictionary share: they hold retained objects.
template <typename Held>
class ObjectContainer : public Ref {
public:
    using Objects = Held;

    bool init() { return true; }
    void removeAllObjects() { objects_.clear(); }
    size_t count() const { return objects_.size(); }
    bool empty() const { return objects_.empty(); }
    typename Objects::const_iterator begin() const { return objects_.begin(); }
    typename Objects::const_iterator end() const { return objects_.end(); }

protected:
    Objects objects_;
};

class Array : public ObjectContainer<std::vector<RefPtr<Ref>>> {
public:
    static Array* create() { return stage::create<Array>(); }

    // Appends the object, retained; a null object is refused (logged).
    void addObject(Ref* object);
    // Null outside 0 .. count() - 1.
    Ref* getObjectAtIndex(size_t index) const;
    // Nothing outside the array.
    void removeObjectAtIndex(size_t index);
};

// Iterates (key, object) in ascending key order.
class Dictionary : public ObjectContainer<std::map<std::string, RefPtr<Ref>>> {
public:
    static Dictionary* create() { return stage::create<Dictionary>(); }

    // Puts the object under the key, retained, in place of what the key
    // held; a null object is refused (logged).
    void setObject(Ref* object, const std::string& key);
    // Null when the key holds nothing.
    Ref* objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key) { objects_.erase(key); }
    // In ascending order.
    std::vector<std::string> allKeys() const;
};

} // namespace stage
