#pragma once
// An on/off switch (haptics, sound). onValueChanged fires only on a real change.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    // What a click does: flips the switch when the player can operate it. True when taken.
    bool Click();

private:
    bool isOn_ = true;
};

}  // namespace engine
