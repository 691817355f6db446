#pragma once
// The rating prompt shown after some won levels: "Rate now" opens the store page (and the player is
// not asked again), "Later" closes it until the next time the match asks.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace hideseek {

class RateUsManager : public engine::Component {
public:
    static RateUsManager* instance;

    // A pop-up on a canvas of its own over the result screen.
    static RateUsManager* Build(engine::Scene& scene);

    engine::Ref<engine::GameObject> prompt;
    int timesShown = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowRateUs();
    void Rate();
    void Later();
};

}  // namespace hideseek
