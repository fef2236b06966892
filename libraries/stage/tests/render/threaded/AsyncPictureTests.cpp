// Pictures decoded on worker threads: the texture is made on the main
// thread, when the main-thread queue runs after the decode or as soon as
// someone asks for it, never twice; sprite sheets follow their pictures.
#include "render/GLFixture.h"
#include "render/PictureFolder.h"
#include "stage/base/Log.h"
#include "stage/base/MainThreadQueue.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stagetest/MainThreadWait.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using stagetest::PictureFolder;

const stage::Color4B red{255, 0, 0, 255};

// What `done` was handed, in order, and on which thread.
struct Delivered {
    // A failed load is recorded too, as a null entry, so an empty list means that `done` has not
    // run yet, and the size counts its calls.
    std::vector<stage::Texture*> textures;
    std::vector<std::thread::id> threads;

    // The lambda keeps a bare `this`, so the object must stay where it is and outlive every load
    // that was given its callback.
    stage::TextureCache::ImageDone callback() {
        return [this](stage::Texture* texture) {
            textures.push_back(texture);
            threads.push_back(std::this_thread::get_id());
        };
    }
};

class AsyncPictureTest : public stagetest::GLTest {
protected:
    // The cache, the frames and the queue are singletons that outlive a test. The queue is emptied
    // after the textures are dropped, because dropping them waits for running decodes, and a
    // decode leaves a completion behind that must not run in the next test.
    void TearDown() override {
        frames.removeSpriteFrames();
        cache.removeAllTextures();
        stage::MainThreadQueue::getInstance().clear();
        GLTest::TearDown();
    }

    // Writes a picture of 8 by 4 and a list with one frame, the left 4 by 4 of it: `pack-1` gives
    // `pack-1.png`, `pack-1.plist` and the frame `pack-1-a.png`. The list does not name its
    // picture, so that has to come from the caller or from the sheet's own name.
    void writeSheet(const std::string& name) {
        folder.write(name + ".png", 8, 4, red);
        std::ofstream(folder.path() / (name + ".plist"))
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
               "<key>"
            << name
            << "-a.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</"
               "integer><key>width</key><integer>4</integer><key>height</key><integer>4</"
               "integer></dict></dict></dict></plist>";
    }

    stage::TextureCache& cache = stage::TextureCache::getInstance();
    stage::SpriteFrameCache& frames = stage::SpriteFrameCache::getInstance();
    PictureFolder folder;
};

TEST_F(AsyncPictureTest, TheTextureIsMadeOnTheMainThreadOnceTheDecodeIsDone) {
    const std::string file = folder.write("card.png", 4, 2, red);
    Delivered delivered;
    cache.addImageAsync("card.png", delivered.callback());
    // Holds however fast the worker is: a load counts as on its way until the main thread has
    // taken its result, and nothing has run the queue yet.
    EXPECT_TRUE(cache.hasAsyncImages());
    ASSERT_TRUE(stagetest::pumpUntil([&] { return !delivered.textures.empty(); }));
    ASSERT_EQ(delivered.textures.size(), 1u);
    ASSERT_NE(delivered.textures[0], nullptr);
    EXPECT_EQ(delivered.threads[0], std::this_thread::get_id());
    // Asked for by its bare name, the texture still reports the path `write` returned, and asking
    // by that path finds the same object.
    EXPECT_EQ(delivered.textures[0]->getFile(), file);
    EXPECT_FALSE(delivered.textures[0]->keepsPixels());
    EXPECT_EQ(cache.addImage(file), delivered.textures[0]);
    EXPECT_FALSE(cache.hasAsyncImages());

    Delivered again; // cached now: handed over at once
    cache.addImageAsync(file, again.callback());
    EXPECT_EQ(again.textures, delivered.textures);
}

TEST_F(AsyncPictureTest, AskingForThePictureSoonerWaitsForItsDecodeAndDecodesNothingTwice) {
    folder.write("card.png", 4, 2, red);
    Delivered first;
    Delivered second;
    cache.addImageAsync("card.png", first.callback());
    cache.addImageAsync("./card.png", second.callback()); // the same file, on its way already
    // Waits here for the decode instead of the queue, and runs both callbacks before returning.
    stage::Texture* texture = cache.addImage("card.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(first.textures, std::vector<stage::Texture*>{texture}) << "done runs first";
    EXPECT_EQ(second.textures, std::vector<stage::Texture*>{texture});
    EXPECT_FALSE(cache.hasAsyncImages());
    // The decode's own completion, queued before the decode ended, finds the
    // work done.
    EXPECT_EQ(stage::MainThreadQueue::getInstance().runPending(), 1u);
    // Two requests shared one decode, hence the single queue entry run above. Had it called `done`
    // again, the list would hold two entries.
    EXPECT_EQ(first.textures.size(), 1u);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(AsyncPictureTest, MissingAndBrokenPicturesAreHandedOverAsNullWithALogLine) {
    // This file exists, so it gets past the lookup and fails only in the decode; its null
    // therefore arrives through the queue, while the missing one's comes within the call.
    std::ofstream(folder.path() / "text.png") << "not a picture";
    stage::LogCapture log;
    Delivered missing;
    cache.addImageAsync("missing.png", missing.callback());
    EXPECT_EQ(missing.textures, std::vector<stage::Texture*>{nullptr}) << "at once";
    Delivered broken;
    cache.addImageAsync("text.png", broken.callback());
    ASSERT_TRUE(stagetest::pumpUntil([&] { return !broken.textures.empty(); }));
    EXPECT_EQ(broken.textures, std::vector<stage::Texture*>{nullptr});
    EXPECT_TRUE(log.contains("missing.png"));
    EXPECT_TRUE(log.contains("text.png"));
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(AsyncPictureTest, DroppingEveryTextureForgetsTheDecodesInFlight) {
    folder.write("card.png", 4, 2, red);
    Delivered delivered;
    cache.addImageAsync("card.png", delivered.callback());
    cache.removeAllTextures(); // waits for the decode, which queued its completion
    EXPECT_FALSE(cache.hasAsyncImages());
    // The completion is still in the queue, but the request it belongs to is gone: `done` is not
    // called, not even with null.
    EXPECT_EQ(stage::MainThreadQueue::getInstance().runPending(), 1u);
    EXPECT_TRUE(delivered.textures.empty());
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(AsyncPictureTest, ASheetsFramesComeWithItsPictureOrAtOnceWhenOneIsAskedFor) {
    writeSheet("pack-0");
    writeSheet("pack-1");
    ASSERT_TRUE(frames.addSpriteFramesWithFileAsync("pack-0.plist", "pack-0.png"));
    ASSERT_TRUE(frames.addSpriteFramesWithFileAsync("pack-1.plist"));
    EXPECT_TRUE(frames.hasAsyncSheets());
    EXPECT_TRUE(frames.addSpriteFramesWithFileAsync("pack-0.plist")) << "on its way already";

    // Asked for before its picture is in: it waits rather than missing.
    stage::SpriteFrame* frame = frames.getSpriteFrameByName("pack-1-a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRectInPixels(), stage::Rect(0, 0, 4, 4));
    EXPECT_FALSE(frames.hasAsyncSheets()) << "every sheet on its way was finished";
    EXPECT_TRUE(frames.isSpriteFrameCached("pack-0-a.png"));

    // Unasked, a sheet is in once the queue has run after its decode.
    frames.removeSpriteFrames();
    // A cached picture is handed over at once, so it is dropped along with the frames to make the
    // next load decode again.
    cache.removeAllTextures();
    ASSERT_TRUE(frames.addSpriteFramesWithFileAsync("pack-0.plist"));
    ASSERT_TRUE(stagetest::pumpUntil([&] { return !frames.hasAsyncSheets(); }));
    EXPECT_EQ(frames.size(), 1u);
}

TEST_F(AsyncPictureTest, ASheetWithoutItsListOrItsPictureIsRefusedAtOnce) {
    writeSheet("pack-0");
    // Leaves a list without its picture; `pack-7` below has neither. The log names the file that
    // was looked for in vain: the picture for the first, the list for the second.
    std::filesystem::remove(folder.path() / "pack-0.png");
    stage::LogCapture log;
    EXPECT_FALSE(frames.addSpriteFramesWithFileAsync("pack-0.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWithFileAsync("pack-7.plist"));
    EXPECT_TRUE(log.contains("pack-0.png"));
    EXPECT_TRUE(log.contains("pack-7.plist"));
    EXPECT_FALSE(frames.hasAsyncSheets());
}

} // namespace
