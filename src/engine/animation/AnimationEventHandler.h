#pragma once
// Implemented by a component that wants every animation event of the Animator on its own object,
// without registering a listener per function name (and so also on copies made by Instantiate,
// which do not keep listeners). The component picks the events it cares about by functionName.
// Delivered whether the component is enabled or not, as the original engine does.
#include "engine/animation/AnimationEvent.h"

namespace engine {

class AnimationEventHandler {
public:
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;

protected:
    ~AnimationEventHandler() = default;
};

}  // namespace engine
