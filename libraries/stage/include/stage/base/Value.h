#pragma once

#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace stage {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

// A generic value: null, integer, float, double, bool, text, vector or
// text-keyed map. The `as` conversions never fail:
// - numbers from text read a leading decimal number, as strtol/strtod do
//   ("12x" is 12; no digits give 0); floating values cut toward zero to make
//   integers (clamped to the int range); bools are 1 and 0;
// - bools from text are false for "", "0" and "false" (any case), true
//   otherwise; numbers are true when not zero;
// - text from integers is decimal, from floats and doubles the shortest text
//   that reads back the same, from bools "true" and "false";
// - null, vectors and maps give 0, false and "" as numbers, bools and text,
//   and every kind but a vector (map) gives an empty vector (map).
class Value {
public:
    enum class Type { Null, Integer, Float, Double, Boolean, String, Vector, Map };

    Value() = default;
    Value(int value) : data_(value) {}
    Value(float value) : data_(value) {}
    Value(double value) : data_(value) {}
    Value(bool value) : data_(value) {}
    Value(const char* value) : data_(std::string(value)) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(ValueVector value) : data_(std::move(value)) {}
    Value(ValueMap value) : data_(std::move(value)) {}

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }

    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    std::variant<std::monostate, int, float, double, bool, std::string, ValueVector, ValueMap>
        data_;
};

} // namespace stage
