/*
 * Creates the object tree of one arena in a scene: solid boxes with a collider and a look, then
 * empty markers for the points. Build goes from the floor to the boxes to the points, and
 * arena.kind decides which markers are made. The small helpers do the creating, each under the
 * parent it is given, and set local positions and rotations. Nothing is validated here; the data
 * is placed as it stands.
 */
#include "content/ArenaBuilder.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "shared/GameLayers.h"

namespace hideseek::content {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

GameObject* Group(engine::Scene& scene, const char* name, Transform& parent) {
    return scene.CreateGameObject(name, &parent);
}

// A solid box: transform at the box centre and turned like it, collider and look of its size.
GameObject* SolidBox(engine::Scene& scene, std::string name, Transform& parent, const BoxData& box, int layer,
                     const Vector3& color, bool fades = true) {
    GameObject* go = scene.CreateGameObject(std::move(name), &parent);
    // The size goes to the collider and the look separately, and the transform's scale is left
    // alone. Both must get the same size, or the visible box and the blocking one would differ.
    go->SetLayer(layer);
    go->transform().SetLocalPosition(box.center);
    // ArenaGeometry::FootprintDistance undoes this same turn about y, so the two must change
    // together.
    go->transform().SetLocalRotation(engine::Quat::Euler(0.0f, box.rotationY, 0.0f));
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->SetSize(box.size);
    auto* look = go->AddComponent<engine::MeshRenderer>();
    look->shape = engine::MeshRenderer::Shape::Box;
    look->scale = box.size;
    look->color = engine::Vector4(color, 1.0f);
    look->fadesWhenBlocking = fades;
    return go;
}

GameObject* Marker(engine::Scene& scene, std::string name, Transform& parent, const Vector3& position, float rotationY = 0.0f) {
    GameObject* go = scene.CreateGameObject(std::move(name), &parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalRotation(engine::Quat::Euler(0.0f, rotationY, 0.0f));
    return go;
}

template <class List, class Place>
void Markers(engine::Scene& scene, const char* name, Transform& points, const List& list, Place place) {
    // An empty list makes no group at all, so a lookup of "Points/Tickets" finds nothing in an
    // arena without tickets. Otherwise children are named by list index, which ties marker "2" to
    // element 2.
    if (list.empty()) return;
    Transform& group = Group(scene, name, points)->transform();
    for (std::size_t i = 0; i < list.size(); ++i) place(std::to_string(i), group, list[i]);
}

}  // namespace

GameObject* ArenaBuilder::Build(engine::Scene& scene, const ArenaData& arena, Transform* parent) {
    GameObject* root = scene.CreateGameObject("Arena " + arena.name, parent);
    Transform& r = root->transform();

    // The centre lies half the thickness below zero, which puts the top face at y = 0: a 0.5 m
    // floor is centred at -0.25 and reaches down to -0.5. The y of floor.size is the depth along
    // z.
    const BoxData floorBox{Vector3(0.0f, -arena.floor.thickness * 0.5f, 0.0f),
                           Vector3(arena.floor.size.x, arena.floor.thickness, arena.floor.size.y), 0.0f};
    SolidBox(scene, "Floor", r, floorBox, layers::Ground, arena.theme.floor, false);

    // Unlike the marker groups, Walls and Obstacles are created even when their list is empty.
    Transform& walls = Group(scene, "Walls", r)->transform();
    for (std::size_t i = 0; i < arena.walls.size(); ++i)
        SolidBox(scene, "Wall " + std::to_string(i), walls, arena.walls[i], layers::Wall, arena.theme.walls);
    Transform& obstacles = Group(scene, "Obstacles", r)->transform();
    for (std::size_t i = 0; i < arena.obstacles.size(); ++i)
        SolidBox(scene, "Obstacle " + std::to_string(i), obstacles, arena.obstacles[i], layers::Wall, arena.theme.obstacles);

    Transform& points = Group(scene, "Points", r)->transform();
    // These two give Markers one call shape: pose keeps the turn, point leaves it at 0.
    const auto pose = [&](const std::string& name, Transform& group, const PoseData& p) {
        Marker(scene, name, group, p.position, p.rotationY);
    };
    const auto point = [&](const std::string& name, Transform& group, const Vector3& p) { Marker(scene, name, group, p); };

    // LoadArena does not read the match points of a bonus arena, so their markers would all land
    // on the default origin.
    if (arena.kind == ArenaKind::bonus) {
        Marker(scene, "PlayerStart", points, arena.playerStart.position, arena.playerStart.rotationY);
    } else {
        Marker(scene, "SeekerPosition", points, arena.seekerPosition.position, arena.seekerPosition.rotationY);
        Marker(scene, "GrendlaPosition", points, arena.grendlaPosition.position, arena.grendlaPosition.rotationY);
        Markers(scene, "HiderPositions", points, arena.HiderPositions, pose);
        Marker(scene, "Arrow", points, arena.arrow);
        Markers(scene, "PowerUpSlots", points, arena.powerUpSlots, point);
        // Only the position reaches the scene; the throwable index and the group have to be taken
        // from the ArenaData.
        Markers(scene, "Throwables", points, arena.throwables,
                [&](const std::string& name, Transform& group, const ThrowablePickupData& t) { point(name, group, t.position); });
        if (arena.key) Marker(scene, "Key", points, *arena.key);
        Markers(scene, "Tickets", points, arena.tickets, point);
        Markers(scene, "Portals", points, arena.portals, [&](const std::string& name, Transform& group, const PortalPairData& p) {
            Transform& pair = Group(scene, name.c_str(), group)->transform();
            Marker(scene, "A", pair, p.a);
            Marker(scene, "B", pair, p.b);
        });
    }
    // A boss arena has also been through the match branch above, so these markers come on top of
    // those.
    if (arena.kind == ArenaKind::boss) {
        Markers(scene, "BossHiderLevelObjectives", points, arena.bossHiderLevelObjectives, pose);
        Marker(scene, "BossSeekerLevelObjective", points, arena.bossSeekerLevelObjective.position,
               arena.bossSeekerLevelObjective.rotationY);
    }
    Markers(scene, "Coins", points, arena.coins, point);
    return root;
}

}  // namespace hideseek::content
