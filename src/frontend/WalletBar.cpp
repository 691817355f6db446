/*
 * Polls instead of listening: late in each frame it works out from two UIController panels whether
 * the bar shows, and only then copies the saved balances into the texts.
 */
#include "frontend/WalletBar.h"

#include <string>

#include "frontend/UIController.h"
#include "shared/PrefKeys.h"

namespace hideseek {

namespace {
bool Open(const UIController& ui, Panel p) {
    const auto& panel = ui.Panels[static_cast<size_t>(ToIndex(p))];
    return panel && panel->activeSelf();
}
}  // namespace

void WalletBar::LateUpdate() {
    if (!bar) return;
    const UIController* ui = UIController::instance;
    const bool show = ui && (Open(*ui, Panel::Home) || Open(*ui, Panel::MainMenu));
    // With no UIController show is false, so the bar is hidden.
    if (bar->activeSelf() != show) bar->SetActive(show);
    if (!show) return;
    if (coinsText) coinsText->text = std::to_string(keys::GameCoins.Get());
    if (ticketsText) ticketsText->text = std::to_string(keys::Tickets.Get());
    if (keysText) keysText->text = std::to_string(keys::Keys.Get());
}

}  // namespace hideseek
