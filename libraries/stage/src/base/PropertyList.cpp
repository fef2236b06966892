/*
 * Turns property list XML into a tree of Value objects. readPropertyList loads the text and passes
 * it to parsePropertyList, which finds the first element inside <plist> and gives it to Reader.
 * Reader recurses through dict and array elements, and its Outcome decides how far a problem
 * spreads: Skipped drops one entry, Malformed abandons the whole document. Failures are logged
 * with the source name and come back as a default Value.
 */
#include "stage/base/PropertyList.h"

#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <pugixml.hpp>

namespace stage {
namespace {

// Deeper nesting than any real file has is taken for a broken one.
constexpr int maximumDepth = 64;

// Skipped is for unknown elements and lets the containing dict or array carry on; Malformed is
// passed up through each level unchanged.
enum class Outcome { Read, Skipped, Malformed };

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole text as a number, or false.
template <typename Number>
bool parseWhole(std::string_view text, Number& number) {
    // Blanks around the number and a leading '+', which from_chars does not accept, are removed
    // first. Success then needs the parse to reach the end, so " +42 " gives 42 and "12px" fails.
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

class Reader {
public:
    // Only a reference to the source name is kept, so the string must outlive the reader.
    explicit Reader(const std::string& source) : source_(source) {}

    Outcome read(const pugi::xml_node& node, Value& out, int depth) {
        const std::string_view kind = node.name();
        // The root is read at depth 0 and each container adds one, so depth 64 is still accepted
        // and 65 is refused. This bounds the recursion on the stack.
        if (depth > maximumDepth) {
            return malformed("nesting too deep");
        }
        if (kind == "dict") {
            return readDictionary(node, out, depth);
        }
        if (kind == "array") {
            return readArray(node, out, depth);
        }
        if (kind == "string") {
            out = std::string(node.text().get());
            return Outcome::Read;
        }
        if (kind == "integer") {
            long long number = 0;
            // Parsing into a wider type lets the range be checked before narrowing: 2147483648
            // parses, then is refused as too large for an int instead of wrapping.
            if (!parseWhole(node.text().get(), number) || number < INT_MIN || number > INT_MAX) {
                return malformed("a bad integer");
            }
            out = static_cast<int>(number);
            return Outcome::Read;
        }
        if (kind == "real") {
            double number = 0;
            if (!parseWhole(node.text().get(), number)) {
                return malformed("a bad real");
            }
            out = number;
            return Outcome::Read;
        }
        if (kind == "true" || kind == "false") {
            out = kind == "true";
            return Outcome::Read;
        }
        // The children of an unknown element are not visited, so it yields one warning however
        // much it contains.
        logAt(LogLevel::Warning, "Property list '%s': skipped an element <%s>", source_.c_str(),
              node.name());
        return Outcome::Skipped;
    }

    Outcome malformed(const char* why) {
        logAt(LogLevel::Error, "Property list '%s' is malformed: %s", source_.c_str(), why);
        return Outcome::Malformed;
    }

private:
    Outcome readDictionary(const pugi::xml_node& node, Value& out, int depth) {
        ValueMap map;
        // Each pass consumes a key and its value. Nodes that are not elements, such as stray text,
        // are passed over both before the key and between key and value.
        for (pugi::xml_node key = node.first_child(); key; key = key.next_sibling()) {
            if (key.type() != pugi::node_element) {
                continue;
            }
            if (std::string_view(key.name()) != "key") {
                return malformed("a dict value without a key");
            }
            pugi::xml_node valueNode = key.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) {
                valueNode = valueNode.next_sibling();
            }
            // Two keys in a row mean the first has no value. Without this check the second key
            // would be taken as the value and the pairing would shift.
            if (!valueNode || std::string_view(valueNode.name()) == "key") {
                return malformed("a dict key without a value");
            }
            Value value;
            const Outcome outcome = read(valueNode, value, depth + 1);
            if (outcome == Outcome::Malformed) {
                return outcome;
            }
            if (outcome == Outcome::Read) {
                // Assignment means that a repeated key keeps the last value that was read.
                map[key.text().get()] = std::move(value);
            }
            // Moves on to the value, so that the loop's own step lands after the pair.
            key = valueNode;
        }
        // The result is stored only after the whole container was read, so a malformed one leaves
        // out untouched.
        out = std::move(map);
        return Outcome::Read;
    }

    Outcome readArray(const pugi::xml_node& node, Value& out, int depth) {
        ValueVector vector;
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) {
                continue;
            }
            Value value;
            const Outcome outcome = read(item, value, depth + 1);
            if (outcome == Outcome::Malformed) {
                return outcome;
            }
            // A skipped item leaves no gap: with an unknown element between two strings, the array
            // has two entries and the later index moves down.
            if (outcome == Outcome::Read) {
                vector.push_back(std::move(value));
            }
        }
        out = std::move(vector);
        return Outcome::Read;
    }

    const std::string& source_;
};

} // namespace

Value parsePropertyList(std::string_view text, const std::string& source) {
    Reader reader(source);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        reader.malformed(parsed.description());
        return {};
    }
    const pugi::xml_node plist = document.child("plist");
    // A missing <plist> gives a null node, whose first child is null too, so that case and an
    // empty <plist> end in the same error below.
    pugi::xml_node root = plist.first_child();
    while (root && root.type() != pugi::node_element) {
        root = root.next_sibling();
    }
    if (!root) {
        reader.malformed("no <plist> with a value");
        return {};
    }
    Value value;
    return reader.read(root, value, 0) == Outcome::Read ? value : Value();
}

Value readPropertyList(const std::string& fileName) {
    const std::string text = FileUtils::getInstance().getStringFromFile(fileName);
    // An empty string covers both a failed read and an empty file, hence the wording of the
    // message.
    if (text.empty()) {
        logAt(LogLevel::Error, "Property list '%s' is missing or empty", fileName.c_str());
        return {};
    }
    return parsePropertyList(text, fileName);
}

} // namespace stage
