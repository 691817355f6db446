#include "characters/ai/ConeDirections.h"

#include <cmath>

namespace hideseek {

void ConeDirections::Prepare(float opening, int steps) {
    if (steps == steps_ && opening == opening_) return;
    opening_ = opening;
    steps_ = steps;
    sin_.clear();
    cos_.clear();
    if (steps <= 0) return;
    const double step = static_cast<double>(opening) / steps;
    for (int i = 0; i <= steps; ++i) {
        const double a = (-static_cast<double>(opening) / 2.0 + step * i) * (M_PI / 180.0);
        sin_.push_back(static_cast<float>(std::sin(a)));
        cos_.push_back(static_cast<float>(std::cos(a)));
    }
}

}  // namespace hideseek
