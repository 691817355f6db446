/*
 * Assembles characters and the things attached to them from primitive meshes, with sizes and
 * colours taken from content data and fixed ratios. Build makes the pieces first, then stores
 * pointers to them in PlayerInfo, AccessoriesInfo and CharacterPose on the model's root, so that
 * they can be recoloured, shown and moved later. The other methods hang props under a given
 * parent, such as a cage, a radar, traps or a name label. The alert sign, the traps and the arrow
 * radar's ring start inactive and have to be switched on.
 */
#include "characters/CharacterModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "characters/AccessoriesInfo.h"
#include "characters/AnimationEventReceiver.h"
#include "characters/CharacterAnimator.h"
#include "characters/CharacterMaterial.h"
#include "characters/CharacterPose.h"
#include "characters/MovementController.h"
#include "characters/PlayerInfo.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "level/DisableThrowable.h"
#include "engine/render/MeshRenderer.h"
#include "shared/GameLayers.h"
#include "engine/render/WorldLabel.h"

namespace hideseek {

namespace {

using engine::MeshRenderer;
using engine::Vector3;
using engine::Vector4;

// The see-through flag follows the shader, while passingWalls keeps its default of false; an
// Invisible material made here therefore draws as Ghost, not Mixed.
CharacterMaterialPtr Material(std::string name, Vector3 rgb, float alpha, ShaderType shader) {
    auto m = std::make_shared<CharacterMaterial>();
    m->name = std::move(name);
    m->color = Vector4(rgb, alpha);
    m->shader = shader;
    m->seeThrough = shader == ShaderType::XRay;
    return m;
}

// t = 0 gives a and t = 1 gives b; a channel of 1.0 mixed with 0.35 at 0.5 becomes 0.675.
Vector3 Mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// Scale goes to the renderer, not the transform, so objects hung under a piece, such as the gun
// under the hand, are not stretched by it. Alpha starts at 1; callers lower it afterwards.
MeshRenderer* Piece(engine::Scene& scene, engine::Transform& parent, const char* name, MeshRenderer::Shape shape,
                    Vector3 position, Vector3 scale, Vector3 rgb) {
    engine::GameObject* go = scene.CreateGameObject(name, &parent);
    go->transform().SetLocalPosition(position);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->scale = scale;
    r->color = Vector4(rgb, 1.0f);
    return r;
}

}  // namespace

// The sizes are chained: the body height places the head, and the head sets the eyes and
// accessories, so changing one ratio moves what sits above it. With h = 1.5 and w = 0.5 the body
// is 1.08 tall, the head is min(0.51, 0.575) = 0.51 across and centred at 1.284, and its top is at
// 1.539.
engine::GameObject* CharacterModelBuilder::Build(engine::Scene& scene, const content::CharacterData& data,
                                                 engine::Transform* parent) {
    const content::ModelLook& look = data.look;
    // A zero or negative scale counts as 1, and the lower limits below keep a model with zero
    // sizes visible.
    const float scale = look.scale > 0.0f ? look.scale : 1.0f;
    const float h = std::max(0.2f, look.height * scale);
    const float w = std::max(0.1f, look.width * scale);
    const Vector3 bodyRgb = look.bodyColor;
    const Vector3 costumeRgb = look.costumeColor;

    engine::GameObject* root = scene.CreateGameObject(data.name.empty() ? "Character" : data.name, parent);
    engine::Transform& t = root->transform();

    using Shape = MeshRenderer::Shape;
    const float bodyHeight = 0.72f * h;
    MeshRenderer* body = nullptr;
    switch (look.body) {
        case content::BodyShape::box:
            body = Piece(scene, t, "Body", Shape::Box, {0.0f, bodyHeight * 0.5f, 0.0f}, {w, bodyHeight, w * 0.8f},
                         bodyRgb);
            break;
        // The round body is 1.2 w across, which halfWidth below has to match or the hands would
        // sink into it.
        case content::BodyShape::round:
            body = Piece(scene, t, "Body", Shape::Sphere, {0.0f, bodyHeight * 0.5f, 0.0f},
                         {w * 1.2f, bodyHeight, w * 1.2f}, bodyRgb);
            break;
        case content::BodyShape::capsule:
        default:
            // A capsule shape is 2 units tall at scale 1.
            body = Piece(scene, t, "Body", Shape::Capsule, {0.0f, bodyHeight * 0.5f, 0.0f},
                         {w, bodyHeight * 0.5f, w}, bodyRgb);
            break;
    }
    const float headDiameter = std::min(0.34f * h, w * 1.15f);
    // Sinks a tenth of the head's diameter into the body so that no gap shows at the neck.
    const float headY = bodyHeight + headDiameter * 0.4f;
    MeshRenderer* head = Piece(scene, t, "Head", Shape::Sphere, {0.0f, headY, 0.0f}, Vector3(headDiameter), bodyRgb);
    MeshRenderer* costume =
        Piece(scene, t, "Costume", Shape::Cylinder, {0.0f, bodyHeight * 0.45f, 0.0f},
              {w * 1.06f, bodyHeight * 0.08f, w * 1.06f}, costumeRgb);
    body->shadowRadius = w * 0.75f;
    // Eyes: a white ball with a dark pupil in front, looking where the character faces.
    const float eyeSize = headDiameter * 0.26f;
    // Eyes and pupils together, since both hide while invisible and both move with the head.
    std::vector<engine::GameObject*> eyes;
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 at{side * headDiameter * 0.19f, headY + headDiameter * 0.08f, headDiameter * 0.40f};
        eyes.push_back(&Piece(scene, t, side < 0 ? "EyeL" : "EyeR", Shape::Sphere, at, Vector3(eyeSize),
                              {0.97f, 0.97f, 0.97f})->gameObject());
        // The pupil's front lies 0.38 + 0.25 = 0.63 eye sizes from the ball's centre, past the
        // ball's own 0.5, so it shows.
        eyes.push_back(&Piece(scene, t, side < 0 ? "PupilL" : "PupilR", Shape::Sphere,
                              at + Vector3(0.0f, 0.0f, eyeSize * 0.38f), Vector3(eyeSize * 0.5f),
                              {0.06f, 0.05f, 0.10f})->gameObject());
    }

    // Hands at the sides and feet under the body: what the pose swings when the character runs,
    // catches, cheers or sulks.
    const float halfWidth = look.body == content::BodyShape::round ? w * 0.6f : w * 0.5f;
    const float handSize = std::max(0.08f, w * 0.3f);
    std::vector<MeshRenderer*> hands, feet;
    // Left first, then right: the code below relies on index 0 being left and 1 right.
    for (float side : {-1.0f, 1.0f}) {
        hands.push_back(Piece(scene, t, side < 0 ? "HandL" : "HandR", Shape::Sphere,
                              {side * (halfWidth + handSize * 0.3f), bodyHeight * 0.42f, 0.02f}, Vector3(handSize),
                              bodyRgb));
        feet.push_back(Piece(scene, t, side < 0 ? "FootL" : "FootR", Shape::Sphere,
                             {side * w * 0.24f, w * 0.08f, w * 0.08f}, {w * 0.34f, w * 0.2f, w * 0.5f},
                             Mix(costumeRgb, {0.1f, 0.1f, 0.12f}, 0.35f)));
    }

    // In the right hand: the point a held throwable sits at, and the ice gun (shown while a gun kind
    // is held) with its muzzle.
    engine::Transform& rightHand = hands[1]->gameObject().transform();
    engine::GameObject* throwPoint = scene.CreateGameObject("ThrowPoint", &rightHand);
    throwPoint->transform().SetLocalPosition({0.0f, handSize * 0.2f, handSize * 0.5f});
    engine::GameObject* gun = scene.CreateGameObject("IceGun", &rightHand);
    const Vector3 ice{0.55f, 0.85f, 1.0f};
    Piece(scene, gun->transform(), "Barrel", Shape::Box, {0.0f, 0.0f, 0.22f}, {0.12f, 0.12f, 0.45f}, ice);
    Piece(scene, gun->transform(), "Grip", Shape::Box, {0.0f, -0.1f, 0.05f}, {0.08f, 0.18f, 0.1f}, {0.25f, 0.3f, 0.45f});
    MeshRenderer* tank = Piece(scene, gun->transform(), "Tank", Shape::Sphere, {0.0f, 0.1f, 0.12f}, Vector3(0.14f), {0.8f, 0.95f, 1.0f});
    tank->look = MeshRenderer::Look::Glow;
    // Beside the gun, not under it: what it holds stays out while the gun is put away.
    engine::GameObject* muzzle = scene.CreateGameObject("Muzzle", &rightHand);
    // Just past the barrel, whose front is at 0.22 + 0.45 / 2 = 0.445.
    muzzle->transform().SetLocalPosition({0.0f, 0.0f, 0.48f});
    gun->SetActive(false);

    auto* info = root->AddComponent<PlayerInfo>();
    info->throwPoint = throwPoint;
    info->gun = gun;
    info->gunMuzzle = muzzle;
    info->character_Name = root->name;
    // Built from the root's name, so a character without a name uses avatars/Character.
    info->characterAvatar = "avatars/" + root->name;
    info->rosterIndex = data.index;
    info->isHumanModel = look.body == content::BodyShape::capsule;
    info->body = body;
    info->costume = costume;
    info->bodyParts.push_back(head);
    for (MeshRenderer* hand : hands) info->bodyParts.push_back(hand);
    for (engine::GameObject* eye : eyes) info->hideWhileInvisible.emplace_back(eye);

    // Accessories, one object each; the roster's own is shown.
    auto* accessories = root->AddComponent<AccessoriesInfo>();
    const float top = headY + headDiameter * 0.5f;
    // Each accessory is built hidden and entered in two lists: AccessoriesInfo switches it by
    // index, and PlayerInfo counts it among the costume meshes, as it wears the costume colour.
    // The order of the calls is the numbering, so a new one must go where the content's accessory
    // numbers put it.
    auto accessory = [&](const char* name, Shape shape, Vector3 pos, Vector3 size) {
        MeshRenderer* r = Piece(scene, t, name, shape, pos, size, costumeRgb);
        accessories->accessories.push_back(&r->gameObject());
        info->extraCostumeMeshes.push_back(r);
        r->gameObject().SetActive(false);
        return r;
    };
    accessory("Hat", Shape::Cylinder, {0.0f, top + 0.08f * h, 0.0f}, {headDiameter * 0.8f, 0.08f * h, headDiameter * 0.8f});
    accessory("Cap", Shape::Box, {0.0f, top, headDiameter * 0.15f}, {headDiameter * 0.9f, 0.05f * h, headDiameter});
    accessory("Crown", Shape::Cylinder, {0.0f, top + 0.04f * h, 0.0f}, {headDiameter * 0.6f, 0.05f * h, headDiameter * 0.6f});
    accessory("Horns", Shape::Cone, {0.0f, top, 0.0f}, {headDiameter * 0.9f, 0.12f * h, headDiameter * 0.2f});
    accessory("Antenna", Shape::Cylinder, {0.0f, top + 0.08f * h, 0.0f}, {0.03f, 0.08f * h, 0.03f});
    accessory("Bow", Shape::Box, {0.0f, top - headDiameter * 0.1f, -headDiameter * 0.3f},
              {headDiameter * 0.6f, headDiameter * 0.2f, 0.05f});
    // Accessory 0 of the content is "none": the objects are numbered from hat = 1.
    accessories->selectedAccessory = -1;
    // Content number 2 gives index 1, the cap. None gives -1 and is skipped; a number past the
    // list is logged and shows nothing.
    if (const int a = static_cast<int>(look.accessory) - 1; a >= 0) accessories->EnableAccessory(a);

    // Built hidden and not given to the pose, so the skates stay where they are placed under the
    // root.
    for (float side : {-1.0f, 1.0f}) {
        MeshRenderer* skate = Piece(scene, t, side < 0 ? "SkateL" : "SkateR", Shape::Box,
                                    {side * w * 0.25f, 0.04f, 0.0f}, {w * 0.3f, 0.08f, w * 0.8f}, {0.9f, 0.8f, 0.1f});
        skate->gameObject().SetActive(false);
        (side < 0 ? info->leftSkeats : info->rightSkeats) = &skate->gameObject();
    }
    // The box is 1 deep, so its near face is w + 0.1 in front of the character's middle.
    MeshRenderer* cage = Piece(scene, t, "AnimationCage", Shape::Box, {0.0f, h * 0.5f, w + 0.6f}, Vector3(1.0f),
                               {0.55f, 0.55f, 0.6f});
    cage->color.a = 0.6f;
    cage->look = MeshRenderer::Look::Glass;
    cage->gameObject().SetActive(false);
    info->animationCage = &cage->gameObject();

    // Looks, indexed as MovementController::allNewMaterialsHandler.
    const std::string n = root->name;
    // Appends one entry, so the calls below must keep their order: 0 normal, 1 pass-through, 2
    // hit, 3 x-ray, 4 invisible. An entry inserted in the middle would shift the looks after it.
    auto handler = [&](ShaderType type, CharacterMaterialPtr b, CharacterMaterialPtr c) {
        MaterialHandler m;
        m.selecterShader = type;
        m.bodyMaterial = std::move(b);
        m.costumeMaterial = std::move(c);
        info->allMaterialsHandler.push_back(std::move(m));
    };
    handler(ShaderType::Normal, Material(n + "_Body", bodyRgb, 1.0f, ShaderType::Normal),
            Material(n + "_Costume", costumeRgb, 1.0f, ShaderType::Normal));
    const Vector3 wallTint{0.35f, 0.6f, 1.0f};
    handler(ShaderType::PassThrough, Material(n + "_PassBody", Mix(bodyRgb, wallTint, 0.5f), 0.55f, ShaderType::PassThrough),
            Material(n + "_PassCostume", Mix(costumeRgb, wallTint, 0.5f), 0.55f, ShaderType::PassThrough));
    const Vector3 hitTint{0.95f, 0.2f, 0.2f};
    handler(ShaderType::Diffuse, Material(n + "_HitBody", Mix(bodyRgb, hitTint, 0.6f), 1.0f, ShaderType::Diffuse),
            Material(n + "_HitCostume", Mix(costumeRgb, hitTint, 0.6f), 1.0f, ShaderType::Diffuse));
    const Vector3 xrayTint{1.0f, 0.45f, 0.1f};
    // One flat tint for body and costume alike: the character's own colours are left out of this
    // look.
    handler(ShaderType::XRay, Material(n + "_XRayBody", xrayTint, 0.9f, ShaderType::XRay),
            Material(n + "_XRayCostume", xrayTint, 0.9f, ShaderType::XRay));
    handler(ShaderType::Invisible, Material(n + "_InvisibleBody", bodyRgb, 0.25f, ShaderType::Invisible),
            Material(n + "_InvisibleCostume", costumeRgb, 0.25f, ShaderType::Invisible));

    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(CharacterAnimator::Controller());
    // It searches for the character from the model's parent upwards; if the model has no parent
    // yet, the search is repeated when an event arrives.
    root->AddComponent<AnimationEventReceiver>();

    auto* pose = root->AddComponent<CharacterPose>();
    pose->hipHeight = bodyHeight * 0.35f;
    pose->neckHeight = bodyHeight;
    // The reaches have lower limits: w = 0.5 gives 0.225 for the hands and 0.175 for the feet,
    // while very thin models stop at 0.1 and 0.08.
    pose->handReach = std::max(0.1f, w * 0.45f);
    pose->footReach = std::max(0.08f, w * 0.35f);
    using Part = CharacterPose::Part;
    for (MeshRenderer* upper : {body, costume}) pose->AddPiece(upper->gameObject(), Part::Upper);
    pose->AddPiece(head->gameObject(), Part::Head);
    for (engine::GameObject* eye : eyes) pose->AddPiece(*eye, Part::Head);
    // Hidden ones too, so that an accessory shown later already moves with the head.
    for (const auto& a : accessories->accessories) pose->AddPiece(*a, Part::Head);
    pose->AddPiece(hands[0]->gameObject(), Part::HandLeft);
    // The right hand carries the throw point, the gun's muzzle and the traps in hand, which the game
    // throws and aims from: it takes the pose every frame, drawn or not.
    pose->AddPiece(hands[1]->gameObject(), Part::HandRight, CharacterPose::Posing::EveryFrame);
    pose->AddPiece(feet[0]->gameObject(), Part::FootLeft);
    pose->AddPiece(feet[1]->gameObject(), Part::FootRight);
    return root;
}

// The walls are centred at h / 2, so the cage stands on the parent's origin and its roof lies at
// h.
engine::GameObject* CharacterModelBuilder::BuildCage(engine::Scene& scene, engine::Transform& parent, float width,
                                                     float height) {
    using Shape = MeshRenderer::Shape;
    const float w = std::max(0.2f, width);
    const float h = std::max(0.2f, height);
    engine::GameObject* root = scene.CreateGameObject("BustedCage", &parent);
    engine::Transform& t = root->transform();
    const Vector3 steel{0.55f, 0.55f, 0.6f};
    MeshRenderer* walls = Piece(scene, t, "Walls", Shape::Box, {0.0f, h * 0.5f, 0.0f}, {w, h, w}, steel);
    walls->color.a = 0.35f;
    walls->look = MeshRenderer::Look::Glass;
    walls->shadowRadius = w * 0.7f;
    // 5% of the width: a cage 1 wide has posts of 0.05, and below a width of 0.8 the lower limit
    // of 0.04 takes over.
    const float post = std::max(0.04f, w * 0.05f);
    for (float sx : {-0.5f, 0.5f})
        for (float sz : {-0.5f, 0.5f})
            Piece(scene, t, "Post", Shape::Cylinder, {sx * w, h * 0.5f, sz * w}, {post, h * 0.5f, post}, steel);
    Piece(scene, t, "Roof", Shape::Box, {0.0f, h, 0.0f}, {w, post, w}, steel);
    return root;
}

engine::GameObject* CharacterModelBuilder::BuildRadarRing(engine::Scene& scene, engine::Transform& parent,
                                                          float radius) {
    // The mesh is scaled by diameter: a radius of 0.8 gives 1.6, and a zero or negative radius
    // still gives 0.2.
    const float d = 2.0f * std::max(0.1f, radius);
    MeshRenderer* ring = Piece(scene, parent, "CircularRadar", MeshRenderer::Shape::Cylinder, {0.0f, 0.03f, 0.0f},
                               {d, 0.02f, d}, {0.3f, 0.6f, 1.0f});
    ring->color.a = 0.3f;
    ring->look = MeshRenderer::Look::Glow;
    return &ring->gameObject();
}

// A trigger sphere and a visible ring of the same radius, made as separate objects so that the
// ring can be hidden while the trigger stays active.
engine::GameObject* CharacterModelBuilder::BuildArrowRadar(engine::Scene& scene, engine::Transform& parent) {
    constexpr float kRadius = 0.8f;  // m: a character's footprint and a little more
    engine::GameObject* radar = scene.CreateGameObject("RadarContainer", &parent);
    radar->tag = "RadarContainer";
    radar->SetLayer(layers::ArrowSelect);
    auto* trigger = radar->AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    trigger->SetRadius(kRadius);
    // Raised towards the body: the sphere spans from 0.3 below the parent's origin to 1.3 above
    // it.
    trigger->SetCenter({0.0f, 0.5f, 0.0f});
    engine::GameObject* sign = BuildRadarRing(scene, radar->transform(), kRadius);
    sign->name = "CircularSign";
    if (auto* ring = sign->GetComponent<MeshRenderer>()) ring->color = {1.0f, 0.9f, 0.2f, 0.6f};
    sign->SetActive(false);
    return radar;
}

// An exclamation mark: the bar's lower end is at 0.35 - 0.225 = 0.125 and the dot's top at 0.08,
// which leaves the gap between them. It is returned inactive, so the caller has to switch it on.
engine::GameObject* CharacterModelBuilder::BuildAlertSign(engine::Scene& scene, engine::Transform& parent,
                                                          float height) {
    using Shape = MeshRenderer::Shape;
    engine::GameObject* root = scene.CreateGameObject("Alert", &parent);
    root->transform().SetLocalPosition({0.0f, height, 0.0f});
    const Vector3 red{1.0f, 0.15f, 0.1f};
    Piece(scene, root->transform(), "Bar", Shape::Box, {0.0f, 0.35f, 0.0f}, {0.14f, 0.45f, 0.14f}, red);
    Piece(scene, root->transform(), "Dot", Shape::Sphere, {0.0f, 0.0f, 0.0f}, {0.16f, 0.16f, 0.16f}, red);
    root->SetActive(false);
    return root;
}

// Builds both traps under the character's root and hands them over through its two fields. A
// second call would add another pair and point the fields at that one, leaving the first pair
// under the root.
void CharacterModelBuilder::BuildTrapModels(engine::Scene& scene, MovementController& character, float seconds) {
    using Shape = MeshRenderer::Shape;
    engine::Transform& root = character.transform();
    // A mouse trap: a wooden plate with its red snap bar and spring.
    engine::GameObject* mouse = scene.CreateGameObject("MouseTrapHand", &root);
    Piece(scene, mouse->transform(), "Plate", Shape::Box, {0.0f, 0.0f, 0.0f}, {0.34f, 0.05f, 0.5f}, {0.85f, 0.65f, 0.35f});
    Piece(scene, mouse->transform(), "SnapBar", Shape::Box, {0.0f, 0.06f, 0.12f}, {0.3f, 0.04f, 0.04f}, {0.9f, 0.15f, 0.1f});
    Piece(scene, mouse->transform(), "Spring", Shape::Cylinder, {0.0f, 0.04f, -0.05f}, {0.08f, 0.03f, 0.08f}, {0.75f, 0.75f, 0.8f});
    // A bear trap: a steel ring with teeth round it.
    engine::GameObject* bear = scene.CreateGameObject("BearTrapHand", &root);
    Piece(scene, bear->transform(), "Jaw", Shape::Cylinder, {0.0f, 0.0f, 0.0f}, {0.5f, 0.05f, 0.5f}, {0.45f, 0.47f, 0.52f});
    // Eight teeth, 45 degrees apart, at radius 0.22, just inside the ring's edge of 0.25; i = 2
    // lands at x = 0, z = 0.22.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * engine::Mathf::PI / 4.0f;
        Piece(scene, bear->transform(), "Tooth", Shape::Cone, {0.22f * std::cos(a), 0.08f, 0.22f * std::sin(a)},
              {0.07f, 0.12f, 0.07f}, {0.85f, 0.87f, 0.9f});
    }
    for (engine::GameObject* trap : {mouse, bear}) {
        // Larger than life, so a snapped trap reads from the follow camera's distance.
        trap->transform().SetLocalScale(Vector3(1.7f));
        auto* away = trap->AddComponent<DisableThrowable>();
        away->delay = seconds;
        away->parent = &character.gameObject();
        trap->SetActive(false);
    }
    character.mouseTrapHand = mouse;
    character.bearTrapHand = bear;
}

engine::GameObject* CharacterModelBuilder::BuildTrail(engine::Scene& scene, engine::Transform& parent) {
    using Shape = MeshRenderer::Shape;
    engine::GameObject* root = scene.CreateGameObject("Trail", &parent);
    const Vector3 glow{0.55f, 0.95f, 1.0f};
    // Three fading patches along the way the character came from (its -Z side).
    for (int i = 0; i < 3; ++i) {
        // Each patch lies 0.5 further back and is smaller and fainter: alpha runs 0.55, 0.40, 0.25
        // and width 0.5, 0.4, 0.3. A fifth patch would get a negative alpha, so a longer trail
        // needs smaller steps.
        const float f = static_cast<float>(i);
        MeshRenderer* patch = Piece(scene, root->transform(), "Streak", Shape::Cylinder,
                                    {0.0f, 0.04f, -0.45f - 0.5f * f}, {0.5f - 0.1f * f, 0.01f, 0.6f - 0.1f * f}, glow);
        patch->color.a = 0.55f - 0.15f * f;
        patch->look = MeshRenderer::Look::Glow;
    }
    return root;
}

// Like the radar ring but with the caller's name and colour. Piece takes only the RGB part and
// sets alpha to 1, so the alpha is copied on its own afterwards. It lies a little below the radar
// ring's 0.03, so the two are not centred on the same plane.
engine::GameObject* CharacterModelBuilder::BuildMarkerRing(engine::Scene& scene, engine::Transform& parent,
                                                           const char* name, float radius, const Vector4& color) {
    const float d = 2.0f * std::max(0.1f, radius);
    MeshRenderer* ring = Piece(scene, parent, name, MeshRenderer::Shape::Cylinder, {0.0f, 0.025f, 0.0f},
                               {d, 0.015f, d}, Vector3(color));
    ring->color.a = color.a;
    ring->look = MeshRenderer::Look::Glow;
    return &ring->gameObject();
}

// Only places the label, height above the parent's origin; its text is left for the caller to set.
engine::GameObject* CharacterModelBuilder::BuildNameLabel(engine::Scene& scene, engine::Transform& parent,
                                                          float height) {
    engine::GameObject* go = scene.CreateGameObject("NameLabel", &parent);
    go->transform().SetLocalPosition({0.0f, height, 0.0f});
    go->AddComponent<engine::WorldLabel>();
    return go;
}

}  // namespace hideseek
