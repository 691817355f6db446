/*
 * Shows at most one accessory by switching the listed objects on and off, with selectedAccessory
 * remembering which one so that it can be hidden again.
 */
#include "characters/AccessoriesInfo.h"

#include <spdlog/spdlog.h>

#include "engine/core/CloneMap.h"

namespace hideseek {

// Points the copied refs at the clone's own objects; otherwise the clone would switch the
// original's accessories.
void AccessoriesInfo::OnCloned(const engine::CloneMap& map) {
    for (auto& a : accessories) map.RemapInPlace(a);
}

void AccessoriesInfo::EnableAccessory(int index) {
    // -1 is a valid request for none, so it is not logged.
    if (index < -1 || index >= static_cast<int>(accessories.size())) {
        spdlog::warn("AccessoriesInfo: accessory {} outside the {} of {}, none shown", index, accessories.size(),
                     gameObject().name);
        index = -1;
    }
    for (int i = 0; i < static_cast<int>(accessories.size()); ++i)
        if (accessories[static_cast<size_t>(i)]) accessories[static_cast<size_t>(i)]->SetActive(i == index);
    selectedAccessory = index;
}

void AccessoriesInfo::DisableSelectedAccessory() {
    if (selectedAccessory >= 0 && selectedAccessory < static_cast<int>(accessories.size()))
        if (auto& a = accessories[static_cast<size_t>(selectedAccessory)]) a->SetActive(false);
    selectedAccessory = -1;
}

}  // namespace hideseek
