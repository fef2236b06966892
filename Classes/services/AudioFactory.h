#pragma once

// Makes the audio service by its type number.

#include "services/AudioInterface.h"

#include <memory>

namespace kartoval {

class AudioFactory {
public:
    enum Type : int { None = 0, Common = 1 };

    // Type 1 gives the game's audio service; any other, nothing.
    static std::unique_ptr<AudioInterface> create(int type);
};

} // namespace kartoval
