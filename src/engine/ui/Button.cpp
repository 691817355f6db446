#include "engine/ui/Button.h"

#include "engine/core/CloneMap.h"

namespace engine {

bool Button::Invoke() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnCloned(const CloneMap& map) { map.RemapInPlace(label); }

}  // namespace engine
