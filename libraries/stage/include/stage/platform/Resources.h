#pragma once

#include <string>

namespace stage {

// Where a program's resources are, found from the program itself so that a
// built, installed or moved program finds them without absolute paths:
//
//   <prefix>/bin/<program>
//   <prefix>/resources/stage/   the platform layer's own (its default font)
//   <prefix>/resources/game/    what the game loads (the file layer's
//                               default resource root)
//
// The resources folder is, first to last: the one set in code
// (`setResourcesFolder`, for tests), the environment variable
// STAGE_RESOURCE_ROOT, then "../resources/" from the executable's folder.
// Paths end in "/". Safe from any thread.

// The folder holding "stage/" and "game/".
std::string resourcesFolder();
// Overrides the folder in code; empty goes back to the environment and the
// executable's place.
void setResourcesFolder(const std::string& path);
// A file of the platform layer's own resources, e.g. "fonts/DejaVuSans.ttf".
std::string stageResourcePath(const std::string& relative);
// The folder of the game's resources.
std::string gameResourcesFolder();
// The folder the running executable is in.
std::string executableFolder();

} // namespace stage
