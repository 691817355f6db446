#pragma once
// Places the power-up pickups of the chosen role when the match starts, and moves a pickup to a
// free slot when its power-up has run. Each arena copy carries its own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

struct PowerupsAllocation {
    engine::Ref<engine::GameObject> powerupPosition;
    bool allocated = false;
};

class LoadPowerups : public engine::Component {
public:
    static LoadPowerups* instance;

    std::vector<engine::Ref<engine::GameObject>> hiderPowerUps;
    std::vector<engine::Ref<engine::GameObject>> seekerPowerUps;
    int powerUpsCount = 3;
    std::vector<PowerupsAllocation> allPowerupsPosition;
    int currentPosition = 0;

    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

    void HiderPowerUpsInit();
    void SeekerPowerUpsInit();
    void PoweupsAllocation(engine::GameObject* powerup);

private:
    void Place(const std::vector<engine::Ref<engine::GameObject>>& list);
};

}  // namespace hideseek
