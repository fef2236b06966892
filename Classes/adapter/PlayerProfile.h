#pragma once

// A seat's face at the table: the profile's number, its avatar's sprite frame
// and the name shown. The six built-in opponents are fixed for the life of
// the program; saved games store only a profile's number and take the rest
// from the built-in list.

#include <array>
#include <string>

namespace kartoval {

class PlayerProfile {
public:
    PlayerProfile(unsigned int index, std::string spriteFrameName, std::string name);
    PlayerProfile(const PlayerProfile&) = default;
    PlayerProfile& operator=(const PlayerProfile&) = default;
    // A copy under another name.
    PlayerProfile(const PlayerProfile& profile, std::string name);

    void setName(std::string name) { name_ = std::move(name); }
    unsigned int getIndex() const { return index_; }
    const std::string& getSpriteFrameName() const { return spriteFrameName_; }
    const std::string& getName() const { return name_; }

    static const PlayerProfile Player1;
    static const PlayerProfile Player2;
    static const PlayerProfile Player3;
    static const PlayerProfile Player4;
    static const PlayerProfile Player5;
    static const PlayerProfile Player6;
    // Entry i is the profile with index i.
    static const std::array<PlayerProfile, 6> AllProfiles;

private:
    unsigned int index_;
    std::string spriteFrameName_;
    std::string name_;
};

// The text key of a built-in name, compared exactly; "null" for any other.
std::string getMultilingualNameKey(const PlayerProfile& profile);

} // namespace kartoval
