#pragma once

#include "Options.hpp"
#include "Report.hpp"
#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/Seats.hpp"
#include "gui/thirteen/ControllerListener.hpp"
#include "gui/thirteen/ThirteenController.hpp"

#include <chrono>
#include <optional>
#include <ostream>
#include <random>
#include <unordered_map>

namespace selfplay {

// Four computer seats at a table without a screen. Each frame dispatches the
// controller's queued events and ticks the scheduler, as the table's control
// panel does; every turn event is answered by the seat it names: a search
// seat asks the controller to think, the others send a play or pass command.
class SelfPlay : public engine::thirteen::ControllerListener {
public:
    SelfPlay(Options const& options, std::ostream& out);
    ~SelfPlay() override;

    // Plays the games, one continued deal after another, and returns the report.
    Report run();

    void registerEvents() override;
    bool isRegistered() override { return registered_; }
    void unregisterEvents() override;

private:
    using Clock = std::chrono::steady_clock;
    using Hands = engine::thirteen::Array<engine::core::CardCollection>;

    engine::thirteen::ThirteenController& controller() const;
    Hands nextHands();
    void playOneGame();
    void frame(std::chrono::milliseconds elapsed);
    void dispatchPaced(std::chrono::milliseconds elapsed);

    void onDeal(unsigned seat, Hands const& hands);
    void onTurn(unsigned seat);
    void onMove(unsigned seat, engine::core::CardCollection const& played);
    void onFinished(unsigned seat, engine::thirteen::PlayerRanking ranking);
    void onGameOver();

    Options options_;
    std::ostream& out_;
    std::mt19937 deals_;
    std::mt19937 random_;
    bool registered_ = false;
    bool gameOver_ = false;
    GameRecord game_;
    std::optional<Clock::time_point> thinkingSince_;
    std::unordered_map<unsigned, std::chrono::milliseconds> countdowns_;
};

} // namespace selfplay
