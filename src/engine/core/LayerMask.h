#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// 32 numbered layers with names. Numbers 0-5 hold the engine's built-in names; the game names
// the rest at start-up (SetLayerName). Masks are bit sets of layer numbers.
class LayerMask {
public:
    static constexpr int kCount = 32;
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string_view LayerToName(int layer);  // "" when unnamed or out of range
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string_view name);
    static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
    static constexpr uint32_t kEverything = 0xffffffffu;

private:
    static std::array<std::string, kCount>& Names();
};

}  // namespace engine
