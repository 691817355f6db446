/*
 * Shows one short message at a time on a bar above the other screens. Show fills in the text and
 * the countdown on the registered instance, and Update takes the bar down after that much real
 * time. There is no queue: a second Show overwrites both text and time.
 */
#include "frontend/Toast.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "frontend/UiBuild.h"

namespace hideseek {

Toast* Toast::instance = nullptr;

namespace {
constexpr int kToastLayer = 60;  // above the screens and pop-ups, below the splash
}

Toast* Toast::Build(engine::Scene& scene) {
    engine::GameObject* root = UiBuild::Child(scene, "ToastCanvas", nullptr);
    root->AddComponent<engine::Canvas>()->sortOrder = kToastLayer;
    auto* toast = root->AddComponent<Toast>();
    toast->bar = UiBuild::Panel(scene, "Toast", root, "", engine::UIPanel::Placement::TopBar);
    toast->bar->GetComponent<engine::UIPanel>()->passThrough = true;
    toast->message = UiBuild::Label(scene, "ToastText", toast->bar.get(), "");
    return toast;
}

void Toast::Awake() {
    // The first toast keeps the slot, so Show goes on writing to the same bar if another is made.
    if (!instance) instance = this;
}

void Toast::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Toast::Show(const std::string& text, float seconds) {
    Toast* t = instance;
    if (!t || !t->bar || !t->message) return;
    t->message->text = text;
    t->secondsLeft = seconds;
    t->bar->SetActive(true);
}

void Toast::Update() {
    // Showing() also checks that bar is set, so it can be used below without a test.
    if (!Showing()) return;
    secondsLeft -= engine::Time::unscaledDeltaTime();
    if (secondsLeft <= 0.0f) bar->SetActive(false);
}

}  // namespace hideseek
