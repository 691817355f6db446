#pragma once
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Mathf.h"

namespace hideseek {

// Four floats worked on at once (one SIMD register where the machine has them), each lane exactly
// as the same operation on a lone float.
typedef float Float4 __attribute__((vector_size(16)));

// The ray directions of one vision-cone sweep relative to its facing: the sine and cosine of each
// step's offset, made when the opening or the step count changes and kept between frames. A ray's
// world direction is then its offset turned by the facing, with no sine or cosine per ray.
class ConeDirections {
public:
    // Ready for `steps` steps (steps + 1 rays) across `opening` degrees centred on the facing.
    void Prepare(float opening, int steps);
    int steps() const { return steps_; }
    // Horizontal unit direction of ray i for a facing whose sine and cosine are given.
    engine::Vector3 Along(int i, float sinFacing, float cosFacing) const {
        const float s = sin_[static_cast<size_t>(i)], c = cos_[static_cast<size_t>(i)];
        return {sinFacing * c + cosFacing * s, 0.0f, cosFacing * c - sinFacing * s};
    }
    // Rays i to i + 3 at once (i a multiple of 4; lanes past the last ray hold the facing): the x
    // and z of their Along directions, lane for lane the same floats.
    void Along4(int i, float sinFacing, float cosFacing, Float4& x, Float4& z) const {
        Float4 s, c;
        std::memcpy(&s, &sin_[static_cast<size_t>(i)], sizeof s);
        std::memcpy(&c, &cos_[static_cast<size_t>(i)], sizeof c);
        x = sinFacing * c + cosFacing * s;
        z = cosFacing * c - sinFacing * s;
    }
    // A number that grows with the angle of the direction (right, forward) = (u, w) from forward
    // towards the right over (-180, 180] degrees, without a trigonometric call: u / (|u| + w) ahead
    // (-1..1), carried on to +-2 behind. Its slope is between 0.5 and 1 per radian.
    static float PseudoAngle(float u, float w) {
        const float sum = std::fabs(u) + std::fabs(w);
        if (w >= 0.0f) return u / sum;
        return u >= 0.0f ? 2.0f - u / sum : -2.0f - u / sum;
    }
    // The rays' pseudo-angles, in ray order; ordered() when they never decrease (an opening of at
    // most a full turn), so that the rays within an interval of them are found by bisection.
    const std::vector<float>& pseudoAngles() const { return pseudo_; }
    bool ordered() const { return ordered_; }

private:
    float opening_ = 0.0f;
    int steps_ = -1;
    std::vector<float> sin_, cos_;  // padded to a multiple of 4 rays
    std::vector<float> pseudo_;
    bool ordered_ = false;
};

}  // namespace hideseek
