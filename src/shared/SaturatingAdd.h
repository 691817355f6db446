#pragma once
// Counts that grow by adding (coins, tickets, mission progress, the level's coin score): at the
// int limits they stay at the limit instead of wrapping round to the other end.
#include <limits>

namespace hideseek {

inline int SaturatingAdd(int value, long long change) {
    const long long sum = static_cast<long long>(value) + change;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace hideseek
