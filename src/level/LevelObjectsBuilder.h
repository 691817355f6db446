#pragma once
// Turns the level-object content into scene templates: the shared effect pool (one template per
// slot of pool.json, the thrown object with a model per throwable kind in slot 0), the cage every
// hider copies for the time it is caught, and the pickups of an arena template.
namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace hideseek::content {
struct PoolData;
struct ThrowablesData;
struct ArenaData;
}  // namespace hideseek::content

namespace hideseek {

class ItemsPooler;

class LevelObjectsBuilder {
public:
    // An active pooler object holding its copies. Bursts, rings and footprints swell and fade while
    // out; the trail, aura and loot ticket stay as they are until given back. Also makes the
    // characters arm themselves from slot 0.
    static ItemsPooler* BuildPool(engine::Scene& scene, const content::PoolData& pool,
                                  const content::ThrowablesData& throwables, engine::GameObject* templates);
    // The cage template under `templates` (kept inactive): the see-through cage, its rescue trigger
    // with an EscapeHider, the self-release label and the bar.
    static engine::GameObject* BuildCageTemplate(engine::Scene& scene, engine::GameObject* templates);
    // The pickups on an arena template built by ArenaBuilder: coins, the key, the power-up pickups of
    // both roles with their LoadPowerups, the throwable pickups with their respawn groups and the
    // loot-ticket spots. Each level copy brings its own.
    static void AddPickups(engine::Scene& scene, engine::GameObject* arena, const content::ArenaData& data,
                           const content::ThrowablesData& throwables, engine::GameObject* templates);
};

}  // namespace hideseek
