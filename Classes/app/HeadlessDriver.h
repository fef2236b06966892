#pragma once

// Drives the running app without a person: a script of taps, keys and waits
// on the virtual clock (frames of 1/60 s), with screenshots at named steps.
// One command a line; "#" starts a comment:
//
//     wait 2.5            run frames for 2.5 s of virtual time
//     frames 3            run three frames
//     tap 240 138         a touch down and up at a design point (origin lower left)
//     press btnReceive    a tap at the centre of the topmost shown node of that name,
//                         where the last frame drew it
//     key back            the back key
//     shot home           save the next drawn frame as <shots>/home.png
//     background          the app goes to the background (and `foreground` back)
//     chips               prints "chips <balance>"
//     set-chips 5000000   sets the user's chips (a long session that must not run out)
//     time first-frame    prints the wall-clock milliseconds since the driver was made
//     memory              prints the process's resident memory
//     expect-chips 50000  fails unless the user's chips are exactly this
//     expect-dialogs 1    fails unless this many dialogs are open
//     wait-turn 60        runs frames until the user's seat is to move or the game is
//                         over (at most 60 s)
//     play-hinted 600     plays the user's seat to the game's end (at most 600 s):
//                         at each turn the first hinted play, its cards tapped and
//                         the play button pressed, or the pass button without one
//                         (taps land where the last frame drew the cards and buttons)
//
// A failed expectation or an unknown command stops the run with a message.

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace kartoval {

// The folder of the save file for a headless run: the one given, or else a
// fresh temporary folder of its own, so that a run never reads or claims the
// user's real save; the temporary folder goes, with what the run wrote in it,
// when this does.
class HeadlessDataFolder {
public:
    explicit HeadlessDataFolder(const std::string& given);
    ~HeadlessDataFolder();
    HeadlessDataFolder(const HeadlessDataFolder&) = delete;
    HeadlessDataFolder& operator=(const HeadlessDataFolder&) = delete;

    // Ends in "/"; empty when no temporary folder could be made.
    const std::string& path() const { return path_; }
    bool isTemporary() const { return temporary_; }

private:
    std::string path_;
    bool temporary_ = false;
};

class HeadlessDriver {
public:
    static constexpr float FrameSeconds = 1.0f / 60;

    struct Command {
        std::string verb;
        std::vector<std::string> arguments;
        int line = 0;
    };

    // Null hooks do nothing (background and foreground).
    struct Hooks {
        std::function<void()> background;
        std::function<void()> foreground;
    };

    HeadlessDriver(std::string shotsFolder, Hooks hooks, std::ostream& out);

    // The script's commands; false (with `error()`) on a line it cannot read.
    bool parse(const std::string& script);
    // Runs every command in order; false at the first that fails.
    bool run();
    bool run(const Command& command);

    const std::vector<Command>& commands() const { return commands_; }
    const std::string& error() const { return error_; }

    static void runFrames(int count);
    static void tap(float x, float y);

private:
    bool fail(const Command& command, const std::string& why);
    bool shoot(const std::string& name);

    std::string shotsFolder_;
    Hooks hooks_;
    std::ostream& out_;
    std::vector<Command> commands_;
    std::string error_;
    std::chrono::steady_clock::time_point started_;
};

} // namespace kartoval
