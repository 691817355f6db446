#pragma once
// Turns the level-object content into scene templates: the shared effect pool (one template per
// slot of pool.json) and the cage every hider copies for the time it is caught.
namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace hideseek::content {
struct PoolData;
}

namespace hideseek {

class ItemsPooler;

class LevelObjectsBuilder {
public:
    // An active pooler object holding its copies. Bursts, rings and footprints swell and fade while
    // out; the trail, aura and loot ticket stay as they are until given back; the thrown-object
    // slot is filled by the throwables.
    static ItemsPooler* BuildPool(engine::Scene& scene, const content::PoolData& pool, engine::GameObject* templates);
    // The cage template under `templates` (kept inactive): the see-through cage, its rescue trigger
    // with an EscapeHider, the self-release label and the bar.
    static engine::GameObject* BuildCageTemplate(engine::Scene& scene, engine::GameObject* templates);
};

}  // namespace hideseek
