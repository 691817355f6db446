#include "level/AutoDestroy.h"

#include <spdlog/spdlog.h>

#include "engine/core/Scene.h"

namespace hideseek {

void AutoDestroy::DestroyMyself() { scene().Destroy(&gameObject()); }

// Procedural assets are owned by the objects that use them, so they go with the object.
void AutoDestroy::OnDestroy() { spdlog::debug("AutoDestroy: {} released", gameObject().name); }

}  // namespace hideseek
