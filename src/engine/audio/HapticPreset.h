#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Vibration patterns a sound may come with; the platform maps them to its own effects.
enum class HapticPreset : uint8_t { None, Selection, Success, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact };

constexpr std::string_view ToString(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::None: return "None";
        case HapticPreset::Selection: return "Selection";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Failure: return "Failure";
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::RigidImpact: return "RigidImpact";
    }
    return "?";
}

}  // namespace engine
