#pragma once
#include <cstdint>

namespace engine {

// How a looping tween starts its next cycle.
enum class LoopType : uint8_t {
    Restart,      // back to the start value, forward again
    Yoyo,         // every other cycle plays backwards (same curve, reversed in time)
    // Each cycle starts where the last one ended (values shift by end - start). Values, moves,
    // scales and Euler-angle rotations only; the other shapes restart.
    Incremental,
};

}  // namespace engine
