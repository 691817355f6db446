/*
 * Turns the raw 64-bit output of one shared generator into ranges and points. Every draw advances
 * the same sequence, so adding or removing a call changes all later results until InitState is
 * called again.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void Random::InitState(uint64_t seed) { engine_.seed(seed); }

uint64_t Random::Next() { return engine_(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits first, since b - a can overflow int, as with -2000000000 and 2000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come up.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        // Points in the square's corners are redrawn, which keeps the density even over the disc.
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float len = std::sqrt(glm::dot(p, p));
        // Points almost at the centre are redrawn, because dividing by a tiny length would magnify
        // rounding error.
        if (len > 1e-4f) return p / len;
    }
}

}  // namespace engine
