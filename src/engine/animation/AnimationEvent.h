#pragma once
#include <string>

namespace engine {

// A call a clip makes at a moment of its timeline (the catch clip's "DisableMovement" when the
// catcher grabs, "EnableMovement" when it lets go). Receivers pick it up by functionName and read
// whichever argument that function takes.
struct AnimationEvent {
    float time = 0.0f;  // seconds from the start of the clip, within [0, length]
    std::string functionName;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
};

}  // namespace engine
