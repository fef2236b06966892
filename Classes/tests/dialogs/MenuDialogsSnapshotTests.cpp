// The settings dialog (in Vietnamese and in English) and the statistics
// dialog drawn headless over the table background: the PNGs are written for
// people to look at ($THIRTEEN_SNAPSHOT_DIR/dialogs), and the pixels are
// measured where the indicators, the flag, the switches and the numbers
// stand, taken from the nodes themselves.

#include "DialogsFixture.h"
#include "UXData.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "components/DataIds.h"
#include "interfaces/home-scene/layer/StatisticsDialog.h"
#include "interfaces/settings-scene/SettingsDialog.h"
#include "interfaces/settings-scene/SettingsSwitch.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Text.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kartoval::Language;
using resourcetest::meanIn;
namespace data = kartoval::data;

// A node's content rectangle in the window, shrunk by `inset` points.
stage::Rect windowRect(const stage::Node* node, float inset = 0) {
    const stage::Size size = node->getContentSize();
    const stage::Vec2 low = node->convertToWorldSpace({0, 0});
    const stage::Vec2 high = node->convertToWorldSpace({size.width, size.height});
    return {low.x + inset, low.y + inset, high.x - low.x - 2 * inset, high.y - low.y - 2 * inset};
}

// Pixels of the rectangle brighter than 200 in every channel.
int whiteInk(const stage::Image& frame, const stage::Rect& area) {
    int count = 0;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
            const uint32_t p = frame.pixelAt(x, frame.getHeight() - 1 - y);
            count += (p >> 24) > 200 && ((p >> 16) & 0xff) > 200 && ((p >> 8) & 0xff) > 200;
        }
    }
    return count;
}

class MenuDialogsSnapshot : public gametest::DialogsTest {
protected:
    void putTable() {
        stage::Sprite* table = stage::Sprite::create("background-0.jpg");
        ASSERT_NE(table, nullptr);
        table->setPosition({240, 160});
        stage->scene()->addChild(table);
    }
    // Shows the dialog over the table, draws it and writes the PNG.
    stage::RefPtr<stage::Image> drawShown(ux::dialog::Dialog* dialog, const std::string& name) {
        putTable();
        dialog->show(ux::dialog::Dialog::TopLevel);
        runFrames(40);
        stage::RefPtr<stage::Image> frame = stage->draw();
        if (frame) {
            const std::filesystem::path folder =
                std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "dialogs";
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(frame->saveToFile((folder / name).string()));
        }
        return frame;
    }
};

class SettingsSnapshot : public MenuDialogsSnapshot,
                         public ::testing::WithParamInterface<Language> {};

TEST_P(SettingsSnapshot, TheIndicatorsStandOnTheStoredChoices) {
    const Language language = GetParam();
    switcher().changeLanguage(language);
    ux::set<data::AvatarInfo>(3);
    ux::set<data::BackgroundInfo>(1);
    ux::set<data::SoundEffectsInfo>(true);
    ux::set<data::MusicInfo>(false);
    stage::RefPtr<kartoval::SettingsDialog> dialog(kartoval::SettingsDialog::openNode());
    ASSERT_TRUE(dialog);
    const auto frame =
        drawShown(dialog.get(), std::string("settings-dialog-") +
                                    kartoval::LanguageSwitcher::codeOf(language) + ".png");
    ASSERT_TRUE(frame);

    // The selected mark is green on white: at the fourth avatar and the
    // second table, and nowhere at the same place of their neighbours.
    const stage::Rect avatarMark = windowRect(dialog->getAvatarIndicator(), 3);
    const stage::Color4B mark = meanIn(*frame, 1, avatarMark);
    EXPECT_GT(mark.g, mark.r + 40) << "no selected mark on the fourth avatar";
    const stage::Vec2 step = dialog->getChangeAvatarButton(2)->convertToWorldSpace({0, 0}) -
                             dialog->getChangeAvatarButton(3)->convertToWorldSpace({0, 0});
    const stage::Color4B beside = meanIn(*frame, 1,
                                         {avatarMark.origin.x + step.x, avatarMark.origin.y,
                                          avatarMark.size.width, avatarMark.size.height});
    EXPECT_LT(beside.g, beside.r + 40) << "a mark on the third avatar";
    const stage::Color4B tableMark =
        meanIn(*frame, 1, windowRect(dialog->getBackgroundIndicator(), 3));
    EXPECT_GT(tableMark.g, tableMark.r + 40) << "no selected mark on the second table";
    EXPECT_EQ(dialog->getBackgroundIndicator()->getParent()->getParent(),
              dialog->getChangeBackgroundButton(1));

    // The flag: red (Vietnamese) or mostly blue (English).
    const stage::Color4B flag = meanIn(*frame, 1, windowRect(dialog->getToggleLanguageButton(), 4));
    if (language == Language::Vietnamese) {
        EXPECT_GT(flag.r, flag.b + 80);
    } else {
        EXPECT_GT(flag.b, flag.g);
    }
    // Sound on shows the green half, music off the grey one.
    const stage::Color4B sound = meanIn(*frame, 1, windowRect(dialog->getSoundSwitch(), 4));
    const stage::Color4B music = meanIn(*frame, 1, windowRect(dialog->getMusicSwitch(), 4));
    EXPECT_GT(sound.g, sound.r + 30);
    EXPECT_LT(music.g, music.r + 30);
    // The two text buttons carry their captions.
    EXPECT_GT(whiteInk(*frame, windowRect(dialog->getChangeDifficultyButton(), 2)), 15);
    EXPECT_GT(whiteInk(*frame, windowRect(dialog->getShowRemainingCardsButton(), 2)), 15);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsSnapshot,
                         ::testing::Values(Language::Vietnamese, Language::English),
                         [](const auto& info) {
                             return std::string(kartoval::LanguageSwitcher::codeOf(info.param));
                         });

TEST_F(MenuDialogsSnapshot, StatisticsOverTheTable) {
    switcher().changeLanguage(Language::English);
    ux::set<data::WinsInfo>(4294967295u);
    ux::set<data::LossesInfo>(7);
    stage::RefPtr<kartoval::StatisticsDialog> dialog(kartoval::StatisticsDialog::openNode());
    ASSERT_TRUE(dialog);
    const auto frame = drawShown(dialog.get(), "statistics-dialog-en.png");
    ASSERT_TRUE(frame);

    ASSERT_EQ(dialog->getRows().size(), 4u);
    // Each name and number leaves white ink where it stands, and the ten
    // digits of the largest counter need more than the one of the second.
    for (const auto& [name, number] : dialog->getRows()) {
        EXPECT_GT(whiteInk(*frame, windowRect(name)), 20) << name->getKey();
        EXPECT_GT(whiteInk(*frame, windowRect(number)), 5) << name->getKey();
    }
    EXPECT_GT(whiteInk(*frame, windowRect(dialog->getRows()[0].second)),
              3 * whiteInk(*frame, windowRect(dialog->getRows()[1].second)));
    // The numbers end inside the frame, left of its right edge.
    const stage::Rect wins = windowRect(dialog->getRows()[0].second);
    EXPECT_LT(wins.getMaxX(), windowRect(dialog.get()).getMaxX());
}

} // namespace
