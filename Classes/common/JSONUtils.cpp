/*
 * Converts between JSON, as text or rapidjson values, and the engine's containers, both plain
 * Values and boxed objects. Reading starts at parseJSONFromString, which limits the nesting, and
 * goes on in toArrayAt and toDictionaryAt, which call each other for nested containers. Writing
 * goes through containerText, which arrayText and dictionaryText supply with the text of each
 * entry. The readers answer missing or wrongly typed data with empty or zero results, so a caller
 * cannot tell these from real ones. The recursive functions carry a depth that tooDeep checks,
 * which bounds their use of the stack.
 */
#include "common/JSONUtils.h"

#include "stage/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sstream>
#include <utility>

namespace kartoval {
namespace {

using Json = rapidjson::Value;

// Null until the first gI() and again after destroyInstance().
JSONUtils* instance = nullptr;

// The first member of that name, or null when there is none, it is JSON
// null, or the value is not an object.
const Json* member(const Json& object, const Json& name) {
    // rapidjson asserts when FindMember is called on something other than an object, so the type
    // is tested first.
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto found = object.FindMember(name);
    return found == object.MemberEnd() || found->value.IsNull() ? nullptr : &found->value;
}

const Json* member(const Json& object, const char* name) {
    // StringRef points at the name without copying it. That is enough, because the key is needed
    // only during the search and the result points into the object.
    return member(object, Json(rapidjson::StringRef(name)));
}

// The length is passed along so that a string with a zero byte inside is not cut short.
std::string text(const Json& value) { return {value.GetString(), value.GetStringLength()}; }

// The nesting depth, walked without recursion: 0 for a scalar, one more than
// the deepest element for an array or an object.
int depthOf(const Json& root) {
    // Each pending entry pairs a value with the number of containers around it. For [1,[2]] the
    // outer array is taken at depth 0 and makes deepest 1; the inner one, at depth 1, makes it 2.
    std::vector<std::pair<const Json*, int>> pending{{&root, 0}};
    int deepest = 0;
    while (!pending.empty()) {
        // Copied rather than referenced, since pop_back destroys the entry while its children are
        // still to be pushed.
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (value->IsArray()) {
            deepest = std::max(deepest, depth + 1);
            for (const Json& element : value->GetArray()) {
                pending.emplace_back(&element, depth + 1);
            }
        } else if (value->IsObject()) {
            deepest = std::max(deepest, depth + 1);
            for (const auto& entry : value->GetObject()) {
                pending.emplace_back(&entry.value, depth + 1);
            }
        }
    }
    return deepest;
}

bool tooDeep(int depth) {
    // The depth counts the containers already around this one, so 0 to MaxDepth - 1 pass and
    // exactly MaxDepth levels are allowed.
    if (depth < JSONUtils::MaxDepth) {
        return false;
    }
    stage::logAt(stage::LogLevel::Warning, "JSONUtils: JSON nested deeper than %d levels is left out",
                 JSONUtils::MaxDepth);
    return true;
}

stage::ValueMap toDictionaryAt(const Json& object, int depth);

JSONLoad::Vector toArrayAt(const Json& array, int depth) {
    JSONLoad::Vector result;
    // The type is tested first, so a value that is not an array gives an empty result without the
    // depth warning.
    if (!array.IsArray() || tooDeep(depth)) {
        return result;
    }
    // A null element matches no branch and is dropped, which moves the later ones down: [1,null,2]
    // gives two elements.
    for (const Json& element : array.GetArray()) {
        if (element.IsBool()) {
            // The integer test has to precede the general number test, which integers pass too. 5
            // stays an int, while 3000000000 does not fit in 32 bits and is stored as a double.
            result.emplace_back(element.GetBool());
        } else if (element.IsInt()) {
            result.emplace_back(element.GetInt());
        } else if (element.IsNumber()) {
            result.emplace_back(element.GetDouble());
        } else if (element.IsString()) {
            result.emplace_back(text(element));
        } else if (element.IsArray()) {
            result.emplace_back(toArrayAt(element, depth + 1));
        } else if (element.IsObject()) {
            result.emplace_back(toDictionaryAt(element, depth + 1));
        }
    }
    return result;
}

// Each member is looked up again by its name: of two members with one name,
// the first one's value counts.
stage::ValueMap toDictionaryAt(const Json& object, int depth) {
    stage::ValueMap result;
    if (!object.IsObject() || tooDeep(depth)) {
        return result;
    }
    for (const auto& entry : object.GetObject()) {
        const Json* value = member(object, entry.name);
        // Null members are left out. In {"a":null,"a":1} the first a hides the second, so no a is
        // stored at all.
        if (!value) {
            continue;
        }
        const std::string name = text(entry.name);
        if (value->IsObject()) {
            // At the depth limit the nested call returns an empty container, so the key is kept
            // with nothing in it. The same holds for arrays.
            result[name] = toDictionaryAt(*value, depth + 1);
        } else if (value->IsArray()) {
            result[name] = toArrayAt(*value, depth + 1);
        } else if (value->IsString()) {
            result[name] = text(*value);
        } else if (value->IsInt()) {
            result[name] = value->GetInt();
        } else if (value->IsNumber()) {
            result[name] = value->GetDouble();
        } else if (value->IsBool()) {
            result[name] = value->GetBool();
        }
    }
    return result;
}

// All or nothing: a single element that is not accepted empties the result, so [1,"x",2] read as
// integers gives an empty vector.
template <class Element, class Accepts, class Read>
std::vector<Element> everyElement(const Json& value, Accepts accepts, Read read) {
    std::vector<Element> result;
    if (!value.IsArray()) {
        return result;
    }
    for (const Json& element : value.GetArray()) {
        if (!accepts(element)) {
            return {};
        }
        result.push_back(read(element));
    }
    return result;
}

// Keeps the elements that are accepted and skips the others, so [1,"x",2] read as integers gives 1
// and 2. Positions in the result may therefore differ from those in the JSON.
template <class Element, class Accepts, class Read>
std::vector<Element> matchingElements(const Json& object, const char* name, Accepts accepts,
                                      Read read) {
    std::vector<Element> result;
    const Json* array = member(object, name);
    if (!array || !array->IsArray()) {
        return result;
    }
    for (const Json& element : array->GetArray()) {
        if (accepts(element)) {
            result.push_back(read(element));
        }
    }
    return result;
}

// True only for whole numbers within 32 bits; 1.0 is a double to rapidjson and fails, though it
// passes isNumber.
const auto isInt = [](const Json& v) { return v.IsInt(); };
const auto isNumber = [](const Json& v) { return v.IsNumber(); };
const auto isString = [](const Json& v) { return v.IsString(); };
const auto isBool = [](const Json& v) { return v.IsBool(); };

// The stream's default notation drops trailing zeros and switches to an exponent for large values:
// at precision 7, 0.5 stays 0.5 and 123456789 becomes 1.234568e+08.
std::string numberText(double value, int precision) {
    std::ostringstream stream;
    stream.precision(precision);
    stream << value;
    return stream.str();
}

// printf's text of one number.
template <typename Number>
std::string printed(const char* format, Number value) {
    // This first call only measures. A negative length, which is how snprintf reports an error, is
    // taken as 0 by the line below.
    const int length = std::snprintf(nullptr, 0, format, value);
    std::string text(static_cast<size_t>(std::max(length, 0)), '\0');
    // The extra one counts the string's own terminator, where snprintf puts its closing zero byte.
    std::snprintf(text.data(), text.size() + 1, format, value);
    return text;
}

// Adds the surrounding quotes; convert_string has escaped those inside the text, so they cannot
// end it early.
std::string quoted(const std::string& text) {
    return "\"" + convert_string(text) + "\"";
}

// The text of one entry of an engine value or of a boxed container; nothing
// for what is not written (null, an object of another class, a nested
// container that writes nothing).
std::optional<std::string> entryText(const stage::Value& value, int depth);
// Both overloads must be declared ahead of the templates that call them: argument-dependent lookup
// searches the namespaces of the argument types, and these functions are not in those.
std::optional<std::string> entryText(const stage::RefPtr<stage::Ref>& object, int depth);

// "{}" or "[]" when empty; the empty text when no entry was written.
template <class Container, class Entry>
std::string containerText(const Container& container, int depth, char open, char close,
                          Entry entryText) {
    // Tested before the depth, so an empty container is still written when it sits at the limit.
    if (container.empty()) {
        return {open, close};
    }
    if (tooDeep(depth)) {
        return {};
    }
    // Each written entry brings its own trailing comma, and the closing bracket then replaces the
    // last one: "[1,2," becomes "[1,2]".
    std::string result(1, open);
    for (const auto& entry : container) {
        result += entryText(entry);
    }
    // Only the opening bracket is there; without this exit the closing one would overwrite it.
    if (result.size() < 2) {
        return {};
    }
    result.back() = close;
    return result;
}

// An element that writes nothing leaves no gap, so the text may hold fewer elements than the
// container and at other positions.
template <class Elements>
std::string arrayText(const Elements& array, int depth) {
    return containerText(array, depth, '[', ']', [depth](const auto& element) {
        const auto written = entryText(element, depth);
        return written ? *written + "," : std::string();
    });
}

// Keys are escaped as strings are, so that the text stays JSON.
template <class Entries>
std::string dictionaryText(const Entries& dictionary, int depth) {
    return containerText(dictionary, depth, '{', '}', [depth](const auto& entry) {
        // A value that writes nothing takes its key with it, so no key is left without a value.
        const auto written = entryText(entry.second, depth);
        return written ? quoted(entry.first) + ":" + *written + "," : std::string();
    });
}

// Turns the empty text of a container that wrote nothing into no entry, which the parent then
// skips. A map whose only value is a vector of nulls therefore comes out as the empty text itself.
std::optional<std::string> unlessEmpty(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> entryText(const stage::Value& value, int depth) {
    using Type = stage::Value::Type;
    switch (value.getType()) {
    case Type::Integer: return value.asString();
    // The precision counts significant digits, not decimals. Seven for a float and sixteen for a
    // double keep the text short, but a number read back may differ slightly from the one written.
    case Type::Float: return numberText(value.asFloat(), 7);
    case Type::Double: return numberText(value.asDouble(), 16);
    case Type::Boolean: return std::string(value.asBool() ? "true" : "false");
    case Type::String: return quoted(value.asString());
    case Type::Vector: return unlessEmpty(arrayText(value.asValueVector(), depth + 1));
    case Type::Map: return unlessEmpty(dictionaryText(value.asValueMap(), depth + 1));
    case Type::Null: break;
    }
    return std::nullopt;
}

// Boxed numbers as printf writes them: "%d" for integers, "%f" for floats
// and doubles.
std::optional<std::string> entryText(const stage::RefPtr<stage::Ref>& object, int depth) {
    // A null reference fails each of the casts below and ends as an entry that is not written.
    const stage::Ref* boxed = object.get();
    if (const auto* integer = dynamic_cast<const stage::Integer*>(boxed)) {
        return printed("%d", integer->getValue());
    }
    if (const auto* number = dynamic_cast<const stage::Float*>(boxed)) {
        // "%f" writes six decimals, so 0.5 becomes 0.500000 here, while the overload for plain
        // Values writes 0.5. A number as small as 0.0000001 is written as 0.000000.
        return printed("%f", static_cast<double>(number->getValue()));
    }
    if (const auto* number = dynamic_cast<const stage::Double*>(boxed)) {
        return printed("%f", number->getValue());
    }
    if (const auto* flag = dynamic_cast<const stage::Bool*>(boxed)) {
        return std::string(flag->getValue() ? "true" : "false");
    }
    if (const auto* text = dynamic_cast<const stage::String*>(boxed)) {
        return quoted(text->getValue());
    }
    if (const auto* array = dynamic_cast<const stage::Array*>(boxed)) {
        return unlessEmpty(arrayText(*array, depth + 1));
    }
    if (const auto* dictionary = dynamic_cast<const stage::Dictionary*>(boxed)) {
        return unlessEmpty(dictionaryText(*dictionary, depth + 1));
    }
    return std::nullopt;
}

} // namespace

JSONUtils* JSONUtils::gI() {
    if (!instance) {
        instance = new JSONUtils();
    }
    return instance;
}

// Pointers taken from gI() earlier dangle after this; the next gI() creates a new object. Calling
// it with no instance does nothing, as deleting null is allowed.
void JSONUtils::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool JSONUtils::parseJSONFromString(rapidjson::Document& document, const std::string& text) const {
    // The iterative parser does not recurse for nested containers, so deep text cannot exhaust the
    // call stack before its depth is measured below.
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        return false;
    }
    // Text with exactly MaxDepth levels is accepted, in line with tooDeep: its innermost container
    // sits at depth MaxDepth - 1.
    if (depthOf(document) > MaxDepth) {
        // Called only for its warning; the result is known to be true for this argument.
        tooDeep(MaxDepth);
        // Cleared so that a caller who ignores the result does not walk the deep tree.
        document.SetNull();
        return false;
    }
    return true;
}

stage::Value JSONUtils::valueFromString(const std::string& text) const {
    // Given no allocator, the document makes its own, and its values end with this function. The
    // conversions below copy what they need into engine types.
    rapidjson::Document document(nullptr, 1024);
    if (!parseJSONFromString(document, text)) {
        return {};
    }
    if (document.IsArray()) {
        return JSONLoad::toArray(document);
    }
    if (document.IsObject()) {
        return JSONLoad::toDictionary(document);
    }
    // A bare number or string is valid JSON but lands here, so it gives the same empty Value as
    // text that failed to parse.
    return {};
}

std::string JSONUtils::stringFromJSON(const rapidjson::Value& value) const {
    // The depth test comes first to keep tooDeep, which logs, out of the way for values within the
    // limit. The limit matters because Accept recurses into nested values.
    if (value.IsNull() || (depthOf(value) > MaxDepth && tooDeep(MaxDepth))) {
        return {};
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

std::vector<int> JSONUtils::vectorIntFromJSON(const rapidjson::Value& value) const {
    // An element of another type empties the whole vector, where loadArrayInt would only skip it.
    return everyElement<int>(value, isInt, [](const Json& v) { return v.GetInt(); });
}

std::vector<double> JSONUtils::vectorDoubleFromJSON(const rapidjson::Value& value) const {
    return everyElement<double>(value, isNumber, [](const Json& v) { return v.GetDouble(); });
}

std::vector<bool> JSONUtils::vectorBoolFromJSON(const rapidjson::Value& value) const {
    return everyElement<bool>(value, isBool, [](const Json& v) { return v.GetBool(); });
}

// Only containers are written at the top; a lone scalar gives the empty text, although entryText
// would write it inside a container.
std::string JSONUtils::JSONStringFromValue(const stage::Value& value) const {
    switch (value.getType()) {
    case stage::Value::Type::Vector: return JSONStringFromArray(value.asValueVector());
    case stage::Value::Type::Map: return JSONStringFromDictionary(value.asValueMap());
    default: return {};
    }
}

// An empty map gives "{}", whereas a map whose entries all write nothing gives the empty text.
std::string JSONUtils::JSONStringFromDictionary(const stage::ValueMap& map) const {
    return dictionaryText(map, 0);
}

std::string JSONUtils::JSONStringFromArray(const stage::ValueVector& vector) const {
    return arrayText(vector, 0);
}

// The boxed containers share the templates used for plain ones; the type of the element picks the
// entryText overload.
std::string JSONUtils::JSONStringFromParamsDictionary(const stage::Dictionary& dictionary) const {
    return dictionaryText(dictionary, 0);
}

std::string JSONUtils::JSONStringFromParamsArray(const stage::Array& array) const {
    return arrayText(array, 0);
}

std::string convert_string(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the comparison with
        // 0x20, so UTF-8 text would be escaped byte by byte.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && c != '"' && c != '\\') {
            result += c;
        } else {
            // Room for the backslash, the u, four digits and the terminator. A byte is at most
            // 0xff, so the number does not outgrow its four digits.
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            result += escaped;
        }
    }
    return result;
}

int JSONLoad::loadInt(const rapidjson::Value& object, const char* name) {
    const Json* value = member(object, name);
    if (value && value->IsInt()) {
        return value->GetInt();
    }
    // A number sent as text is converted by stage::Value. A fraction such as 2.5 or a number
    // outside 32 bits is neither an int nor a string and gives 0.
    return value && value->IsString() ? stage::Value(text(*value)).asInt() : 0;
}

double JSONLoad::loadFloat(const rapidjson::Value& object, const char* name) {
    const Json* value = member(object, name);
    // Integers are accepted too, but a number sent as text gives 0 here, unlike in loadInt.
    return value && value->IsNumber() ? value->GetDouble() : 0.0;
}

std::string JSONLoad::loadString(const rapidjson::Value& object, const char* name) {
    const Json* value = member(object, name);
    return value && value->IsString() ? text(*value) : std::string();
}

bool JSONLoad::loadBool(const rapidjson::Value& object, const char* name) {
    const Json* value = member(object, name);
    // Only a JSON true counts; 1 and "true" both give false.
    return value && value->IsTrue();
}

// The loaders with an underscore wrap each element in a stage::Value, and their namesakes without
// one return native types. Both kinds skip elements of another type.
JSONLoad::Vector JSONLoad::loadArray_Int(const rapidjson::Value& object, const char* name) {
    return matchingElements<stage::Value>(object, name, isInt,
                                          [](const Json& v) { return stage::Value(v.GetInt()); });
}

std::vector<int> JSONLoad::loadArrayInt(const rapidjson::Value& object, const char* name) {
    return matchingElements<int>(object, name, isInt, [](const Json& v) { return v.GetInt(); });
}

JSONLoad::Vector JSONLoad::loadArray_Float(const rapidjson::Value& object, const char* name) {
    return matchingElements<stage::Value>(
        object, name, isNumber, [](const Json& v) { return stage::Value(v.GetDouble()); });
}

std::vector<float> JSONLoad::loadArrayFloat(const rapidjson::Value& object, const char* name) {
    // Narrowing to float keeps about seven significant digits of the JSON number.
    return matchingElements<float>(object, name, isNumber,
                                   [](const Json& v) { return static_cast<float>(v.GetDouble()); });
}

JSONLoad::Vector JSONLoad::loadArray_String(const rapidjson::Value& object, const char* name) {
    return matchingElements<stage::Value>(object, name, isString,
                                          [](const Json& v) { return stage::Value(text(v)); });
}

std::vector<std::string> JSONLoad::loadArrayString(const rapidjson::Value& object,
                                                   const char* name) {
    return matchingElements<std::string>(object, name, isString, text);
}

JSONLoad::Vector JSONLoad::loadArray_Bool(const rapidjson::Value& object, const char* name) {
    return matchingElements<stage::Value>(object, name, isBool,
                                          [](const Json& v) { return stage::Value(v.GetBool()); });
}

std::vector<bool> JSONLoad::loadArrayBool(const rapidjson::Value& object, const char* name) {
    return matchingElements<bool>(object, name, isBool, [](const Json& v) { return v.GetBool(); });
}

JSONLoad::Vector JSONLoad::loadArray(const rapidjson::Value& object, const char* name) {
    const Json* value = member(object, name);
    // The depth starts at 0 here, however deep the member sits in its document, since the
    // recursion begins at this value. A member that is not an array gives an empty vector.
    return value ? toArrayAt(*value, 0) : Vector();
}

stage::ValueMap JSONLoad::loadDictionary(const rapidjson::Value& object, const char* name) {
    const Json* value = member(object, name);
    return value ? toDictionaryAt(*value, 0) : stage::ValueMap();
}

JSONLoad::Vector JSONLoad::toArray(const rapidjson::Value& value) { return toArrayAt(value, 0); }

// Gives an empty map for a value that is not an object, so callers who must tell it from "{}" have
// to test the type first, as valueFromString does.
stage::ValueMap JSONLoad::toDictionary(const rapidjson::Value& value) {
    return toDictionaryAt(value, 0);
}

} // namespace kartoval
