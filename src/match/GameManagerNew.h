#pragma once
#include "engine/core/Component.h"

namespace hideseek {

// Kept in the gameplay scene with no behaviour of its own.
class GameManagerNew : public engine::Component {};

}  // namespace hideseek
