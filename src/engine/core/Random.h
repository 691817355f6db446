#pragma once
#include <cstdint>
#include <random>

#include "engine/core/Mathf.h"

namespace engine {

// The game's one source of randomness, so a seed replays a match exactly. The mapping from the
// generator's bits to ranges is our own (not the standard distributions, whose output differs
// between standard libraries).
class Random {
public:
    static void InitState(uint64_t seed);
    // [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // [a, b], either order.
    static float Range(float a, float b);
    // [0, 1]
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();

private:
    static uint64_t Next();
    static inline std::mt19937_64 engine_{0x5eed5eedULL};
};

}  // namespace engine
