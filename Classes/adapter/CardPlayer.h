#pragma once

// The seat adapter: the base of the table's seat nodes (the user's and the
// computer's). It sends the seat's plays, passes and search requests to the
// active controller of the controller manager, checks plays, lists the
// seat's moves, and turns the points changes of its seat into chips at the
// chosen table's stake, with an emotion over the seat.
//
// Every request goes to whatever controller is active when it is made. With
// no controller, or one that is not a Thirteen controller, nothing is sent
// and a play is not allowed; each such case is logged and the game goes on.

#include "adapter/PlayerProtocol.h"
#include "engine/thirteen/Action.hpp"
#include "engine/thirteen/PointMode.hpp"
#include "gui/thirteen/CardPlayerProtocol.hpp"
#include "gui/thirteen/ControllerListener.hpp"
#include "stage/math/Geometry.h"

#include <chrono>
#include <vector>

namespace stage {
class Node;
}

namespace engine::thirteen {
class ThirteenController;
}

namespace kartoval {

class CardPlayer : public PlayerProtocol,
                   public engine::thirteen::ControllerListener,
                   public engine::thirteen::CardPlayerProtocol {
public:
    // How long an emotion stays over the seat.
    static constexpr float EmotionSeconds = 3.0f;

    CardPlayer() = default;
    ~CardPlayer() override = default;

    void setProfile(const PlayerProfile& profile) override = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Shows the seat's chip balance.
    virtual void setMoney(long long balance) = 0;
    // A random emotion of the point over the emotion container.
    virtual void showEmotion(signed char point) const;
    virtual void setDebugEnabled(bool enabled) = 0;
    void registerEvents() override = 0;
    // Clears the seat's listeners.
    void unregisterEvents() override;
    bool isRegistered() override { return registered_; }
    virtual stage::Vec2 getDealingPosition() const = 0;
    // The node that emotion pictures are added to.
    virtual stage::Node* getEmotionContainer() const = 0;
    // The neutral placement (0, 1, 0, 0) for every card; seats that place
    // their cards answer with their own.
    engine::core::Transformation
    getCardTransformation(engine::core::Card const& card) const override;
    // State event 6: the seat's points changed by `change`; `points` (the
    // running total) is not used.
    virtual void onPointsChanged(unsigned int seat, float points, float change);
    // The chips a change of points is worth at the chosen table's stake, cut
    // toward zero and bounded to 64 bits; the mode does not change it.
    virtual long long getChangedMoney(float change, engine::thirteen::PointMode mode);
    // Shows the amount the seat won or lost; `gameGoesOn` is false once the
    // game is over.
    virtual void showChangedPoints(long long amount, bool gameGoesOn) = 0;

    void setWaitingDuration(std::chrono::milliseconds duration) { waitingDuration_ = duration; }
    void setThinkingDuration(std::chrono::milliseconds duration) { thinkingDuration_ = duration; }
    std::chrono::milliseconds getWaitingDuration() const { return waitingDuration_; }
    std::chrono::milliseconds getThinkingDuration() const { return thinkingDuration_; }

    void play(engine::core::CardCollection const& cards);
    void pass();
    // Asks the controller to compute this seat's move.
    void think();
    // Whether the cards may be played now; false, with a log line, when no
    // Thirteen controller is active.
    bool verify(engine::core::CardCollection const& cards) const;
    // The seat's moves in the current state (empty without a Thirteen controller).
    std::vector<engine::thirteen::Action> getLegalMoves() const;
    std::vector<engine::thirteen::Action> getPossibleMoves() const;

    engine::thirteen::PointMode getPointMode() const { return pointMode_; }

protected:
    void setRegistered(bool registered) { registered_ = registered; }
    void setPointMode(engine::thirteen::PointMode mode) { pointMode_ = mode; }

private:
    // The active controller as a Thirteen controller, or null with a log
    // line naming the request.
    engine::thirteen::ThirteenController* thirteenController(char const* request) const;
    // Whether the seat has a place at the table; logged when it has none.
    bool hasSeat(char const* request) const;
    // The amount shown for a change: the chips in count-card mode, else the
    // points; doubled for the user while double points are on.
    long long shownAmount(float change, long long money) const;

    std::chrono::milliseconds waitingDuration_{0};
    std::chrono::milliseconds thinkingDuration_{0};
    bool registered_ = false;
    engine::thirteen::PointMode pointMode_ = engine::thirteen::PointMode::CountCard;
};

} // namespace kartoval
