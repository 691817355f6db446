#pragma once
// The radar ring around a character: while running it catches opponents that stay inside its
// trigger volume and shows two displays (the ring and its sweep). The match and the character
// stop it, blind it and show or hide its displays.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class MovementController;

class RadarHandler : public engine::Component {
public:
    engine::Ref<engine::GameObject> radarDisplay;  // the ring
    engine::Ref<engine::GameObject> radarSweep;    // the sweep
    bool isStop = true;      // no catches while set
    bool isStarted = false;  // StartRadar ran this level
    // Raised with the caught character before the catcher's TargetAcquired.
    std::vector<std::function<void(MovementController&)>> onCaught;

    void StartRadar();
    void StopRadar();
    void ShowDisplays(bool show);
    // A computer hider inside the radar of a running player seeker is caught: its StopAgent,
    // then the owner's TargetAcquired. Nothing while stopped, for the same side or a caught one.
    bool TryCatch(MovementController& target);
    MovementController* Owner() const;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace hideseek
