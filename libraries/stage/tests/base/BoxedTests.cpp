// Boxed values and the array and dictionary of engine objects: what they
// hold, who keeps it alive, and the calls they refuse.

#include "stage/base/Boxed.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using stage::Array;
using stage::Dictionary;
using stage::RefPtr;

// Frees what the frame's pool holds, as the director does at a frame's end.
void endFrame() {
    stage::AutoreleasePool::getInstance().clear();
}

// The boxes are autoreleased and nobody else holds them, so they live until the pool is cleared at
// the end.
TEST(Boxed, EachBoxHoldsItsValue) {
    EXPECT_EQ(stage::Integer::create(-7)->getValue(), -7);
    EXPECT_EQ(stage::Float::create(1.5f)->getValue(), 1.5f);
    EXPECT_EQ(stage::Double::create(0.1)->getValue(), 0.1);
    EXPECT_TRUE(stage::Bool::create(true)->getValue());
    EXPECT_EQ(stage::String::create("é \"x\"")->getValue(), "é \"x\"");
    endFrame();
}

TEST(BoxedArray, KeepsItsObjectsInOrderAndAliveUntilRemoved) {
    const RefPtr<Array> array = Array::create();
    auto* first = stage::Integer::create(1);
    auto* second = stage::String::create("two");
    array->addObject(first);
    array->addObject(second);
    array->addObject(first); // the same object twice is two entries
    // Drops the pool's references, so the counts below show only what the array holds.
    endFrame();
    ASSERT_EQ(array->count(), 3u);
    // One reference for each of its two entries.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(array->getObjectAtIndex(1), second);
    // An index past the end gives null.
    EXPECT_EQ(array->getObjectAtIndex(3), nullptr);
    std::vector<stage::Ref*> walked;
    for (const RefPtr<stage::Ref>& object : *array) {
        walked.push_back(object.get());
    }
    EXPECT_EQ(walked, (std::vector<stage::Ref*>{first, second, first}));

    // Keeps the string alive once the array has released it; without this, reading its count below
    // would touch a destroyed object.
    const RefPtr<stage::String> kept(second);
    array->removeObjectAtIndex(1);
    // An index out of range changes nothing, so the count below is still 2.
    array->removeObjectAtIndex(7); // nothing there
    EXPECT_EQ(second->getReferenceCount(), 1u);
    EXPECT_EQ(array->count(), 2u);
    array->removeAllObjects();
    EXPECT_TRUE(array->empty());
}

TEST(BoxedDictionary, OneObjectPerKeyInAscendingKeyOrder) {
    const RefPtr<Dictionary> dictionary = Dictionary::create();
    // Held from outside, so its count can still be read after the dictionary has let it go.
    const RefPtr<stage::Integer> replaced = stage::Integer::create(1);
    dictionary->setObject(replaced.get(), "b");
    dictionary->setObject(stage::Bool::create(false), "a");
    dictionary->setObject(stage::Integer::create(2), "b");
    endFrame();
    // Only the local RefPtr is left: the pool was cleared, and the second object set under "b"
    // took this one's place.
    EXPECT_EQ(replaced->getReferenceCount(), 1u) << "the replaced object is let go";
    // "b" was set first, yet the keys come out sorted.
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"a", "b"}));
    // Lookups return the common base type, so the caller has to cast to reach the value.
    auto* b = dynamic_cast<stage::Integer*>(dictionary->objectForKey("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getValue(), 2);
    EXPECT_EQ(dictionary->objectForKey("c"), nullptr);
    dictionary->removeObjectForKey("a");
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_EQ(dictionary->begin()->first, "b");
}

// A null object is logged and skipped, so neither container ever has to hold one.
TEST(BoxedContainers, RefuseNullAndReleaseWhatTheyHoldWhenTheyGo) {
    stage::LogCapture log;
    const RefPtr<stage::Double> held = stage::Double::create(2.5);
    {
        const RefPtr<Array> array = Array::create();
        const RefPtr<Dictionary> dictionary = Dictionary::create();
        array->addObject(nullptr);
        dictionary->setObject(nullptr, "k");
        EXPECT_TRUE(array->empty());
        EXPECT_TRUE(dictionary->empty());
        EXPECT_TRUE(log.contains("array: a null object is not added"));
        EXPECT_TRUE(log.contains("dictionary: a null object is not set"));
        array->addObject(held.get());
        dictionary->setObject(held.get(), "k");
        // Nesting adds a second owner for the dictionary: it outlives its own RefPtr at the end of
        // the block and goes when the array does.
        array->addObject(dictionary.get());
        endFrame();
        // One reference each for the local RefPtr, the array and the dictionary; the pool's own is
        // gone.
        EXPECT_EQ(held->getReferenceCount(), 3u);
    }
    // Destroying the array releases the dictionary, which in turn releases the number.
    EXPECT_EQ(held->getReferenceCount(), 1u);
}

} // namespace
