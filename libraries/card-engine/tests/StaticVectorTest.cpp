/*
 * Checks a vector whose capacity is a template argument and whose elements lie inside the object.
 * Compile-time assertions pin down its layout and when it may be copied as raw bytes. The tests
 * then cover order, checked access, independent copies and the lifetime of elements that own
 * memory.
 */
#include "engine/core/CardCollection.hpp"
#include "engine/utility/StaticVector.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

using engine::StaticVector;

static_assert(std::is_trivially_copyable_v<StaticVector<engine::core::Card, 13>>);
static_assert(std::is_trivially_copyable_v<StaticVector<engine::core::Card, 52>>);
static_assert(std::is_trivially_copyable_v<StaticVector<unsigned, 4>>);
static_assert(std::is_trivially_destructible_v<StaticVector<unsigned, 4>>);
// Copying the bytes of a string would leave two objects owning one buffer, so the trait must
// follow the element type.
static_assert(!std::is_trivially_copyable_v<StaticVector<std::string, 4>>);
// A four-byte size and thirteen four-byte cards make 56 bytes, which leaves no room for padding or
// a heap pointer.
static_assert(sizeof(StaticVector<engine::core::Card, 13>) == 4 + 13 * 4);

TEST(StaticVector, StartsEmptyAndKeepsInsertionOrder) {
    StaticVector<unsigned, 4> seats;
    EXPECT_TRUE(seats.empty());
    EXPECT_EQ(seats.size(), 0u);
    EXPECT_EQ(seats.max_size(), 4u);
    EXPECT_EQ(seats.begin(), seats.end());
    seats.push_back(3);
    seats.emplace_back(1u);
    seats.push_back(2);
    EXPECT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats.front(), 3u);
    EXPECT_EQ(seats.back(), 2u);
    EXPECT_EQ(seats[1], 1u);
    unsigned sum = 0;
    for (auto it = seats.cbegin(); it != seats.cend(); ++it) {
        // Builds 3, 31, 312, so a wrong order or a missing element changes the number.
        sum = sum * 10 + *it;
    }
    EXPECT_EQ(sum, 312u);
}

TEST(StaticVector, AtThrowsPastTheSize) {
    StaticVector<unsigned, 4> seats;
    seats.push_back(7);
    EXPECT_EQ(seats.at(0), 7u);
    try {
        (void)seats.at(1);
        FAIL() << "no exception";
    } catch (std::out_of_range const& error) {
        EXPECT_STREQ(error.what(), "static_vector");
    }
    StaticVector<unsigned, 4> const& constant = seats;
    EXPECT_THROW((void)constant.at(4), std::out_of_range);
}

TEST(StaticVector, CopiesAreIndependent) {
    StaticVector<unsigned, 4> original;
    original.push_back(1);
    StaticVector<unsigned, 4> copy = original;
    copy.push_back(2);
    EXPECT_EQ(original.size(), 1u);
    EXPECT_EQ(copy.size(), 2u);
    original = copy;
    EXPECT_EQ(original.size(), 2u);
    EXPECT_EQ(original[1], 2u);
}

// Elements that own memory are copied, moved and destroyed one by one; the
// sanitizer build would report any leak or double free here.
TEST(StaticVector, ManagesElementsThatOwnMemory) {
    StaticVector<std::string, 3> words;
    // Forty characters exceed the buffer that common standard libraries keep inside a string, so
    // each element owns heap memory.
    words.push_back(std::string(40, 'a'));
    words.emplace_back(40, 'b');
    StaticVector<std::string, 3> copy(words);
    EXPECT_EQ(copy[1], std::string(40, 'b'));
    StaticVector<std::string, 3> moved(std::move(copy));
    EXPECT_EQ(moved[0], std::string(40, 'a'));
    StaticVector<std::string, 3> assigned;
    // Gives the target an element of its own, which the assignment has to replace and not append
    // to.
    assigned.push_back("x");
    assigned = words;
    EXPECT_EQ(assigned.size(), 2u);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.back(), std::string(40, 'b'));
    // Self-assignment must keep both elements; clearing the target before copying would lose them.
    assigned = assigned;
    EXPECT_EQ(assigned.size(), 2u);

    auto counter = std::make_shared<int>(0);
    {
        StaticVector<std::shared_ptr<int>, 2> owners;
        owners.push_back(counter);
        owners.push_back(counter);
        // The local pointer and the two elements make three owners.
        EXPECT_EQ(counter.use_count(), 3);
    }
    // Leaving the block destroys the vector, which must release both elements.
    EXPECT_EQ(counter.use_count(), 1);
}

} // namespace
