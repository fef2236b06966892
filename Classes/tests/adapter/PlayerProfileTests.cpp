/*
 * Checks the six built-in opponent profiles and the text key that is derived from a profile's
 * name. The named constants are compared with the list of all profiles, and copies with changed
 * names show which parts of a profile follow the name.
 */
#include "adapter/PlayerProfile.h"

#include <gtest/gtest.h>

namespace {

using kartoval::PlayerProfile;

// Refers to the constant itself, so the checks read the built-in object and not a copy.
struct BuiltIn {
    const PlayerProfile& profile;
    const char* frame;
    const char* name;
};

TEST(PlayerProfile, TheSixBuiltInOpponents) {
    const BuiltIn builtIns[] = {
        {PlayerProfile::Player1, "avatar-1.png", "Brad"},
        {PlayerProfile::Player2, "avatar-2.png", "Kevin"},
        {PlayerProfile::Player3, "avatar-3.png", "Wayne"},
        {PlayerProfile::Player4, "avatar-4.png", "Jesse"},
        {PlayerProfile::Player5, "avatar-5.png", "Taylor"},
        {PlayerProfile::Player6, "avatar-6.png", "Emma"},
    };
    // Indices start at 0 while the constants start at 1: Player1 has index 0 and the key
    // "player_name_0".
    for (unsigned int index = 0; index < 6; ++index) {
        const BuiltIn& expected = builtIns[index];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(expected.profile.getIndex(), index);
        EXPECT_EQ(expected.profile.getSpriteFrameName(), expected.frame);
        EXPECT_EQ(expected.profile.getName(), expected.name);
        const PlayerProfile& listed = PlayerProfile::AllProfiles[index];
        EXPECT_EQ(listed.getIndex(), index);
        EXPECT_EQ(listed.getName(), expected.name);
        EXPECT_EQ(listed.getSpriteFrameName(), expected.frame);
        EXPECT_EQ(kartoval::getMultilingualNameKey(listed), "player_name_" + std::to_string(index));
    }
}

TEST(PlayerProfile, OnlyABuiltInNameExactlyHasATextKey) {
    // A name that differs in case or by a trailing space gets the text "null", not an empty key.
    EXPECT_EQ(kartoval::getMultilingualNameKey(PlayerProfile(PlayerProfile::Player1, "brad")),
              "null");
    EXPECT_EQ(kartoval::getMultilingualNameKey(PlayerProfile(0, "avatar-1.png", "Brad ")), "null");
    // The key follows the name, not the index.
    EXPECT_EQ(kartoval::getMultilingualNameKey(PlayerProfile(0, "avatar-1.png", "Emma")),
              "player_name_5");
}

TEST(PlayerProfile, ARenamedCopyKeepsItsIndexAndPicture) {
    PlayerProfile renamed(PlayerProfile::Player4, "Jo");
    EXPECT_EQ(renamed.getIndex(), 3u);
    EXPECT_EQ(renamed.getSpriteFrameName(), "avatar-4.png");
    EXPECT_EQ(renamed.getName(), "Jo");
    renamed.setName("Al");
    EXPECT_EQ(renamed.getName(), "Al");
    // Renaming the copy must leave the shared built-in profile as it was.
    EXPECT_EQ(PlayerProfile::Player4.getName(), "Jesse");
}

} // namespace
