/*
 * Pins down how a move is represented: an empty collection is a pass, other collections are plays,
 * and the hash is part of the card mask. The text form is checked through a small helper that
 * dumps into a string.
 */
#include "TestCards.hpp"

#include "engine/thirteen/Action.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using engine::thirteen::Action;

std::string dumped(Action const& action) {
    std::ostringstream stream;
    action.dump(stream);
    return stream.str();
}

TEST(Action, PassIsTheEmptyCollection) {
    Action const pass = Action::createPassAction();
    EXPECT_EQ(pass.getType(), Action::Type::Pass);
    // The number behind the type is fixed as well, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(pass.getType()), 1);
    EXPECT_TRUE(pass.getCollection().isEmpty());
    EXPECT_EQ(pass.hash(), 0u);
    EXPECT_EQ(dumped(pass), "PASS");

    // A pass needs no factory: building from an empty collection gives the same type.
    Action const fromEmpty{engine::core::CardCollection()};
    EXPECT_EQ(fromEmpty.getType(), Action::Type::Pass);
    EXPECT_EQ(dumped(fromEmpty), "PASS");
}

TEST(Action, PlayHoldsItsCollection) {
    Action const play = Action::createPlayAction(test::cards("3s 4s"));
    EXPECT_EQ(play.getType(), Action::Type::Play);
    EXPECT_EQ(static_cast<int>(play.getType()), 0);
    EXPECT_EQ(play.getCollection(), test::cards("3s 4s"));
    EXPECT_EQ(dumped(play), "PLAY: 3\u2660 4\u2660");
}

TEST(Action, HashIsTheLowHalfOfTheMask) {
    // The Three of Spades is card 0, hence bit 0 and hash 1.
    EXPECT_EQ(Action::createPlayAction(test::cards("3s")).hash(), 1u);
    // The Jacks to Twos lie above the low 32 bits: the same hash as a pass.
    EXPECT_EQ(Action::createPlayAction(test::cards("Js")).hash(), 0u);
    // Cards 0, 4 and 8 set bits 0, 4 and 8, which is 0x111; the Jack, card 32, drops out.
    EXPECT_EQ(Action::createPlayAction(test::cards("3s 4s 5s Js")).hash(), 0x111u);
}

TEST(Action, CopiesByValue) {
    Action original = Action::createPlayAction(test::cards("9h"));
    Action copy = original;
    original = Action::createPassAction();
    EXPECT_EQ(copy.getCollection(), test::cards("9h"));
    EXPECT_EQ(original.getType(), Action::Type::Pass);
}

} // namespace
