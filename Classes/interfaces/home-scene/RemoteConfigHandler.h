#pragma once

// What the app does with a remote-configuration answer once it has been
// taken: the launch and home scenes run this on "ws_config_done".
//
// 1. The prompt. Status 0 asks for nothing; -1 is a server notice (the
//    answer's message and link); any other status compares the app's version
//    code with the version block's and, when they differ, prompts the update
//    (the block's link and must-update flag). A block without a version text
//    prompts nothing.
// 2. The pictures. Every picture of the announcements and then of the
//    promotions (ascending ids, ascending URLs) that is not in the cache is
//    downloaded.
//
// Each answer is handled once, whichever scenes listen: a second call for the
// same answer does nothing, so a prompt never shows twice. The last answer
// taken waits in `Config` until a scene that handles it is shown: the launch
// and home scenes call this also when they enter, so an answer that came
// before they listened (at once, or while the user sat at a table) is
// handled then. A scene that is not shown (the splash, which the next scene
// replaces within seconds with its dialogs, or a scene in a transition, whose
// dialogs would go with the transition) holds the prompt instead
// (`PromptPlacement::NextScene`); `showHeldRemotePrompt` shows it on the scene
// shown next. A newer answer replaces a held prompt. Main thread only.

namespace kartoval {

enum class PromptPlacement {
    RunningScene, // shown at once on the running scene
    NextScene,    // held for `showHeldRemotePrompt`
};

void handleRemoteConfig(PromptPlacement placement = PromptPlacement::RunningScene);

// Shows the prompt held for this scene, once; false when none is held.
bool showHeldRemotePrompt();
bool hasHeldRemotePrompt();

// Forgets the held prompt and which answer was handled (tests).
void resetRemoteConfigHandling();

} // namespace kartoval
