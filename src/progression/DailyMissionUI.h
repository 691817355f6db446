#pragma once
// One mission's row on the daily missions panel.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "progression/Mission.h"

namespace engine {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace hideseek {

class DailyMissionUI : public engine::Component {
public:
    bool showRewardName = false;
    engine::Ref<engine::Text> textReward, textDescription, progressBarText;
    engine::Ref<engine::Image> imageReward;
    engine::Ref<engine::Slider> progressBar;
    engine::Ref<engine::GameObject> completionButton, completedCheck, taskContainer;
    engine::Ref<engine::Button> rewardedSkipBtn, rewardCollectBtn;
    engine::Ref<engine::GameObject> lootSprite, lootSpriteParent;
    MissionReward reward;

    // Shows the reward: its amount with the unit's word, and its sprite.
    void Initialize(const MissionReward& r);
};

}  // namespace hideseek
