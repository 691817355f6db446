/*
 * Holds one process-wide table of layer names and answers lookups in both directions, by scanning
 * from layer 0 or by index. The table is built on the first call to Names(), and reads and renames
 * share it without a lock.
 */
#include "engine/core/LayerMask.h"

#include <spdlog/spdlog.h>

namespace engine {

std::array<std::string, LayerMask::kCount>& LayerMask::Names() {
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // unnamed layer, number 3 at start.
    if (name.empty()) return -1;
    const auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, which Bit turns into 0, so it adds nothing. "Water" and "UI" give
    // 16 | 32 = 48.
    for (auto name : names) mask |= Bit(NameToLayer(name));
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount) {
        spdlog::error("LayerMask::SetLayerName: layer {} is outside 0..{}", layer, kCount - 1);
        return;
    }
    Names()[static_cast<size_t>(layer)] = std::string(name);
}

}  // namespace engine
