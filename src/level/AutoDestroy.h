#pragma once
// Lets a scene event remove the object; once it is gone, assets nothing uses any more are released.
#include "engine/core/Component.h"

namespace hideseek {

class AutoDestroy : public engine::Component {
public:
    int destroyTime = 4;  // not read

    void DestroyMyself();
    void OnDestroy() override;
};

}  // namespace hideseek
