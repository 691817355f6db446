/*
 * Describes a rendered frame as JSON: the floor's colour and the pixels where floor and player
 * marker are expected to show. Json projects world points through the view-projection the renderer
 * kept from its last frame, so it must run after Render and with the same width and height. Write
 * saves that text to a file.
 */
#include "app/ShotProbe.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "app/Renderer.h"
#include "app/UiDrawer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace hideseek::app {

namespace {

constexpr int kGrid = 24;  // floor samples per side
// Counts steps, so the loop over 0 to 10 inclusive gives 11 points.
constexpr int kMarkerSamples = 10;  // points along the near half of the player's ring, less one

struct Projected {
    bool inside = false;
    float x = 0.0f, y = 0.0f;
};

// Maps a world point to pixels with y growing downwards: a clip y/w of 1 lands on row 0, and -1 on
// `height`. `inside` also requires the depth to lie within OpenGL's -1 to 1.
Projected Project(const Renderer& renderer, const engine::Vector3& p, int width, int height) {
    const glm::vec4 clip = renderer.viewProjection() * glm::vec4(p, 1.0f);
    // Points at or behind the camera plane would divide by zero or come out mirrored.
    if (clip.w <= 1e-4f) return {};
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (0.5f - clip.y / clip.w * 0.5f) * static_cast<float>(height);
    const bool inside = x >= 0.0f && y >= 0.0f && x < static_cast<float>(width) && y < static_cast<float>(height) &&
                        std::abs(clip.z / clip.w) <= 1.0f;
    return {inside, x, y};
}

bool UnderUi(const UiDrawer& drawer, float x, float y) {
    for (const UiDrawer::Area& a : drawer.windows())
        if (a.Contains(x, y)) return true;
    return false;
}

}  // namespace

std::string ShotProbe::Json(engine::Scene& scene, const Renderer& renderer, const UiDrawer& drawer, int width,
                            int height) {
    nlohmann::json out;
    nlohmann::json floorPoints = nlohmann::json::array();
    for (engine::MeshRenderer* r : scene.FindObjectsOfType<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || r->gameObject().name != "Floor") continue;
        // The same offset and scale that place the shape within its object, so unit-box
        // coordinates can be used below.
        glm::mat4 model = glm::translate(r->transform().localToWorldMatrix(), r->offset);
        model = glm::scale(model, r->scale);
        const engine::Vector4 c = r->color;
        out["floor"]["color"] = {std::lround(c.r * 255.0f), std::lround(c.g * 255.0f), std::lround(c.b * 255.0f)};
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                // Inside the edges, where the outer walls stand.
                const float u = -0.42f + 0.84f * (static_cast<float>(i) + 0.5f) / kGrid;
                // Cell centres: the first is -0.42 + 0.84 * 0.5 / 24 = -0.4025 and the last
                // 0.4025, of a box reaching 0.5.
                const float v = -0.42f + 0.84f * (static_cast<float>(j) + 0.5f) / kGrid;
                const engine::Vector3 p = engine::Vector3(model * glm::vec4(u, 0.5f, v, 1.0f)) + engine::Vector3(0, 0.01f, 0);
                const Projected s = Project(renderer, p, width, height);
                // Keeps only spots in view, not behind a shape that fades when blocking, and not
                // under a UI window.
                if (!s.inside || renderer.Blocked(p) || UnderUi(drawer, s.x, s.y)) continue;
                floorPoints.push_back({std::lround(s.x), std::lround(s.y)});
            }
        // Only the first active floor is sampled.
        break;
    }
    // Written even without a floor, so readers find an empty list.
    out["floor"]["points"] = floorPoints;
    nlohmann::json marker;
    marker["onScreen"] = false;
    marker["points"] = nlohmann::json::array();
    if (engine::GameObject* mark = scene.Find("PlayerMark"); mark && mark->activeInHierarchy()) {
        const engine::Vector3 at = mark->transform().position();
        const Projected centre = Project(renderer, at, width, height);
        marker["onScreen"] = centre.inside;
        // Given even when off screen; it is 0, 0 when the centre is behind the camera.
        marker["center"] = {std::lround(centre.x), std::lround(centre.y)};
        const auto* ring = mark->GetComponent<engine::MeshRenderer>();
        const float radius = ring ? ring->scale.x * 0.5f : 0.5f;
        // The half of the ring on the camera's side, side to side: the character stands on its middle
        // and hides the far half.
        const engine::Vector3 eye = renderer.eye();
        engine::Vector3 toward{eye.x - at.x, 0.0f, eye.z - at.z};
        // With the camera straight above the marker the flat direction has no length to normalise,
        // so a fixed one stands in.
        toward = glm::length(toward) > 1e-3f ? glm::normalize(toward) : engine::Vector3(0, 0, -1);
        // The horizontal perpendicular of `toward`, also of unit length.
        const engine::Vector3 side{toward.z, 0.0f, -toward.x};
        for (int k = 0; k <= kMarkerSamples; ++k) {
            // Sweeps -90 to 90 degrees: k = 0 and 10 are the two sides, k = 5 faces the camera.
            const float a = 3.1415927f * (static_cast<float>(k) / kMarkerSamples - 0.5f);
            const engine::Vector3 d = toward * std::cos(a) + side * std::sin(a);
            // At 0.85 of the radius the samples fall just within the outer edge.
            const Projected s = Project(renderer, at + d * (radius * 0.85f), width, height);
            if (s.inside) marker["points"].push_back({std::lround(s.x), std::lround(s.y)});
        }
    }
    out["playerMarker"] = marker;
    return out.dump();
}

bool ShotProbe::Write(const std::string& path, engine::Scene& scene, const Renderer& renderer, const UiDrawer& drawer,
                      int width, int height) {
    std::ofstream file(path, std::ios::trunc);
    file << Json(scene, renderer, drawer, width, height) << '\n';
    // Catches a failed open too, since writing to an unopened stream leaves it in a failed state.
    if (!file) {
        spdlog::error("Cannot write the shot information {}", path);
        return false;
    }
    return true;
}

}  // namespace hideseek::app
