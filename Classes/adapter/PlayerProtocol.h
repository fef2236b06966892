#pragma once

// A holder of one seat's profile. Empty until the first setProfile.

#include "adapter/PlayerProfile.h"

#include <memory>

namespace kartoval {

class PlayerProtocol {
public:
    virtual ~PlayerProtocol() = default;

    // Keeps a copy of the profile in place of the one held.
    virtual void setProfile(const PlayerProfile& profile) {
        profile_ = std::make_unique<PlayerProfile>(profile);
    }
    // The profile held, or null before the first setProfile.
    const PlayerProfile* getProfile() const { return profile_.get(); }

private:
    std::unique_ptr<PlayerProfile> profile_;
};

} // namespace kartoval
