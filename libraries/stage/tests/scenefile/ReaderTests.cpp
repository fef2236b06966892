/*
 * Reads small scene files, from fixtures, from inline JSON or from files written on the spot, and
 * checks the node trees that come out of them. The helper classes at the top are the nodes and the
 * owner that a read calls back: they bind members, take custom properties and hand out click
 * handlers. What they see goes into one shared journal, so a test can compare the order of events
 * across several objects. The fixture empties that journal and builds a fresh loader library
 * before each test, and a test that needs more loaders registers them before it reads.
 */
#include "SceneFileFixture.h"
#include "stage/base/Value.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Scene.h"
#include "stage/scenefile/AnimationManager.h"
#include "stage/scenefile/DefaultLoaders.h"
#include "stage/ui/Button.h"
#include "stage/ui/ControlButton.h"
#include "stage/ui/Layout.h"
#include "stage/ui/Text.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace stage;
using namespace stage::scenefile;
using stagetest::bindMember;
using stagetest::LoaderOf;
using stagetest::WidgetTest;

// Shared by the hooks and handlers of all helper classes. It outlives a single test, so SetUp
// clears it, and a test clears it again where earlier entries would mix with the ones it wants to
// compare.
std::vector<std::string> journal;

// A text that takes its key from the custom property "multilingual_key".
class KeyedText : public ui::Text, public MemberAssigner {
public:
    static KeyedText* create() { return stage::create<KeyedText>(); }
    bool assignMember(Ref*, std::string_view, Node*) override { return false; }
    // Takes the value only when this node is itself the target and the name matches. False tells
    // the caller that the property was not taken here.
    bool assignCustomProperty(Ref* target, std::string_view name, const Value& value) override {
        if (target != this || name != "multilingual_key") {
            return false;
        }
        key = value.asString();
        return true;
    }
    std::string key;
};

// The root of a sub-file: binds its own icon and resolves its own selector.
class Badge : public ui::Widget,
              public MemberAssigner,
              public SelectorResolver,
              public NodeLoadedListener {
public:
    static Badge* create() { return stage::create<Badge>(); }
    // The target check comes first, so a name meant for another object is refused before icon_ is
    // touched.
    bool assignMember(Ref* target, std::string_view name, Node* node) override {
        return target == this && bindMember(icon_, "icon_", name, node);
    }
    bool assignCustomProperty(Ref* target, std::string_view name, const Value& value) override {
        if (target != this || name != "has_money") {
            return false;
        }
        hasMoney_ = value.asBool();
        return true;
    }
    // An unknown selector gives an empty handler, which stands for "not resolved here". The
    // onSettingsPressed and onPromotionPressed selectors, for example, are answered by Owner
    // instead.
    ClickHandler resolveClickSelector(Ref*, std::string_view selector) override {
        if (selector == "onBadgePressed") {
            return [](Ref*) {
                journal.push_back("badge pressed");
            };
        }
        return {};
    }
    // Writes the money flag as it stands at this moment, so the journal also shows whether the
    // custom property was set before the node was reported as loaded.
    void onNodeLoaded(Node*, NodeLoader*) override {
        journal.push_back(std::string("badge loaded, money ") + (hasMoney_ ? "on" : "off"));
    }

    ui::Button* icon_ = nullptr;
    // Starts as false, so "money on" in the journal can come only from a has_money property that
    // was really delivered.
    bool hasMoney_ = false;
};

class Menu : public ui::Layout,
             public MemberAssigner,
             public SelectorResolver,
             public NodeLoadedListener {
public:
    static Menu* create() { return stage::create<Menu>(); }
    // The chain stops at the first matching name. bindMember returns true on a name match even
    // when the node has another class, and the member is then null, which is why the tests check
    // the pointers and not just the log.
    bool assignMember(Ref* target, std::string_view name, Node* node) override {
        return target == this && (bindMember(playButton_, "playButton_", name, node) ||
                                  bindMember(title_, "title_", name, node) ||
                                  bindMember(badge_, "badge_", name, node));
    }
    ClickHandler resolveClickSelector(Ref*, std::string_view selector) override {
        if (selector == "onPlayButtonPressed") {
            return [](Ref*) {
                journal.push_back("play pressed");
            };
        }
        return {};
    }
    // Reads title_ through a null check, so a read that bound no title writes "none" instead of
    // crashing. With the title bound and its key set, the entry ends in that key.
    void onNodeLoaded(Node*, NodeLoader*) override {
        journal.push_back(std::string("menu loaded, title ") + (title_ ? title_->key : "none"));
    }

    ui::Button* playButton_ = nullptr;
    KeyedText* title_ = nullptr;
    Badge* badge_ = nullptr;
};

// What the caller of a read hands over as the owner.
class Owner : public Ref, public MemberAssigner, public SelectorResolver {
public:
    Owner() = default;
    bool assignMember(Ref* target, std::string_view name, Node* node) override {
        return target == this && bindMember(promoButton_, "promoButton_", name, node);
    }
    ClickHandler resolveClickSelector(Ref*, std::string_view selector) override {
        if (selector == "onSettingsPressed") {
            return [](Ref*) {
                journal.push_back("settings pressed");
            };
        }
        return {};
    }
    // Control selectors have their own resolver because their handlers also receive a
    // ControlEvent. The plain click resolver above does not know onPromotionPressed.
    ui::ControlHandler resolveControlSelector(Ref*, std::string_view selector) override {
        if (selector == "onPromotionPressed") {
            return [](Ref*, ui::ControlEvent) {
                journal.push_back("promotion pressed");
            };
        }
        return {};
    }

    ui::ControlButton* promoButton_ = nullptr;
};

class ReaderTest : public WidgetTest {
protected:
    // The base SetUp runs first, as the rest builds on the environment it prepares. The three
    // loaders are added on top of the defaults, each creating the test's own class while keeping
    // the property handling of a stock loader.
    void SetUp() override {
        WidgetTest::SetUp();
        journal.clear();
        library = LoaderLibrary::createWithDefaults();
        library->registerLoader("Menu", LoaderOf<Menu, LayoutLoader>::create());
        library->registerLoader("KeyedText", LoaderOf<KeyedText, TextLoader>::create());
        library->registerLoader("Badge", LoaderOf<Badge, WidgetLoader>::create());
        owner->release(); // the pointer keeps the one reference
    }

    RefPtr<LoaderLibrary> library;
    // Initialised when the fixture is constructed, before SetUp runs. At that point both the new
    // object's own reference and the pointer's are counted, and SetUp gives the first one back.
    RefPtr<Owner> owner = RefPtr<Owner>(new Owner());
};

TEST_F(ReaderTest, AFileComesThroughTheWholeChain) {
    // Starts capturing before the read, so that a complaint from the reader fails the check below.
    LogCapture log;
    Reader reader(library.get());
    auto* menu = dynamic_cast<Menu*>(reader.readNode("menu/Menu", owner.get()));
    ASSERT_NE(menu, nullptr);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    // The taps further down are given as coordinates, so the menu has to be in the scene before
    // them.
    scene->addChild(menu);

    // Members: of the file's root, of the sub-file's root, of the owner.
    ASSERT_NE(menu->playButton_, nullptr);
    ASSERT_NE(menu->title_, nullptr);
    ASSERT_NE(menu->badge_, nullptr);
    ASSERT_NE(menu->badge_->icon_, nullptr);
    ASSERT_NE(owner->promoButton_, nullptr);
    EXPECT_EQ(menu->badge_->getName(), "badge");
    EXPECT_EQ(menu->badge_->getPosition(), Vec2(350, 280));

    // Custom properties; the sub-file's root is loaded before the file's, and
    // after the properties its entry in the outer file gave it.
    EXPECT_EQ(menu->title_->key, "menu_title");
    // The order and the texts both matter: the badge entry must come first, "on" shows that
    // has_money arrived in time, and the menu entry shows that title_ was bound and had its key by
    // then.
    EXPECT_EQ(journal, (std::vector<std::string>{"badge loaded, money on",
                                                 "menu loaded, title menu_title"}));

    // Pictures from a file and from a sheet.
    EXPECT_EQ(menu->playButton_->getContentSize(), Size(40, 20));
    EXPECT_TRUE(menu->playButton_->hasPressedTexture());
    EXPECT_EQ(menu->playButton_->getTitleText(), "Play");
    // The test did not load this sheet itself, so the reader must have done it while resolving a
    // picture.
    EXPECT_TRUE(reader.hasLoadedSpriteSheet("pictures/ui.plist"));

    // Percent size of the panel in its 400 x 300 parent.
    auto* panel = dynamic_cast<ui::Layout*>(menu->getChildByName("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSizeType(), ui::SizeType::Percent);
    EXPECT_FLOAT_EQ(panel->getSizePercent().x, 0.5f);
    // The fraction is worked out against the parent's height: a third of 300 is 100, and half of
    // the width 400 is 200.
    EXPECT_FLOAT_EQ(panel->getSizePercent().y, 1.f / 3);
    // Growing the parent shows that the panel keeps its fraction and not its first size: half of
    // 480 is 240, where the old width was 200.
    menu->setContentSize({480, 320});
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 240);

    // Selectors: of the file's root, of the sub-file's root, of the owner.
    journal.clear();
    tap({100, 250});
    tap({330, 270});
    tap({100, 50});
    tap({200, 150});
    // One entry for each tap, in tap order. A handler that ran twice, or one that was not
    // resolved, would change the list.
    EXPECT_EQ(journal, (std::vector<std::string>{"play pressed", "badge pressed",
                                                 "settings pressed", "promotion pressed"}));
}

TEST_F(ReaderTest, ReadingAsASceneAndAgainWithTheSameReader) {
    Reader reader(library.get());
    // No owner is passed here, so the test looks at the structure alone: a scene whose one child
    // is the file's root.
    Scene* read = reader.readScene("menu/Menu");
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<Menu*>(read->getChildren().front()), nullptr);
    // The second read goes through the same reader, so nothing left from the first may get in its
    // way. Here the sub-file is read as a file of its own.
    EXPECT_NE(reader.readNode("menu/Badge"), nullptr);
}

// Records every hook it is handed, in order.
class RecordingLoader : public NodeLoader {
public:
    static RecordingLoader* create() { return stage::create<RecordingLoader>(); }
    // One line for each hook call, made of the hook's type, the property's name and the value,
    // separated by spaces.
    std::vector<std::string> calls;

    void applyCheck(Node*, const Property& p, bool v) override {
        add("check", p, v ? "true" : "false");
    }
    // The colour parts are small integers. std::to_string turns them into digits, where streaming
    // them could print them as characters.
    void applyColor(Node*, const Property& p, Color3B v) override {
        add("color", p,
            std::to_string(v.r) + "," + std::to_string(v.g) + "," + std::to_string(v.b));
    }
    void applyByte(Node*, const Property& p, uint8_t v) override {
        add("byte", p, std::to_string(v));
    }
    void applyInteger(Node*, const Property& p, int v) override {
        add("integer", p, std::to_string(v));
    }
    void applyLabelledInteger(Node*, const Property& p, int v) override {
        add("labelledInteger", p, std::to_string(v));
    }
    void applyPoint(Node*, const Property& p, Vec2 v) override { add("point", p, pair(v.x, v.y)); }
    void applyPosition(Node*, const Property& p, Vec2 v) override {
        add("position", p, pair(v.x, v.y));
    }
    void applySize(Node*, const Property& p, Size v) override {
        add("size", p, pair(v.width, v.height));
    }
    void applyFloat(Node*, const Property& p, float v) override { add("float", p, number(v)); }
    void applyScaledFloat(Node*, const Property& p, float v) override {
        add("scaledFloat", p, number(v));
    }
    void applyText(Node*, const Property& p, const std::string& v) override { add("text", p, v); }
    void applyString(Node*, const Property& p, const std::string& v) override {
        add("string", p, v);
    }
    void applyFont(Node*, const Property& p, const std::string& v) override { add("font", p, v); }
    // Only the presence of a frame is recorded, since a pointer has no stable text to compare. The
    // two block hooks do the same for their handlers.
    void applySpriteFrame(Node*, const Property& p, SpriteFrame* v) override {
        add("spriteFrame", p, v ? "frame" : "none");
    }
    void applyBlock(Node*, const Property& p, const BlockData* v) override {
        add("block", p, v ? "handler" : "none");
    }
    void applyControlBlock(Node*, const Property& p, const ControlBlockData* v) override {
        add("controlBlock", p, v ? "handler" : "none");
    }

private:
    // A stream writes 1.5 as "1.5" and 24 as "24", while std::to_string would pad them to six
    // decimals and make the expected lists hard to read.
    static std::string number(float v) {
        std::ostringstream text;
        text << v;
        return text.str();
    }
    static std::string pair(float x, float y) { return number(x) + "," + number(y); }
    void add(const char* type, const Property& property, const std::string& value) {
        calls.push_back(std::string(type) + " " + std::string(property.name) + " " + value);
    }
};

TEST_F(ReaderTest, EveryPropertyReachesTheHookOfItsTypeInFileOrder) {
    // The pointer is kept so that the calls can be looked at after the read. The hooks do not
    // touch the node; they only write down what they are given.
    RecordingLoader* recorder = RecordingLoader::create();
    library->registerLoader("Recorded", recorder);
    Reader reader(library.get());
    // Set before the read, because the expected numbers below are those for a scale of 2.
    reader.setResolutionScale(2);
    ASSERT_NE(reader.readNode("hooks/AllTypes"), nullptr);
    // The whole list is compared, so a missing, extra or misplaced call fails. The property c
    // stands at both ends: a name that comes twice reaches its hook twice, each time in its own
    // place, and is not merged.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{
                                   "float f 1.5",
                                   "check c true",
                                   "color col 1,2,3",
                                   "byte b 200",
                                   "integer i -7",
                                   "labelledInteger li 2",
                                   "point pt 0.5,1",
                                   "position pos 20,40",
                                   "size sz 60,80",
                                   "scaledFloat sf 24",
                                   "text t hello",
                                   "string s plain",
                                   "font fnt fonts/Arial.ttf",
                                   "spriteFrame frame frame",
                                   "block blk none",
                                   "controlBlock cblk none",
                                   "check c false",
                               }));
}

// Logs its binding and its loading with its name.
class Listening : public Node, public MemberAssigner, public NodeLoadedListener {
public:
    static Listening* create() { return stage::create<Listening>(); }
    // The target is cast without a check, so this class fits only trees whose binding target is
    // itself a Listening, as the root here is. Any name counts as bound as long as there is a
    // node.
    bool assignMember(Ref* target, std::string_view name, Node* node) override {
        journal.push_back("bind " + std::string(name) + " into " +
                          static_cast<Node*>(static_cast<Listening*>(target))->getName());
        return node != nullptr;
    }
    // The parent's name is added only if there is a parent at this moment. The entry therefore
    // also tells whether the node was already attached when it was reported.
    void onNodeLoaded(Node* node, NodeLoader*) override {
        journal.push_back("loaded " + node->getName() +
                          (node->getParent() ? " in " + node->getParent()->getName() : ""));
    }
};

TEST_F(ReaderTest, ChildrenFinishBeforeTheirParents) {
    library->registerLoader("Listening", LoaderOf<Listening, NodeLoader>::create());
    Reader reader(library.get());
    ASSERT_NE(reader.readNode("hooks/Tree"), nullptr);
    // Each child is bound to the root and then reported, already attached to its parent. The
    // grandchild a1 is through before a, and the root comes last with neither a binding nor a
    // parent.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"bind a1 into root", "loaded a1 in a", "bind a into root",
                                        "loaded a in root", "bind b into root", "loaded b in root",
                                        "loaded root"}));
}

TEST_F(ReaderTest, PercentTypesTakeTheirFractionOfTheContainer) {
    Reader reader(library.get());
    // The sizes are chosen so that the two possible containers give different answers. The child
    // must be measured against its 200 x 200 parent, not against the 400 x 400 passed in for the
    // root.
    Node* root = reader.readNodeFromText(R"({"version": 1, "root": {"class": "Widget",
        "properties": [{"name": "contentSize", "type": "size", "value": [200, 200]}],
        "children": [{"class": "Widget", "name": "child", "properties": [
            {"name": "contentSize", "type": "size", "value": [100, 50]},
            {"name": "sizeType", "type": "labelledInteger", "value": 1},
            {"name": "position", "type": "position", "value": [50, 150]},
            {"name": "positionType", "type": "labelledInteger", "value": 1}]}]}})",
                                         "percent", nullptr, Size(400, 400));
    ASSERT_NE(root, nullptr);
    auto* child = dynamic_cast<ui::Widget*>(root->getChildByName("child"));
    ASSERT_NE(child, nullptr);
    // 100 of 200 is 0.5 and 50 of 200 is 0.25. Against the outer 400 x 400 it would have been 0.25
    // and 0.125.
    EXPECT_EQ(child->getSizePercent(), Vec2(0.5f, 0.25f));
    // 50 of 200 is 0.25 and 150 of 200 is 0.75.
    EXPECT_EQ(child->getPositionPercent(), Vec2(0.25f, 0.75f));
    // The new shape is not square, so a mix-up of the axes would show: the size becomes 0.5 x 400
    // by 0.25 x 100, and the position 0.25 x 400 and 0.75 x 100.
    root->setContentSize({400, 100});
    EXPECT_EQ(child->getContentSize(), Size(200, 25));
    EXPECT_EQ(child->getPosition(), Vec2(100, 75));

    // A container without size gives no fraction, not an infinite one.
    Node* flat = reader.readNodeFromText(R"({"version": 1, "root": {"class": "Node",
        "children": [{"class": "Widget", "name": "child", "properties": [
            {"name": "contentSize", "type": "size", "value": [100, 50]},
            {"name": "sizeType", "type": "labelledInteger", "value": 1}]}]}})",
                                         "flat");
    ASSERT_NE(flat, nullptr);
    auto* squeezed = dynamic_cast<ui::Widget*>(flat->getChildByName("child"));
    ASSERT_NE(squeezed, nullptr);
    // Dividing 100 by a width of 0 would give infinity, and that would spoil every later layout.
    // Zero on both axes is the expected answer.
    EXPECT_EQ(squeezed->getSizePercent(), Vec2(0, 0));
}

TEST_F(ReaderTest, TimelinesPlayOnTheNodesAndBaseValuesComeBack) {
    Reader reader(library.get());
    Node* root = reader.readNode("anim/Anim");
    ASSERT_NE(root, nullptr);
    AnimationManager* animations = AnimationManager::of(root);
    ASSERT_NE(animations, nullptr);
    auto* ball = dynamic_cast<Sprite*>(root->getChildByName("ball"));
    ASSERT_NE(ball, nullptr);
    // Animation is tracked per node and property, so the ball can be animated in its position and
    // not in its opacity.
    EXPECT_TRUE(animations->isAnimated(ball, "position"));
    EXPECT_FALSE(animations->isAnimated(ball, "opacity"));
    // Nothing in the test has started a timeline yet, so "intro" must have been started by the
    // read itself.
    EXPECT_EQ(animations->getRunningTimeline(), "intro");
    SpriteFrame* yellow = SpriteFrameCache::getInstance().getSpriteFrameByName("yellow.png");

    scene->addChild(root);
    runFrames(31); // a little over the half second
    EXPECT_TRUE(ball->getPosition().equals({100, 0}));
    // Compares the area within the picture, not the frame pointers, so the check holds even if the
    // sprite has a frame object of its own.
    EXPECT_EQ(ball->getSpriteFrame()->getRectInPixels(), yellow->getRectInPixels());

    // Switching timelines puts the ball back at once: no frame runs between this call and the next
    // check, yet the ball has left (100, 0), where "intro" had taken it.
    ASSERT_TRUE(animations->runTimeline("outro"));
    EXPECT_EQ(ball->getPosition(), Vec2(10, 10)); // its base value
    runFrames(16);
    EXPECT_FLOAT_EQ(ball->getRotation(), 90);
    // An unknown name is answered with false and not with a crash.
    EXPECT_FALSE(animations->runTimeline("missing"));
}

TEST_F(ReaderTest, ASheetIsLoadedOncePerReader) {
    Reader reader(library.get());
    ASSERT_TRUE(reader.loadSpriteSheet("pictures/ui.plist"));
    // Emptying the shared cache behind the reader's back makes a second load visible, because it
    // would fill the cache again.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    // Still true although nothing is loaded: the reader goes by its own memory of the sheet, not
    // by the cache. Code that empties the cache needs a new reader to get the frames back.
    EXPECT_TRUE(reader.loadSpriteSheet("pictures/ui.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance().size(), 0u); // not loaded again
    Reader another(library.get());
    // The memory belongs to each reader while the cache is shared, so a new reader starts with no
    // sheets and does load the file.
    EXPECT_FALSE(another.hasLoadedSpriteSheet("pictures/ui.plist"));
    EXPECT_TRUE(another.loadSpriteSheet("pictures/ui.plist"));
    EXPECT_EQ(SpriteFrameCache::getInstance().size(), 2u);
}

TEST_F(ReaderTest, TheRootPathPrefixesPicturesAndSheets) {
    Reader reader(library.get());
    // The path ends in a slash, and the names in the JSON below leave the folder out.
    reader.setRootPath("pictures/");
    Node* root = reader.readNodeFromText(R"({"version": 1, "root": {"class": "Button",
        "properties": [{"name": "normalSpriteFrame", "type": "spriteFrame",
                        "value": {"frame": "red.png"}},
                       {"name": "pressedSpriteFrame", "type": "spriteFrame",
                        "value": {"sheet": "ui.plist", "frame": "blue.png"}}]}})",
                                         "rooted");
    auto* button = dynamic_cast<ui::Button*>(root);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasNormalTexture());
    EXPECT_TRUE(button->hasPressedTexture());
    // The sheet is asked for by the name used in the file, without the root path.
    EXPECT_TRUE(reader.hasLoadedSpriteSheet("ui.plist"));
}

TEST_F(ReaderTest, TheButtonLoadersImageFlagTurnsPicturesOff) {
    Reader reader(library.get());
    // Both buttons' states get a picture that exists, so the flags alone decide the outcome. The
    // pressed state, with its flag set to true, shows that the flag itself does not get in the way
    // of a picture.
    Node* root = reader.readNodeFromText(R"({"version": 1, "root": {"class": "Button",
        "properties": [{"name": "normalSpriteFrameEnabled", "type": "check", "value": false},
                       {"name": "normalSpriteFrame", "type": "spriteFrame",
                        "value": {"frame": "pictures/red.png"}},
                       {"name": "pressedSpriteFrameEnabled", "type": "check", "value": true},
                       {"name": "pressedSpriteFrame", "type": "spriteFrame",
                        "value": {"frame": "pictures/green.png"}}]}})",
                                         "flags");
    auto* button = dynamic_cast<ui::Button*>(root);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->hasNormalTexture());
    EXPECT_TRUE(button->hasPressedTexture());
}

// A folder of scene files written by the test, found by their full paths.
class WrittenFiles {
public:
    WrittenFiles() {
        // mkdtemp replaces the six trailing X characters in place, so the pattern must be a
        // writable string and is the folder's real name afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stage-scene-files-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    // The overload with an error code does not throw on a file system error, which matters in a
    // destructor.
    ~WrittenFiles() {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    // Writes `name`.json; returns the path to read it by.
    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the path is returned. Writing the same name again replaces the old text.
        std::ofstream(folder_ + "/" + name + ".json") << text;
        return folder_ + "/" + name;
    }

private:
    std::string folder_;
};

TEST_F(ReaderTest, AFileReadAgainIsParsedOnceUntilItsTextChanges) {
    // Declared before the reader, so the folder is removed only after the reader is gone.
    WrittenFiles files;
    const std::string card =
        files.write("Card", R"({"version": 1, "root": {"class": "Node", "name": "card"}})");
    const std::string hand = files.write(
        "Hand", R"({"version": 1, "root": {"class": "Node", "name": "hand",
            "children": [{"file": ")" +
                    card + R"("}, {"file": ")" + card + R"("}, {"file": ")" + card + R"("}]}})");
    Reader reader(library.get());
    // The counts are shared by all readers in the process, so earlier tests may have raised them.
    // The lambda keeps the value from its creation and returns only the difference.
    const auto parsedSince = [start = Reader::sharedDocumentCounts()] {
        return Reader::sharedDocumentCounts().parsed - start.parsed;
    };
    Node* first = reader.readNode(hand);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getChildrenCount(), 3u);
    EXPECT_EQ(parsedSince(), 2u) << "the hand, and its card once for three places";
    Node* again = reader.readNode(hand);
    ASSERT_NE(again, nullptr);
    // Only the parsed document is reused: a second read builds new nodes, so callers do not share
    // a tree.
    EXPECT_NE(again, first);
    EXPECT_EQ(again->getChildren()[2]->getName(), "card");
    EXPECT_EQ(parsedSince(), 2u);

    // The card is written anew: read again, parsed again.
    files.write("Card", R"({"version": 1, "root": {"class": "Node", "name": "new card"}})");
    // The hand's own text is unchanged, but its card must still be looked at again, since the
    // change lies in the sub-file.
    Node* changed = reader.readNode(hand);
    ASSERT_NE(changed, nullptr);
    for (Node* child : changed->getChildren()) {
        EXPECT_EQ(child->getName(), "new card");
    }
    // Two from the first read plus one for the new card. The hand is not parsed again, and the
    // card is parsed once for its three places.
    EXPECT_EQ(parsedSince(), 3u);
}

TEST_F(ReaderTest, AFileWithProblemsTellsThemAtEveryRead) {
    WrittenFiles files;
    const std::string flawed = files.write("Flawed", R"({"version": 1, "root": {"class": "Node",
        "properties": [{"name": "position", "type": "position", "value": "here"}]}})");
    Reader reader(library.get());
    // The second pass reads text the reader has already seen, where a reused document could
    // swallow the message.
    for (int read = 0; read < 2; ++read) {
        // A new capture for each pass, so the message of the first read cannot satisfy the check
        // of the second.
        LogCapture log;
        // A bad property value costs only a message; the node is still made.
        EXPECT_NE(reader.readNode(flawed), nullptr);
        EXPECT_TRUE(log.contains("no valid position value")) << "read " << read + 1;
    }
}

} // namespace
