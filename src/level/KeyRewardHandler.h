#pragma once
// The level's key: the player's character takes it by touch. At most one key counts per level and
// at most three are held; the key vanishes either way. A level whose key was already taken (saved
// "LevelKey" 1, or taken earlier in this match) shows none.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class KeyRewardHandler : public engine::Component {
public:
    static constexpr float kParticleSeconds = 10.0f;

    engine::Ref<engine::GameObject> keyParticle;  // template of the effect shown at the player
    engine::Ref<engine::GameObject> parent;       // the key's root

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::GameObject* Root() { return parent ? parent.get() : &gameObject(); }
};

}  // namespace hideseek
