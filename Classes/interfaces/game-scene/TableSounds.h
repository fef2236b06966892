#pragma once

// The table's sound effects through the audio service; silent while the
// service is missing (tests without audio, the tools).

#include "services/AudioInterface.h"

#include <vector>

namespace kartoval {

void playTableSound(SoundEffect effect);
void playRandomTableSound(const std::vector<SoundEffect>& effects);

} // namespace kartoval
