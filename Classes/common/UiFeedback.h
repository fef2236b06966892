#pragma once

// What every button of a menu or dialog does first: the click (sound effect
// 0) through the audio service, and what screens report to analytics. Both
// do nothing while the service is missing.

#include <string>

namespace kartoval {

void playClickSound();
void trackScreen(const std::string& screenName);

} // namespace kartoval
