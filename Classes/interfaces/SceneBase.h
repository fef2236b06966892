#pragma once

// The base widget of a full-screen scene. It hides the developer console
// behind a tap sequence: ten touches ending in the 50 x 50 squares at the
// middle of the left and right window edges, left and right in turn, switch
// the console on for every scene of the process; the same ten switch it off.
// The flag lives in memory only, so every launch starts with the console
// hidden and nothing else can open it.
//
// The console's commands: "subscribe test channel" (nothing yet), "enable dev
// mode" and "disable dev mode" (data id 12), and "add money N" (N a 32-bit
// integer, possibly negative), which changes the user's chips in one read and
// write. The sum saturates: it never wraps past the largest balance and never
// goes below 0.

#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"
#include "stage/ui/Widget.h"

#include <array>
#include <cstdint>

namespace stage {
class EventListenerTouchOneByOne;
}
namespace ux {
class Console;
}

namespace kartoval {

class SceneBase : public stage::ui::Widget {
public:
    static constexpr float ZoneInset = 25;
    static constexpr float ZoneSize = 50;
    static constexpr unsigned SequenceLength = 10;
    static constexpr int ConsoleZOrder = 2147483647;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void updateConsole();
    void addConsole();
    void removeConsole();
    void subscribeTestTopic() {}

    // The tap-sequence step for a touch that ended at this world point.
    void onTapEnded(stage::Vec2 location);

    ux::Console* getConsole() const { return console_; }
    unsigned getSequencePosition() const { return sequencePosition_; }
    const std::array<stage::Vec2, 2>& getZones() const { return zones_; }
    const std::array<unsigned, SequenceLength>& getSequence() const { return sequence_; }

    static bool isConsoleEnabled();
    // Tests start each case with the console off.
    static void resetConsoleEnabled();

    // balance + amount, kept within 0 and the largest 64-bit balance.
    static long long addChipsSaturating(long long balance, std::int32_t amount);

private:
    bool isInZone(unsigned zone, stage::Vec2 location) const;

    ux::Console* console_ = nullptr;
    std::array<stage::Vec2, 2> zones_{};
    std::array<unsigned, SequenceLength> sequence_{};
    unsigned sequencePosition_ = 0;
    stage::RefPtr<stage::EventListenerTouchOneByOne> touchListener_;
};

} // namespace kartoval
