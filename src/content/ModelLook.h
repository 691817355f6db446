#pragma once
// How a procedurally built model looks: characters, pets, bosses and throwables share it. Sizes in
// metres before `scale`; colours 0-1 per channel (written 0-255 in the files).
#include <array>
#include <cstdint>

#include "engine/core/Mathf.h"
#include "shared/Enums.h"

namespace hideseek::content {

enum class BodyShape : int32_t { capsule = 0, box = 1, round = 2 };
enum class Accessory : int32_t { none = 0, hat = 1, cap = 2, crown = 3, horns = 4, antenna = 5, bow = 6 };

struct ModelLook {
    BodyShape body = BodyShape::capsule;
    engine::Vector3 bodyColor{1.0f};
    engine::Vector3 costumeColor{1.0f};  // defaults to bodyColor
    float height = 1.0f;
    float width = 0.5f;                   // defaults to 0.45 x height
    float scale = 1.0f;
    Accessory accessory = Accessory::none;
};

class JsonNode;
// Reads the look fields of `node` (an object): body, bodyColor, costumeColor, height, width, scale,
// accessory. Heights outside [minHeight, maxHeight] metres are refused for this kind of model.
ModelLook ReadModelLook(const JsonNode& node, float minHeight, float maxHeight);

}  // namespace hideseek::content

namespace hideseek {

template <>
struct EnumTable<content::BodyShape> {
    static constexpr std::array<EnumEntry<content::BodyShape>, 3> kEntries{{
        {content::BodyShape::capsule, "capsule"},
        {content::BodyShape::box, "box"},
        {content::BodyShape::round, "round"},
    }};
};

template <>
struct EnumTable<content::Accessory> {
    static constexpr std::array<EnumEntry<content::Accessory>, 7> kEntries{{
        {content::Accessory::none, "none"},
        {content::Accessory::hat, "hat"},
        {content::Accessory::cap, "cap"},
        {content::Accessory::crown, "crown"},
        {content::Accessory::horns, "horns"},
        {content::Accessory::antenna, "antenna"},
        {content::Accessory::bow, "bow"},
    }};
};

}  // namespace hideseek
