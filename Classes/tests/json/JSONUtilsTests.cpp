/*
 * Checks the JSON helpers in both directions: text read into rapidjson documents and Value trees,
 * and Values or boxed containers written back as text. Small builders make the input, and results
 * are compared with whole expected values or strings, so a dropped, added or reordered element
 * shows. Input nested too deeply is tried on the readers and on both kinds of writer. Boxed
 * objects live in the autorelease pool, which the tests creating them clear at their end.
 */
#include "common/JSONUtils.h"
#include "stage/base/Boxed.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

namespace {

using kartoval::JSONLoad;
using kartoval::JSONUtils;
using stage::Value;
using stage::ValueMap;
using stage::ValueVector;

// Asks for the instance at every call. A reference kept across tests would dangle once the last
// test destroys the instance.
JSONUtils& json() { return *JSONUtils::gI(); }

// Returns the document even when parsing failed, since a function with a result can't use ASSERT;
// the offending text is printed with the failure.
rapidjson::Document parsed(const std::string& text) {
    rapidjson::Document document;
    EXPECT_TRUE(json().parseJSONFromString(document, text)) << text;
    return document;
}

// Wraps the inner text in that many arrays: nested(2) gives [[1]].
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JSONUtilsRead, RootsAndElementKinds) {
    // Only an array or an object counts as a root. A bare number or string reads as null, just
    // like broken or empty text.
    EXPECT_TRUE(json().valueFromString("5").isNull());
    EXPECT_TRUE(json().valueFromString("\"text\"").isNull());
    EXPECT_TRUE(json().valueFromString("{\"a\":").isNull());
    EXPECT_TRUE(json().valueFromString("").isNull());
    // An empty array is a result of its own and must stay distinct from the null of a failure.
    EXPECT_EQ(json().valueFromString("[]"), Value(ValueVector{}));
    // A null element is dropped rather than kept as a gap, so later elements move down: five
    // elements become four.
    EXPECT_EQ(json().valueFromString(R"([null, 1, 2.5, true, "a"])"),
              Value(ValueVector{1, 2.5, true, "a"}));
    // 4294967296 is 2 to the power of 32 and doesn't fit an int, so it is read as a double, while
    // -3 stays an int.
    EXPECT_EQ(json().valueFromString(R"([4294967296, -3])"), Value(ValueVector{4294967296.0, -3}));
    const Value object = json().valueFromString(
        R"({"n":null,"i":7,"d":0.5,"s":"x","b":false,"a":[1],"o":{"k":"v"},"s":"second"})");
    EXPECT_EQ(object, Value(ValueMap{{"i", 7},
                                     {"d", 0.5},
                                     {"s", "x"}, // of two members named "s" the first counts
                                     {"b", false},
                                     {"a", ValueVector{1}},
                                     {"o", ValueMap{{"k", "v"}}}}));
}

TEST(JSONUtilsRead, WholeArraysOfOneKind) {
    EXPECT_EQ(json().vectorIntFromJSON(parsed("[1, 2]")), (std::vector<int>{1, 2}));
    // These readers take all or nothing. 2.0 is a real number to rapidjson, so the whole list is
    // refused although 1 would fit.
    EXPECT_TRUE(json().vectorIntFromJSON(parsed("[1, 2.0]")).empty());
    // Whole numbers are welcome among doubles; a number inside a string isn't.
    EXPECT_EQ(json().vectorDoubleFromJSON(parsed("[1, 2.5]")), (std::vector<double>{1, 2.5}));
    EXPECT_TRUE(json().vectorDoubleFromJSON(parsed("[1, \"2\"]")).empty());
    EXPECT_EQ(json().vectorBoolFromJSON(parsed("[true, false]")), (std::vector<bool>{true, false}));
    EXPECT_TRUE(json().vectorBoolFromJSON(parsed("[true, 0]")).empty());
    EXPECT_TRUE(json().vectorIntFromJSON(parsed("{\"a\":1}")).empty());
    // The JSONLoad counterpart filters element by element instead: 2.0 and "3" are skipped, 1 and
    // 4 are kept.
    EXPECT_EQ(JSONLoad::loadArrayInt(parsed(R"({"a":[1, 2.0, "3", 4]})"), "a"),
              (std::vector<int>{1, 4}));
}

// Every member read with every loader: a kind other than the loader's reads
// as its default, and a value that is no object has no members.
TEST(JSONLoadMembers, WrongKindsReadAsTheDefaults) {
    // Holds one member of each kind, plus two edge cases: "big" is too large for an int, and
    // "text" begins with digits.
    const rapidjson::Document document = parsed(
        R"({"int":5,"big":4294967296,"real":2.5,"text":"12x","yes":true,"no":false,
            "list":[1,2.5,"s",true,null],"map":{"a":1},"null":null})");
    // The last name isn't in the document, so a missing member is tested beside one that is null.
    const char* names[] = {"int", "big", "real", "text", "yes", "no", "list", "map", "null", "none"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string n = name;
        // Text is converted from its leading digits, so "12x" gives 12. A number beyond the int
        // range gives 0 and isn't cut down to its low bits.
        EXPECT_EQ(JSONLoad::loadInt(document, name), n == "int" ? 5 : n == "text" ? 12 : 0);
        // Unlike loadInt(), this loader doesn't convert text: "12x" gives 0 here.
        EXPECT_EQ(JSONLoad::loadFloat(document, name),
                  n == "int" ? 5.0 : n == "big" ? 4294967296.0 : n == "real" ? 2.5 : 0.0);
        EXPECT_EQ(JSONLoad::loadString(document, name), n == "text" ? "12x" : "");
        // Only a literal true counts; a non-zero number such as 5 is false.
        EXPECT_EQ(JSONLoad::loadBool(document, name), n == "yes");
        EXPECT_EQ(JSONLoad::loadArray(document, name).empty(), n != "list");
        EXPECT_EQ(JSONLoad::loadDictionary(document, name).empty(), n != "map");
        // The mixed list contains a single string, "s", hence the size of 1.
        EXPECT_EQ(JSONLoad::loadArray_String(document, name).size(), n == "list" ? 1u : 0u);
    }
    // The array loaders pick out the elements of their own kind. Floats also accept the whole
    // number 1, whereas the int loaders leave out 2.5.
    EXPECT_EQ(JSONLoad::loadArray_Float(document, "list"), (ValueVector{1.0, 2.5}));
    EXPECT_EQ(JSONLoad::loadArrayFloat(document, "list"), (std::vector<float>{1, 2.5f}));
    EXPECT_EQ(JSONLoad::loadArray_Int(document, "list"), (ValueVector{1}));
    EXPECT_EQ(JSONLoad::loadArrayBool(document, "list"), (std::vector<bool>{true}));
    EXPECT_EQ(JSONLoad::loadArray_Bool(document, "list"), (ValueVector{true}));
    EXPECT_EQ(JSONLoad::loadArrayString(document, "list"), (std::vector<std::string>{"s"}));

    const rapidjson::Document array = parsed("[1, 2]");
    // The root is an array, and rapidjson asserts on a member lookup in anything but an object, so
    // the loader has to check the kind first.
    EXPECT_EQ(JSONLoad::loadInt(array, "0"), 0);
    EXPECT_TRUE(JSONLoad::toDictionary(array).empty());
    EXPECT_TRUE(JSONLoad::toArray(document).empty());
    EXPECT_TRUE(JSONLoad::toDictionary(rapidjson::Value(3)).empty());
}

TEST(JSONUtilsRead, DeepNestingIsRefusedWithoutRecursion) {
    stage::LogCapture log;
    // A parser that called itself for each level would need 10000 stack frames here, and 100000
    // for the unclosed text below.
    EXPECT_TRUE(json().valueFromString(nested(10000)).isNull());
    EXPECT_TRUE(json().valueFromString(std::string(100000, '[')).isNull()); // never closed
    rapidjson::Document document;
    // The object adds a level to its 65 arrays, so this is 66 deep against a limit of 64.
    EXPECT_FALSE(json().parseJSONFromString(document, "{\"a\":" + nested(65) + "}"));
    EXPECT_TRUE(log.contains("nested deeper than 64 levels"));
    // As deep as allowed reads whole.
    EXPECT_FALSE(json().valueFromString(nested(JSONUtils::MaxDepth)).isNull());
    EXPECT_EQ(json().stringFromJSON(parsed(nested(JSONUtils::MaxDepth))),
              nested(JSONUtils::MaxDepth));

    // A caller's own document deeper than the limit: the deep part is left out.
    rapidjson::Document deep;
    // The iterative flag makes rapidjson parse without recursion, so the test can build a document
    // far beyond the limit that parseJSONFromString() would refuse.
    deep.Parse<rapidjson::kParseIterativeFlag>(nested(1000).c_str());
    ASSERT_FALSE(deep.HasParseError());
    // The two conversions treat the excess differently: the text comes out empty as a whole, while
    // toArray() below keeps the outer levels.
    EXPECT_EQ(json().stringFromJSON(deep), "");
    ValueVector converted = JSONLoad::toArray(deep);
    int depth = 0;
    while (!converted.empty()) {
        ++depth;
        // Steps into the first element, counting one level per turn. The explicit copy is needed
        // because the source lies inside the vector being overwritten.
        converted = ValueVector(converted.front().asValueVector());
    }
    EXPECT_EQ(depth, JSONUtils::MaxDepth);
}

TEST(JSONUtilsWrite, DictionariesArraysAndEscapes) {
    EXPECT_EQ(json().JSONStringFromDictionary({{"q", "say \"hi\"\\\n"}}),
              R"({"q":"say \u0022hi\u0022\u005c\u000a"})");
    // A map whose entries all write nothing gives empty text, whereas a map without entries gives
    // {}.
    EXPECT_EQ(json().JSONStringFromDictionary({{"n", Value()}}), "");
    EXPECT_EQ(json().JSONStringFromDictionary({}), "{}");
    EXPECT_EQ(json().JSONStringFromArray({}), "[]");
    // The null Value vanishes together with its comma, and the accented letter passes through
    // unescaped.
    EXPECT_EQ(json().JSONStringFromArray({1, 1.5f, 0.1, true, "é", Value(), ValueVector{2}}),
              "[1,1.5,0.1,true,\"é\",[2]]");
    // A float is written with seven significant digits and a double with sixteen; more digits for
    // the float would show its rounding error.
    EXPECT_EQ(json().JSONStringFromArray({1.0f / 3, 2.0 / 3}), "[0.3333333,0.6666666666666666]");
    // A nested map that writes nothing leaves its entry out, so the text stays JSON.
    EXPECT_EQ(json().JSONStringFromArray({ValueMap{{"n", Value()}}, 3}), "[3]");
    EXPECT_EQ(json().JSONStringFromDictionary({{"k\"ey", 1}}), R"({"k\u0022ey":1})");
    EXPECT_EQ(json().JSONStringFromValue(Value(ValueMap{{"a", ValueVector{}}})), R"({"a":[]})");
    // Only containers can be written as a root, matching what valueFromString() accepts.
    EXPECT_EQ(json().JSONStringFromValue(Value(5)), "");
    EXPECT_EQ(json().JSONStringFromValue(Value()), "");

    // 200 wraps around the first array make 201 levels.
    Value deep = ValueVector{1};
    for (int level = 0; level < 200; ++level) {
        deep = ValueVector{deep};
    }
    stage::LogCapture log;
    EXPECT_EQ(json().JSONStringFromValue(deep), "");
    EXPECT_TRUE(log.contains("nested deeper"));
}

TEST(JSONUtilsWrite, WrittenTextReadsBack) {
    const ValueMap map{{"status", 1}, {"message", "a \"quoted\"\ttext"}, {"list", ValueVector{1, "b"}}};
    // Quotes and the tab are escaped on writing, so equality here proves that reading undoes those
    // escapes.
    EXPECT_EQ(json().valueFromString(json().JSONStringFromDictionary(map)), Value(map));
    EXPECT_EQ(json().stringFromJSON(parsed(R"({ "a" : [1, 2] })")), R"({"a":[1,2]})");
    EXPECT_EQ(json().stringFromJSON(rapidjson::Value()), "");
}

// Boxed containers, built in a line: arrayOf({...}), dictionaryOf({{key, object}...}).
stage::Array* arrayOf(std::initializer_list<stage::Ref*> objects) {
    // The caller doesn't own the result: it stays valid until the pool is cleared, unless a RefPtr
    // or another container holds it.
    stage::Array* array = stage::Array::create();
    for (stage::Ref* object : objects) {
        array->addObject(object);
    }
    return array;
}

stage::Dictionary* dictionaryOf(
    std::initializer_list<std::pair<const char*, stage::Ref*>> entries) {
    stage::Dictionary* dictionary = stage::Dictionary::create();
    for (const auto& [key, object] : entries) {
        // The object comes first and the key second, the reverse of the order in the pairs.
        dictionary->setObject(object, key);
    }
    return dictionary;
}

stage::Integer* integer(int value) { return stage::Integer::create(value); }
stage::String* text(const char* value) { return stage::String::create(value); }

// The boxed writers: every number format and kind, the nesting, and the
// trailing-comma rule that closes the text (or leaves it empty).
TEST(JSONUtilsWrite, BoxedContainersInEveryKind) {
    // All roots are built before the loop starts and are held as bare pointers, so the pool may be
    // cleared only after the last row.
    const struct {
        const char* what;
        stage::Ref* root; // an array or a dictionary
        const char* expected;
    } rows[] = {
        {"an integer with %d", arrayOf({integer(-42)}), "[-42]"},
        {"a float with %f", arrayOf({stage::Float::create(1.5f)}), "[1.500000]"},
        {"a double with %f", arrayOf({stage::Double::create(0.1)}), "[0.100000]"},
        {"%f keeps six places", arrayOf({stage::Double::create(1e-7)}), "[0.000000]"},
        {"booleans", arrayOf({stage::Bool::create(true), stage::Bool::create(false)}),
         "[true,false]"},
        {"a text", dictionaryOf({{"name", text("Ann")}}), R"({"name":"Ann"})"},
        {"a text and a key are escaped", dictionaryOf({{"k\"", text("say \"hi\"\n")}}),
         R"({"k\u0022":"say \u0022hi\u0022\u000a"})"},
        {"entries in key order", dictionaryOf({{"b", integer(2)}, {"a", integer(1)}}),
         R"({"a":1,"b":2})"},
        {"an array in a dictionary", dictionaryOf({{"list", arrayOf({integer(1), text("b")})}}),
         R"({"list":[1,"b"]})"},
        {"a dictionary in an array", arrayOf({dictionaryOf({{"k", integer(3)}}), integer(4)}),
         R"([{"k":3},4])"},
        {"empty containers", arrayOf({arrayOf({}), dictionaryOf({})}), "[[],{}]"},
        {"an empty dictionary", dictionaryOf({}), "{}"},
        {"an empty array", arrayOf({}), "[]"},
        {"an object of another class is left out",
         arrayOf({integer(1), stage::Array::create(), stage::Node::create(), integer(2)}),
         "[1,[],2]"},
        {"only what is left out: empty", dictionaryOf({{"node", stage::Node::create()}}), ""},
        {"a nested container that writes nothing is left out",
         dictionaryOf(
             {{"inner", dictionaryOf({{"node", stage::Node::create()}})}, {"n", integer(5)}}),
         R"({"n":5})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The class of the root decides which of the two writers is tested.
        if (const auto* array = dynamic_cast<const stage::Array*>(row.root)) {
            EXPECT_EQ(json().JSONStringFromParamsArray(*array), row.expected);
        } else {
            const auto* dictionary = dynamic_cast<const stage::Dictionary*>(row.root);
            // Stops at a row whose root is neither kind, before the pointer is dereferenced.
            ASSERT_NE(dictionary, nullptr);
            EXPECT_EQ(json().JSONStringFromParamsDictionary(*dictionary), row.expected);
        }
    }
    stage::AutoreleasePool::getInstance().clear();
}

TEST(JSONUtilsWrite, BoxedTextReadsBackAndDeepNestingIsRefused) {
    // Held by a RefPtr, so the dictionary doesn't depend on the pool while it is written and
    // compared.
    const stage::RefPtr<stage::Dictionary> written =
        dictionaryOf({{"status", integer(1)}, {"message", text("a \"quoted\"\ttext")},
                      {"list", arrayOf({integer(1), text("b")})}});
    EXPECT_EQ(json().valueFromString(json().JSONStringFromParamsDictionary(*written)),
              Value(ValueMap{{"status", 1},
                             {"message", "a \"quoted\"\ttext"},
                             {"list", ValueVector{1, "b"}}}));

    stage::RefPtr<stage::Array> deep = arrayOf({integer(1)});
    for (int level = 0; level < 200; ++level) {
        // The new array takes hold of the old one before the assignment lets go of it, so the
        // inner levels survive each step.
        deep = arrayOf({deep.get()});
    }
    stage::LogCapture log;
    EXPECT_EQ(json().JSONStringFromParamsArray(*deep), "");
    EXPECT_TRUE(log.contains("nested deeper"));
    stage::AutoreleasePool::getInstance().clear();
}

TEST(JSONUtilsInstance, IsMadeOnFirstUseAndCanBeDestroyed) {
    JSONUtils* first = JSONUtils::gI();
    EXPECT_EQ(JSONUtils::gI(), first);
    // After this, pointers and references obtained earlier are invalid. The new instance isn't
    // compared with the first, because the allocator may hand out the same address again.
    JSONUtils::destroyInstance();
    EXPECT_NE(JSONUtils::gI(), nullptr);
}

} // namespace
