// The stakes, the short money form and the opponents' starting chips.

#include "common/Money.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"

#include <gtest/gtest.h>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using kartoval::formatBalance;
using kartoval::formatMoney;

// The two ends of the range. kMin has no positive counterpart in a long long, so code that simply
// negates it would overflow.
constexpr long long kMin = std::numeric_limits<long long>::min();
constexpr long long kMax = std::numeric_limits<long long>::max();

struct FormatCase {
    long long amount;
    bool showPlus;
    const char* text;
};

// The amount is divided down to its suffix, rounded to three decimals, cut to five characters with
// the point counted, and stripped of trailing zeros. So 12345 is 12.345, cut to 12.34K, and 10000
// is 10.000, cut to 10.00 and shown as 10K. Rounding first is why 999999999 becomes 1000.000 and
// shows as 1000M, not as 1B.
TEST(FormatMoney, ShortForms) {
    const std::vector<FormatCase> cases = {
        {5, false, "5"},
        {999, false, "999"},
        {1000, false, "1K"},
        {1500, false, "1.5K"},
        {1999, false, "1.999K"},
        {12345, false, "12.34K"},
        {99999, false, "99.99K"},
        {123456, false, "123.4K"},
        {999999, false, "999.9K"},
        {1000000, false, "1M"},
        {1234567, false, "1.235M"}, // rounded to three decimals before the cut
        {2500000, false, "2.5M"},
        {999999999, false, "1000M"},
        {1000000000, false, "1B"},
        {5000000000000LL, false, "5T"},
        {1200000000000000LL, false, "1.2Q"},
        {1001, false, "1.001K"},
        {1010, false, "1.01K"},
        {10000, false, "10K"},
        {100500, false, "100.5K"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMoney(c.amount, c.showPlus), c.text) << c.amount;
    }
}

// A minus shows whatever showPlus says; the flag matters for zero and positive amounts. The sign
// does not count towards the five characters, so -1234567 keeps its three decimals.
TEST(FormatMoney, SignsAndZero) {
    const std::vector<FormatCase> cases = {
        {0, false, "0"},
        {0, true, "±0"},
        {-5000, false, "-5K"},
        {-5000, true, "-5K"},
        {50000, true, "+50K"},
        {-1, false, "-1"},
        {-1234567, false, "-1.235M"},
        {7, true, "+7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMoney(c.amount, c.showPlus), c.text) << c.amount << " " << c.showPlus;
    }
}

// Amounts below zero are shown as "0", and the others take the form that formatMoney gives.
TEST(FormatBalance, ADebtInTheMiddleOfAGameShowsAsNoChips) {
    EXPECT_EQ(formatBalance(-8000), "0");
    EXPECT_EQ(formatBalance(kMin), "0");
    EXPECT_EQ(formatBalance(0), "0");
    EXPECT_EQ(formatBalance(8000), "8K");
}

// Q is the last suffix, so the number before it may grow past 999: kMax is 9223.372 of them, cut
// to 9223Q. kMin has to give the same digits although its magnitude does not fit a long long.
TEST(FormatMoney, AmountsPastTheLastSuffixKeepItAndTheSmallestAmountIsBounded) {
    const std::vector<FormatCase> cases = {
        {999999999999999999LL, false, "1000Q"},
        {1000000000000000000LL, false, "1000Q"},
        {kMax, false, "9223Q"},
        {kMax, true, "+9223Q"},
        {kMin, false, "-9223Q"},
        {kMin + 1, false, "-9223Q"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatMoney(c.amount, c.showPlus), c.text) << c.amount;
    }
}

TEST(Stakes, TheTwelveTables) {
    const std::array<long long, 12> expected = {1000,   5000,   10000,  20000,   50000,   70000,
                                                100000, 200000, 500000, 1000000, 2000000, 5000000};
    EXPECT_EQ(kartoval::getBettingMoneys(), expected);
    for (int room = 1; room <= 4; ++room) {
        for (int table = 1; table <= 3; ++table) {
            // Rooms and tables count from 1 and the stakes from 0, three to a room: room 2, table
            // 1 is index 3, a stake of 20000, and room 4, table 3 is index 11, the last.
            const int index = 3 * (room - 1) + (table - 1);
            EXPECT_EQ(kartoval::getBettingMoney(index), expected[index]) << index;
        }
    }
}

TEST(Stakes, AnIndexOutsideTheTablesAnswersTheSmallestStakeWithALogLine) {
    for (int index : {-1, 12, 1000, std::numeric_limits<int>::min()}) {
        // Made anew for each index, so the count of one means one log line per call.
        stage::LogCapture log;
        EXPECT_EQ(kartoval::getBettingMoney(index), 1000) << index;
        EXPECT_EQ(log.lines().size(), 1u) << index;
    }
}

TEST(StartingChips, AWholeMultipleOfTheStakeFrom30To70) {
    // A fixed seed makes the draws the same on each run, so the check that all factors turn up
    // cannot fail by chance now and then.
    stage::seedRandom(13);
    for (long long stake : kartoval::getBettingMoneys()) {
        std::set<long long> factors;
        for (int i = 0; i < 2000; ++i) {
            const long long chips = kartoval::generateInitialMoney(stake);
            // Asserted first because the division below gives the true factor only when nothing is
            // left over.
            ASSERT_EQ(chips % stake, 0) << stake;
            factors.insert(chips / stake);
        }
        EXPECT_EQ(*factors.begin(), 30) << stake;
        EXPECT_EQ(*factors.rbegin(), 70) << stake;
        // From 30 to 70 with both ends included is 41 factors, so 2000 draws leave about 49 for
        // each if they are spread evenly.
        EXPECT_EQ(factors.size(), 41u) << stake; // every factor turns up
    }
}

// Even the smallest factor, 30, takes a tenth of the range to about three times its end, so the
// result is bounded whatever is drawn. Each bounded call logs one line.
TEST(StartingChips, AStakeTooLargeForTheFactorIsBounded) {
    stage::LogCapture log;
    EXPECT_EQ(kartoval::generateInitialMoney(kMax / 10), kMax);
    EXPECT_EQ(kartoval::generateInitialMoney(kMin / 10), kMin);
    EXPECT_EQ(log.lines().size(), 2u);
}

} // namespace
