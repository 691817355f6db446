#pragma once
// Builds a procedural character model from a roster entry: a capsule (or box or round) body, a
// head sphere, eyes, an accessory, skates, a catch cage, the throwing hand with its ice gun, and the
// looks list the characters swap between. The root carries PlayerInfo, Animator, AnimationEventReceiver and AccessoriesInfo.
#include "content/RosterData.h"
#include "engine/core/GameObject.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace hideseek {

class MovementController;

class CharacterModelBuilder {
public:
    // Looks list entries, as MovementController::allNewMaterialsHandler indexes them.
    static constexpr int kLookNormal = 0;
    static constexpr int kLookPassingWall = 1;
    static constexpr int kLookHitInSeekerMode = 2;
    static constexpr int kLookXRay = 3;
    static constexpr int kLookInvisible = 4;

    // The model under `parent` (a root object when null), named after the entry.
    static engine::GameObject* Build(engine::Scene& scene, const content::CharacterData& data,
                                     engine::Transform* parent = nullptr);

    // A plain cage around a character standing on `parent`'s origin: a translucent box with a post
    // at each corner, `width` square and `height` tall (metres). Built active, without a collider.
    static engine::GameObject* BuildCage(engine::Scene& scene, engine::Transform& parent, float width, float height);
    // A flat translucent ring of `radius` metres on `parent`'s ground, built active.
    static engine::GameObject* BuildRadarRing(engine::Scene& scene, engine::Transform& parent, float radius);
    // A red exclamation mark floating `height` metres above `parent`'s origin: the sign over an
    // alerted seeker. Built hidden.
    // The radar the role-choosing arrow feels as it sweeps past a character: a trigger tagged
    // "RadarContainer" on the "ArrowSelect" layer whose first child, the circular sign, shows while
    // the arrow points at the character. Built active, the sign hidden.
    static engine::GameObject* BuildArrowRadar(engine::Scene& scene, engine::Transform& parent);
    static engine::GameObject* BuildAlertSign(engine::Scene& scene, engine::Transform& parent, float height);
    // The trap models a throwable hit shows on `character` (a mouse trap, a bear trap), hidden, each
    // put away `seconds` after it shows.
    static void BuildTrapModels(engine::Scene& scene, MovementController& character, float seconds);
    // The glowing streak a character leaves behind it on the ground (a computer hider shows it now
    // and then as a hint). Built active under `parent`; characters copy it as their trail.
    static engine::GameObject* BuildTrail(engine::Scene& scene, engine::Transform& parent);
    // A glowing ring of `radius` metres at `parent`'s feet, named `name`: the player's marker, the
    // seekers' red ring. Built active.
    static engine::GameObject* BuildMarkerRing(engine::Scene& scene, engine::Transform& parent, const char* name,
                                               float radius, const engine::Vector4& color);
    // An empty name label `height` metres above `parent`'s origin (engine::WorldLabel), built active.
    static engine::GameObject* BuildNameLabel(engine::Scene& scene, engine::Transform& parent, float height);
};

}  // namespace hideseek
