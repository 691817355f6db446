#pragma once
// The rating prompt shown after some won levels; "rate" opens the store page, "later" closes it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class RateUsManager : public engine::Component {
public:
    static RateUsManager* instance;

    engine::Ref<engine::GameObject> prompt;
    int timesShown = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowRateUs();
    void Rate();
    void Later();
};

}  // namespace hideseek
