#include "progression/DailyMissionUI.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hideseek {

void DailyMissionUI::Initialize(const MissionReward& r) {
    reward = r;
    // The window draws no sprites, so the amount always carries its unit's word.
    if (textReward) textReward->text = std::to_string(r.reward) + (r.unit == 1 ? " tickets" : " coins");
    if (imageReward) imageReward->sprite = r.sprite;
}

}  // namespace hideseek
