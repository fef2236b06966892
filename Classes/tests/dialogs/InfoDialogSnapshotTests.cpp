// An info dialog with two buttons over a table background, drawn headless
// in Vietnamese and in English: the PNGs are written for people to look at
// ($THIRTEEN_SNAPSHOT_DIR/dialogs), and the pixels are measured at
// rectangles: the backdrop darkens the table, the frame and the buttons
// stand where the file puts them, and the texts leave ink inside them.

#include "DialogsFixture.h"
#include "common/InfoDialog.h"
#include "stage/render/Sprite.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kartoval::InfoDialog;
using kartoval::Language;
using resourcetest::meanIn;

// The dialog is 300 x 190 points shown at 0.65 x 480 / 300 = 1.04 around the
// window's centre: its lower left is at (84, 61.2).
stage::Rect inWindow(float x, float y, float width, float height) {
    constexpr float scale = 1.04f;
    return {84 + x * scale, 61.2f + y * scale, width * scale, height * scale};
}

// Pixels of the rectangle brighter than `level` in every channel: the
// white text's ink.
int whiteInk(const stage::Image& frame, const stage::Rect& area, int level = 200) {
    int count = 0;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
            const uint32_t p = frame.pixelAt(x, frame.getHeight() - 1 - y);
            count += static_cast<int>(p >> 24) > level &&
                     static_cast<int>((p >> 16) & 0xff) > level &&
                     static_cast<int>((p >> 8) & 0xff) > level;
        }
    }
    return count;
}

class InfoDialogSnapshot : public gametest::DialogsTest,
                           public ::testing::WithParamInterface<Language> {};

TEST_P(InfoDialogSnapshot, TwoButtonsOverTheTable) {
    const Language language = GetParam();
    switcher().changeLanguage(language);
    stage::Sprite* table = stage::Sprite::create("background-0.jpg");
    ASSERT_NE(table, nullptr);
    table->setPosition({240, 160});
    stage->scene()->addChild(table);
    const stage::Image* before = nullptr;
    const auto bare = stage->draw();
    ASSERT_TRUE(bare);
    before = bare.get();
    const stage::Color4B felt = meanIn(*before, 1, {10, 10, 30, 30});

    stage::RefPtr<InfoDialog> dialog(InfoDialog::openNode());
    ASSERT_TRUE(dialog);
    dialog->setContent("info_dialog_abort_game", {"50K"})
        ->addButton("info_dialog_yes", nullptr)
        ->addButton("info_dialog_no", nullptr);
    dialog->show(ux::dialog::Dialog::TopLevel);
    runFrames(30);
    const auto frame = stage->draw();
    ASSERT_TRUE(frame);
    const std::filesystem::path folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "dialogs";
    std::filesystem::create_directories(folder);
    const std::string name =
        std::string("info-dialog-") + kartoval::LanguageSwitcher::codeOf(language) + ".png";
    EXPECT_TRUE(frame->saveToFile((folder / name).string()));

    EXPECT_NEAR(dialog->getScale(), 1.04f, 1e-4f);
    // The backdrop: the table under 100/255 of black, beside the dialog.
    const stage::Color4B shaded = meanIn(*frame, 1, {10, 10, 30, 30});
    EXPECT_NEAR(shaded.g, felt.g * 155 / 255, 3);
    EXPECT_NEAR(shaded.r, felt.r * 155 / 255, 3);
    // The frame's dark blue inside the dialog, away from the texts.
    const stage::Color4B inside = meanIn(*frame, 1, inWindow(20, 60, 20, 10));
    EXPECT_GT(inside.b, inside.r + 15);
    EXPECT_LT(inside.g, 100);
    // The buttons: green on the left, red on the right, each with its caption.
    const stage::Rect left = inWindow(150 - 45 - 36, 30 - 15, 14, 30);
    const stage::Rect right = inWindow(150 + 45 + 22, 30 - 15, 14, 30);
    const stage::Color4B yes = meanIn(*frame, 1, left);
    const stage::Color4B no = meanIn(*frame, 1, right);
    EXPECT_GT(yes.g, yes.r + 40) << "the left button is not green";
    EXPECT_GT(no.r, no.g + 40) << "the right button is not red";
    EXPECT_GT(whiteInk(*frame, inWindow(150 - 45 - 30, 20, 60, 20)), 20) << "left caption";
    EXPECT_GT(whiteInk(*frame, inWindow(150 + 45 - 30, 20, 60, 20)), 20) << "right caption";
    // The text stays inside its area above the buttons, and inside the frame.
    const int text = whiteInk(*frame, inWindow(20, 64, 260, 96));
    EXPECT_GT(text, 400);
    EXPECT_EQ(whiteInk(*frame, inWindow(0, 52, 300, 8), 230), 0) << "text reaches the buttons";
    // The title on its ribbon.
    EXPECT_GT(whiteInk(*frame, inWindow(100, 176, 100, 20)), 20) << "title";
}

INSTANTIATE_TEST_SUITE_P(Languages, InfoDialogSnapshot,
                         ::testing::Values(Language::Vietnamese, Language::English),
                         [](const auto& info) {
                             return std::string(kartoval::LanguageSwitcher::codeOf(info.param));
                         });

} // namespace
