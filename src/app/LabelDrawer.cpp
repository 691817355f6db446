/*
 * Draws the scene's text labels as flat, rounded plates over the 3D picture. Each anchor goes
 * through the renderer's view-projection matrix to a pixel position, and labels that are hidden,
 * off screen or blocked are dropped on the way. Needs an open ImGui frame and the matrix of the
 * view being labelled. Returns how many labels were drawn.
 */
#include "app/LabelDrawer.h"

#include <imgui.h>

#include "app/Renderer.h"
#include "app/UiStyle.h"
#include "engine/core/Scene.h"
#include "engine/render/WorldLabel.h"

namespace hideseek::app {

int LabelDrawer::Draw(engine::Scene& scene, const Renderer& renderer) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    int drawn = 0;
    for (engine::WorldLabel* label : scene.FindObjectsOfType<engine::WorldLabel>()) {
        if (!label->Shown()) continue;
        const engine::Vector3 at = label->Anchor();
        const glm::vec4 clip = renderer.viewProjection() * glm::vec4(at, 1.0f);
        // At or behind the camera w is near zero or negative, and dividing by it would blow up or
        // mirror the position.
        if (clip.w <= 0.01f) continue;
        // Maps -1..1 to pixels with y flipped, as ImGui counts down from the top: x 0.5 on a 1280
        // wide display lands at 960.
        const ImVec2 p{(clip.x / clip.w * 0.5f + 0.5f) * display.x, (0.5f - clip.y / clip.w * 0.5f) * display.y};
        // The margin keeps a label whose anchor has just left the screen while its text may still
        // reach in.
        if (p.x < -50 || p.y < -50 || p.x > display.x + 50 || p.y > display.y + 50) continue;
        if (!label->showThroughWalls && renderer.Blocked(at)) continue;
        ImFont* font = UiStyle::Font(label->emphasised ? UiStyle::FontSize::Label : UiStyle::FontSize::Small);
        const float size = font->FontSize;
        const ImVec2 text = font->CalcTextSizeA(size, 1e9f, 0.0f, label->text.c_str());
        const float padX = size * 0.45f, padY = size * 0.18f;
        // The anchor is the middle of the plate's bottom edge, so the text stands above the point.
        const ImVec2 min{p.x - text.x * 0.5f - padX, p.y - text.y - padY * 2.0f};
        const ImVec2 max{p.x + text.x * 0.5f + padX, p.y};
        list->AddRectFilled(min, max, IM_COL32(20, 22, 40, 150), (max.y - min.y) * 0.5f);
        if (label->emphasised) {
            const float s = size * 0.3f;
            list->AddTriangleFilled({p.x - s, max.y}, {p.x + s, max.y}, {p.x, max.y + s}, IM_COL32(20, 22, 40, 150));
        }
        const engine::Vector4& c = label->color;
        const ImU32 colour = ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a});
        const ImVec2 origin{p.x - text.x * 0.5f, min.y + padY};
        list->AddText(font, size, {origin.x + 1, origin.y + 1.5f}, IM_COL32(0, 0, 0, 140), label->text.c_str());
        list->AddText(font, size, origin, colour, label->text.c_str());
        ++drawn;
    }
    return drawn;
}

}  // namespace hideseek::app
