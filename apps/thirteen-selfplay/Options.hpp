#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace selfplay {

// Who plays a seat: the tree search through the controller's `think`, a
// uniformly random legal move, or the lowest legal play.
enum class SeatKind { Search, Random, Greedy };

char const* nameOf(SeatKind kind);

struct Options {
    unsigned games = 1;
    std::chrono::milliseconds budget{100}; // thinking per move
    std::uint32_t seed = 1;                // of the deals and of the random seats
    std::array<SeatKind, 4> seats{SeatKind::Search, SeatKind::Search, SeatKind::Search,
                                  SeatKind::Search};
    bool watch = false;                     // print every move, paced like the table
    std::chrono::milliseconds waiting{400}; // the table's waiting time, for the pacing
};

// Reads the command line; nothing when it is malformed (with an error text)
// or asks for help (with an empty error text).
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

char const* usage();

} // namespace selfplay
