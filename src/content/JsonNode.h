#pragma once
// A value inside a content file, addressed by its field path ("walls[3].center"). Every reader
// checks the value and, when it is missing or malformed, records one message through the owning
// JsonReader and hands back a fallback, so a loader reads a whole file and reports every fault
// instead of stopping at the first. Nothing here throws.
//
// Readers named X() need the field; XOr(fallback) accept a missing field and return the fallback,
// but still refuse a present, malformed value.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Mathf.h"
#include "shared/Enums.h"

namespace hideseek::content {

class JsonReader;

// Allowed values of a number; Describe() is the text after "expected".
struct NumberRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;

    static NumberRange Any() { return {}; }
    static NumberRange AtLeast(double v) { return {v, std::numeric_limits<double>::infinity(), false}; }
    static NumberRange Above(double v) { return {v, std::numeric_limits<double>::infinity(), true}; }
    static NumberRange Between(double lo, double hi) { return {lo, hi, false}; }

    bool Contains(double v) const;
    std::string Describe(bool integer) const;
};

// Allowed lengths of an array.
struct CountRule {
    std::size_t min = 0;
    std::size_t max = std::numeric_limits<std::size_t>::max();

    static CountRule Any() { return {}; }
    static CountRule Exactly(std::size_t n) { return {n, n}; }
    static CountRule AtLeast(std::size_t n) { return {n, std::numeric_limits<std::size_t>::max()}; }
};

class JsonNode {
public:
    JsonNode(JsonReader& reader, const nlohmann::json* value, std::string path);

    const std::string& path() const { return path_; }
    bool present() const { return value_ != nullptr; }

    // A field of this object. Reading it marks it as known (unread fields are warned about).
    // A present value that is not an object is refused here as "expected an object".
    JsonNode operator[](std::string_view key) const;

    // Checks that this is an object; `what` describes it in the message ("a box {center, size}").
    bool Object(std::string_view what = "an object") const;

    // The entries of a required array; an empty list (and one message) when it is missing, not an
    // array or of a length outside `count`. ElementsOr gives an empty list for a missing field.
    // `entries` names them in the plural for the message: "an array of 5 poses, found 4".
    std::vector<JsonNode> Elements(CountRule count = CountRule::Any(), std::string_view entries = "entries") const;
    std::vector<JsonNode> ElementsOr(CountRule count = CountRule::Any(), std::string_view entries = "entries") const;

    double Number(NumberRange range = NumberRange::Any()) const;
    double NumberOr(double fallback, NumberRange range = NumberRange::Any()) const;
    float Float(NumberRange range = NumberRange::Any()) const { return static_cast<float>(Number(range)); }
    float FloatOr(float fallback, NumberRange range = NumberRange::Any()) const {
        return static_cast<float>(NumberOr(fallback, range));
    }
    int32_t Int(NumberRange range = NumberRange::Any()) const;
    int32_t IntOr(int32_t fallback, NumberRange range = NumberRange::Any()) const;
    bool Bool() const;
    bool BoolOr(bool fallback) const;
    std::string String(bool allowEmpty = false) const;
    std::string StringOr(std::string fallback, bool allowEmpty = true) const;

    // [x, y, z] of numbers, metres.
    engine::Vector3 Point() const;
    engine::Vector3 PointOr(engine::Vector3 fallback) const;
    // [x, y, z] of numbers, every one > 0.
    engine::Vector3 Size() const;
    // [a, b] of numbers, both > 0.
    engine::Vector2 Size2() const;
    // [r, g, b] of integers 0-255, returned as 0-1 per channel.
    engine::Vector3 Color() const;
    engine::Vector3 ColorOr(engine::Vector3 fallback) const;

    // A value of a game enumeration, written by its name (exact case).
    template <VocabularyEnum E>
    E Enum(E fallback) const {
        if (!Require(EnumExpectation<E>())) return fallback;
        return EnumValue(fallback);
    }
    template <VocabularyEnum E>
    E EnumOr(E fallback) const {
        if (!present()) return fallback;
        return Enum(fallback);
    }

    // Records "<file>: <path>: expected <expectation>" (once per path; nothing under a path that
    // already failed).
    void Fail(std::string_view expectation) const;

private:
    template <VocabularyEnum E>
    static std::string EnumExpectation() {
        std::string text = "one of ";
        bool first = true;
        for (E v : AllValues<E>()) {
            if (!first) text += ", ";
            text += NameOf(v);
            first = false;
        }
        return text;
    }
    template <VocabularyEnum E>
    E EnumValue(E fallback) const {
        const std::optional<std::string> name = StringValue();
        if (name)
            if (auto v = Parse<E>(*name)) return *v;
        Fail(EnumExpectation<E>());
        return fallback;
    }

    // False (with "<expectation> (missing)") when the field is absent.
    bool Require(std::string_view expectation) const;
    std::optional<std::string> StringValue() const;
    std::optional<engine::Vector3> Triple() const;
    std::vector<JsonNode> ReadElements(CountRule count, std::string_view entries) const;
    static std::string ArrayExpectation(CountRule count, std::string_view entries);

    JsonReader* reader_;
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace hideseek::content
