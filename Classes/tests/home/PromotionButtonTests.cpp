// The home scene's promotion button over pictures already in the cache: it
// cycles through the promotions every 3 s, shows each one's pictures, and
// keeps the pictures of the promotion it shows and no others.

#include "HomeFixture.h"
#include "config/Config.h"
#include "interfaces/home-scene/RemoteConfigHandler.h"
#include "stage/render/Image.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Texture.h"
#include "stage/render/TextureCache.h"
#include "stage/ui/ControlButton.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <utility>

namespace {

using State = stage::ui::Control::State;

// Writes single-colour PNGs into the image cache itself, so the URLs in an answer find their files
// on disk. The pictures of one test need distinct sizes, because a size is how shown() and
// livePictureTextures() tell one picture from another.
class PromotionButton : public hometest::HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // A failed ASSERT in the base SetUp() returns only from that function, so without this
        // check the set-up would go on over a half-built fixture.
        if (HasFatalFailure()) {
            return;
        }
        // The configuration is a singleton and outlives a test; promotions left by an earlier one
        // would otherwise join this test's queue.
        forgetAnswer();
    }

    void TearDown() override {
        forgetAnswer();
        HomeTest::TearDown();
    }

    // Clears both halves together: the answer held by Config and the state of its handling.
    static void forgetAnswer() {
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::resetRemoteConfigHandling();
    }

    // An opaque picture of that size and colour in the cache; its URL.
    std::string cached(const std::string& name, int width, int height,
                       stage::Color4B colour = {200, 40, 40, 255}) {
        std::vector<uint8_t> pixels;
        // Four bytes per pixel in the order r, g, b, a: a 180 by 60 picture takes 43200 bytes.
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        }
        const stage::RefPtr<stage::Image> image = stage::create<stage::Image>();
        // ASSERT needs a function returning void; this one returns the URL, so a failure is
        // recorded and the function goes on.
        EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
        const std::vector<uint8_t> png = image->encodePng();
        const std::string url = "https://img.example/" + name + ".png";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the URL is handed out.
        std::ofstream(kartoval::imageCachePath(url), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        sizes[url] = {width, height};
        return url;
    }

    // The size of the texture a state of the button shows.
    static std::pair<int, int> shown(const stage::ui::ControlButton* button, State state) {
        // The background, its frame and the frame's texture may each be missing; then the size is
        // 0 by 0, which no expected row contains.
        const stage::Scale9Sprite* background = button->getBackgroundSpriteForState(state);
        const stage::SpriteFrame* frame = background ? background->getSpriteFrame() : nullptr;
        const stage::Texture* texture = frame ? frame->getTexture() : nullptr;
        return texture ? std::pair{texture->getPixelsWide(), texture->getPixelsHigh()}
                       : std::pair{0, 0};
    }

    // The live textures of the size of one of the pictures.
    int livePictureTextures() const {
        // A texture is counted once for each recorded size it matches, so two pictures of equal
        // size would count double.
        int count = 0;
        for (const stage::Texture* texture : stage::Texture::liveTextures()) {
            for (const auto& [url, size] : sizes) {
                if (texture->getPixelsWide() == size.first &&
                    texture->getPixelsHigh() == size.second) {
                    ++count;
                }
            }
        }
        return count;
    }

    std::map<std::string, std::pair<int, int>> sizes;
};

TEST_F(PromotionButton, CyclesThroughThePromotionsKeepingOnlyThePicturesItShows) {
    const std::string three = cached("three", 180, 60);
    const std::string fiveNormal = cached("five-normal", 150, 150);
    const std::string fivePressed = cached("five-pressed", 140, 130);
    const std::string seven = cached("seven", 120, 90);
    // The answer must be in place before enterHome(), since the button is expected to show
    // promotion 3 from the start. Promotion 5 is the one with two pictures, the first for the
    // normal state and the second for the pressed one.
    ASSERT_TRUE(kartoval::Config::getInstance()->onUpdate(
        R"({"Code": 0, "Info": {"Promotes": [{"ID": 3, "ImgUrls": [")" + three +
        R"("]}, {"ID": 5, "ImgUrls": [")" + fiveNormal + "\", \"" + fivePressed +
        R"("]}, {"ID": 7, "ImgUrls": [")" + seven + R"("]}]}})"));
    ASSERT_TRUE(enterHome());
    closeDialogs();
    stage::ui::ControlButton* button = home->getPromotionButton();
    ASSERT_NE(button, nullptr);
    // The rows follow the order 5, 7, 3 and then 5 again, which proves the wrap-around. A
    // promotion with one picture uses it for both states and so has one live texture; promotion 5
    // has two.
    const struct {
        int id;
        std::pair<int, int> normal;
        std::pair<int, int> highlighted;
        int textures;
    } turns[] = {
        {5, {150, 150}, {140, 130}, 2},
        {7, {120, 90}, {120, 90}, 1},
        {3, {180, 60}, {180, 60}, 1},
        {5, {150, 150}, {140, 130}, 2},
    };
    // The button showed 3 when the scene was loaded; a turn every 3 s.
    EXPECT_EQ(button->getTag(), 3);
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.id);
        // 180 frames at 60 a second are the 3 s of one turn, so each row sees exactly one change.
        runFrames(180);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->getTag(), turn.id);
        EXPECT_EQ(shown(button, State::Normal), turn.normal);
        EXPECT_EQ(shown(button, State::Highlighted), turn.highlighted);
        // The disabled state takes the normal picture, even for promotion 5 with its separate
        // pressed one.
        EXPECT_EQ(shown(button, State::Disabled), turn.normal);
        // Pictures of the previous turn must be gone by now: after the change from 5 to 7 the
        // count falls from 2 to 1.
        EXPECT_EQ(livePictureTextures(), turn.textures);
    }
    // An entry in the texture cache would keep a picture alive after its promotion had passed, so
    // none may be there, not even for the promotion now shown.
    for (const auto& [url, size] : sizes) {
        EXPECT_EQ(
            stage::TextureCache::getInstance().getTextureForKey(kartoval::imageCachePath(url)),
            nullptr);
    }
}

// The button shows the promotion's picture where the scene file puts it.
TEST_F(PromotionButton, ShowsThePictureOnTheHomeScene) {
    const std::string picture = cached("green", 180, 180, {40, 190, 70, 255});
    ASSERT_TRUE(kartoval::Config::getInstance()->onUpdate(
        R"({"Code": 0, "Info": {"Promotes": [{"ID": 4, "ImgUrls": [")" + picture + R"("]}]}})"));
    ASSERT_TRUE(enterHome());
    closeDialogs();
    runFrames(30);
    const auto frame = stage->draw();
    ASSERT_TRUE(frame);
    const auto folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "home";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame->saveToFile((folder / "home-promotion.png").string()));
    const stage::ui::ControlButton* button = home->getPromotionButton();
    ASSERT_NE(button, nullptr);
    // A node's position is in its parent's coordinates, hence the conversion through the parent
    // before sampling the frame.
    const stage::Vec2 centre = button->getParent()->convertToWorldSpace(button->getPosition());
    // The 20 by 20 patch lies well inside the 180 by 180 picture, so its edges don't enter the
    // mean; a tolerance of 6 allows for small rendering differences.
    const stage::Color4B seen =
        resourcetest::meanIn(*frame, 1, {centre.x - 10, centre.y - 10, 20, 20});
    EXPECT_NEAR(seen.r, 40, 6);
    EXPECT_NEAR(seen.g, 190, 6);
    EXPECT_NEAR(seen.b, 70, 6);
}

} // namespace
