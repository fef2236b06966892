// The headless mode's own parts: `press` taps where the last frame drew the
// node, as a person would, and a run without --data keeps its save file in
// a fresh folder of its own, never in the user's.

#include "app/HeadlessDriver.h"
#include "stage/base/Ref.h"
#include "stage/events/EventDispatcher.h"
#include "stage/events/EventListener.h"
#include "stage/render/OffscreenView.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/ui/Widget.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Puts up a real director, scene and offscreen view, runs driver scripts against them, and records
// the position of each touch that the dispatcher hands out.
class DriverPress : public ::testing::Test {
protected:
    void SetUp() override {
        view = stage::OffscreenView::create({960, 640});
        ASSERT_NE(view, nullptr) << "no EGL surfaceless context";
        director().setView(view.get());
        // The view is exactly twice the design size both ways, so the whole 480 by 320 design area
        // is visible. Touch positions are compared in these design units.
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        scene = stage::Scene::create();
        director().runWithScene(scene.get());
        // Hears every touch first, wherever it lands.
        auto* listener = stage::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](stage::Touch* touch, stage::Event*) {
            touches.push_back(touch->getLocation());
            // Refusing the touch leaves it unclaimed, so the listener records it without taking it
            // from the widgets.
            return false;
        };
        director().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    }
    // The order matters: the scene reference goes first, the director gets one more frame after
    // end(), and the view is released after that frame. The pool is cleared last to let go of
    // remaining autoreleased objects.
    void TearDown() override {
        scene = nullptr;
        director().end();
        director().runFrame(kartoval::HeadlessDriver::FrameSeconds);
        view = nullptr;
        stage::AutoreleasePool::getInstance().clear();
    }
    static stage::Director& director() { return stage::Director::getInstance(); }

    bool run(const std::string& script) {
        // The driver is kept in a member so that a test can read error() after a failed run. A
        // script that does not parse is not run.
        driver =
            std::make_unique<kartoval::HeadlessDriver>("", kartoval::HeadlessDriver::Hooks{}, out);
        return driver->parse(script) && driver->run();
    }

    stage::RefPtr<stage::OffscreenView> view;
    stage::RefPtr<stage::Scene> scene;
    std::vector<stage::Vec2> touches;
    std::ostringstream out;
    std::unique_ptr<kartoval::HeadlessDriver> driver;
};

TEST_F(DriverPress, TapsWhereTheLastFrameDrewTheNode) {
    stage::Node* parent = stage::Node::create();
    scene->addChild(parent);
    stage::ui::Widget* target = stage::ui::Widget::create();
    target->setName("target");
    target->setContentSize({40, 20});
    target->setAnchorPoint({0, 0});
    target->setPosition({100, 100});
    parent->addChild(target);
    director().runFrame(kartoval::HeadlessDriver::FrameSeconds);
    // Moved after the last frame: the screen still shows it where it was.
    parent->setPosition({200, 100});
    ASSERT_TRUE(run("press target")) << driver->error();
    ASSERT_EQ(touches.size(), 1u);
    // The tap lands at the middle of the 40 by 20 widget as drawn at (100, 100): 100 + 20 and 100
    // + 10. The parent's move is not in it yet.
    EXPECT_TRUE(touches[0].equals({120, 110})) << touches[0].x << ", " << touches[0].y;
    // Drawn again, it is pressed where it now is.
    ASSERT_TRUE(run("press target")) << driver->error();
    ASSERT_EQ(touches.size(), 2u);
    // Now the parent's offset counts: 200 + 120 and 100 + 110.
    EXPECT_TRUE(touches[1].equals({320, 210})) << touches[1].x << ", " << touches[1].y;

    // Hiding the node is enough to make the press fail, with an error that names it and no touch
    // sent.
    target->setVisible(false);
    EXPECT_FALSE(run("press target"));
    EXPECT_NE(driver->error().find("no node \"target\" is shown"), std::string::npos);
    EXPECT_EQ(touches.size(), 2u);
}

TEST(HeadlessDataFolder, AFreshFolderOfItsOwnUnlessOneIsGiven) {
    std::string made;
    {
        const kartoval::HeadlessDataFolder folder("");
        made = folder.path();
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(folder.isTemporary());
        EXPECT_EQ(made.back(), '/');
        // Because of the trailing slash, the first parent_path() only strips the slash and the
        // second steps up, so the folder lies directly in the temporary directory.
        EXPECT_EQ(fs::path(made).parent_path().parent_path(), fs::temp_directory_path());
        EXPECT_TRUE(fs::is_directory(made));
        EXPECT_TRUE(fs::is_empty(made));
        const kartoval::HeadlessDataFolder another("");
        EXPECT_NE(another.path(), made) << "each run its own";
        // The unnamed stream closes at the end of this statement, so the file is on disk before
        // the folder object goes and the removal has to cope with a folder that is not empty.
        std::ofstream(made + "thirteen-solo-save.dx") << "written by the run";
    }
    EXPECT_FALSE(fs::exists(made)) << "the run's folder goes with what it wrote";

    const fs::path given = fs::temp_directory_path() / "headless-data-given";
    fs::create_directories(given);
    std::ofstream(given / "thirteen-solo-save.dx") << "kept";
    // With or without a slash at the end, the given name must come out with exactly one, so that a
    // file name can be appended to path().
    for (const std::string& name : {given.string(), given.string() + "/"}) {
        {
            const kartoval::HeadlessDataFolder folder(name);
            EXPECT_EQ(folder.path(), given.string() + "/");
            EXPECT_FALSE(folder.isTemporary());
        }
        EXPECT_TRUE(fs::exists(given / "thirteen-solo-save.dx")) << "a given folder stays";
    }
    // The test has to remove this folder itself, since a given one outlives its
    // HeadlessDataFolder.
    fs::remove_all(given);
}

} // namespace
