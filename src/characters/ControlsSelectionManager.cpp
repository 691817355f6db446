/*
 * Switches between on-screen control layouts, where button i, panel i and highlight i belong
 * together by index. At start it wires the buttons and applies the stored layout; a later press
 * stores the new choice and applies it through the same path. Applying a layout shows its panel,
 * restyles the buttons and hands the panel's joystick to the main players' controllers.
 */
#include "characters/ControlsSelectionManager.h"

#include <spdlog/spdlog.h>

#include "characters/Joystick.h"
#include "characters/PlayerControllerNew.h"
#include "engine/core/CloneMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/SFXController.h"
#include "match/GameManagerFixed.h"
#include "services/AnalyticsAdsManager.h"
#include "shared/PrefKeys.h"

namespace hideseek {

void ControlsSelectionManager::OnCloned(const engine::CloneMap& map) {
    for (auto& b : controlButtons) map.RemapInPlace(b);
    for (auto& p : controlPanels) map.RemapInPlace(p);
    for (auto& i : selectedBtn) map.RemapInPlace(i);
}

// The highlight list is rebuilt from the buttons here, before the first SwitchControls, which
// styles its entries.
void ControlsSelectionManager::Start() {
    selectedBtn.clear();
    for (size_t i = 0; i < controlButtons.size(); ++i) {
        const auto& button = controlButtons[i];
        // A missing button still adds a null entry, so later highlights keep their button's index.
        selectedBtn.emplace_back(button ? button->GetComponent<engine::Image>() : nullptr);
        if (button) {
            const int layout = static_cast<int>(i);
            // The listener checks this reference on each press, so a press after the manager is
            // gone does nothing.
            engine::Ref<ControlsSelectionManager> self(this);
            button->onClick.AddListener([self, layout] {
                if (self) self->ChangeControls(layout);
            });
        }
    }
    // Goes straight to SwitchControls, so restoring the saved layout neither rewrites the
    // preference nor plays the click.
    const int saved = keys::CurrentControls.Get();
    AnalyticsAdsManager::Send("Settings:InitializedControls:Control_" + std::to_string(saved));
    SwitchControls(saved);
}

void ControlsSelectionManager::SwitchControls(int newControls) {
    const int count = static_cast<int>(controlButtons.size());
    int index = newControls;
    if (index < 0 || index >= count) {
        spdlog::warn("ControlsSelectionManager: layout {} outside the {} layouts, using layout 0", newControls, count);
        index = 0;
    }
    // Without buttons even layout 0 does not exist, so nothing is touched.
    if (count == 0) return;
    DeActivation(index);
    for (int i = 0; i < count; ++i) {
        const bool chosen = i == index;
        // The chosen button stops being interactable until another layout is picked.
        if (const auto& button = controlButtons[static_cast<size_t>(i)]) button->interactable = !chosen;
        // There may be fewer panels than buttons; such a button is still styled.
        if (static_cast<size_t>(i) >= controlPanels.size() || !controlPanels[static_cast<size_t>(i)]) continue;
        engine::GameObject& panel = *controlPanels[static_cast<size_t>(i)];
        panel.SetActive(chosen);
        // Activating the panel leaves its child's own active flag alone, so a first child that was
        // switched off is turned on here.
        if (chosen && panel.transform().childCount() > 0) panel.transform().GetChild(0)->gameObject().SetActive(true);
    }
    appliedControls = index;
    if (static_cast<size_t>(index) >= controlPanels.size() || !controlPanels[static_cast<size_t>(index)]) return;
    engine::GameObject& panel = *controlPanels[static_cast<size_t>(index)];
    Joystick* stick = panel.GetComponentInChildren<Joystick>(true);
    GameManagerFixed* gm = GameManagerFixed::instance;
    // The panels have already switched by now; only the hand-over to the players needs the game
    // manager.
    if (!gm) return;
    gm->currentControls = &panel;
    for (const auto& body : gm->MainPlayers)
        if (body)
            if (auto* controller = body->GetComponent<PlayerControllerNew>()) controller->joystickInput = stick;
}

void ControlsSelectionManager::ChangeControls(int newControls) {
    keys::CurrentControls.Set(newControls);
    DeActivation(newControls);
    const int value = keys::CurrentControls.Get();
    AnalyticsAdsManager::Send("Settings:ChangedControls:Control_" + std::to_string(value));
    SwitchControls(value);
    SFXController::Play(SoundClip::click, 0.7f);
}

// Restyles all the highlights in one pass: with index 1 of three, entry 1 gets the selected sprite
// and colour, while 0 and 2 return to the default colour.
void ControlsSelectionManager::DeActivation(int index) {
    for (size_t i = 0; i < selectedBtn.size(); ++i) {
        if (!selectedBtn[i]) continue;
        const bool chosen = static_cast<int>(i) == index;
        selectedBtn[i]->sprite = chosen ? selectedImg : std::string();
        selectedBtn[i]->color = chosen ? selectedColor : btnDefaultColor;
    }
}

}  // namespace hideseek
