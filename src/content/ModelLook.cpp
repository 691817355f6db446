/*
 * Fills a look from fields that sit directly in the caller's object, with two defaults taken from
 * fields read earlier.
 */
#include "content/ModelLook.h"

#include "content/JsonNode.h"

namespace hideseek::content {

ModelLook ReadModelLook(const JsonNode& node, float minHeight, float maxHeight) {
    ModelLook look;
    look.body = node["body"].Enum(BodyShape::capsule);
    look.bodyColor = node["bodyColor"].Color();
    // Needs bodyColor read first.
    look.costumeColor = node["costumeColor"].ColorOr(look.bodyColor);
    look.height = node["height"].Float(NumberRange::Between(minHeight, maxHeight));
    // Needs height read first: a height of 2.0 with no width gives 0.9.
    look.width = node["width"].FloatOr(look.height * 0.45f, NumberRange::Between(0.05, maxHeight));
    look.scale = node["scale"].FloatOr(1.0f, NumberRange::Between(0.1, 5.0));
    look.accessory = node["accessory"].EnumOr(Accessory::none);
    return look;
}

}  // namespace hideseek::content
