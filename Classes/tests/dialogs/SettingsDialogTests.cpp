// The settings dialog read from its shipped scene file: what each button
// stores and shows, the card-style and difficulty cycles, the two switches
// (only the player's toggle clicks or switches a service), the indicators
// on reopening and for indices without a button, a tap outside, and a
// language switch that re-renders the dialog and the scene under it.

#include "MenusFixture.h"
#include "UXData.h"
#include "UXNodeUtils.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "components/DataIds.h"
#include "interfaces/settings-scene/SettingsDialog.h"
#include "interfaces/settings-scene/SettingsSwitch.h"
#include "stage/base/Log.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using gametest::click;
using kartoval::Language;
using kartoval::SettingsDialog;
using Strings = std::vector<std::string>;
namespace data = kartoval::data;

// Opens the settings dialog from its scene file, presses its widgets and compares three results:
// the values stored in the ux data, what the widgets show, and the effects the recorder heard.
// Tests that need particular values store them before opening, because the dialog takes its first
// look from them. Opening ends by clearing the recorder, so the effects compared later are those
// of the test's own presses. Buttons are pressed through their handlers, the switches and the
// space outside by taps through the director.
const Strings kClick{"button_click.mp3"};

class SettingsDialogTest : public gametest::MenusTest {
protected:
    // The dialog, shown and settled, with nothing heard yet.
    stage::RefPtr<SettingsDialog> open() {
        // A null dialog is already recorded as a failure by shown(), but the test runs on, so
        // callers still assert the result.
        auto dialog = shown(SettingsDialog::openNode());
        recorder->clear();
        return dialog;
    }
    // Waits for the dialog to go and forgets the sounds so far, so that a test can reopen it and
    // count from nothing.
    void close(SettingsDialog* dialog) {
        dialog->hide();
        runFrames(30);
        recorder->clear();
    }
    static bool shows(stage::ui::Button* button, const std::string& frame) {
        // Compares the frame the button draws with the one the cache gives for the name, so the
        // picture itself is checked and not a stored index.
        return button && button->getNormalRenderer() &&
               button->getNormalRenderer()->getSpriteFrame() ==
                   stage::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
    }
    // The button an indicator stands on, or null when it has none or is hidden.
    static const stage::Node* buttonUnder(const stage::Sprite* indicator) {
        // A missing, a hidden and a detached indicator all give null, so a null result does not
        // tell which of them it was.
        if (!indicator || !indicator->isVisible() || !indicator->getParent()) {
            return nullptr;
        }
        // Children of the extended button live in its inner container.
        return indicator->getParent()->getParent();
    }
};

TEST_F(SettingsDialogTest, TheSceneFileBindsEveryMemberAndHidesTheVersion) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    for (unsigned i = 0; i < SettingsDialog::AvatarCount; ++i) {
        EXPECT_NE(dialog->getChangeAvatarButton(i), nullptr) << i;
    }
    for (unsigned i = 0; i < SettingsDialog::BackgroundCount; ++i) {
        EXPECT_NE(dialog->getChangeBackgroundButton(i), nullptr) << i;
    }
    EXPECT_NE(dialog->getChangeCardFrontStyleButton(), nullptr);
    EXPECT_NE(dialog->getChangeCardBackStyleButton(), nullptr);
    EXPECT_NE(dialog->getShowRemainingCardsButton(), nullptr);
    EXPECT_NE(dialog->getChangeDifficultyButton(), nullptr);
    EXPECT_NE(dialog->getToggleLanguageButton(), nullptr);
    ASSERT_NE(dialog->getSoundSwitch(), nullptr);
    ASSERT_NE(dialog->getMusicSwitch(), nullptr);
    ASSERT_NE(dialog->getVersionText(), nullptr);
    EXPECT_FALSE(dialog->getVersionText()->isVisible());
    // Comparing the whole journal also proves that the screen is reported once and that no event
    // goes with it.
    EXPECT_EQ(journal, Strings{"screen Settings dialog"});
    // The value is about 0.939. At that scale a width of 460 spans 432 points, nine tenths of the
    // 480-point window.
    EXPECT_NEAR(dialog->getScale(), 0.9f * 480 / 460, 1e-4f);
    // Opening clicks nothing and switches nothing.
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_TRUE(dialog->getSoundSwitch()->isOn());
}

TEST_F(SettingsDialogTest, DifficultyCyclesOneToFiveAndTheTextFollows) {
    struct Case {
        unsigned stored, next;
    };
    // Besides the cycle, the table covers stored values outside 1 to 5: both 0 and 9 lead to 1, so
    // a bad stored value is mended by one press.
    for (const Case c :
         {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 5}, Case{5, 1}, Case{9, 1}}) {
        EXPECT_EQ(SettingsDialog::nextDifficulty(c.stored), c.next) << c.stored;
    }
    // Starting from the last level makes the single press below exercise the wrap from 5 to 1.
    ux::set<data::DifficultyInfo>(5);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getChangeDifficultyButton()->getKey(), "difficulty_5");
    click(dialog->getChangeDifficultyButton());
    EXPECT_EQ(ux::get<data::DifficultyInfo>(), 1u);
    EXPECT_EQ(dialog->getChangeDifficultyButton()->getKey(), "difficulty_1");
    EXPECT_EQ(dialog->getChangeDifficultyButton()->getText(), "Rất dễ");
    EXPECT_EQ(playedEffects(), kClick);
}

TEST_F(SettingsDialogTest, ACardStyleChangedTwiceReturnsToTheStart) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog->getChangeCardFrontStyleButton(), "big-icon-K-1.png"));
    EXPECT_TRUE(shows(dialog->getChangeCardBackStyleButton(), "card-back-0.png"));
    click(dialog->getChangeCardFrontStyleButton());
    click(dialog->getChangeCardBackStyleButton());
    // The stored style and the picture on the button must change together. Front and back are kept
    // apart, each with its own value and frame.
    EXPECT_EQ(ux::get<data::CardFrontStyleInfo>(), 1u);
    EXPECT_EQ(ux::get<data::CardBackStyleInfo>(), 1u);
    EXPECT_TRUE(shows(dialog->getChangeCardFrontStyleButton(), "classic-icon-K-1.png"));
    EXPECT_TRUE(shows(dialog->getChangeCardBackStyleButton(), "card-back-1.png"));
    click(dialog->getChangeCardFrontStyleButton());
    click(dialog->getChangeCardBackStyleButton());
    EXPECT_EQ(ux::get<data::CardFrontStyleInfo>(), 0u);
    EXPECT_EQ(ux::get<data::CardBackStyleInfo>(), 0u);
    EXPECT_TRUE(shows(dialog->getChangeCardFrontStyleButton(), "big-icon-K-1.png"));
    EXPECT_TRUE(shows(dialog->getChangeCardBackStyleButton(), "card-back-0.png"));
    // Two presses on each of the two buttons, with one click sound per press.
    EXPECT_EQ(playedEffects(), Strings(4, "button_click.mp3"));
}

TEST(SettingsDialogStyles, TheNextStyleLoopEndsForAnyList) {
    struct Case {
        unsigned style;
        std::vector<unsigned> available;
        unsigned next;
    };
    const Case cases[] = {
        {0, {0, 1}, 1},
        {1, {0, 1}, 0},
        {0, {0}, 0},
        {1, {0}, 0},
        {0, {1}, 1},
        {1, {1}, 1},
        {0, {}, 0},
        {1, {7, 9}, 1},
        {6, {0, 1}, 1},
        {7, {0, 1}, 0},
        {4294967295u, {0, 1}, 0},
    };
    // The rows fit a step of one modulo 2, repeated until a listed style is met: 6 leads to 7 % 2
    // = 1, 7 leads to 8 % 2 = 0, and 4294967295 wraps to 0 when one is added. If neither 0 nor 1
    // is listed, as with an empty list or {7, 9}, the style comes back unchanged instead of the
    // search running forever.
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsDialog::nextCardStyle(c.style, c.available), c.next)
            << c.style << " of " << c.available.size() << " styles";
    }
}

TEST_F(SettingsDialogTest, TheRemainingCardsButtonInvertsTheFlag) {
    // Fixes the starting flag, so the two presses go through on and back to off. The key and the
    // shown text are checked in turn, as both must follow the flag.
    ux::set<data::ShowCardCountsInfo>(false);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getShowRemainingCardsButton()->getKey(), "option_off");
    click(dialog->getShowRemainingCardsButton());
    EXPECT_TRUE(ux::get<data::ShowCardCountsInfo>());
    EXPECT_EQ(dialog->getShowRemainingCardsButton()->getText(), "Bật");
    click(dialog->getShowRemainingCardsButton());
    EXPECT_FALSE(ux::get<data::ShowCardCountsInfo>());
    EXPECT_EQ(dialog->getShowRemainingCardsButton()->getKey(), "option_off");
}

// The sound switch is tapped as the player taps it, through the director.
TEST_F(SettingsDialogTest, SoundOffStillClicksAndSoundOnDoesNot) {
    ux::set<data::SoundEffectsInfo>(true);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    kartoval::SettingsSwitch* sound = dialog->getSoundSwitch();
    // The switch has to start on, or the first tap would test the opposite direction.
    ASSERT_TRUE(sound && sound->isOn());
    gametest::tapAt(gametest::centreOf(sound));
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(ux::get<data::SoundEffectsInfo>());
    EXPECT_EQ(playedEffects(), kClick) << "the click plays before effects go off";
    // Drops the first click, so that the empty list below speaks of the second tap alone.
    recorder->clear();
    // Lets the first toggle settle before the same spot is tapped again.
    runFrames(20);
    gametest::tapAt(gametest::centreOf(sound));
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(ux::get<data::SoundEffectsInfo>());
    EXPECT_TRUE(playedEffects().empty()) << "effects were still off when the click was asked";
}

TEST_F(SettingsDialogTest, TheMusicSwitchSwitchesTheMusic) {
    ux::set<data::MusicInfo>(true);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    kartoval::SettingsSwitch* music = dialog->getMusicSwitch();
    ASSERT_TRUE(music && music->isOn());
    gametest::tapAt(gametest::centreOf(music));
    EXPECT_FALSE(ux::get<data::MusicInfo>());
    // Switching the music off leaves the sound effects on, so this click is heard.
    EXPECT_EQ(playedEffects(), kClick);
}

// Setting a switch in code, before or after its callback is bound, is not
// the player's toggle: no click, no service switched.
TEST_F(SettingsDialogTest, ASwitchSetInCodeFiresNoValueChange) {
    // The two stored values are opposites, so that each switch can be set against its own value
    // below.
    ux::set<data::SoundEffectsInfo>(true);
    ux::set<data::MusicInfo>(false);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->getMusicSwitch()->isOn());
    // After these two calls the switches show the reverse of the stored values. Those values
    // staying as they were proves that the dialog's callbacks did not run.
    dialog->getSoundSwitch()->setOn(false, true);
    dialog->getMusicSwitch()->setOn(true);
    // Leaves time for a callback that might come late, not just one made inside setOn().
    runFrames(20);
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_TRUE(ux::get<data::SoundEffectsInfo>());
    EXPECT_FALSE(ux::get<data::MusicInfo>());

    // A switch outside the dialog lets the test choose when the callback is bound: one setOn()
    // comes before it and two after, and none of them may count.
    kartoval::SettingsSwitch* loose = kartoval::SettingsSwitch::create();
    ASSERT_NE(loose, nullptr);
    int toggles = 0;
    loose->setOn(true);
    loose->setToggleCallback([&](kartoval::SettingsSwitch*) { ++toggles; });
    loose->setOn(false);
    loose->setOn(true, true);
    EXPECT_EQ(toggles, 0);
}

TEST_F(SettingsDialogTest, TheIndicatorsFollowTheStoredValuesOnReopening) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // The defaults: the first avatar, the third table.
    EXPECT_EQ(buttonUnder(dialog->getAvatarIndicator()), dialog->getChangeAvatarButton(0));
    EXPECT_EQ(buttonUnder(dialog->getBackgroundIndicator()), dialog->getChangeBackgroundButton(2));
    // The presses store the choice and move the indicator at once, without a reopening.
    click(dialog->getChangeAvatarButton(4));
    click(dialog->getChangeBackgroundButton(1));
    EXPECT_EQ(ux::get<data::AvatarInfo>(), 4u);
    EXPECT_EQ(ux::get<data::BackgroundInfo>(), 1u);
    EXPECT_EQ(buttonUnder(dialog->getAvatarIndicator()), dialog->getChangeAvatarButton(4));
    EXPECT_EQ(playedEffects(), Strings(2, "button_click.mp3"));
    close(dialog.get());

    // Changed while the dialog is closed, so the reopened one can know these values just from the
    // store.
    ux::set<data::AvatarInfo>(5);
    ux::set<data::BackgroundInfo>(3);
    dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(buttonUnder(dialog->getAvatarIndicator()), dialog->getChangeAvatarButton(5));
    EXPECT_EQ(buttonUnder(dialog->getBackgroundIndicator()), dialog->getChangeBackgroundButton(3));
    // The indicator keeps the place inside its button that the file gives it.
    EXPECT_EQ(dialog->getAvatarIndicator()->getPosition(), stage::Vec2(54, 8));
}

TEST_F(SettingsDialogTest, AnIndexWithoutAButtonShowsNoIndicator) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    // Avatars run from 0 to 5, so 6 is the first index past the end. 4294967295 is the largest
    // 32-bit value, which is what -1 becomes when stored as unsigned.
    for (const unsigned index : {6u, 9u, 4294967295u}) {
        dialog->updateChangeAvatarButton(index);
        EXPECT_EQ(buttonUnder(dialog->getAvatarIndicator()), nullptr) << index;
    }
    // The tables run from 0 to 3, so 4 is the first without a button.
    for (const unsigned index : {4u, 100u}) {
        dialog->updateChangeBackgroundButton(index);
        EXPECT_EQ(buttonUnder(dialog->getBackgroundIndicator()), nullptr) << index;
    }
    // A valid index must bring a hidden indicator back, so hiding may not detach or lose it.
    dialog->updateChangeAvatarButton(2);
    dialog->updateChangeBackgroundButton(1);
    EXPECT_EQ(buttonUnder(dialog->getAvatarIndicator()), dialog->getChangeAvatarButton(2));
    EXPECT_EQ(buttonUnder(dialog->getBackgroundIndicator()), dialog->getChangeBackgroundButton(1));
}

TEST_F(SettingsDialogTest, ATapOutsideClosesWithoutSoundAndTheBackKeyWithIt) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // A point near the window's corner, outside the dialog.
    gametest::tapAt({3, 3});
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_TRUE(playedEffects().empty());

    dialog = open();
    ASSERT_TRUE(dialog);
    // Closes the dialog like the tap does, but with a click sound.
    pressBack();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(playedEffects(), kClick);
}

// Every multilingual text of the open dialog and of the scene below it
// shows the new language at once, and the flag follows.
TEST_F(SettingsDialogTest, ALanguageSwitchRerendersTheDialogAndTheSceneUnderIt) {
    // Sets the starting language, so that the first press is known to lead to English and the
    // second back.
    switcher().changeLanguage(Language::Vietnamese);
    kartoval::MultilingualLabel* below = kartoval::MultilingualLabel::create();
    ASSERT_NE(below, nullptr);
    below->setKey("menu_settings");
    // Placed in the scene and not in the dialog, to show that the switch reaches texts outside the
    // dialog that triggers it.
    stage->scene()->addChild(below);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog->getToggleLanguageButton(), "flag-vi.png"));
    EXPECT_EQ(below->getText(), "Cài đặt");

    click(dialog->getToggleLanguageButton());
    EXPECT_EQ(switcher().getCurrentLanguage(), Language::English);
    EXPECT_TRUE(shows(dialog->getToggleLanguageButton(), "flag-en.png"));
    EXPECT_EQ(below->getText(), "Settings");
    int texts = 0;
    ux::doRecursively(dialog.get(), [&](stage::Node* node) {
        // Labels and buttons with translated text share this base, so one cast finds both kinds.
        // Each text is compared with the translation of its own key.
        if (auto* text = dynamic_cast<kartoval::MultilingualDelegate*>(node)) {
            ++texts;
            EXPECT_EQ(text->getText(), switcher().getText(Language::English, text->getKey()))
                << text->getKey();
        }
    });
    // Guards the walk above: had it found no texts, its comparisons would not have run and the
    // test would pass without checking anything.
    EXPECT_GE(texts, 12) << "the title, the row names and the two text buttons";
    EXPECT_EQ(dialog->getChangeDifficultyButton()->getText(),
              switcher().getText(Language::English, dialog->getChangeDifficultyButton()->getKey()));

    click(dialog->getToggleLanguageButton());
    EXPECT_EQ(switcher().getCurrentLanguage(), Language::Vietnamese);
    EXPECT_EQ(below->getText(), "Cài đặt");
    EXPECT_EQ(playedEffects(), Strings(2, "button_click.mp3"));
}

TEST_F(SettingsDialogTest, AMemberOfTheWrongKindIsLoggedAndLeftEmpty) {
    // Made without the scene file, so its members start empty and the assignments below are the
    // first.
    stage::RefPtr<SettingsDialog> dialog(SettingsDialog::create());
    ASSERT_TRUE(dialog);
    stage::LogCapture log;
    stage::Node* plain = stage::Node::create();
    // The result says whether the name is known, not whether the node fitted. A plain node under a
    // button's name gives true, logs a line and leaves the member null.
    EXPECT_TRUE(dialog->assignMember(dialog.get(), "changeAvatar2Button", plain));
    EXPECT_EQ(dialog->getChangeAvatarButton(2), nullptr);
    EXPECT_TRUE(log.contains("line:"));
    // Avatar 6 is one past the last, so its name is as unknown as an invented one and returns
    // false.
    EXPECT_FALSE(dialog->assignMember(dialog.get(), "changeAvatar6Button", plain));
    EXPECT_FALSE(dialog->assignMember(dialog.get(), "somethingElse", plain));
    EXPECT_FALSE(dialog->resolveClickSelector(dialog.get(), "onChangeAvatar6ButtonPressed"));
    // A target other than the dialog gets no handler from it.
    EXPECT_FALSE(dialog->resolveClickSelector(plain, "onBackButtonPressed"));
}

} // namespace
