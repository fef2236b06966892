/*
 * Gives the scene file reader input it must refuse or can use only in part, and checks both what
 * comes back and what the log says. A table of small JSON texts drives one parameterised test,
 * which reads each text under the case's name and looks for one log line that names the file and
 * the problem. The tests after it cover what needs more than a text: files found by name, very
 * deep trees, a reader without a library and a reader asked to read while it is reading. The log
 * capture is set up before the read whose lines it checks.
 */
#include "SceneFileFixture.h"
#include "stage/render/Sprite.h"

#include <string>
#include <vector>

namespace {

using namespace stage;
using namespace stage::scenefile;
using stagetest::WidgetTest;

struct BadCase {
    // Serves as the file name in the log and, with its dashes removed, as the name of the test, so
    // it must be unique even without them and otherwise hold only letters and digits.
    const char* name;
    // The text of a whole file, not just of its root node, since some cases break the outer object
    // itself.
    const char* text;
    // Whether a root still comes back.
    bool root;
    // What the log must say, after `scene file "<name>"`.
    const char* logged;
    // The file the log line names, when not the case itself.
    const char* file = nullptr;
};

// Wraps the root node of a case into a file.
std::string file(const std::string& root) {
    return R"({"version": 1, "root": )" + root + "}";
}

// The cases up to "unknown-root" spoil the file or its root node, so no node comes back. In the
// others the root survives and just the faulty part is left out. The range cases are valid JSON
// numbers that do not fit their type: 256 is one past the largest byte, 1e20 exceeds even 64-bit
// integers, and 1e300 fits a double but not a float, which ends near 3.4e38. A node without a name
// appears in the log under its class, as in "unknown-type". The sheets, pictures and "bad/Loop"
// are looked up as resources, so some cases depend on the fixture files.
const BadCase badCases[] = {
    {"syntax", R"({"version": 1, "root": )", false, ": not JSON"},
    {"array", "[1, 2]", false, ": the file must hold one JSON object"},
    {"version", R"({"version": 2, "root": {"class": "Node"}})", false, ": \"version\" must be 1"},
    {"no-root", R"({"version": 1})", false, ": no \"root\" node"},
    {"root-not-object", R"({"version": 1, "root": 7})", false,
     ", node \"#root\": a node must be a JSON object"},
    {"class-and-file", R"({"version": 1, "root": {"class": "Node", "file": "x"}})", false,
     "either a \"class\" or a \"file\""},
    {"unknown-root", R"({"version": 1, "root": {"class": "Nope", "name": "Root"}})", false,
     ", node \"Root\": no loader for the class \"Nope\""},
    {"unknown-child",
     R"({"version": 1, "root": {"class": "Node", "name": "Root",
         "children": [{"class": "Ghost", "name": "ghost"}, {"class": "Node"}]}})",
     true, ", node \"Root/ghost\": no loader for the class \"Ghost\""},
    {"wrong-type",
     R"({"version": 1, "root": {"class": "Node", "name": "Root",
         "properties": [{"name": "position", "type": "check", "value": true}]}})",
     true, ", node \"Root\": unknown check property \"position\"; skipped"},
    {"bad-value",
     R"({"version": 1, "root": {"class": "Node", "name": "Root",
         "properties": [{"name": "position", "type": "position", "value": "here"}]}})",
     true, "property \"position\" has no valid position value; skipped"},
    {"unknown-type",
     R"({"version": 1, "root": {"class": "Node",
         "properties": [{"name": "position", "type": "vector", "value": [1, 2]}]}})",
     true, ", node \"Node\": property \"position\" has the unknown type \"vector\""},
    {"byte-range",
     R"({"version": 1, "root": {"class": "Node",
         "properties": [{"name": "opacity", "type": "byte", "value": 256}]}})",
     true, "property \"opacity\" has no valid byte value"},
    {"integer-range",
     R"({"version": 1, "root": {"class": "Node",
         "properties": [{"name": "tag", "type": "integer", "value": 1e20}]}})",
     true, "property \"tag\" has no valid integer value"},
    {"float-range",
     R"({"version": 1, "root": {"class": "Node",
         "properties": [{"name": "rotation", "type": "float", "value": 1e300}]}})",
     true, "property \"rotation\" has no valid float value"},
    {"negative-size",
     R"({"version": 1, "root": {"class": "Node",
         "properties": [{"name": "contentSize", "type": "size", "value": [-1, 2]}]}})",
     true, "property \"contentSize\" has no valid size value"},
    {"missing-frame",
     R"({"version": 1, "root": {"class": "Node", "name": "Root", "children": [{"class": "Sprite",
         "name": "card", "properties": [{"name": "spriteFrame", "type": "spriteFrame",
         "value": {"sheet": "pictures/ui.plist", "frame": "nope.png"}}]}]}})",
     true, ", node \"Root/card\": sprite frame \"nope.png\" is not in sheet \"pictures/ui.plist\""},
    {"missing-sheet",
     R"({"version": 1, "root": {"class": "Sprite", "properties": [{"name": "spriteFrame",
         "type": "spriteFrame", "value": {"sheet": "pictures/none.plist", "frame": "a.png"}}]}})",
     true, "sprite sheet \"pictures/none.plist\" could not be loaded"},
    {"missing-picture",
     R"({"version": 1, "root": {"class": "Sprite", "properties": [{"name": "spriteFrame",
         "type": "spriteFrame", "value": {"frame": "pictures/none.png"}}]}})",
     true, "picture \"pictures/none.png\" is missing"},
    {"missing-sub-file",
     R"({"version": 1, "root": {"class": "Node", "name": "Root",
         "children": [{"file": "nowhere/Nothing"}]}})",
     true, ", node \"Root/Nothing#0\": sub-file \"nowhere/Nothing\" could not be read"},
    {"self-including", R"({"version": 1, "root": {"file": "bad/Loop"}})", true,
     ", node \"Loop/again\": \"bad/Loop\" includes itself", "bad/Loop"},
    {"labels",
     R"({"version": 1, "root": {"class": "Widget",
         "properties": [{"name": "sizeType", "type": "labelledInteger", "value": 7}]}})",
     true, "property \"sizeType\": 7 is not one of its 2 labels"},
    {"selector",
     R"({"version": 1, "root": {"class": "Button", "properties": [{"name": "block",
         "type": "block", "value": {"selector": "onNothing"}}]}})",
     true, "click selector \"onNothing\" of \"block\" is not resolved"},
    {"member",
     R"({"version": 1, "root": {"class": "Node", "children": [{"class": "Node",
         "member": "nobody"}]}})",
     true, "member \"nobody\" is not bound"},
    {"custom",
     R"({"version": 1, "root": {"class": "Node", "custom": [{"name": "has_money",
         "type": "check", "value": true}]}})",
     true, "custom property \"has_money\" is used by nobody"},
    {"custom-type",
     R"({"version": 1, "root": {"class": "Node", "custom": [{"name": "has_money",
         "type": "check", "value": "yes"}]}})",
     true, "a custom property needs a \"name\""},
    {"track",
     R"({"version": 1, "timelines": [{"name": "t", "duration": 1}],
         "root": {"class": "Node", "tracks": [{"timeline": "t", "property": "position",
         "keys": [{"time": 0.5, "value": [0, 0]}, {"time": 0.2, "value": [1, 1]}]}]}})",
     true, "keys need ascending times"},
    {"auto-play", R"({"version": 1, "autoPlay": "t", "root": {"class": "Node"}})", true,
     "\"autoPlay\" names no timeline"},
};

// Joins the widget fixture with the table's parameter, so that each case runs as a test of its own
// on a fresh fixture.
class BadInputTest : public WidgetTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInputTest, LogsTheFileAndNodeAndGoesOnSafely) {
    const BadCase& bad = GetParam();
    RefPtr<LoaderLibrary> library = LoaderLibrary::createWithDefaults();
    Reader reader(library.get());
    LogCapture log;
    Node* root = reader.readNodeFromText(bad.text, bad.name);
    EXPECT_EQ(root != nullptr, bad.root);
    const std::string expected =
        "scene file \"" + std::string(bad.file ? bad.file : bad.name) + "\"";
    bool found = false;
    // Both parts must be in the same line, or a message about another file could satisfy the case.
    // They are searched for separately because a node path or more text may stand between them.
    for (const std::string& line : log.lines()) {
        found = found || (line.find(expected) != std::string::npos &&
                          line.find(bad.logged) != std::string::npos);
    }
    EXPECT_TRUE(found) << "expected " << expected << " with: " << bad.logged;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(badCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept dashes in test names, so "no-root" runs
                             // as "noroot". Two cases that differ only in dashes would clash.
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(WidgetTest, AMissingOrMalformedFileIsNamedInTheLog) {
    RefPtr<LoaderLibrary> library = LoaderLibrary::createWithDefaults();
    // One reader serves all three reads, so a failed read that left it marked as busy would make
    // the last one fail.
    Reader reader(library.get());
    LogCapture log;
    EXPECT_EQ(reader.readNode("bad/None"), nullptr);
    EXPECT_TRUE(log.contains("scene file \"bad/None\": no such file in the search paths"));
    EXPECT_EQ(reader.readNode("bad/Malformed"), nullptr);
    EXPECT_TRUE(log.contains("scene file \"bad/Malformed\": not JSON"));
    // The reader is not left in the middle of a read.
    EXPECT_NE(reader.readNodeFromText(file(R"({"class": "Node"})"), "fine"), nullptr);
}

TEST_F(WidgetTest, DeepTreesAreCutOffBeforeTheStackRunsOut) {
    std::string node = R"({"class": "Node"})";
    // Builds the text from the inside out: the innermost node plus 200 wrappers make 201 levels,
    // far beyond the limit of 64.
    for (int depth = 0; depth < 200; ++depth) {
        node = R"({"class": "Node", "children": [)" + node + "]}";
    }
    RefPtr<LoaderLibrary> library = LoaderLibrary::createWithDefaults();
    Reader reader(library.get());
    LogCapture log;
    Node* root = reader.readNodeFromText(file(node), "deep");
    ASSERT_NE(root, nullptr);
    int depth = 0;
    // Each wrapper has a single child, so following the first one walks the whole tree. The loop
    // counts steps down from the root, not nodes: 64 levels that were kept give 63 steps.
    for (Node* level = root; !level->getChildren().empty(); level = level->getChildren().front()) {
        ++depth;
    }
    EXPECT_EQ(depth, 63);
    EXPECT_TRUE(log.contains("nodes nest deeper than 64 levels"));
}

TEST_F(WidgetTest, AReaderWithoutALibraryOrBusyReadsNothing) {
    // A null library is accepted here; it is the read that fails and logs the reason.
    Reader idle(nullptr);
    LogCapture log;
    EXPECT_EQ(idle.readNodeFromText(file(R"({"class": "Node"})"), "none"), nullptr);
    EXPECT_TRUE(log.contains("the reader has no loader library"));
}

// A node whose init reads another file with the reader that is reading it.
class Reentrant : public Node {
public:
    // `create` takes no arguments, so the test hands the reader in and gets the inner result out
    // through statics. `reader` must be set before the outer read starts, because `create` uses it
    // without a check.
    static Reader* reader;
    static Node* inner;
    static Reentrant* create() {
        Reentrant* node = stage::create<Reentrant>();
        inner = reader->readNodeFromText(file(R"({"class": "Node"})"), "inner");
        return node;
    }
};
Reader* Reentrant::reader = nullptr;
Node* Reentrant::inner = nullptr;

TEST_F(WidgetTest, AReaderRefusesToReadTwoFilesAtOnce) {
    RefPtr<LoaderLibrary> library = LoaderLibrary::createWithDefaults();
    // Added to the default loaders; without it the class would be unknown and the outer read would
    // return null before any inner read was tried.
    library->registerLoader("Reentrant", stagetest::LoaderOf<Reentrant, NodeLoader>::create());
    Reader reader(library.get());
    Reentrant::reader = &reader;
    LogCapture log;
    EXPECT_NE(reader.readNodeFromText(file(R"({"class": "Reentrant"})"), "outer"), nullptr);
    EXPECT_EQ(Reentrant::inner, nullptr);
    // `inner` is null before the read as well, so it is this line that proves the inner read was
    // tried and refused. The outer read still returns its node.
    EXPECT_TRUE(log.contains("this reader is busy with another file"));
}

} // namespace
