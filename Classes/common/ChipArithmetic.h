#pragma once

// Chip amounts are signed 64-bit and never wrap: a sum or a product that
// would leave the range stops at its end, and an amount computed in floating
// point is cut toward zero into the range (a value that is not a number is 0).

#include <cmath>
#include <limits>

namespace kartoval {

inline long long addChips(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b < 0 ? std::numeric_limits<long long>::min()
                     : std::numeric_limits<long long>::max();
    }
    return sum;
}

inline long long multiplyChips(long long amount, long long factor) {
    long long product = 0;
    if (__builtin_mul_overflow(amount, factor, &product)) {
        return (amount < 0) != (factor < 0) ? std::numeric_limits<long long>::min()
                                            : std::numeric_limits<long long>::max();
    }
    return product;
}

inline long long chipsFromDouble(double amount) {
    if (std::isnan(amount)) {
        return 0;
    }
    // 2^63 is exact as a double; every double below it converts without overflow.
    constexpr double limit = 9223372036854775808.0;
    if (amount >= limit) {
        return std::numeric_limits<long long>::max();
    }
    if (amount <= -limit) {
        return std::numeric_limits<long long>::min();
    }
    return static_cast<long long>(std::trunc(amount));
}

} // namespace kartoval
