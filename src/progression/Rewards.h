#pragma once
// What a chest button shows for one prize kind: the prize object and its label.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace hideseek {

struct Rewards {
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::Text> rewardedText;
};

}  // namespace hideseek
