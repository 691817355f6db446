/*
 * Builds the throwable list from JSON, one entry per array element, so an element's position
 * becomes its throwable index. Within an entry the type is read early, because the default for the
 * gun flag and the check on the impact effect's pool slot both depend on it.
 */
#include "content/ThrowablesData.h"

#include "content/JsonReader.h"

namespace hideseek::content {

Result<ThrowablesData> LoadThrowables(const std::filesystem::path& file) {
    JsonReader reader(file);
    ThrowablesData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));
    for (const JsonNode& e : root["throwables"].Elements(CountRule::AtLeast(1), "throwables")) {
        ThrowableData t;
        // An element that is not an object still adds a default entry, which keeps the indices of
        // those after it unchanged.
        if (e.Object("a throwable {name, type, animationParameter, particle, ...}")) {
            t.name = e["name"].String();
            t.type = e["type"].Enum(ThrowAbleTypes::Simple);
            t.animationParameter = e["animationParameter"].String();
            t.particle = e["particle"].Int(NumberRange::AtLeast(-1));
            t.offset = e["offset"].FloatOr(0.0f, NumberRange::Between(-5, 5));
            // Must follow the read of offset, its fallback: an offset of 0.4 with no bossOffset
            // gives 0.4 for both.
            t.bossOffset = e["bossOffset"].FloatOr(t.offset, NumberRange::Between(-5, 5));
            for (const JsonNode& p : e["powerUps"].ElementsOr(CountRule::Any(), "throwable power-up names"))
                t.powerUps.push_back(p.Enum(ThrowAblePowerUps::none));
            t.gun = e["gun"].BoolOr(t.type == ThrowAbleTypes::IceGun);
            t.color = e["color"].Color();
            t.shape = e["shape"].EnumOr(BodyShape::round);
            t.size = e["size"].FloatOr(0.3f, NumberRange::Between(0.05, 2));
            // Every kind but Simple shows an impact effect from the pool.
            if (t.type != ThrowAbleTypes::Simple && t.particle < 0 && e["particle"].present())
                e["particle"].Fail("a pool slot >= 0 for a " + std::string(NameOf(t.type)) + " throwable");
        }
        data.throwables.push_back(std::move(t));
    }
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content
