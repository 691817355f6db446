#include "engine/ui/Image.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) {
        spdlog::warn("Image on '{}': fill amount NaN ignored, kept {}", gameObject().name, fillAmount_);
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

}  // namespace engine
