#pragma once
// The splash screen: the game's name and a loading bar over everything while the gameplay scene
// comes up, and again when the game returns to the foreground or restarts from the pause screen.
// It stays for showSeconds of real time (the game may be paused under it) and covers the whole
// window: the screens under it (the privacy question, the menu) come in when it lifts.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Image;
}

namespace hideseek {

class SplashScreen : public engine::Component {
public:
    static SplashScreen* instance;

    // On a canvas of its own, above every other screen.
    static SplashScreen* Build(engine::Scene& scene);

    engine::Ref<engine::GameObject> curtain;
    engine::Ref<engine::Image> loadingBar;
    float showSeconds = 1.0f;
    float secondsLeft = 0.0f;
    int timesShown = 0;

    void Awake() override;
    // The scene has come up: the splash covers its first second.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void ShowSplash();
    bool Showing() const { return curtain && curtain->activeSelf(); }
};

}  // namespace hideseek
