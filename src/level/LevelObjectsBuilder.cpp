/*
 * Builds a level's interactive objects from plain shapes and content tables: the effect pool, the
 * rescue cage and an arena's pickups. Templates hang under the `templates` object to be copied
 * later, while most pickups are built straight onto the arena's marker objects. BuildPool links
 * the two content tables, since a throwable's particle number tells which pool slots are impacts
 * and so get a flash and a floor ring. Content order matters: a throwable kind's position in its
 * table is its index in the model and tint lists, and a marker's position among its siblings pairs
 * it with its content entry.
 */
#include "level/LevelObjectsBuilder.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "characters/CharacterModelBuilder.h"
#include "content/PoolData.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/EscapeHider.h"
#include "characters/CharacterMaterial.h"
#include "content/ArenaData.h"
#include "content/ThrowablesData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "level/AssignColor.h"
#include "level/CoinCollectablesInit.h"
#include "level/Collectables.h"
#include "level/ItemsPooler.h"
#include "level/KeyRewardHandler.h"
#include "level/LootManager.h"
#include "level/LootPoints.h"
#include "level/PoolEffect.h"
#include "level/ThrownTrail.h"
#include "level/ThrowableInfo.h"
#include "level/ThrowableObject.h"
#include "level/ThrowablesRepeat.h"
#include "match/LoadPowerups.h"
#include "shared/GameLayers.h"

namespace hideseek {

namespace {

using engine::GameObject;
using engine::MeshRenderer;

constexpr float kCageWidth = 1.8f;   // metres: a character's capsule and a little room
constexpr float kCageHeight = 2.2f;

constexpr float kPickupRadius = 0.6f;  // m
constexpr int kHitEffectSlot = 12;     // the hit burst over a victim, in the thrown kind's colour
constexpr float kThrownRadius = 0.35f;  // m: the thrown object's hit trigger
constexpr float kBulletSpeed = 12.0f;   // m/s while a thrown object homes in

// The named looks of the level objects. Every pickup and effect takes its colour from here (or
// from the content), so a restyle of a look reaches every object that wears it.
CharacterMaterialPtr Look(const std::string& name) {
    static const std::vector<CharacterMaterial> looks{
        {"Coin", {1.0f, 0.84f, 0.1f, 1.0f}},
        {"Key", {0.95f, 0.75f, 0.2f, 1.0f}},
        {"PowerUp xray", {0.25f, 0.6f, 1.0f, 1.0f}},
        {"PowerUp invisible", {0.85f, 0.9f, 1.0f, 0.6f}},
        {"PowerUp speedbooster", {1.0f, 0.55f, 0.15f, 1.0f}},
        {"PowerUp PassingWall", {0.6f, 0.3f, 0.95f, 1.0f}},
        {"PowerUp base", {1.0f, 1.0f, 1.0f, 0.35f}},
        {"Hold bar", {0.3f, 0.95f, 0.4f, 1.0f}},
        {"Throwable pickup base", {0.95f, 0.95f, 0.95f, 0.4f}},
    };
    for (const CharacterMaterial& m : looks)
        if (m.name == name) return std::make_shared<const CharacterMaterial>(m);
    // An unknown name gives opaque magenta under the requested name, so a misspelt look shows up
    // in the level instead of failing.
    return std::make_shared<const CharacterMaterial>(CharacterMaterial{name, {1.0f, 0.0f, 1.0f, 1.0f}});
}

MeshRenderer* Shape(GameObject* go, MeshRenderer::Shape shape, const CharacterMaterialPtr& look,
                    const engine::Vector3& scale, const engine::Vector3& offset = engine::Vector3(0.0f)) {
    // The material is applied last, and only if there is one. Callers set look or shadowRadius on
    // the returned renderer, after the material has had its say.
    auto* r = go->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->scale = scale;
    r->offset = offset;
    if (look) look->ApplyTo(*r);
    return r;
}

MeshRenderer::Shape ShapeOf(content::BodyShape body) {
    switch (body) {
    case content::BodyShape::box: return MeshRenderer::Shape::Box;
    case content::BodyShape::capsule: return MeshRenderer::Shape::Capsule;
    case content::BodyShape::round: break;
    }
    return MeshRenderer::Shape::Sphere;
}

// One model of throwable kind `t`, sized and coloured from its content entry, shaped after its
// kind: a striped ball, a mouse trap, a bomb with a lit fuse, a bear trap's jaws, a slime bomb, an
// ice shard. Its pieces are children (the model carries no shape of its own), so SwitchMesh shows
// or hides them all.
GameObject* ThrowableModel(engine::Scene& scene, const content::ThrowableData& t, GameObject* parent) {
    GameObject* model = scene.CreateGameObject("Model " + t.name, &parent->transform());
    // Each size and offset below is a multiple of s, so a kind keeps its proportions when its
    // content size changes.
    const float s = t.size;
    const engine::Vector4 colour{t.color.x, t.color.y, t.color.z, 1.0f};
    const auto piece = [&](const char* name, MeshRenderer::Shape shape, const engine::Vector4& c, engine::Vector3 scale,
                           engine::Vector3 offset = engine::Vector3(0.0f)) {
        GameObject* go = scene.CreateGameObject(name, &model->transform());
        auto look = std::make_shared<const CharacterMaterial>(CharacterMaterial{"Throwable " + t.name + " " + name, c});
        return Shape(go, shape, look, scale, offset);
    };
    const engine::Vector4 white{0.97f, 0.97f, 0.97f, 1.0f};
    const engine::Vector4 dark{0.15f, 0.13f, 0.18f, 1.0f};
    const engine::Vector4 spark{1.0f, 0.85f, 0.3f, 1.0f};
    switch (t.type) {
    case ThrowAbleTypes::MouseTrap:
        piece("Plate", MeshRenderer::Shape::Box, colour, {s, s * 0.18f, s * 1.4f});
        piece("SnapBar", MeshRenderer::Shape::Box, {0.9f, 0.15f, 0.1f, 1.0f}, {s * 0.9f, s * 0.12f, s * 0.12f}, {0.0f, s * 0.15f, s * 0.35f});
        break;
    case ThrowAbleTypes::BearTrap:
        piece("Jaw", MeshRenderer::Shape::Cylinder, colour, {s, s * 0.15f, s});
        for (int i = 0; i < 6; ++i) {
            // Six teeth stand 60 degrees apart on a circle of radius 0.42 s, inside the jaw's
            // edge. With s = 0.5, tooth 1 is at 60 degrees: x = 0.21 * 0.5 = 0.105 and z = 0.21 *
            // 0.866 = 0.182.
            const float a = static_cast<float>(i) * engine::Mathf::PI / 3.0f;
            piece("Tooth", MeshRenderer::Shape::Cone, white, {s * 0.16f, s * 0.3f, s * 0.16f},
                  {s * 0.42f * std::cos(a), s * 0.18f, s * 0.42f * std::sin(a)});
        }
        break;
    case ThrowAbleTypes::Bomb:
    case ThrowAbleTypes::Bomb2:
        // The pieces are stacked upwards by their centres. With s = 0.4 the shell is at 0, the cap
        // at 0.2, the fuse at 0.272 and the glowing spark at 0.34.
        piece("Shell", MeshRenderer::Shape::Sphere, colour, engine::Vector3(s));
        piece("Cap", MeshRenderer::Shape::Cylinder, dark, {s * 0.35f, s * 0.1f, s * 0.35f}, {0.0f, s * 0.5f, 0.0f});
        piece("Fuse", MeshRenderer::Shape::Cylinder, {0.55f, 0.45f, 0.35f, 1.0f}, {s * 0.08f, s * 0.14f, s * 0.08f},
              {0.0f, s * 0.68f, 0.0f});
        piece("Spark", MeshRenderer::Shape::Sphere, spark, engine::Vector3(s * 0.28f), {0.0f, s * 0.85f, 0.0f})->look =
            MeshRenderer::Look::Glow;
        break;
    case ThrowAbleTypes::IceGun:
        piece("Shard", MeshRenderer::Shape::Capsule, colour, {s * 0.3f, s * 0.45f, s * 0.3f})->look = MeshRenderer::Look::Glow;
        piece("Frost", MeshRenderer::Shape::Sphere, {0.9f, 0.97f, 1.0f, 0.45f}, engine::Vector3(s * 0.7f))->look =
            MeshRenderer::Look::Glow;
        break;
    case ThrowAbleTypes::Simple:
    default:
        // Only this branch reads the content's shape; the kinds above have a fixed build. A type
        // without a case of its own also ends here.
        if (t.shape == content::BodyShape::round) {
            piece("Ball", MeshRenderer::Shape::Sphere, colour, engine::Vector3(s));
            // The stripe is 4 % wider than the ball, so that the band stands out of the surface
            // instead of being buried in it.
            piece("Stripe", MeshRenderer::Shape::Cylinder, white, {s * 1.04f, s * 0.2f, s * 1.04f});
        } else {
            piece("Body", ShapeOf(t.shape), colour,
                  t.shape == content::BodyShape::capsule ? engine::Vector3(s * 0.4f, s * 0.5f, s * 0.4f) : engine::Vector3(s));
        }
        break;
    }
    return model;
}

void Trigger(GameObject* go, float radius) {
    // The sphere is centred half a metre above the object's origin. With kPickupRadius it spans
    // heights from -0.1 to 1.1 m, enough to meet a character standing on the floor. Scenery is
    // excluded so that floors and walls do not set it off.
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    trigger->SetExcludeLayers(layers::Scenery);
    trigger->SetRadius(radius);
    trigger->SetCenter({0.0f, 0.5f, 0.0f});
}

GameObject* ThrownTemplate(engine::Scene& scene, const content::ThrowablesData& data, GameObject* templates) {
    GameObject* go = scene.CreateGameObject("Thrown object", &templates->transform());
    go->SetActive(false);  // copies are born inactive and wake in a character's hand
    go->SetLayer(layers::IgnoreRaycast);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* trigger = go->AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    trigger->SetExcludeLayers(layers::Scenery);
    trigger->SetRadius(kThrownRadius);
    auto* thrown = go->AddComponent<ThrowableObject>();
    thrown->mRigidBody = body;
    thrown->bulletSpeed = kBulletSpeed;
    // Every kind gets a model on the one thrown object, all hidden, so a copy can become any kind
    // by showing one of them. The models must stay the first children and in content order; a
    // child created before this loop would shift the indices.
    for (const content::ThrowableData& t : data.throwables) {
        GameObject* model = ThrowableModel(scene, t, go);
        auto* info = model->AddComponent<ThrowableInfo>();
        info->parent = go;
        info->animationParameter = t.animationParameter;
        // This is a pool slot number. BuildPool compares the same field with its slots to find
        // those that are impacts.
        info->particle = t.particle;
        info->type = t.type;
        info->offset = t.offset;
        info->bossOffset = t.bossOffset;
        model->SetActive(false);
        thrown->throwables.emplace_back(model);
    }
    // The trail comes after the models, whose child index is the throwable index: puffs from the
    // effect pool, a light shade of the kind's colour.
    GameObject* trail = scene.CreateGameObject("Trail", &go->transform());
    auto* puffs = trail->AddComponent<ThrownTrail>();
    // Each colour channel is squeezed into 0.3 to 1: 0 becomes 0.3, 0.5 becomes 0.65 and 1 stays
    // 1. The list runs in the same order as the models, so one index serves both.
    for (const content::ThrowableData& t : data.throwables)
        puffs->tints.emplace_back(0.7f * t.color.x + 0.3f, 0.7f * t.color.y + 0.3f, 0.7f * t.color.z + 0.3f, 1.0f);
    trail->SetActive(false);
    thrown->trailParticle = trail;
    return go;
}

// `drop`: for an impact (a throwable's effect on its victim, or the hit burst), how far above the
// floor it is shown; it then gets a flash and a ring on the floor, and bigger, brighter pieces.
GameObject* SlotTemplate(engine::Scene& scene, const content::PoolSlotData& slot, GameObject* templates,
                         std::optional<float> drop) {
    GameObject* go = scene.CreateGameObject("Pool " + slot.name, &templates->transform());
    auto* shape = go->AddComponent<MeshRenderer>();
    // The alpha of 0.85 is a starting value; auras and trails lower it to 0.35 further down and
    // the ticket raises it to 1.
    shape->color = {slot.color.x, slot.color.y, slot.color.z, 0.85f};
    shape->scale = engine::Vector3(slot.size);
    const bool splat = slot.prefab == "Splat";
    const bool ice = slot.prefab == "IceBlock";
    const bool flat = slot.prefab == "Ring" || slot.prefab == "Footprint" || splat;
    // These three get no PoolEffect below, so nothing built here ends their showing after a set
    // lifetime.
    const bool lasting = slot.prefab == "Trail" || slot.prefab == "Aura" || slot.prefab == "LootTicket";
    shape->shape = flat ? MeshRenderer::Shape::Cylinder
                   : slot.prefab == "LootTicket" || ice ? MeshRenderer::Shape::Box
                                                        : MeshRenderer::Shape::Sphere;
    // Flat looks are cylinders pressed to a 3 cm disc. For a puddle shown at height 1 the offset
    // set next puts the disc's centre at 1 - 0.97 = 0.03 m, just above the floor.
    if (flat) shape->scale.y = 0.03f;
    // A puddle is shown a metre up like the other impacts and lies on the floor under that point.
    if (splat) shape->offset = {0.0f, -0.97f, 0.0f};
    if (slot.prefab == "Aura" || slot.prefab == "Trail") shape->color.w = 0.35f;
    if (slot.prefab == "LootTicket") {
        // A ticket card standing on its edge; the player bumps into its solid box.
        shape->color.w = 1.0f;
        shape->scale = {slot.size, slot.size * 0.6f, 0.08f};
        shape->offset = {0.0f, 0.5f, 0.0f};
        auto* box = go->AddComponent<engine::BoxCollider>();
        // The box is as deep as the card is wide, far more than the drawn 0.08 m, so the card can
        // be bumped from its edge as well as from the front.
        box->SetSize({slot.size, 1.0f, slot.size});
        box->SetCenter({0.0f, 0.5f, 0.0f});
        go->AddComponent<LootManager>();
        shape->shadowRadius = slot.size * 0.5f;
    }
    // Only the hit burst changes colour with the thrown kind. Each renderer made for it below has
    // to be added to particleObjects as well, or it would keep the slot's colour while the rest
    // changes. For other slots `colour` is null, hence the repeated checks. It sits on the root
    // because RefreshPooledItems looks for it there.
    AssignColor* colour = slot.slot == kHitEffectSlot ? go->AddComponent<AssignColor>() : nullptr;
    if (colour) colour->particleObjects.emplace_back(shape);
    // Bursts and trails are lit balls facing the camera; rings and auras glow; ice is glass.
    if (slot.prefab == "Burst" || slot.prefab == "CoinBurst" || slot.prefab == "Trail" || slot.prefab == "TrailPuff")
        shape->look = MeshRenderer::Look::Sprite;
    if (slot.prefab == "Ring" || slot.prefab == "Aura") shape->look = MeshRenderer::Look::Glow;
    if (ice) shape->look = MeshRenderer::Look::Glass;
    // Lasting looks skip this whole block, so they have no flash, ring or blobs even when `drop`
    // is set.
    if (!lasting) {
        auto* effect = go->AddComponent<PoolEffect>();
        // A slot without a positive offDelay still needs an end for its animation, so it gets one
        // second.
        effect->lifetime = slot.offDelay > 0.0f ? slot.offDelay : 1.0f;
        effect->size = slot.size;
        effect->held = ice;
        if (ice) effect->startAlpha = 0.6f;
        // Blobs (drops, shards) that fly out of a burst, a puddle or breaking ice.
        const int blobs = slot.prefab == "Burst" || slot.prefab == "CoinBurst" ? 8 : splat || ice ? 6 : 0;
        const float rise = splat ? 0.25f : ice ? 0.6f : 0.45f;
        // The lower bound keeps the blobs of small effects visible. An impact of size 1 has pieces
        // of 0.32 and one of size 0.5 is held at 0.2 instead of 0.16; for other effects the same
        // sizes give 0.22 and 0.12.
        effect->pieceSize = drop ? std::max(0.2f, slot.size * 0.32f) : std::max(0.12f, slot.size * 0.22f);
        // This is the slot's colour moved 70 % towards white. It serves only as the far end of the
        // impact blobs' mix below.
        const engine::Vector3 bright = glm::mix(slot.color, engine::Vector3(1.0f), 0.7f);
        if (drop) {
            GameObject* flashObject = scene.CreateGameObject("Flash", &go->transform());
            MeshRenderer* flash = flashObject->AddComponent<MeshRenderer>();
            flash->shape = MeshRenderer::Shape::Sphere;
            flash->look = MeshRenderer::Look::Glow;
            // In the impact's own colour, a little lighter: a white flash is lost on a pale floor.
            flash->color = {glm::mix(slot.color, engine::Vector3(1.0f), 0.3f), 1.0f};
            effect->flash = flash;
            if (colour) colour->particleObjects.emplace_back(flash);
            // A glowing ring on the floor under the impact, wider than the burst.
            GameObject* ringObject = scene.CreateGameObject("Ring", &go->transform());
            // The ring hangs under an effect shown `drop` metres up, so that height is taken off
            // again. With a drop of 2 its local height is -1.95, with 1 it is -0.95; either way it
            // lies 5 cm above the floor.
            ringObject->transform().SetLocalPosition({0.0f, 0.05f - *drop, 0.0f});
            MeshRenderer* ring = ringObject->AddComponent<MeshRenderer>();
            ring->shape = MeshRenderer::Shape::Cylinder;
            ring->look = MeshRenderer::Look::Glow;
            ring->color = {slot.color, 0.95f};  // full colour: a pale ring vanishes on a pale floor
            ring->scale = {1.0f, 0.02f, 1.0f};
            effect->ring = ring;
            // Small impacts still get a ring 2 wide. Size 0.5 would give 1.1 and is raised to 2,
            // while size 1.2 gives 2.64.
            effect->ringSize = std::max(2.0f, slot.size * 2.2f);
            if (colour) colour->particleObjects.emplace_back(ring);
        }
        // With zero blobs, as for a plain ring, the loop is skipped, and so is the division by
        // `blobs`.
        for (int i = 0; i < blobs; ++i) {
            // The blobs are spread evenly around the circle: eight are 45 degrees apart, six are
            // 60.
            const float a = static_cast<float>(i) * 2.0f * engine::Mathf::PI / static_cast<float>(blobs);
            GameObject* blob = scene.CreateGameObject("Blob", &go->transform());
            MeshRenderer* piece = blob->AddComponent<MeshRenderer>();
            piece->shape = ice ? MeshRenderer::Shape::Box : MeshRenderer::Shape::Sphere;
            // This half-white tone lasts only for ice; the next line replaces it for the others.
            // There an impact's blob ends up 0.7 * 0.35 = 24.5 % of the way to white, so a channel
            // of 0.2 becomes 0.396, and other effects keep the pure slot colour.
            piece->color = {0.5f * slot.color.x + 0.5f, 0.5f * slot.color.y + 0.5f, 0.5f * slot.color.z + 0.5f, 1.0f};
            if (!ice) piece->color = {drop ? glm::mix(slot.color, bright, 0.35f) : slot.color, 1.0f};
            piece->look = ice ? MeshRenderer::Look::Glow : MeshRenderer::Look::Sprite;
            // A puddle's drops start at 1 - 0.8 = 0.2 m, a little above the disc they fly out of.
            if (splat) piece->offset = {0.0f, -0.8f, 0.0f};
            // Every second blob rises at 0.4 of the full slope, so the burst does not look like a
            // flat crown. For a burst that is 0.45 and 0.18 in turn. The horizontal part has
            // length 1, so the vector to normalise is never zero; blob 0 becomes about (0.91,
            // 0.41, 0).
            const float up = rise * (i % 2 == 0 ? 1.0f : 0.4f);
            // A piece and its direction share an index, so the two lists must grow together.
            effect->pieces.emplace_back(piece);
            effect->directions.push_back(glm::normalize(engine::Vector3(std::cos(a), up, std::sin(a))));
            if (colour) colour->particleObjects.emplace_back(piece);
        }
    }
    return go;
}

GameObject* Group(engine::Scene& scene, GameObject* arena, const std::string& path, const std::string& name) {
    // An arena without the marked group gets an empty one, under Points if that exists. Callers
    // can then add their component without a check, and the missing markers simply mean no
    // pickups.
    engine::Transform* g = arena->transform().Find(path);
    if (g) return &g->gameObject();
    engine::Transform* points = arena->transform().Find("Points");
    return scene.CreateGameObject(name, points ? points : &arena->transform());
}

std::vector<GameObject*> Children(GameObject* group) {
    // The result is a copied list, so a caller can create objects beneath the children while
    // walking it. A null group gives an empty list.
    std::vector<GameObject*> out;
    if (group)
        for (engine::Transform* c : group->transform().children()) out.push_back(&c->gameObject());
    return out;
}

void AddCoins(engine::Scene& scene, GameObject* arena, int coinValue) {
    GameObject* group = Group(scene, arena, "Points/Coins", "Coins");
    for (GameObject* coin : Children(group)) {
        Trigger(coin, kPickupRadius);
        // The visible coin is a child of its own, so it can be animated without moving the
        // trigger, which stays on the marker.
        GameObject* mesh = scene.CreateGameObject("Mesh", &coin->transform());
        mesh->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
        MeshRenderer* face = Shape(mesh, MeshRenderer::Shape::Cylinder, Look("Coin"), {0.4f, 0.05f, 0.4f});
        face->look = MeshRenderer::Look::Coin;
        face->shadowRadius = 0.22f;
        auto* c = coin->AddComponent<Collectables>();
        c->collectablesType = MyCollectables::coins;
        c->collectablesScore = coinValue;
        c->animatableMesh = mesh;
    }
    group->AddComponent<CoinCollectablesInit>()->selectedCollectable = MyCollectables::coins;
}

void AddKey(engine::Scene& scene, GameObject* arena, GameObject* templates) {
    engine::Transform* point = arena->transform().Find("Points/Key");
    // Unlike the groups, the key has no fallback: an arena without this marker has no key.
    if (!point) return;
    GameObject* key = &point->gameObject();
    Trigger(key, kPickupRadius);
    MeshRenderer* keyShape = Shape(key, MeshRenderer::Shape::Box, Look("Key"), {0.2f, 0.5f, 0.1f}, {0.0f, 0.6f, 0.0f});
    keyShape->look = MeshRenderer::Look::Coin;
    keyShape->shadowRadius = 0.25f;
    auto* handler = key->AddComponent<KeyRewardHandler>();
    // The handler hides its parent, so naming the marker itself takes shape, trigger and handler
    // away together.
    handler->parent = key;
    static const std::string kParticle = "Key particle";
    // The effect's template is looked up by name first, so several arenas built with the same
    // `templates` object share one instead of adding another each time.
    engine::Transform* made = templates->transform().Find(kParticle);
    GameObject* particle = made ? &made->gameObject() : nullptr;
    if (!particle) {
        particle = scene.CreateGameObject(kParticle, &templates->transform());
        Shape(particle, MeshRenderer::Shape::Sphere, Look("Key"), engine::Vector3(1.2f), {0.0f, 1.0f, 0.0f})->look =
            MeshRenderer::Look::Sprite;
        auto* effect = particle->AddComponent<PoolEffect>();
        effect->lifetime = 1.0f;
        effect->size = 1.2f;
    }
    handler->keyParticle = particle;
}

// One power-up pickup of kind `p` standing at slot `slot`.
GameObject* PowerUpPickup(engine::Scene& scene, GameObject* parent, PowerUps p, int slot, const engine::Vector3& at) {
    // The name also selects the icon's look. A new power-up needs a "PowerUp " entry in Look(), or
    // its icon comes out magenta.
    const std::string kind(NameOf(p));
    GameObject* go = scene.CreateGameObject("PowerUp " + kind, &parent->transform());
    go->transform().SetLocalPosition(at);
    Trigger(go, kPickupRadius);
    Shape(go, MeshRenderer::Shape::Cylinder, Look("PowerUp base"), {1.1f, 0.03f, 1.1f}, {0.0f, 0.03f, 0.0f})->look =
        MeshRenderer::Look::Glow;
    GameObject* icon = scene.CreateGameObject("Icon", &go->transform());
    icon->transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
    Shape(icon, MeshRenderer::Shape::Sphere, Look("PowerUp " + kind), engine::Vector3(0.55f))->shadowRadius = 0.3f;
    auto* c = go->AddComponent<Collectables>();
    c->collectablesType = MyCollectables::powerups;
    c->currentPowerUp = p;
    // This is the index into the loader's allPowerupsPosition and records which place the pickup
    // occupies.
    c->currentAllocatedPoint = slot;
    c->animatableMesh = icon;

    GameObject* bar = scene.CreateGameObject("LoadingBar", &go->transform());
    bar->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    c->loadingStrip = Shape(bar, MeshRenderer::Shape::Box, Look("Hold bar"), {0.05f, 0.12f, 0.12f});
    GameObject* fill = scene.CreateGameObject("Fill", &bar->transform());
    auto* image = fill->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    GameObject* label = scene.CreateGameObject("TimerTxt", &bar->transform());
    auto* text = label->AddComponent<engine::Text>();
    text->text = "3";
    // The bar is hidden once its parts are in place. The pickup keeps references to the bar, the
    // strip and the label, so none of them has to be searched for later.
    bar->SetActive(false);
    c->loadingObject = bar;
    c->TimerTxt = text;
    // The k-th hider pickup and the k-th seeker pickup stand on the same slot, so both sets start
    // hidden and must not be shown together.
    go->SetActive(false);
    return go;
}

void AddPowerUps(engine::Scene& scene, GameObject* arena, const content::ArenaData& data) {
    auto* loader = arena->AddComponent<LoadPowerups>();
    // Every slot starts as free; the last loop of this function marks those that the pickups take.
    for (GameObject* slot : Children(Group(scene, arena, "Points/PowerUpSlots", "PowerUpSlots")))
        loader->allPowerupsPosition.push_back({slot, false});
    GameObject* group = scene.CreateGameObject("PowerUps", &arena->transform());
    const auto place = [&](const std::vector<PowerUps>& list, std::vector<engine::Ref<GameObject>>& out) {
        // Power-ups beyond the number of slots are left out: five in the list and three slots make
        // three pickups.
        for (size_t k = 0; k < list.size() && k < loader->allPowerupsPosition.size(); ++k) {
            // The slot's local position is used again under the PowerUps group, so the pickup
            // stands on its slot only while both groups have the same origin and rotation.
            const engine::Vector3 at = loader->allPowerupsPosition[k].powerupPosition->transform().localPosition();
            out.emplace_back(PowerUpPickup(scene, group, list[k], static_cast<int>(k), at));
        }
    };
    place(data.hiderPowerUps, loader->hiderPowerUps);
    place(data.seekerPowerUps, loader->seekerPowerUps);
    // The two lists overlap on the first slots, so the longer one decides how many are taken, not
    // the sum. With two hider and three seeker power-ups on five slots, slots 0 to 2 are marked
    // and 3 and 4 stay free.
    const size_t held = std::max(data.hiderPowerUps.size(), data.seekerPowerUps.size());
    for (size_t k = 0; k < held && k < loader->allPowerupsPosition.size(); ++k) loader->allPowerupsPosition[k].allocated = true;
}

void AddThrowables(engine::Scene& scene, GameObject* arena, const content::ArenaData& data,
                   const content::ThrowablesData& kinds) {
    GameObject* group = Group(scene, arena, "Points/Throwables", "Throwables");
    // One ThrowablesRepeat exists per group number, made when a spot first asks for it. The list
    // is searched from the start, which is enough for a handful of groups.
    std::vector<std::pair<int, ThrowablesRepeat*>> repeats;
    const auto repeatOf = [&](int id) {
        for (auto& [g, r] : repeats)
            if (g == id) return r;
        GameObject* holder = scene.CreateGameObject("Respawn group " + std::to_string(id), &arena->transform());
        repeats.emplace_back(id, holder->AddComponent<ThrowablesRepeat>());
        return repeats.back().second;
    };
    const std::vector<GameObject*> spots = Children(group);
    for (size_t i = 0; i < spots.size(); ++i) {
        GameObject* spot = spots[i];
        Trigger(spot, kPickupRadius);
        Shape(spot, MeshRenderer::Shape::Cylinder, Look("Throwable pickup base"), {0.9f, 0.03f, 0.9f},
              {0.0f, 0.03f, 0.0f})->look = MeshRenderer::Look::Glow;
        auto* c = spot->AddComponent<Collectables>();
        c->collectablesType = MyCollectables::throwables;
        // Each spot carries a hidden model of every kind, in content order, so it can offer any of
        // them without building anything during play.
        for (const content::ThrowableData& t : kinds.throwables) {
            GameObject* model = ThrowableModel(scene, t, spot);
            model->transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
            model->SetActive(false);
            c->throwables.emplace_back(model);
        }
        // Spots are paired with content entries by position, and spots past the end of the content
        // join group 0. With four spots and two entries of group 1, spots 0 and 1 share group 1,
        // and 2 and 3 share group 0.
        ThrowablesRepeat* repeat = repeatOf(i < data.throwables.size() ? data.throwables[i].group : 0);
        // The link goes both ways: the group knows its spots, and each spot knows its group.
        repeat->gameplayThrowables.emplace_back(spot);
        c->throwableRepeat = repeat;
    }
    group->AddComponent<CoinCollectablesInit>()->selectedCollectable = MyCollectables::throwables;
}

}  // namespace

ItemsPooler* LevelObjectsBuilder::BuildPool(engine::Scene& scene, const content::PoolData& pool,
                                            const content::ThrowablesData& throwables, GameObject* templates) {
    GameObject* go = scene.CreateGameObject("ItemsPooler");
    // The pooler must stay inactive while its slots are described. It makes its copies once, on
    // first being enabled, so an active object would fill an empty table and never fill it again.
    go->SetActive(false);
    auto* pooler = go->AddComponent<ItemsPooler>();
    int slots = 0;
    // The table reaches up to the highest slot number, whatever the order of the content. Slots 0,
    // 3 and 12 give 13 entries, and the gaps keep no template. A negative number adds nothing here
    // and is skipped in the loop below.
    for (const content::PoolSlotData& s : pool.slots) slots = std::max(slots, s.slot + 1);
    pooler->poolerItems.resize(static_cast<size_t>(slots));
    for (const content::PoolSlotData& s : pool.slots) {
        if (s.slot < 0) continue;
        // The vector has its final size by now, so this reference holds. If two content entries
        // name the same slot, the later one replaces the earlier.
        PoolerItem& item = pooler->poolerItems[static_cast<size_t>(s.slot)];
        // The throwables' effects on the victim show a metre up, the hit burst two.
        std::optional<float> drop;
        if (s.slot == kHitEffectSlot) drop = 2.0f;
        for (const content::ThrowableData& t : throwables.throwables)
            if (t.particle == s.slot && s.slot != kHitEffectSlot) drop = 1.0f;
        item.itemPrefab = s.prefab == "ThrowableObject" ? ThrownTemplate(scene, throwables, templates)
                                                        : SlotTemplate(scene, s, templates, drop);
        item.maxLimit = s.maxLimit;
        item.autoDeactivate = s.autoDeactivate;
        item.offDelay = s.offDelay;
    }
    // Every slot is described now, so this activation is what makes the copies.
    go->SetActive(true);
    ThrowableObject::InstallCharacterHooks();
    return pooler;
}

GameObject* LevelObjectsBuilder::BuildCageTemplate(engine::Scene& scene, GameObject* templates) {
    GameObject* cage = CharacterModelBuilder::BuildCage(scene, templates->transform(), kCageWidth, kCageHeight);
    auto* box = cage->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    box->SetExcludeLayers(layers::Scenery);
    box->SetSize({kCageWidth, kCageHeight, kCageWidth});
    // Raising the box by half its height makes it run from the floor at 0 up to 2.2 m rather than
    // sink halfway into the ground.
    box->SetCenter({0.0f, kCageHeight * 0.5f, 0.0f});
    auto* rescue = cage->AddComponent<EscapeHider>();

    GameObject* label = scene.CreateGameObject("TimerTxt", &cage->transform());
    label->transform().SetLocalPosition({0.0f, kCageHeight + 0.4f, 0.0f});
    auto* text = label->AddComponent<engine::Text>();
    text->text = std::string(1, '3');
    rescue->TimerTxt = text;

    GameObject* bar = scene.CreateGameObject("LoadingBar", &cage->transform());
    bar->transform().SetLocalPosition({0.0f, kCageHeight + 0.2f, 0.0f});
    // The rescue component expects the fill image on the bar's first child, so nothing may be
    // added to the bar before this object.
    GameObject* fill = scene.CreateGameObject("Fill", &bar->transform());
    auto* image = fill->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    image->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->SetActive(false);
    rescue->loadingBar = bar;
    return cage;
}

void LevelObjectsBuilder::AddPickups(engine::Scene& scene, GameObject* arena, const content::ArenaData& data,
                                     const content::ThrowablesData& throwables, GameObject* templates) {
    if (!arena) return;
    AddCoins(scene, arena, data.coinValue);
    // A bonus arena offers coins and nothing else: no key, power-ups, throwables or tickets.
    if (data.kind == content::ArenaKind::bonus) return;
    AddKey(scene, arena, templates);
    AddPowerUps(scene, arena, data);
    AddThrowables(scene, arena, data, throwables);
    GameObject* tickets = Group(scene, arena, "Points/Tickets", "Tickets");
    // The component is added even when the group had to be created empty.
    tickets->AddComponent<LootPoints>();
}

}  // namespace hideseek
