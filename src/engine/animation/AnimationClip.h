#pragma once
#include <vector>

#include "engine/animation/AnimationEvent.h"

namespace engine {

// The timeline of one animator state. Only its length and events matter to the game: the pose
// itself is the renderer's business.
struct AnimationClip {
    float length = 1.0f;  // seconds, > 0
    bool loop = false;    // a clip that does not loop holds its last frame and fires nothing more
    std::vector<AnimationEvent> events;  // in time order (FromJson sorts them)
};

}  // namespace engine
