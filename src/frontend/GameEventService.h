#pragma once
// Game-wide events that components subscribe to while enabled: the x-ray reset of a level and the
// front end's next-level initialisation.
#include "engine/ui/Event.h"

namespace hideseek {

class GameEventService {
public:
    static engine::Event<>& XRayReset();
    static engine::Event<>& UiNextLevelInit();
};

}  // namespace hideseek
