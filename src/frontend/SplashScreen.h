#pragma once
// The splash curtain shown while the gameplay scene is (re)built.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class SplashScreen : public engine::Component {
public:
    static SplashScreen* instance;

    engine::Ref<engine::GameObject> curtain;
    float showSeconds = 1.0f;
    int timesShown = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowSplash();
};

}  // namespace hideseek
