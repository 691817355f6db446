#pragma once
// A short message that shows over whatever screen is open and goes by itself ("Key found!",
// "Thank you!"). A new message replaces the one showing. Real time: it also goes while paused.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Text;
}

namespace hideseek {

class Toast : public engine::Component {
public:
    static Toast* instance;

    // On a canvas of its own above the screens.
    static Toast* Build(engine::Scene& scene);

    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::Text> message;
    float secondsLeft = 0.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Nothing happens without a toast in the scene.
    static void Show(const std::string& text, float seconds = 2.0f);
    bool Showing() const { return bar && bar->activeSelf(); }
};

}  // namespace hideseek
