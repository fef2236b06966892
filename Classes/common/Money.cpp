/*
 * Holds the stake table and turns chip amounts into short label texts. formatMoney works on the
 * magnitude alone: it scales by thousands, prints, shortens, then adds the suffix and last the
 * sign, so that shorten sees only digits and a point. formatBalance is the same path with negative
 * balances raised to 0.
 */
#include "common/Money.h"

#include "stage/base/Log.h"
#include "stage/base/Random.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace kartoval {

namespace {

// Whole numbers that a double holds exactly, so the cast in getBettingMoneys loses nothing. The
// smallest must stay first, as getBettingMoney falls back to index 0.
constexpr std::array<double, StakeCount> kStakes = {
    1000, 5000, 10000, 20000, 50000, 70000, 100000, 200000, 500000, 1000000, 2000000, 5000000,
};

constexpr int kMaxDigits = 4;
constexpr int kSmallestFactor = 30;
constexpr int kLargestFactor = 70;

int digitCount(const std::string& text) {
    return static_cast<int>(text.size()) - (text.find('.') == std::string::npos ? 0 : 1);
}

// Cuts the digits after the fourth, then the fraction's trailing zeros and
// a point that has nothing after it.
void shorten(std::string& text) {
    while (digitCount(text) > kMaxDigits) {
        text.pop_back();
    }
    // Requiring a point protects the zeros of whole numbers: "500.000" is first cut to "500.0",
    // then loses "0" and "." and stops at "500".
    while (text.find('.') != std::string::npos && (text.back() == '.' || text.back() == '0')) {
        text.pop_back();
    }
}

} // namespace

std::array<long long, StakeCount> getBettingMoneys() {
    std::array<long long, StakeCount> stakes{};
    for (int i = 0; i < StakeCount; ++i) {
        stakes[i] = static_cast<long long>(kStakes[i]);
    }
    return stakes;
}

long long getBettingMoney(int index) {
    if (index < 0 || index >= StakeCount) {
        stage::logAt(stage::LogLevel::Warning, "Money: no table %d; the smallest stake answers",
                     index);
        index = 0;
    }
    return getBettingMoneys()[index];
}

std::string formatMoney(long long amount, bool showPlus) {
    if (amount == 0) {
        return showPlus ? "±0" : "0";
    }
    // Negating the amount itself would overflow for the smallest long long.
    double x = amount < 0 ? -static_cast<double>(amount) : static_cast<double>(amount);
    const int lastSuffix = static_cast<int>(std::strlen(MoneySuffixes));
    int suffix = 0;
    // For 5000000, x goes from 5000 to 5 and suffix ends at 2, which picks 'M' at index 1; suffix
    // 0 means no letter.
    while (x >= 1000 && suffix < lastSuffix) {
        x /= 1000;
        ++suffix;
    }
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.3f", x);
    std::string text = fixed;
    shorten(text);
    if (suffix > 0) {
        text += MoneySuffixes[suffix - 1];
    }
    if (amount < 0) {
        return "-" + text;
    }
    return showPlus ? "+" + text : text;
}

std::string formatBalance(long long balance) {
    return formatMoney(balance < 0 ? 0 : balance, false);
}

long long generateInitialMoney(long long stake) {
    std::uniform_int_distribution<int> factor(kSmallestFactor, kLargestFactor);
    long long chips = 0;
    // The factor includes both 30 and 70, so a stake of 5000 gives 150000 to 350000. It is
    // positive, hence an overflow goes in the direction of the stake's sign.
    if (__builtin_mul_overflow(stake, static_cast<long long>(factor(stage::randomEngine())),
                               &chips)) {
        stage::logAt(stage::LogLevel::Warning, "Money: starting chips at stake %lld are bounded",
                     stake);
        return stake < 0 ? std::numeric_limits<long long>::min()
                         : std::numeric_limits<long long>::max();
    }
    return chips;
}

} // namespace kartoval
