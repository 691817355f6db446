#pragma once
#include <vector>

#include "engine/core/Mathf.h"

namespace hideseek {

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

private:
    float opening_ = 0.0f;
    int steps_ = -1;
    std::vector<float> sin_, cos_;
};

}  // namespace hideseek
