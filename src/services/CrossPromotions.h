#pragma once
// The cross-promotion panel shown when no interstitial is ready and the remote setting allows it:
// an install button that opens the promoted game's store link and a close button.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace hideseek {

class CrossPromotions : public engine::Component {
public:
    static CrossPromotions* instance;

    engine::Ref<engine::GameObject> panel;
    std::string cpLink;
    int installsOpened = 0;

    void Awake() override;
    void OnDestroy() override;

    void Open();
    // Opens the store link (logged: this build has no browser to hand it to).
    void InstallCpGame();
    // Banner back, time scale 1, the panel gone after 0.5 s.
    void CloseCpPanel();
};

}  // namespace hideseek
