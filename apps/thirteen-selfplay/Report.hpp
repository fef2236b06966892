/*
 * Declares the record of one game and the Report that sums such records up. A caller fills a
 * GameRecord, passes it to add, and asks for the summary after the last game.
 */
#pragma once

#include "Options.hpp"
#include "engine/thirteen/PlayerRanking.hpp"

#include <array>
#include <chrono>
#include <map>
#include <ostream>
#include <vector>

namespace selfplay {

// What one game left behind.
struct GameRecord {
    // Indexed by seat, like points and the seat kinds in Report.
    std::array<engine::thirteen::PlayerRanking, 4> rankings{};
    std::array<float, 4> points{};
    // Passes count as moves too.
    unsigned moves = 0;
    std::vector<std::chrono::microseconds> decisions; // from `think` to the move, search seats
};

// A share with its 95% Wilson score interval.
struct Share {
    // All three are fractions from 0 to 1; the summary multiplies them by 100.
    double value = 0;
    double low = 0;
    double high = 0;
};

Share wilsonInterval(unsigned successes, unsigned trials);

bool isFirstPlace(engine::thirteen::PlayerRanking ranking);

class Report {
public:
    explicit Report(std::array<SeatKind, 4> seats) : seats_(seats) {}

    void add(GameRecord const& game);
    void printGame(std::ostream& out, unsigned number, GameRecord const& game) const;
    void printSummary(std::ostream& out) const;

private:
    struct Tally {
        unsigned seatGames = 0;
        // Never more than seatGames, as a seat adds at most one per game.
        unsigned firstPlaces = 0;
        double points = 0;
    };

    std::array<SeatKind, 4> seats_;
    std::map<SeatKind, Tally> tallies_;
    unsigned games_ = 0;
    std::vector<std::chrono::microseconds> decisions_;
};

} // namespace selfplay
