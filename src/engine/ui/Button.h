#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class CloneMap;

class Button : public Selectable {
public:
    Event<> onClick;
    Ref<Text> label;  // optional; the caption the drawer shows

    // What a click does: calls the listeners in order. A button that is not interactable, or whose
    // object is inactive or which is disabled, ignores the click. True when the click was taken.
    bool Invoke();

    void OnCloned(const CloneMap& map) override;
};

}  // namespace engine
