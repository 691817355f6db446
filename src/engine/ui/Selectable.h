#pragma once
// Base of the widgets the player can operate. Code may still change their values while they are
// not interactable; only what stands for the player's input (a click, a drag) is refused.
#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    // The player can operate it: interactable, and its object active with the widget enabled.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
