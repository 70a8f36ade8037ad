#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Number conversions as the program's arithmetic defines them: a fraction becomes an integer by
// rounding half to even, and integer division rounds both operands that way, then truncates.
namespace platform {

inline std::int32_t CLng(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value); // default rounding mode: half to even
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// The "\" operator. Division by zero yields 0 rather than trapping.
inline std::int32_t IntDiv(double dividend, double divisor) {
    const std::int32_t a = CLng(dividend);
    const std::int32_t b = CLng(divisor);
    if (b == 0) return 0;
    if (b == -1)
        return a == std::numeric_limits<std::int32_t>::min()
                   ? std::numeric_limits<std::int32_t>::max()
                   : -a;
    return a / b; // C++ truncates toward zero
}

} // namespace platform
