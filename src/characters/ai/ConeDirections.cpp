/*
 * Fills the tables of ray offsets that a sweep later turns by its facing.
 */
#include "characters/ai/ConeDirections.h"

#include <cmath>

namespace hideseek {

void ConeDirections::Prepare(float opening, int steps) {
    if (steps == steps_ && opening == opening_) return;
    opening_ = opening;
    steps_ = steps;
    sin_.clear();
    cos_.clear();
    pseudo_.clear();
    ordered_ = false;
    if (steps <= 0) return;
    const double step = static_cast<double>(opening) / steps;
    for (int i = 0; i <= steps; ++i) {
        // An opening of 90 with 4 steps gives -45, -22.5, 0, 22.5 and 45 degrees.
        const double a = (-static_cast<double>(opening) / 2.0 + step * i) * (M_PI / 180.0);
        sin_.push_back(static_cast<float>(std::sin(a)));
        cos_.push_back(static_cast<float>(std::cos(a)));
        pseudo_.push_back(PseudoAngle(sin_.back(), cos_.back()));
    }
    // Along4 reads four entries at once, so 5 rays pad to 8; pseudo_ stays unpadded, its positions
    // being ray indices.
    while (sin_.size() % 4 != 0) {
        sin_.push_back(0.0f);
        cos_.push_back(1.0f);
    }
    ordered_ = true;
    for (size_t i = 1; i < pseudo_.size(); ++i) ordered_ = ordered_ && pseudo_[i - 1] <= pseudo_[i];
}

}  // namespace hideseek
