/*
 * Turns keys, a mouse drag and Escape into joystick axes and button presses for the match. Update
 * sums keys and drag into one pair of axes, writes them to the scene's stick and records the
 * drag's origin and knob. DrawStick only reads that record, so it shows the state left by the
 * latest Update.
 */
#include "app/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <imgui.h>

#include "characters/Joystick.h"
#include "engine/ui/Button.h"
#include "frontend/UIController.h"
#include "match/GameManagerFixed.h"
#include "match/GameplaySceneBuilder.h"

namespace hideseek::app {

namespace {
constexpr float kStickRadius = 90.0f;  // pixels of drag for a full deflection
}

const char* PlayerInput::Help() { return "Move: WASD / arrow keys, or drag on the arena   Pause: Esc"; }

void PlayerInput::Update(GameplayScene& made) {
    if (!made.Stick()) return;
    shown_ = !made.manager || !made.manager->indicator || made.manager->indicator->activeInHierarchy();
    const ImGuiIO& io = ImGui::GetIO();
    float h = 0.0f, v = 0.0f;
    if (!io.WantCaptureKeyboard) {
        const Uint8* keys = SDL_GetKeyboardState(nullptr);
        h += (keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) ? 1.0f : 0.0f;
        h -= (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]) ? 1.0f : 0.0f;
        v += (keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) ? 1.0f : 0.0f;
        v -= (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]) ? 1.0f : 0.0f;
        // The false turns off key repeat, so holding Escape does not flip between pause and
        // resume.
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false) && made.ui) {
            if (made.ui->resumeBtn && made.ui->resumeBtn->IsInteractable()) made.ui->resumeBtn->Invoke();
            else if (made.ui->pauseBtn) made.ui->pauseBtn->Invoke();
        }
    }
    // Only the press is tested against the menus; a drag begun on the arena goes on over them
    // until release.
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !io.WantCaptureMouse) {
        dragging_ = true;
        originX_ = io.MousePos.x;
        originY_ = io.MousePos.y;
    }
    if (!ImGui::IsMouseDown(ImGuiMouseButton_Left)) dragging_ = false;
    if (dragging_) {
        float dx = io.MousePos.x - originX_, dy = io.MousePos.y - originY_;
        const float length = std::sqrt(dx * dx + dy * dy);
        // Shortens a long drag to the ring, keeping its direction: (120, 160) has length 200 and
        // becomes (54, 72), which adds 0.6 to h and takes 0.8 from v.
        if (length > kStickRadius) {
            dx *= kStickRadius / length;
            dy *= kStickRadius / length;
        }
        knobX_ = originX_ + dx;
        knobY_ = originY_ + dy;
        // Screen up is forward on the arena.
        h += dx / kStickRadius;
        v -= dy / kStickRadius;
    }
    // Written even when both are zero, so letting go recentres the stick; the clamp bounds a key
    // and a drag added together.
    made.Stick()->SetAxes(std::clamp(h, -1.0f, 1.0f), std::clamp(v, -1.0f, 1.0f));
}

void PlayerInput::DrawStick() const {
    if (!dragging_ || !shown_) return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddCircle({originX_, originY_}, kStickRadius, IM_COL32(255, 255, 255, 150), 48, 3.0f);
    draw->AddCircleFilled({knobX_, knobY_}, 28.0f, IM_COL32(255, 255, 255, 170), 32);
}

}  // namespace hideseek::app
