/*
 * Builds the profiles, defines the six built-in ones and derives the text key of a name. The array
 * holds copies of the six members, and the key lookup walks that array.
 */
#include "adapter/PlayerProfile.h"

namespace kartoval {

PlayerProfile::PlayerProfile(unsigned int index, std::string spriteFrameName, std::string name)
    : index_(index), spriteFrameName_(std::move(spriteFrameName)), name_(std::move(name)) {}

PlayerProfile::PlayerProfile(const PlayerProfile& profile, std::string name)
    : PlayerProfile(profile) {
    // The number and the avatar stay those of the copied profile.
    name_ = std::move(name);
}

const PlayerProfile PlayerProfile::Player1{0, "avatar-1.png", "Brad"};
const PlayerProfile PlayerProfile::Player2{1, "avatar-2.png", "Kevin"};
const PlayerProfile PlayerProfile::Player3{2, "avatar-3.png", "Wayne"};
const PlayerProfile PlayerProfile::Player4{3, "avatar-4.png", "Jesse"};
const PlayerProfile PlayerProfile::Player5{4, "avatar-5.png", "Taylor"};
const PlayerProfile PlayerProfile::Player6{5, "avatar-6.png", "Emma"};
// Defined after the six members in this source, so they are built first.
const std::array<PlayerProfile, 6> PlayerProfile::AllProfiles{
    {Player1, Player2, Player3, Player4, Player5, Player6}};

std::string getMultilingualNameKey(const PlayerProfile& profile) {
    // The name decides, not the number: any profile named like Player6 gets "player_name_5", even
    // if its own index is 0, and a renamed built-in profile gets "null".
    for (const PlayerProfile& builtIn : PlayerProfile::AllProfiles) {
        if (builtIn.getName() == profile.getName()) {
            return "player_name_" + std::to_string(builtIn.getIndex());
        }
    }
    return "null";
}

} // namespace kartoval
