#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace stage {

// Intrusive reference count. A new object has a count of 1, owned by whoever
// made it; `autorelease` hands that reference to the frame's pool, which
// releases it when the frame ends. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    uint32_t referenceCount_ = 1;
};

// The pool that holds the autoreleased references of the current frame. The
// director drains it at the end of every frame; tests may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void add(Ref* object);
    // Releases every pooled reference, including those added while draining.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const;

private:
    AutoreleasePool() = default;
    struct Entries;
    Entries& entries() const;
};

// The usual factory: allocate, init(args...), autorelease; null when init fails.
template <typename T, typename... Args>
T* create(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// A retaining smart pointer for Ref objects.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { retainObject(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : object_(other.get()) { retainObject(); }
    ~RefPtr() { releaseObject(); }

    RefPtr& operator=(const RefPtr& other) { return reset(other.object_); }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) { return reset(object); }
    RefPtr& operator=(std::nullptr_t) { return reset(nullptr); }

    RefPtr& reset(T* object = nullptr) {
        if (object != object_) {
            T* previous = object_;
            object_ = object;
            retainObject();
            if (previous) {
                previous->release();
            }
        }
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    void retainObject() {
        if (object_) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_) {
            object_->release();
        }
    }

    T* object_ = nullptr;
};

} // namespace stage
