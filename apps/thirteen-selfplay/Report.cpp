/*
 * Collects the results of finished games and prints them, one line per game and a summary at the
 * end. add spreads a game over tallies kept per seat kind and appends its decision times to one
 * common list. printSummary then turns each tally into a share of first places with its interval,
 * and the list into mean, median and worst time. printGame reads only the record it is given and
 * the seat kinds, so it does not depend on add.
 */
#include "Report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

namespace selfplay {

using engine::thirteen::PlayerRanking;

// Works on fractions, not percentages. For 5 of 10, p is 0.5, the centre stays 0.5 and half is
// about 0.263, giving 0.237 to 0.763. For 0 of 10 the interval still reaches up to about 0.278,
// where a plain normal interval would shrink to nothing. No trials gives zeros, which avoids
// dividing by zero.
Share wilsonInterval(unsigned successes, unsigned trials) {
    if (trials == 0) {
        return {};
    }
    double const z = 1.959963984540054;
    double const n = trials;
    double const p = successes / n;
    double const centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    double const half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {p, centre - half, centre + half};
}

// Freezing others or winning instantly counts as a first place too; both the tallies and the
// "wins" line of the watched game rely on this.
bool isFirstPlace(PlayerRanking ranking) {
    return ranking == PlayerRanking::First || ranking == PlayerRanking::FirstWithFreeze ||
           ranking == PlayerRanking::InstantWinner;
}

namespace {

char const* rankingName(PlayerRanking ranking) {
    switch (ranking) {
    case PlayerRanking::None:
        return "playing";
    case PlayerRanking::First:
        return "first";
    case PlayerRanking::Second:
        return "second";
    case PlayerRanking::Third:
        return "third";
    case PlayerRanking::Last:
        return "last";
    case PlayerRanking::InstantWinner:
        return "instant-winner";
    case PlayerRanking::InstantLoser:
        return "instant-loser";
    case PlayerRanking::FirstWithFreeze:
        return "first-freezing";
    case PlayerRanking::Frozen:
        return "frozen";
    case PlayerRanking::FrozenCompensating:
        return "frozen-paying";
    }
    return "?";
}

// Dividing by a double keeps the fraction: 1500 microseconds become 1.5.
double milliseconds(std::chrono::microseconds duration) {
    return duration.count() / 1000.0;
}

// An empty list gives 0, so a game without timed decisions prints 0.0 ms.
double mean(std::vector<std::chrono::microseconds> const& durations) {
    if (durations.empty()) {
        return 0;
    }
    auto const total =
        std::accumulate(durations.begin(), durations.end(), std::chrono::microseconds(0));
    return milliseconds(total) / static_cast<double>(durations.size());
}

} // namespace

void Report::add(GameRecord const& game) {
    ++games_;
    for (std::size_t seat = 0; seat < seats_.size(); ++seat) {
        // Seats of the same kind share a tally, which starts at zero when first looked up. With
        // four search seats, one game adds four seat-games to a single tally.
        Tally& tally = tallies_[seats_[seat]];
        ++tally.seatGames;
        tally.firstPlaces += isFirstPlace(game.rankings[seat]) ? 1 : 0;
        tally.points += game.points[seat];
    }
    decisions_.insert(decisions_.end(), game.decisions.begin(), game.decisions.end());
}

void Report::printGame(std::ostream& out, unsigned number, GameRecord const& game) const {
    char line[512];
    int length = std::snprintf(line, sizeof line, "game %u:", number);
    for (std::size_t seat = 0; seat < seats_.size(); ++seat) {
        // length is the offset of the terminator, so each piece continues the line where the last
        // one stopped.
        length += std::snprintf(line + length, sizeof line - length, " %zu %s %s %+g%s", seat,
                                nameOf(seats_[seat]), rankingName(game.rankings[seat]),
                                game.points[seat], seat + 1 < seats_.size() ? "," : "");
    }
    std::snprintf(line + length, sizeof line - length, "; %u moves; decision %.1f ms (%zu)",
                  game.moves, mean(game.decisions), game.decisions.size());
    out << line << '\n';
}

void Report::printSummary(std::ostream& out) const {
    char line[256];
    std::snprintf(line, sizeof line, "summary: %u games\n", games_);
    out << line;
    // The map is ordered by enumerator, so the rows come as search, random, greedy, and a kind
    // without a seat has no row.
    for (auto const& [kind, tally] : tallies_) {
        Share const share = wilsonInterval(tally.firstPlaces, tally.seatGames);
        std::snprintf(line, sizeof line,
                      "  %-6s %5u first places in %5u seat-games: %5.1f%% (95%% interval "
                      "%.1f%% to %.1f%%), mean points %+.2f\n",
                      nameOf(kind), tally.firstPlaces, tally.seatGames, 100 * share.value,
                      100 * share.low, 100 * share.high,
                      tally.seatGames ? tally.points / tally.seatGames : 0.0);
        out << line;
    }
    if (not decisions_.empty()) {
        // Sorts a copy, as the method is const. The median is the element at half the size, so of
        // four times it is the third, without averaging the middle two.
        auto sorted = decisions_;
        std::sort(sorted.begin(), sorted.end());
        std::snprintf(line, sizeof line,
                      "  decisions: %zu, mean %.1f ms, median %.1f ms, worst %.1f ms\n",
                      sorted.size(), mean(sorted), milliseconds(sorted[sorted.size() / 2]),
                      milliseconds(sorted.back()));
        out << line;
    }
}

} // namespace selfplay
