#pragma once

// Conversions between JSON and the engine's generic value (stage::Value).
// Reading goes through RapidJSON; writing builds the text by hand. The
// remote-configuration client parses its answer with valueFromString; the
// rest is a general utility set.
//
// The input is outside data: nothing here throws, asserts or recurses
// without bound. Documents are parsed iteratively, and a document nested
// deeper than MaxDepth is refused (a log line; null, false or empty). A
// member of the wrong kind reads as the function's default.

#include "stage/base/Boxed.h"
#include "stage/base/Value.h"

#include <rapidjson/document.h>
#include <string>
#include <vector>

namespace kartoval {

class JSONUtils {
public:
    // Deeper than any answer the app expects, and far from the stack's end.
    static constexpr int MaxDepth = 64;

    static JSONUtils* gI();
    static void destroyInstance();

    // Null for a parse error, a root that is neither an array nor an object,
    // or a document deeper than MaxDepth.
    stage::Value valueFromString(const std::string& text) const;
    // True when the text parsed and is no deeper than MaxDepth.
    bool parseJSONFromString(rapidjson::Document& document, const std::string& text) const;
    // The compact text of the value; empty for null and for a value deeper
    // than MaxDepth.
    std::string stringFromJSON(const rapidjson::Value& value) const;
    std::vector<int> vectorIntFromJSON(const rapidjson::Value& value) const;
    std::vector<double> vectorDoubleFromJSON(const rapidjson::Value& value) const;
    std::vector<bool> vectorBoolFromJSON(const rapidjson::Value& value) const;

    // An array text for a vector, an object text for a map, empty otherwise.
    std::string JSONStringFromValue(const stage::Value& value) const;
    std::string JSONStringFromDictionary(const stage::ValueMap& map) const;
    std::string JSONStringFromArray(const stage::ValueVector& vector) const;
    // The same for boxed containers (stage/base/Boxed.h): integers with "%d",
    // floats and doubles with "%f", booleans as true or false, texts quoted
    // and escaped with convert_string, nested arrays and dictionaries in
    // turn; objects of other classes are left out.
    std::string JSONStringFromParamsDictionary(const stage::Dictionary& dictionary) const;
    std::string JSONStringFromParamsArray(const stage::Array& array) const;

private:
    JSONUtils() = default;
};

// A string value's escaping: every byte below 0x20, the double quote and the
// backslash as \u and four lower-case hex digits; all else unchanged.
std::string convert_string(const std::string& text);

// One member of an object by name; a missing member, or a value that is not
// an object, reads as null.
class JSONLoad {
public:
    using Vector = stage::ValueVector;

    static int loadInt(const rapidjson::Value& object, const char* name);
    static double loadFloat(const rapidjson::Value& object, const char* name);
    static std::string loadString(const rapidjson::Value& object, const char* name);
    static bool loadBool(const rapidjson::Value& object, const char* name);
    static Vector loadArray_Int(const rapidjson::Value& object, const char* name);
    static std::vector<int> loadArrayInt(const rapidjson::Value& object, const char* name);
    static Vector loadArray_Float(const rapidjson::Value& object, const char* name);
    static std::vector<float> loadArrayFloat(const rapidjson::Value& object, const char* name);
    static Vector loadArray_String(const rapidjson::Value& object, const char* name);
    static std::vector<std::string> loadArrayString(const rapidjson::Value& object,
                                                    const char* name);
    static Vector loadArray_Bool(const rapidjson::Value& object, const char* name);
    static std::vector<bool> loadArrayBool(const rapidjson::Value& object, const char* name);
    static Vector loadArray(const rapidjson::Value& object, const char* name);
    static stage::ValueMap loadDictionary(const rapidjson::Value& object, const char* name);
    // Nested containers deeper than JSONUtils::MaxDepth become empty, logged.
    static Vector toArray(const rapidjson::Value& value);
    static stage::ValueMap toDictionary(const rapidjson::Value& value);
};

} // namespace kartoval
