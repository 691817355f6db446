/*
 * Turns parsed JSON values into checked C++ values and reports mismatches, with the field path,
 * through the JsonReader. operator[] and the element readers hand out child nodes that carry a
 * path and a pointer to the value, null for an absent field. Required readers first call Require
 * for the missing case, and several then pass the value to their optional twin for the remaining
 * checks. Nodes hold plain pointers, so the reader and the parsed document must outlive them.
 */
#include "content/JsonNode.h"

#include <cmath>
#include <cstdio>

#include "content/JsonReader.h"

namespace hideseek::content {

namespace {

std::string FormatNumber(double v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

}  // namespace

// NaN never passes, and max is always inclusive. Above(0) refuses 0 while AtLeast(0) accepts it.
bool NumberRange::Contains(double v) const {
    if (std::isnan(v)) return false;
    if (minExclusive ? !(v > min) : !(v >= min)) return false;
    return v <= max;
}

std::string NumberRange::Describe(bool integer) const {
    std::string text = integer ? "an integer" : "a number";
    const bool hasMin = !std::isinf(min), hasMax = !std::isinf(max);
    // An infinite bound is left out of the text: Between(1, 6) reads "a number in [1, 6]",
    // Above(0) reads "a number > 0".
    if (hasMin && hasMax) text += " in [" + FormatNumber(min) + ", " + FormatNumber(max) + "]";
    else if (hasMin) text += (minExclusive ? " > " : " >= ") + FormatNumber(min);
    else if (hasMax) text += " <= " + FormatNumber(max);
    return text;
}

JsonNode::JsonNode(JsonReader& reader, const nlohmann::json* value, std::string path)
    : reader_(&reader), value_(value), path_(std::move(path)) {}

void JsonNode::Fail(std::string_view expectation) const { reader_->Fail(path_, expectation); }

// An explicit JSON null counts as present, since value_ points at it; it passes here and is
// refused by the caller's type check instead.
bool JsonNode::Require(std::string_view expectation) const {
    if (present()) return true;
    Fail(std::string(expectation) + " (missing)");
    return false;
}

bool JsonNode::Object(std::string_view what) const {
    if (!Require(what)) return false;
    if (!value_->is_object()) {
        Fail(what);
        return false;
    }
    // Registers the object even if none of its fields is read later. try_emplace leaves an
    // existing entry alone, so keys marked by earlier operator[] calls survive the repeated
    // Object() call.
    reader_->readKeys_.try_emplace(value_);
    return true;
}

JsonNode JsonNode::operator[](std::string_view key) const {
    std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    // Object() has already reported the fault, so the child comes back absent and a chain such as
    // root["a"]["b"] can run on.
    if (!Object()) return JsonNode(*reader_, nullptr, std::move(childPath));
    reader_->MarkRead(value_, key);
    const auto it = value_->find(key);
    return JsonNode(*reader_, it == value_->end() ? nullptr : &*it, std::move(childPath));
}

std::string JsonNode::ArrayExpectation(CountRule count, std::string_view entries) {
    const std::string noun = entries.empty() ? std::string("entries") : std::string(entries);
    if (count.min == count.max) return "an array of " + std::to_string(count.min) + " " + noun;
    if (count.min == 1 && count.max == CountRule::Any().max) return "a non-empty array of " + noun;
    if (count.min > 0) return "an array of at least " + std::to_string(count.min) + " " + noun;
    return "an array of " + noun;
}

// Needs a present value, which both callers check. A wrong length yields an empty list rather than
// a partial one, so a loader that asked for Exactly(5) gets five nodes or none.
std::vector<JsonNode> JsonNode::ReadElements(CountRule count, std::string_view entries) const {
    const std::string expectation = ArrayExpectation(count, entries);
    if (!value_->is_array()) {
        Fail(expectation);
        return {};
    }
    const std::size_t n = value_->size();
    if (n < count.min || n > count.max) {
        Fail(expectation + ", found " + std::to_string(n));
        return {};
    }
    std::vector<JsonNode> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(*reader_, &(*value_)[i], path_ + "[" + std::to_string(i) + "]");
    return out;
}

std::vector<JsonNode> JsonNode::Elements(CountRule count, std::string_view entries) const {
    if (!Require(ArrayExpectation(count, entries))) return {};
    return ReadElements(count, entries);
}

std::vector<JsonNode> JsonNode::ElementsOr(CountRule count, std::string_view entries) const {
    if (!present()) return {};
    return ReadElements(count, entries);
}

double JsonNode::Number(NumberRange range) const {
    const std::string expectation = range.Describe(false);
    // After a failure the caller gets the lower bound, or 0 when there is none: Between(1, 6)
    // gives 1. The recorded message, not the value, marks the failure.
    if (!Require(expectation)) return std::isinf(range.min) ? 0.0 : range.min;
    if (!value_->is_number() || !range.Contains(value_->get<double>())) {
        Fail(expectation);
        return std::isinf(range.min) ? 0.0 : range.min;
    }
    return value_->get<double>();
}

double JsonNode::NumberOr(double fallback, NumberRange range) const {
    if (!present()) return fallback;
    // is_number is tested first because get<double> throws on a string or an object. The fallback
    // itself is not range-checked.
    if (!value_->is_number() || !range.Contains(value_->get<double>())) {
        Fail(range.Describe(false));
        return fallback;
    }
    return value_->get<double>();
}

// Unlike Number, a failed read gives 0 whatever the lower bound is.
int32_t JsonNode::Int(NumberRange range) const {
    if (!Require(range.Describe(true))) return 0;
    return IntOr(0, range);
}

int32_t JsonNode::IntOr(int32_t fallback, NumberRange range) const {
    if (!present()) return fallback;
    // Integers must be written as integers ("3", not "3.0"), and fit the save format's int32.
    if (!value_->is_number_integer()) {
        Fail(range.Describe(true));
        return fallback;
    }
    // Unsigned values are read as uint64_t because large ones would wrap as int64_t:
    // 18446744073709551615 would come out as -1. A double holds every int32_t exactly, so values
    // that can pass lose nothing.
    const double v = value_->is_number_unsigned() ? static_cast<double>(value_->get<uint64_t>())
                                                  : static_cast<double>(value_->get<int64_t>());
    // The int32_t limits are tested before the cast, since converting a double outside them is
    // undefined behaviour.
    if (!range.Contains(v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        Fail(range.Describe(true));
        return fallback;
    }
    return static_cast<int32_t>(v);
}

bool JsonNode::Bool() const {
    if (!Require("true or false")) return false;
    return BoolOr(false);
}

bool JsonNode::BoolOr(bool fallback) const {
    if (!present()) return fallback;
    if (!value_->is_boolean()) {
        Fail("true or false");
        return fallback;
    }
    return value_->get<bool>();
}

std::optional<std::string> JsonNode::StringValue() const {
    if (!present() || !value_->is_string()) return std::nullopt;
    return value_->get<std::string>();
}

std::string JsonNode::String(bool allowEmpty) const {
    const char* expectation = allowEmpty ? "a string" : "a non-empty string";
    if (!Require(expectation)) return {};
    return StringOr({}, allowEmpty);
}

std::string JsonNode::StringOr(std::string fallback, bool allowEmpty) const {
    if (!present()) return fallback;
    std::optional<std::string> text = StringValue();
    // Only text from the file is tested for emptiness, so String can pass down an empty fallback
    // while refusing an empty value.
    if (!text || (!allowEmpty && text->empty())) {
        Fail(allowEmpty ? "a string" : "a non-empty string");
        return fallback;
    }
    return *text;
}

// Dereferences value_, so the caller must have checked that it is present. A wrong length or a
// non-number gives nullopt without a message, leaving the wording to the caller.
std::optional<engine::Vector3> JsonNode::Triple() const {
    if (!value_->is_array() || value_->size() != 3) return std::nullopt;
    engine::Vector3 v{};
    for (int i = 0; i < 3; ++i) {
        const auto& c = (*value_)[static_cast<std::size_t>(i)];
        if (!c.is_number()) return std::nullopt;
        const double d = c.get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        v[i] = static_cast<float>(d);
    }
    return v;
}

engine::Vector3 JsonNode::Point() const {
    if (!Require("[x, y, z]")) return {};
    return PointOr({});
}

engine::Vector3 JsonNode::PointOr(engine::Vector3 fallback) const {
    if (!present()) return fallback;
    const auto v = Triple();
    if (!v) {
        Fail("[x, y, z]");
        return fallback;
    }
    return *v;
}

engine::Vector3 JsonNode::Size() const {
    constexpr std::string_view expectation = "[x, y, z] with every size > 0";
    if (!Require(expectation)) return engine::Vector3(1.0f);
    const auto v = Triple();
    if (!v || !(v->x > 0 && v->y > 0 && v->z > 0)) {
        Fail(expectation);
        return engine::Vector3(1.0f);
    }
    return *v;
}

engine::Vector2 JsonNode::Size2() const {
    constexpr std::string_view expectation = "[width, depth] with both > 0";
    if (!Require(expectation)) return engine::Vector2(1.0f);
    if (value_->is_array() && value_->size() == 2 && (*value_)[0].is_number() && (*value_)[1].is_number()) {
        const engine::Vector2 v{(*value_)[0].get<float>(), (*value_)[1].get<float>()};
        if (v.x > 0 && v.y > 0 && std::isfinite(v.x) && std::isfinite(v.y)) return v;
    }
    Fail(expectation);
    return engine::Vector2(1.0f);
}

engine::Vector3 JsonNode::Color() const {
    if (!Require("[r, g, b] of integers 0-255")) return engine::Vector3(1.0f);
    return ColorOr(engine::Vector3(1.0f));
}

engine::Vector3 JsonNode::ColorOr(engine::Vector3 fallback) const {
    if (!present()) return fallback;
    if (value_->is_array() && value_->size() == 3) {
        engine::Vector3 c{};
        bool good = true;
        for (int i = 0; i < 3 && good; ++i) {
            const auto& v = (*value_)[static_cast<std::size_t>(i)];
            // Integers only: 51 becomes 0.2 and 255 becomes 1, while 51.0 or 256 ends the loop,
            // and the partly filled c is dropped for the fallback.
            good = v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= 255;
            if (good) c[i] = static_cast<float>(v.get<int64_t>()) / 255.0f;
        }
        if (good) return c;
    }
    Fail("[r, g, b] of integers 0-255");
    return fallback;
}

}  // namespace hideseek::content
