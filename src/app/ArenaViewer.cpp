/*
 * Shows one arena at a time in its own scene, with coloured shapes on its points and a camera
 * circling it. Run lists the arenas, opens the window and loads the chosen one; each frame then
 * steps the scene, renders it and draws a small panel on top. The panel's buttons replace the
 * scene through the same load step, so the scene and the current index change together. The loop
 * ends when the window closes or the requested number of frames is reached.
 */
#include "app/ArenaViewer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include <imgui.h>
#include <spdlog/spdlog.h>

#include "app/Renderer.h"
#include "app/Window.h"
#include "content/ArenaBuilder.h"
#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "shared/GameLayers.h"

namespace hideseek::app {

namespace {

using engine::Vector3;
using engine::Vector4;

// Circles the arena centre at a fixed height, looking down at it.
class OrbitCamera : public engine::Component {
public:
    float radius = 24.0f;
    float height = 20.0f;
    float degreesPerSecond = 8.0f;
    float angle = 200.0f;
    // Uses unscaled time, so the time scale does not change the orbit; at 8 degrees a second one
    // circle takes 45 seconds. Angle 0 lies on the +z axis, because x takes the sine and z the
    // cosine.
    void LateUpdate() override {
        angle += degreesPerSecond * engine::Time::unscaledDeltaTime();
        const float a = angle * engine::Mathf::Deg2Rad;
        transform().SetPosition({radius * std::sin(a), height, radius * std::cos(a)});
        transform().LookAt({0, 0, 0});
    }
};

void Marker(engine::GameObject& point, engine::MeshRenderer::Shape shape, const Vector4& color, const Vector3& scale) {
    auto* r = point.AddComponent<engine::MeshRenderer>();
    r->shape = shape;
    r->color = color;
    r->scale = scale;
    // Lifts the shape so its base rests on the point: a cylinder by its full scale.y, other shapes
    // by half. A coin of 0.05 rises 0.05, a box of 0.4 rises 0.2.
    r->offset = {0, scale.y * (shape == engine::MeshRenderer::Shape::Cylinder ? 1.0f : 0.5f), 0};
}

// Walks down to the leaves: a child with children of its own counts as a subgroup and gets no
// marker itself. A null group marks nothing, so the result of Find can be passed straight in.
void MarkAll(engine::Transform* group, engine::MeshRenderer::Shape shape, const Vector4& color, const Vector3& scale) {
    if (!group) return;
    for (engine::Transform* child : group->children()) {
        if (child->childCount() > 0) MarkAll(child, shape, color, scale);
        else Marker(child->gameObject(), shape, color, scale);
    }
}

// The paths must match the object names in the built arena; a path that is not found is skipped
// without a message.
void MarkPoints(engine::GameObject& arena) {
    using Shape = engine::MeshRenderer::Shape;
    engine::Transform& root = arena.transform();
    if (auto* p = root.Find("Points/SeekerPosition")) Marker(p->gameObject(), Shape::Capsule, {0.9f, 0.2f, 0.2f, 1}, {0.8f, 0.9f, 0.8f});
    if (auto* p = root.Find("Points/PlayerStart")) Marker(p->gameObject(), Shape::Capsule, {0.2f, 0.6f, 0.95f, 1}, {0.8f, 0.9f, 0.8f});
    MarkAll(root.Find("Points/HiderPositions"), Shape::Capsule, {0.25f, 0.55f, 0.95f, 1}, {0.7f, 0.8f, 0.7f});
    MarkAll(root.Find("Points/Coins"), Shape::Cylinder, {1.0f, 0.82f, 0.15f, 1}, {0.45f, 0.05f, 0.45f});
    MarkAll(root.Find("Points/PowerUpSlots"), Shape::Sphere, {0.3f, 0.9f, 0.4f, 1}, {0.5f, 0.5f, 0.5f});
    MarkAll(root.Find("Points/Throwables"), Shape::Box, {0.95f, 0.45f, 0.2f, 1}, {0.4f, 0.4f, 0.4f});
    MarkAll(root.Find("Points/Portals"), Shape::Cylinder, {0.65f, 0.3f, 0.95f, 0.8f}, {1.2f, 0.05f, 1.2f});
    MarkAll(root.Find("Points/BossHiderLevelObjectives"), Shape::Capsule, {0.55f, 0.25f, 0.75f, 1}, {0.7f, 0.8f, 0.7f});
    if (auto* p = root.Find("Points/Key")) Marker(p->gameObject(), Shape::Box, {1, 1, 1, 1}, {0.3f, 0.5f, 0.1f});
    if (auto* p = root.Find("Points/Arrow")) Marker(p->gameObject(), Shape::Cone, {1, 0.5f, 0.1f, 1}, {0.5f, 0.6f, 0.5f});
}

// Points into the content library, which must outlive the list.
struct ArenaChoice {
    const content::ArenaData* arena;
    std::string label;
};

}  // namespace

int ArenaViewer::Run(const Options& options, const content::ContentLibrary& library) {
    // The position in this list is the index used below: levels from 0, then bonus, then boss.
    // With 10 levels the bonus is 10 and the boss 11.
    std::vector<ArenaChoice> arenas;
    for (size_t i = 0; i < library.levels().size(); ++i)
        arenas.push_back({&library.levels()[i], "Level " + std::to_string(i + 1) + ": " + library.levels()[i].name});
    arenas.push_back({&library.bonus(), "Bonus: " + library.bonus().name});
    arenas.push_back({&library.boss(), "Boss: " + library.boss().name});

    Window::Options wo;
    wo.hidden = options.hiddenWindow;
    auto window = Window::Open(wo);
    if (!window) {
        std::fprintf(stderr, "hideseek: no window could be opened (no display?)\n");
        return 1;
    }
    Renderer renderer;
    RegisterGameLayers();

    // Zero-based. A negative level opens the first entry and one that is too large opens the boss;
    // bonus and boss are always added, so the upper bound is never below 1.
    int current = std::clamp(options.level, 0, static_cast<int>(arenas.size()) - 1);
    std::unique_ptr<engine::Scene> scene;
    auto load = [&](int index) {
        // Destroys the old scene before the new one is constructed; assigning over it alone would
        // have both alive for a moment.
        scene.reset();
        engine::Time::Reset();
        scene = std::make_unique<engine::Scene>("Arena view");
        engine::Scene::SetCurrent(scene.get());
        engine::GameObject* arena = content::ArenaBuilder::Build(*scene, *arenas[static_cast<size_t>(index)].arena);
        MarkPoints(*arena);
        auto* cam = scene->CreateGameObject("Main Camera");
        cam->AddComponent<engine::Camera>();
        auto* orbit = cam->AddComponent<OrbitCamera>();
        // The longer floor side sets the orbit, replacing the component's defaults: a 20 by 30
        // floor gives radius 28.5 and height 24.
        const auto& floor = arenas[static_cast<size_t>(index)].arena->floor.size;
        orbit->radius = std::max(floor.x, floor.y) * 0.95f;
        orbit->height = std::max(floor.x, floor.y) * 0.8f;
        current = index;
    };
    load(current);

    auto last = std::chrono::steady_clock::now();
    for (int frame = 1;; ++frame) {
        if (!window->PollEvents()) break;
        const auto now = std::chrono::steady_clock::now();
        // With a frame limit every step is 1/60 s, so frame N shows the same moment of the orbit
        // on any machine; otherwise the measured time is used.
        const float dt = options.frames > 0 ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        scene->Step(dt);
        engine::PlayerPrefs::Save();

        window->BeginFrame();
        renderer.Render(*scene, window->width(), window->height());
        ImGui::SetNextWindowPos({16, 16}, ImGuiCond_Always);
        ImGui::Begin("Hide and Seek", nullptr,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
        ImGui::TextUnformatted(arenas[static_cast<size_t>(current)].label.c_str());
        // Adding the size before subtracting 1 keeps the remainder from going negative: with 12
        // arenas, index 0 goes to 11. The scene was already rendered this frame, so the new arena
        // first shows in the next one.
        if (ImGui::Button("< Previous")) load((current + static_cast<int>(arenas.size()) - 1) % static_cast<int>(arenas.size()));
        ImGui::SameLine();
        if (ImGui::Button("Next >")) load((current + 1) % static_cast<int>(arenas.size()));
        ImGui::TextDisabled("red: seeker start  blue: hiders  gold: coins  green: power-ups");
        ImGui::End();

        // Frames count from 1, so a limit of 1 draws exactly one. Only the last frame passes the
        // screenshot path on.
        const bool last_frame = options.frames > 0 && frame >= options.frames;
        window->EndFrame(last_frame ? options.screenshot : std::string());
        if (last_frame) break;
    }
    scene.reset();
    return 0;
}

}  // namespace hideseek::app
