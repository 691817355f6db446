#pragma once
// The shared pool of effect objects (bursts, rings, the thrown objects), addressed by slot number.
// Copies are made once, when the pooler first becomes active; callers place and activate what
// they take, and slots marked autoDeactivate take their copies back by themselves.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "level/PoolerItem.h"

namespace hideseek {

class ItemsPooler : public engine::Component {
public:
    static ItemsPooler* Instance;  // the first pooler made; a later one does not replace it

    std::vector<PoolerItem> poolerItems;  // indexed by slot number; a slot without a template is empty

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // A free copy of slot `index`, inactive and unplaced; nothing when the slot is empty or unknown.
    engine::GameObject* AvailableItem(int index);
    // Gives a copy back; a full slot ignores it.
    void ReturnToPool(int index, engine::GameObject* item);

    // Recolours the free copies of a slot that carry an AssignColor.
    void RefreshPooledItems(int poolerIndex);

    // The slot's template shown one unit above or below a point, as the rewards and releases do.
    static void ShowEffect(int index, const engine::Vector3& position);

private:
    engine::Coroutine ReturnLater(int index, engine::Ref<engine::GameObject> item, float delay);
    bool filled_ = false;
};

}  // namespace hideseek
