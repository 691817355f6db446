/*
 * Each accessor returns its own function-local static event, created on first call and then
 * shared.
 */
#include "frontend/GameEventService.h"

namespace hideseek {

engine::Event<>& GameEventService::XRayReset() {
    static engine::Event<> event;
    return event;
}

engine::Event<>& GameEventService::UiNextLevelInit() {
    static engine::Event<> event;
    return event;
}

}  // namespace hideseek
