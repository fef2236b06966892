// The texture cache holds one texture per picture file, whatever name reached
// it; textures of files keep no copy of their pixels; and what no scene holds
// goes when a scene is gone.
#include "GLFixture.h"
#include "render/PictureFolder.h"
#include "render/SceneFixture.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using stagetest::PictureFolder;

const stage::Color4B red{255, 0, 0, 255};
const stage::Color4B blue{0, 0, 255, 255};

class TextureFilesTest : public stagetest::GLTest {
protected:
    // Both caches outlive the fixture. They are emptied before the base is torn down, and the next
    // test can then count textures from zero.
    void TearDown() override {
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
        stage::TextureCache::getInstance().removeAllTextures();
        GLTest::TearDown();
    }

    // This is the one cache of the process, not a copy for each test.
    stage::TextureCache& cache = stage::TextureCache::getInstance();
    PictureFolder folder;
};

TEST_F(TextureFilesTest, EveryNameOfAFileGivesItsOneTexture) {
    // With this order the plain name card.png is looked for in hd as well, so it and the full path
    // of hd/card.png mean one file.
    stage::FileUtils::getInstance().setResolutionOrder({"hd"});
    const std::string inFolder = folder.write("hd/card.png", 4, 2, red);
    const std::string atRoot = folder.write("sheet.png", 2, 2, blue);
    struct Names {
        const char* what;
        std::string first;
        std::string second;
    };
    const Names cases[] = {
        {"relative, then full", "card.png", inFolder},
        {"full, then relative", atRoot, "sheet.png"},
        {"relative with a dot", "./sheet.png", "sheet.png"},
        {"full with a detour", (folder.path() / "hd" / ".." / "sheet.png").string(), atRoot},
        {"full, doubled slash", folder.path().string() + "//hd/card.png", "card.png"},
    };
    for (const Names& names : cases) {
        SCOPED_TRACE(names.what);
        stage::Texture* first = cache.addImage(names.first);
        ASSERT_NE(first, nullptr);
        // The pointers are compared, since equal pictures in two textures would still be two
        // uploads.
        EXPECT_EQ(cache.addImage(names.second), first);
        EXPECT_EQ(cache.getTextureForKey(names.second), first);
        EXPECT_EQ(cache.size(), 1u);
        // Removing by the second name has to find the entry made under the first. It also leaves
        // the cache empty, which the count of 1 in the next case depends on.
        cache.removeTextureForKey(names.second);
        EXPECT_EQ(cache.size(), 0u) << "removed by another of its names";
    }
}

TEST_F(TextureFilesTest, TexturesOfFilesKeepNoPixelsAndOthersKeepTheirs) {
    const std::string file = folder.write("card.png", 4, 2, red);
    stage::Texture* fromFile = cache.addImage("card.png");
    ASSERT_NE(fromFile, nullptr);
    // The texture reports the full path it was read from, although it was asked for by its short
    // name.
    EXPECT_EQ(fromFile->getFile(), file);
    EXPECT_FALSE(fromFile->keepsPixels());
    EXPECT_EQ(fromFile->getPixelsWide(), 4);

    // The pixels come from the same file, but the cache is handed only an image and a key. It
    // therefore has no file to report, and its texture keeps the pixels.
    auto image = stage::makeOwned<stage::Image>();
    ASSERT_TRUE(image->initWithImageFile(file));
    stage::Texture* inMemory = cache.addImage(image.get(), "https://example.invalid/card.png");
    ASSERT_NE(inMemory, nullptr);
    EXPECT_NE(inMemory, fromFile);
    EXPECT_TRUE(inMemory->getFile().empty());
    EXPECT_TRUE(inMemory->keepsPixels());
}

TEST_F(TextureFilesTest, MissingAndBrokenFilesGiveNoTextureAndALogLine) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // cache tries to read it.
    std::ofstream(folder.path() / "text.png") << "not a picture";
    for (const char* name : {"missing.png", "text.png"}) {
        SCOPED_TRACE(name);
        stage::LogCapture log;
        EXPECT_EQ(cache.addImage(name), nullptr);
        EXPECT_TRUE(log.contains(name));
    }
    // A failed load must leave no entry behind, not even an empty one.
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureFilesTest, ASheetIsAddedOnceWhateverNameItsListIsGivenBy) {
    folder.write("pack-0.png", 8, 4, red);
    // The list holds a single frame, a.png, which covers the left 4 x 4 pixels of the 8 x 4 sheet.
    std::ofstream(folder.path() / "pack-0.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
           "<key>a.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</"
           "integer><key>width</key><integer>4</integer><key>height</key><integer>4</integer>"
           "</dict></dict></dict></plist>";
    stage::SpriteFrameCache& frames = stage::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("pack-0.plist", "pack-0.png"));
    stage::SpriteFrame* frame = frames.getSpriteFrameByName("a.png");
    ASSERT_NE(frame, nullptr);
    // As a scene file names it: by its full path, its picture beside it.
    ASSERT_TRUE(frames.addSpriteFramesWithFile((folder.path() / "pack-0.plist").string()));
    // Reading the list again would make a new frame, so the same pointer shows that the second
    // call recognised the sheet.
    EXPECT_EQ(frames.getSpriteFrameByName("a.png"), frame) << "the sheet was read again";
    EXPECT_EQ(cache.size(), 1u);
}

// The director and a headless view: scenes come and go.
class SceneTexturesTest : public stagetest::SceneTest {
protected:
    // The order is the reverse of TextureFilesTest: the base is torn down first and the cache
    // emptied after it.
    void TearDown() override {
        SceneTest::TearDown();
        stage::TextureCache::getInstance().removeAllTextures();
    }

    stage::TextureCache& cache = stage::TextureCache::getInstance();
    PictureFolder folder;
};

TEST_F(SceneTexturesTest, WhenASceneIsGoneTheTexturesNothingHoldsGoToo) {
    folder.write("old.png", 2, 2, red);
    folder.write("kept.png", 2, 2, blue);
    folder.write("loose.png", 2, 2, blue);
    scene->addChild(stage::Sprite::create("old.png"));
    scene->addChild(stage::Sprite::create("kept.png"));
    // This texture belongs to no scene; only the reference here keeps it in use.
    stage::RefPtr<stage::Texture> held(cache.addImage("loose.png"));
    frame(3);
    EXPECT_EQ(cache.size(), 3u) << "no scene went, so nothing is dropped";

    stage::Scene* next = stage::Scene::create();
    // The new scene takes kept.png before the old one goes, so that texture is in use throughout
    // the change.
    next->addChild(stage::Sprite::create("kept.png"));
    director().replaceScene(next);
    // As long as this reference stays, the old scene and its sprites live on, and old.png would
    // still be in use in the next frame.
    scene = nullptr; // the fixture's hold on the old scene
    frame();
    EXPECT_EQ(cache.getTextureForKey("old.png"), nullptr);
    EXPECT_NE(cache.getTextureForKey("kept.png"), nullptr) << "the new scene shows it";
    EXPECT_NE(cache.getTextureForKey("loose.png"), nullptr) << "held outside any scene";
    // Letting go of a texture is not enough to drop it: unused ones are looked for when a scene
    // goes, and none goes in the next frame.
    held = nullptr;
    frame();
    EXPECT_NE(cache.getTextureForKey("loose.png"), nullptr) << "dropped only when a scene goes";
}

} // namespace
