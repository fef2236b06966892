/*
 * Turns the command line into an Options value and supplies the words for the seat kinds.
 * parseOptions walks the arguments once, starting from the defaults, and hands each value to a
 * small parser that reports success as a bool. A failure drops the half-filled options and leaves
 * a message in the error text. Flags are applied in order, so a later one overrides an earlier
 * one, as with --opponents followed by --seats.
 */
#include "Options.hpp"

#include <charconv>
#include <cstring>
#include <string_view>

namespace selfplay {

// parseKind compares against these same words, so changing one changes both the reports and what
// the command line accepts.
char const* nameOf(SeatKind kind) {
    switch (kind) {
    case SeatKind::Search:
        return "search";
    case SeatKind::Random:
        return "random";
    case SeatKind::Greedy:
        return "greedy";
    }
    return "?";
}

char const* usage() {
    return "usage: thirteen-selfplay [--games N] [--budget MS] [--seed S]\n"
           "                         [--opponents search|random|greedy]\n"
           "                         [--seats K,K,K,K] [--watch] [--waiting MS] [--help]\n"
           "  --games N       games to play, each a continued deal (default 1)\n"
           "  --budget MS     thinking time of a search seat per move (default 100)\n"
           "  --seed S        seed of the deals and of the random seats (default 1)\n"
           "  --opponents K   seat 0 searches, seats 1 to 3 play as K\n"
           "  --seats K,...   the four seats' kinds, for example search,greedy,random,random\n"
           "  --watch         print every move, paced like the table\n"
           "  --waiting MS    the table's waiting time that paces --watch (default 400)\n"
           "  --help          this text\n";
}

namespace {

// The number must use up the whole text: "12" passes, while "12x", an empty text, a leading plus
// or a value too large for T fails. The range is given by pointer and length, so the view needs no
// terminator.
template <class T>
bool parseNumber(std::string_view text, T& value) {
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseKind(std::string_view text, SeatKind& kind) {
    for (SeatKind candidate : {SeatKind::Search, SeatKind::Random, SeatKind::Greedy}) {
        if (text == nameOf(candidate)) {
            kind = candidate;
            return true;
        }
    }
    return false;
}

bool parseSeats(std::string_view text, std::array<SeatKind, 4>& seats) {
    for (std::size_t seat = 0; seat < seats.size(); ++seat) {
        auto const comma = text.find(',');
        bool const last = seat + 1 == seats.size();
        // A comma must be absent exactly at the fourth seat. With "search,greedy" the second name
        // has no comma and fails; with five names the fourth still has one and fails. Seats before
        // the failure are already written, which does no harm as parseOptions then discards its
        // options.
        if ((comma == std::string_view::npos) != last ||
            not parseKind(text.substr(0, comma), seats[seat])) {
            return false;
        }
        text.remove_prefix(last ? text.size() : comma + 1);
    }
    return true;
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        std::string_view const flag = argv[index];
        if (flag == "--watch") {
            options.watch = true;
            continue;
        }
        if (flag == "--help") {
            // The empty text is how the caller tells a request for help from a malformed line.
            error.clear();
            return std::nullopt;
        }
        // The flags without a value were handled above, so from here on each one needs a following
        // argument, and this is checked before the flag's name is.
        if (index + 1 >= argc) {
            error = "missing value after " + std::string(flag);
            return std::nullopt;
        }
        std::string_view const value = argv[++index];
        bool ok = true;
        if (flag == "--games") {
            ok = parseNumber(value, options.games);
        } else if (flag == "--budget" || flag == "--waiting") {
            long long milliseconds = 0;
            // Zero is accepted, a negative time is not. The assignment below happens even on
            // failure, but the check of ok after the chain then throws the options away.
            ok = parseNumber(value, milliseconds) && milliseconds >= 0;
            (flag == "--budget" ? options.budget : options.waiting) =
                std::chrono::milliseconds(milliseconds);
        } else if (flag == "--seed") {
            ok = parseNumber(value, options.seed);
        } else if (flag == "--opponents") {
            SeatKind kind = SeatKind::Random;
            ok = parseKind(value, kind);
            options.seats = {SeatKind::Search, kind, kind, kind};
        } else if (flag == "--seats") {
            ok = parseSeats(value, options.seats);
        } else {
            error = "unknown option " + std::string(flag);
            return std::nullopt;
        }
        if (not ok) {
            error = "bad value for " + std::string(flag) + ": " + std::string(value);
            return std::nullopt;
        }
    }
    return options;
}

} // namespace selfplay
