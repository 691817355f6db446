#pragma once
// The selection arrow: spins, turns to the chosen character with a bounce, shakes, slides its
// shadow onto the target and raises OnCallbackArrowCycleEnd, which the match driver answers by
// starting the match in the chosen role.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/ui/Event.h"

namespace engine {
class Scene;
}

namespace hideseek {

class ArrowSelection : public engine::Component {
public:
    static engine::Event<> OnCallbackArrowCycleEnd;

    // The arrow as the scene holds it, inactive: a yellow arrow on a shadow, a sweep trigger as
    // long as `reach` metres that feels the characters' arrow radars, and its bursts.
    static ArrowSelection* Build(engine::Scene& scene, float reach);

    float duration = 1.0f;     // seconds per full turn
    float endduration = 1.0f;  // seconds to turn to the target
    engine::Ref<engine::GameObject> endTarget;
    int loopCycle = 5;
    int loopcounter = 0;
    engine::Ref<engine::GameObject> arrow_Shadow;
    engine::Ref<engine::GameObject> arrowBlow_Particle;
    engine::Ref<engine::GameObject> blow_Particle;
    engine::Ref<engine::GameObject> mesh_Parent;
    bool isLoopCompleted = false;
    bool isReachedEndPoint = false;
    engine::Vector3 default_Pos{0.0f};
    engine::Vector3 default_Scale{1.04f, 1.04f, 0.47f};
    engine::Ref<engine::GameObject> current_Radar;
    engine::Ref<engine::GameObject> _scaleupEffect;
    bool spinning = false;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Spin();
    void TurnToTarget();
    void Shake();
    void MoveShadow();
    void Finish();
    bool cycleDue_ = false;
};

}  // namespace hideseek
