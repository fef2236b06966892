#pragma once

// Chips: the twelve stakes of the betting tables, the short form of an
// amount shown on labels ("12.34K", "-5K", "+50K"), and the starting chips
// of the computer opponents.

#include <array>
#include <string>

namespace kartoval {

constexpr int StakeCount = 12;
// The suffixes of the short form, one per power of 1000.
constexpr const char* MoneySuffixes = "KMBTQ";

// By table index, 3 x (room - 1) + (table - 1), from 1000 to 5000000.
std::array<long long, StakeCount> getBettingMoneys();
// The stake of one table; an index outside 0 to 11 answers the smallest
// stake with a log line.
long long getBettingMoney(int index);

// Four significant digits at most, cut (not rounded) after the fourth,
// trailing zeros of the fraction dropped, and one suffix per power of 1000
// up to Q; amounts of 10^18 and more keep Q with more digits before it.
// Negative amounts get "-"; with showPlus others get "+", and 0 is "±0".
std::string formatMoney(long long amount, bool showPlus = false);
// A chip balance as its labels show it: the short form, and never below 0
// (the stored balance can be in the middle of a losing game, until the game
// over sets it back to 0).
std::string formatBalance(long long balance);

// The stake times a whole number from 30 to 70, drawn from the shared random
// generator; bounded to the range of long long.
long long generateInitialMoney(long long stake);

} // namespace kartoval
