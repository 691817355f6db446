#pragma once
#include <cstdint>

namespace engine {

// How a rotate tween reaches its Euler-angle target.
enum class RotateMode : uint8_t {
    Fast,           // the shortest arc between the two orientations (never more than 180 degrees)
    FastBeyond360,  // the Euler angles themselves are interpolated, so 0 -> 720 on Y spins twice
};

}  // namespace engine
