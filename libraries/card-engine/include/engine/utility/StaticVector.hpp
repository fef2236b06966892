/*
 * Five switch layers stand on one storage struct, each settling one special member (destruction,
 * copy construction, copy assignment, move construction, move assignment) by the traits of T, and
 * the public class inherits the last of them privately. The storage holds the count and raw bytes,
 * along with the helpers that the layers call to destroy, copy or move elements one by one.
 * Throughout, exactly the first `size_` slots hold live elements. Elements are added at the end,
 * one at a time, and go away only when the vector is assigned over or destroyed.
 */
#pragma once

// A vector of fixed capacity kept in place: a 32-bit count followed by room
// for N elements, never any heap. Card lists live in the move generator's and
// the play-outs' inner loops, so for trivially copyable elements the vector
// is itself trivially copyable (the switch bases below pick trivial special
// members then, element-wise ones otherwise).

#include "engine/core/Types.hpp"
#include "engine/utility/Assert.hpp"

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {
namespace detail {

template <class T, SizeType N>
struct static_vector_storage {
    // Leaves the bytes unset: only the count is initialised, so no slot may be read before an
    // element is constructed in it.
    static_vector_storage() noexcept {}

    // The elements are constructed inside a byte array, so `std::launder` is needed to get a
    // usable pointer to them from the array's address.
    T* elements() noexcept { return std::launder(reinterpret_cast<T*>(bytes_)); }
    T const* elements() const noexcept {
        return std::launder(reinterpret_cast<T const*>(bytes_));
    }

    // The count goes to zero at once, so if the copy or move that follows in an assignment throws,
    // the destructor finds nothing to destroy twice.
    void destroyElements() noexcept {
        std::destroy_n(elements(), size_);
        size_ = 0;
    }
    // The target must hold no live elements, since they would be overwritten without being
    // destroyed. The count is set last: if a copy throws, the standard algorithm destroys the
    // copies already made and the count still reads zero.
    void copyElementsFrom(static_vector_storage const& other) {
        std::uninitialized_copy_n(other.elements(), other.size_, elements());
        size_ = other.size_;
    }
    // The source keeps its count: after a vector of three is moved from, it still has three
    // moved-from elements, which its own destructor destroys.
    void moveElementsFrom(static_vector_storage& other) {
        std::uninitialized_move_n(other.elements(), other.size_, elements());
        size_ = other.size_;
    }

    SizeType size_ = 0;
    // An array may not have zero length, so a capacity of zero still takes one byte.
    alignas(T) std::byte bytes_[N == 0 ? 1 : sizeof(T) * N];
};

// Adds no destructor when T needs none, which keeps the vector's own destructor trivial, as
// trivial copyability requires.
template <class T, SizeType N, bool = std::is_trivially_destructible_v<T>>
struct static_vector_trivially_destructible_switch : static_vector_storage<T, N> {};

template <class T, SizeType N>
struct static_vector_trivially_destructible_switch<T, N, false> : static_vector_storage<T, N> {
    // Declaring the destructor would suppress the implicit move members, so all the special
    // members are defaulted by hand here and in the layers above.
    static_vector_trivially_destructible_switch() = default;
    static_vector_trivially_destructible_switch(
        static_vector_trivially_destructible_switch const&) = default;
    static_vector_trivially_destructible_switch(static_vector_trivially_destructible_switch&&) =
        default;
    static_vector_trivially_destructible_switch&
    operator=(static_vector_trivially_destructible_switch const&) = default;
    static_vector_trivially_destructible_switch&
    operator=(static_vector_trivially_destructible_switch&&) = default;
    ~static_vector_trivially_destructible_switch() { this->destroyElements(); }
};

template <class T, SizeType N, bool = std::is_trivially_copy_constructible_v<T>>
struct static_vector_trivially_copy_constructible_switch
    : static_vector_trivially_destructible_switch<T, N> {};

template <class T, SizeType N>
struct static_vector_trivially_copy_constructible_switch<T, N, false>
    : static_vector_trivially_destructible_switch<T, N> {
    static_vector_trivially_copy_constructible_switch() = default;
    // The base is default-constructed rather than copied: its defaulted copy would duplicate the
    // raw bytes and the count before any element had been properly constructed.
    static_vector_trivially_copy_constructible_switch(
        static_vector_trivially_copy_constructible_switch const& other)
        : static_vector_trivially_destructible_switch<T, N>() {
        this->copyElementsFrom(other);
    }
    static_vector_trivially_copy_constructible_switch(
        static_vector_trivially_copy_constructible_switch&&) = default;
    static_vector_trivially_copy_constructible_switch&
    operator=(static_vector_trivially_copy_constructible_switch const&) = default;
    static_vector_trivially_copy_constructible_switch&
    operator=(static_vector_trivially_copy_constructible_switch&&) = default;
};

// Assignment destroys the old elements and constructs new ones, so a plain byte copy can replace
// it only when construction and destruction are trivial as well.
template <class T, SizeType N,
          bool = std::is_trivially_copy_assignable_v<T> &&
                 std::is_trivially_copy_constructible_v<T> && std::is_trivially_destructible_v<T>>
struct static_vector_trivially_copy_assignable_switch
    : static_vector_trivially_copy_constructible_switch<T, N> {};

template <class T, SizeType N>
struct static_vector_trivially_copy_assignable_switch<T, N, false>
    : static_vector_trivially_copy_constructible_switch<T, N> {
    static_vector_trivially_copy_assignable_switch() = default;
    static_vector_trivially_copy_assignable_switch(
        static_vector_trivially_copy_assignable_switch const&) = default;
    static_vector_trivially_copy_assignable_switch(
        static_vector_trivially_copy_assignable_switch&&) = default;
    static_vector_trivially_copy_assignable_switch&
    operator=(static_vector_trivially_copy_assignable_switch const& other) {
        // Without this test, self-assignment would destroy the elements, set the count to zero and
        // then copy nothing.
        if (this != &other) {
            this->destroyElements();
            this->copyElementsFrom(other);
        }
        return *this;
    }
    static_vector_trivially_copy_assignable_switch&
    operator=(static_vector_trivially_copy_assignable_switch&&) = default;
};

template <class T, SizeType N, bool = std::is_trivially_move_constructible_v<T>>
struct static_vector_trivially_move_constructible_switch
    : static_vector_trivially_copy_assignable_switch<T, N> {};

template <class T, SizeType N>
struct static_vector_trivially_move_constructible_switch<T, N, false>
    : static_vector_trivially_copy_assignable_switch<T, N> {
    static_vector_trivially_move_constructible_switch() = default;
    static_vector_trivially_move_constructible_switch(
        static_vector_trivially_move_constructible_switch const&) = default;
    // `noexcept` follows T, so containers such as `std::vector` can move these vectors instead of
    // copying them when they grow.
    static_vector_trivially_move_constructible_switch(
        static_vector_trivially_move_constructible_switch&& other) noexcept(
        std::is_nothrow_move_constructible_v<T>)
        : static_vector_trivially_copy_assignable_switch<T, N>() {
        this->moveElementsFrom(other);
    }
    static_vector_trivially_move_constructible_switch&
    operator=(static_vector_trivially_move_constructible_switch const&) = default;
    static_vector_trivially_move_constructible_switch&
    operator=(static_vector_trivially_move_constructible_switch&&) = default;
};

template <class T, SizeType N,
          bool = std::is_trivially_move_assignable_v<T> &&
                 std::is_trivially_move_constructible_v<T> && std::is_trivially_destructible_v<T>>
struct static_vector_trivially_move_assignable_switch
    : static_vector_trivially_move_constructible_switch<T, N> {};

template <class T, SizeType N>
struct static_vector_trivially_move_assignable_switch<T, N, false>
    : static_vector_trivially_move_constructible_switch<T, N> {
    static_vector_trivially_move_assignable_switch() = default;
    static_vector_trivially_move_assignable_switch(
        static_vector_trivially_move_assignable_switch const&) = default;
    static_vector_trivially_move_assignable_switch(
        static_vector_trivially_move_assignable_switch&&) = default;
    static_vector_trivially_move_assignable_switch&
    operator=(static_vector_trivially_move_assignable_switch const&) = default;
    // Elements are move-constructed into the emptied slots and T's own assignment is not used,
    // which is why `noexcept` looks at T's move constructor.
    static_vector_trivially_move_assignable_switch&
    operator=(static_vector_trivially_move_assignable_switch&& other) noexcept(
        std::is_nothrow_move_constructible_v<T>) {
        if (this != &other) {
            this->destroyElements();
            this->moveElementsFrom(other);
        }
        return *this;
    }
};

} // namespace detail

// Private inheritance keeps the count and the raw helpers out of callers' reach. Copying, moving
// and destruction are not declared here and come from the layers.
template <class T, SizeType N>
class StaticVector : private detail::static_vector_trivially_move_assignable_switch<T, N> {
public:
    using value_type = T;
    using size_type = SizeType;
    using reference = T&;
    using const_reference = T const&;
    using iterator = T*;
    using const_iterator = T const*;

    StaticVector() = default;

    size_type size() const noexcept { return this->size_; }
    static constexpr size_type max_size() noexcept { return N; }
    bool empty() const noexcept { return this->size_ == 0; }

    // Appending never relocates elements, so iterators and references to them stay valid, but an
    // `end()` taken earlier no longer marks the end.
    iterator begin() noexcept { return this->elements(); }
    iterator end() noexcept { return this->elements() + this->size_; }
    const_iterator begin() const noexcept { return this->elements(); }
    const_iterator end() const noexcept { return this->elements() + this->size_; }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    reference front() {
        ENGINE_ASSERT(not empty());
        return this->elements()[0];
    }
    const_reference front() const {
        ENGINE_ASSERT(not empty());
        return this->elements()[0];
    }
    reference back() {
        ENGINE_ASSERT(not empty());
        return this->elements()[this->size_ - 1];
    }
    const_reference back() const {
        ENGINE_ASSERT(not empty());
        return this->elements()[this->size_ - 1];
    }

    // The bound is the count, not the capacity: with five elements in a vector of thirteen, index
    // 5 aborts the process.
    reference operator[](size_type n) {
        ENGINE_ASSERT(n < size());
        return this->elements()[n];
    }
    const_reference operator[](size_type n) const {
        ENGINE_ASSERT(n < size());
        return this->elements()[n];
    }

    // Unlike `operator[]`, a bad index throws here, so the caller can recover.
    reference at(size_type n) {
        if (n >= size()) {
            throw std::out_of_range("static_vector");
        }
        return this->elements()[n];
    }
    const_reference at(size_type n) const {
        if (n >= size()) {
            throw std::out_of_range("static_vector");
        }
        return this->elements()[n];
    }

    // The value may be an element of this same vector, since appending moves nothing.
    void push_back(T const& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    template <class... Args>
    reference emplace_back(Args&&... args) {
        // A full vector aborts instead of growing: with capacity 13, the thirteenth element goes
        // into slot 12 and a fourteenth fails here.
        ENGINE_ASSERT(size() < max_size());
        T* slot = std::construct_at(this->elements() + this->size_, std::forward<Args>(args)...);
        // Counted only after construction, so a throwing constructor leaves the vector as it was.
        ++this->size_;
        return *slot;
    }
};

} // namespace engine
