#pragma once
// Checked integer arithmetic in the programs' own widths: a result that
// leaves 16 or 32 bits raises error 6 (overflow) instead of wrapping.

#include "RuntimeError.h"

#include <cstdint>
#include <limits>

namespace platform {

// Raises error 6; apart, so that the checks stay small enough to inline.
[[noreturn]] void RaiseOverflow();

template <typename T>
constexpr T fit(long long v)
{
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) [[unlikely]]
        RaiseOverflow();
    return static_cast<T>(v);
}

constexpr int16_t to16(long long v) { return fit<int16_t>(v); }
constexpr int32_t to32(long long v) { return fit<int32_t>(v); }

constexpr int16_t add16(long long a, long long b) { return to16(a + b); }
constexpr int16_t sub16(long long a, long long b) { return to16(a - b); }
constexpr int16_t mul16(long long a, long long b) { return to16(a * b); }
constexpr int32_t add32(long long a, long long b) { return to32(a + b); }
constexpr int32_t sub32(long long a, long long b) { return to32(a - b); }
constexpr int32_t mul32(long long a, long long b) { return to32(a * b); }

} // namespace platform
