// The home scene: the play rule and its penalty, the money and betting
// dialogs with the banner around them, free chips, callbacks that outlive the
// scene or the dialog, and the labels following the stored values.

#include "HomeFixture.h"
#include "UXDataHandler.h"
#include "common/InfoDialog.h"
#include "common/LanguageSwitcher.h"
#include "components/GameData.h"
#include "components/Preferences.h"
#include "engine/thirteen/StateBuilder.hpp"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "interfaces/home-scene/layer/DailyRewardDialog.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "interfaces/home-scene/layer/MoneyDialog.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace {

using kartoval::BettingDialog;
using kartoval::HomeScene;
using kartoval::InfoDialog;
using kartoval::MoneyDialog;
namespace data = kartoval::data;

// Starts each test with the home scene running and no dialog open, as AtHome leaves it. The
// helpers put a waiting game, or only its flag, into the stored values, and the tests then press
// the scene's handlers directly instead of tapping.
class Home : public hometest::AtHome {
protected:
    // Runs 30 frames after the press so that a dialog it opens is up before the test looks for it.
    void play() {
        home->onPlayCasinoButtonPressed();
        runFrames(30);
    }
    // A count-card game under way at that table, saved as the table saves it.
    void unfinishedGameAt(unsigned index) {
        // The table index decides the stake, and so the penalty for abandoning, which is why it is
        // set along with the game.
        ux::set<data::ChosenTableInfo>(index);
        kartoval::GameData game;
        engine::thirteen::StateBuilder builder(engine::thirteen::PointMode::CountCard);
        builder.setDealSeeds({11, 7});
        game.setThirteenState(builder.build());
        game.setGameMode(engine::thirteen::PointMode::CountCard);
        for (unsigned seat = 0; seat < 4; ++seat) {
            game.setPlayerProfile(seat, kartoval::PlayerProfile::AllProfiles[seat]);
        }
        // Saving also raises the waiting flag, which the next line checks. A failed ASSERT in a
        // helper leaves only the helper, so the calling test still runs on.
        store->saveGame(engine::thirteen::PointMode::CountCard, game);
        ASSERT_TRUE(ux::get<data::CountCardGameWaitingInfo>());
    }
    // The flag that a game waits, with no game behind it.
    void staleFlagAt(unsigned index) {
        // Nothing is saved here, so the flag is set while the store has no game to continue.
        ux::set<data::ChosenTableInfo>(index);
        ux::set<data::CountCardGameWaitingInfo>(true);
    }
    // Answers the open question about the unfinished game.
    void answer(unsigned button) {
        auto* info = topDialogAs<InfoDialog>();
        ASSERT_NE(info, nullptr);
        info->onButtonPressed(button);
        runFrames(30);
    }
    // Button 0 abandons the waiting game and pays for it; button 1 goes on with it.
    static constexpr unsigned Yes = 0;
    static constexpr unsigned No = 1;
};

// The limit is 1000 chips: 999 still opens the money dialog, and exactly 1000 is enough for the
// betting dialog.
TEST_F(Home, PlayOpensMoneyOrBettingByBalance) {
    const struct {
        long long balance;
        bool money;
    } rows[] = {{0, true}, {999, true}, {1000, false}, {50000, false}};
    for (const auto& row : rows) {
        setMoney(row.balance);
        play();
        EXPECT_EQ(topDialogAs<MoneyDialog>() != nullptr, row.money) << row.balance;
        EXPECT_EQ(topDialogAs<BettingDialog>() != nullptr, !row.money) << row.balance;
        closeDialogs();
    }
}

TEST_F(Home, AbandoningTheUnfinishedGameCostsTenStakesAndNeverGoesNegative) {
    // Table 0 costs 10K, so 50000 becomes 40000. Table 3 costs 200K, more than the 150000 held, so
    // the balance stops at 0 instead of -50000. Index 99 is charged the same 50M as table 11,
    // which leaves 10M of 60M.
    const struct {
        unsigned index;
        long long balance;
        long long after;
        const char* penalty;
    } rows[] = {{11, 30000000, 0, "50M"},
                {0, 50000, 40000, "10K"},
                {3, 150000, 0, "200K"},
                {99, 60000000, 10000000, "50M"}};
    for (const auto& row : rows) {
        setMoney(row.balance);
        unfinishedGameAt(row.index);
        EXPECT_EQ(kartoval::formatMoney(HomeScene::abandonPenalty()), row.penalty);
        play();
        auto* info = topDialogAs<InfoDialog>();
        ASSERT_NE(info, nullptr);
        info->onButtonPressed(0);
        runFrames(30);
        EXPECT_EQ(money(), row.after) << row.index;
        EXPECT_FALSE(ux::get<data::CountCardGameWaitingInfo>());
        // After the charge, play goes on by the reduced balance: the two rows that end at 0 get
        // the money dialog, the others do not.
        EXPECT_EQ(topDialogAs<MoneyDialog>() != nullptr, row.after < 1000);
        closeDialogs();
    }
}

TEST_F(Home, ContinuingOpensTheTableOnce) {
    setMoney(100000);
    unfinishedGameAt(2);
    play();
    auto* info = topDialogAs<InfoDialog>();
    ASSERT_NE(info, nullptr);
    info->onButtonPressed(No);
    // The second press comes before any frame runs, like a double tap, and must not open a second
    // table.
    info->onButtonPressed(No);
    // This has to be an ASSERT, because the next line reads the first element.
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_FALSE(tables[0].newGame) << "the saved game goes on";
    EXPECT_TRUE(home->isOpeningTable());
}

// The flag says a game waits, but none can be continued (no saved game, or
// one that could not be read at launch): no question, and no penalty.
TEST_F(Home, AFlagWithoutAGameAsksNothingAndChargesNothing) {
    // A wrong charge would show at either table: 10K would leave 40000 at table 0, and 50M would
    // empty the balance at table 11.
    for (unsigned index : {0u, 11u}) {
        SCOPED_TRACE(index);
        setMoney(50000);
        staleFlagAt(index);
        play();
        EXPECT_EQ(topDialogAs<InfoDialog>(), nullptr);
        EXPECT_EQ(openDialogs(), 1u);
        EXPECT_NE(topDialogAs<BettingDialog>(), nullptr);
        EXPECT_FALSE(ux::get<data::CountCardGameWaitingInfo>()) << "the stale flag is cleared";
        EXPECT_EQ(money(), 50000);
        EXPECT_TRUE(tables.empty());
        closeDialogs();
    }
}

TEST_F(Home, AGameThatCouldNotBeReadAtLaunchCostsNoPenalty) {
    // Both values are written directly, past saveGame, so that the next launch finds the flag set
    // beside text that does not parse.
    ux::set<data::CountCardGameWaitingInfo>(true);
    ux::set<data::SavedCountCardGameInfo>("{not a game");
    launch();
    // The scene works through the pointer it was given, so it has to be handed the store again
    // after a launch.
    HomeScene::setPreferences(store.get());
    // The launch itself has dropped the flag; play has not been pressed yet.
    EXPECT_FALSE(ux::get<data::CountCardGameWaitingInfo>());
    EXPECT_EQ(money(), 50000);
    play();
    EXPECT_EQ(topDialogAs<InfoDialog>(), nullptr);
    EXPECT_NE(topDialogAs<BettingDialog>(), nullptr);
    EXPECT_EQ(money(), 50000);
}

// The question closes when it is answered, either way, and "yes" charges
// only while a game still waits.
TEST_F(Home, TheQuestionClosesWhenAnsweredAndChargesOnlyAWaitingGame) {
    // Only the first row still has both the game and the flag when the answer comes, so only it
    // pays: 50000 less 50M stops at 0. The last row shows that "no" opens no table once the game
    // is gone.
    const struct {
        const char* what;
        unsigned button;
        bool gameGoes;
        bool flagGoes;
        long long after;
    } rows[] = {
        {"yes", Yes, false, false, 0},
        {"yes after the game went", Yes, true, false, 50000},
        {"yes after the flag went", Yes, false, true, 50000},
        {"no after the game went", No, true, false, 50000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        setMoney(50000);
        unfinishedGameAt(11); // ten stakes of 5M; the stake itself is out of reach
        play();
        ASSERT_NE(topDialogAs<InfoDialog>(), nullptr);
        if (row.gameGoes) {
            // The game or the flag goes while the question is already open, so the answer has to
            // look at the stored state again and not rely on what was true when it was asked.
            store->clearSavedGame(engine::thirteen::PointMode::CountCard);
        }
        if (row.flagGoes) {
            ux::set<data::CountCardGameWaitingInfo>(false);
        }
        answer(row.button);
        EXPECT_EQ(money(), row.after);
        EXPECT_FALSE(ux::get<data::CountCardGameWaitingInfo>());
        // The next dialog depends on what is left: money at 0, betting at 50000.
        EXPECT_EQ(openDialogs(), 1u) << "only the next dialog is open";
        EXPECT_EQ(topDialogAs<InfoDialog>(), nullptr);
        EXPECT_TRUE(tables.empty());
        closeDialogs();
    }
}

// Charging the penalty and clearing the flag are one write of the file.
TEST_F(Home, ThePenaltyAndTheClearedFlagLandTogether) {
    setMoney(50000);
    unfinishedGameAt(0);
    play();
    // After every write of the answer, the file as a killed app would leave it.
    int writes = 0;
    bool chargedButWaiting = false;
    // At the lowest priority the observer is called after handlers of higher priority, so the file
    // it reads can already hold the change being announced.
    ux::DataHandler observer(ux::DataHandler::LowestPriority);
    observer.setCallback([&](unsigned, const std::string&, const std::string&) {
        ++writes;
        // The file is written apart from the call that changes a value; without this wait the read
        // could see an older state.
        store->waitForWrites();
        std::ifstream in(store->getSaveFilePath(), std::ios::binary);
        const std::string scrambled{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
        const auto document = nlohmann::json::parse(cipher.getDecryptSave(scrambled));
        const std::string balance = document.at("19___0").get<std::string>();
        // The trailing underscore keeps 400000 from matching, and a match counts only at the start
        // of the text. Once true, the result stays true, so a bad state after the first change is
        // not hidden by a good one after the second.
        chargedButWaiting = chargedButWaiting || (balance.rfind("40000_", 0) == 0 &&
                                                  document.at("20").get<std::string>() == "1");
    });
    answer(Yes);
    // Two values change, the balance and the flag, and the file is looked at after each. At
    // neither point may it show 40000 with the flag still set.
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(chargedButWaiting);
    launch();
    EXPECT_EQ(money(), 40000);
    EXPECT_FALSE(ux::get<data::CountCardGameWaitingInfo>());
}

TEST_F(Home, FreeChipsForARewardedVideo) {
    setMoney(50000);
    home->onFreeChipButtonPressed();
    runFrames(30);
    EXPECT_NE(topDialogAs<InfoDialog>(), nullptr) << "no video: the notice";
    closeDialogs();
    ads->hasVideo = true;
    home->onFreeChipButtonPressed();
    runFrames(30);
    // An answer uses up the held callback, so the button is pressed again before the next one. A
    // video that ends without a reward adds nothing.
    ads->answer(false);
    EXPECT_EQ(money(), 50000);
    home->onFreeChipButtonPressed();
    runFrames(30);
    ads->answer(true);
    runFrames(30);
    // The reward is added to the balance: 50000 + 20000.
    EXPECT_EQ(money(), 70000);
    EXPECT_NE(topDialogAs<InfoDialog>(), nullptr);
}

TEST_F(Home, AVideoAnswerAfterTheSceneIsGoneDoesNothing) {
    setMoney(50000);
    ads->hasVideo = true;
    home->onFreeChipButtonPressed();
    runFrames(30);
    stage::Scene* other = stage::Scene::create();
    // The ad service still holds the callback when the scene is replaced. From here on `home` must
    // not be used.
    stage::Director::getInstance().replaceScene(other);
    runFrames(3);
    ads->answer(true);
    EXPECT_EQ(money(), 50000);
}

TEST_F(Home, MoneyDialogPlayGivesTwoThousandAndKeepsTheBannerHidden) {
    setMoney(999);
    play();
    auto* dialog = topDialogAs<MoneyDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getFreeLabel()->getString(), "+2000 chip");
    EXPECT_EQ(dialog->getRewardLabel()->getString(), "+20000 chip");
    EXPECT_FALSE(ads->bannerVisible) << "hidden while the money dialog shows";
    dialog->onPlayButtonPressed();
    runFrames(60);
    // The free chips replace the 999 and are not added to it, which would give 2999.
    EXPECT_EQ(money(), 2000);
    auto* betting = topDialogAs<BettingDialog>();
    ASSERT_NE(betting, nullptr);
    // 2000 chips open the first table but not the second.
    EXPECT_TRUE(betting->getTableButton(0)->isEnabled());
    EXPECT_FALSE(betting->getTableButton(1)->isEnabled());
    EXPECT_FALSE(ads->bannerVisible) << "the banner shows over the betting dialog";
    betting->hide();
    runFrames(30);
    EXPECT_TRUE(ads->bannerVisible);
}

TEST_F(Home, MoneyDialogVideoReplacesTheBalance) {
    setMoney(0);
    play();
    auto* dialog = topDialogAs<MoneyDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->onWatchAdsButtonPressed();
    runFrames(30);
    EXPECT_NE(topDialogAs<InfoDialog>(), nullptr) << "no video";
    // Closes only the notice; the money dialog stays open beneath it, so `dialog` can be pressed
    // again.
    topDialog()->hide();
    runFrames(30);
    ads->hasVideo = true;
    dialog->onWatchAdsButtonPressed();
    runFrames(30);
    ads->answer(true);
    runFrames(30);
    EXPECT_EQ(money(), 20000);
    EXPECT_EQ(topDialogAs<BettingDialog>(), nullptr) << "no betting dialog after the video";
}

TEST_F(Home, MoneyDialogBackKeyChangesNothing) {
    setMoney(500);
    play();
    ASSERT_NE(topDialogAs<MoneyDialog>(), nullptr);
    pressBack();
    runFrames(30);
    EXPECT_EQ(topDialogAs<MoneyDialog>(), nullptr);
    EXPECT_EQ(money(), 500);
}

TEST_F(Home, AVideoAnswerAfterTheMoneyDialogIsGoneDoesNothing) {
    setMoney(10);
    ads->hasVideo = true;
    {
        // This reference and the autorelease pool keep the dialog alive. Leaving the block drops
        // the first and clearing the pool the second, so the dialog is gone when the video
        // answers.
        stage::RefPtr<MoneyDialog> dialog(MoneyDialog::openNode());
        ASSERT_TRUE(dialog);
        dialog->onWatchAdsButtonPressed();
    }
    stage::AutoreleasePool::getInstance().clear();
    runFrames(3);
    ads->answer(true);
    EXPECT_EQ(money(), 10);
}

TEST_F(Home, LabelsFollowTheStoredValues) {
    setMoney(1234567);
    EXPECT_EQ(home->getMoneyLabel()->getString(), kartoval::formatMoney(1234567));
    switcher().changeLanguage(kartoval::Language::English);
    // The button's box is read a frame after the language change, so that it is measured as shown
    // in the new language.
    runFrames(1);
    const stage::Rect english = home->getPlayButton()->getBoundingBox();
    EXPECT_GT(english.size.width, 0);
    switcher().changeLanguage(kartoval::Language::Vietnamese);
    runFrames(1);
}

TEST_F(Home, FirstEntryShowsTheDailyRewardOnceEvenWhenNotClaimable) {
    // The fixture's own entry has already used up the first one, so it is reset here.
    kartoval::HomeScene::resetFirstEntry();
    ux::set<data::DailyRewardReadyInfo>(false);
    ux::set<data::DailyRewardDaysInfo>(2);
    ux::set<data::LastDailyRewardTimeInfo>(now - 100);
    ASSERT_TRUE(enterHome());
    runFrames(3);
    EXPECT_NE(topDialogAs<kartoval::DailyRewardDialog>(), nullptr);
    closeDialogs();
    ASSERT_TRUE(enterHome());
    runFrames(3);
    EXPECT_EQ(topDialog(), nullptr) << "a later entry only when claimable";
}

TEST_F(Home, AClaimableRewardOnTheFirstEntryOpensOneDialog) {
    kartoval::HomeScene::resetFirstEntry();
    ASSERT_TRUE(enterHome());
    runFrames(3);
    auto* dialog = topDialogAs<kartoval::DailyRewardDialog>();
    ASSERT_NE(dialog, nullptr);
    // Starting from 0 makes the final balance equal to the reward alone, 50000.
    setMoney(0);
    dialog->onRecieveButtonPressed();
    // Long enough for the claimed dialog to close and for a second one, if wrongly queued, to
    // appear.
    runFrames(60);
    EXPECT_EQ(topDialog(), nullptr) << "no second dialog after the claim";
    EXPECT_EQ(money(), 50000);
}

} // namespace

namespace {

TEST_F(Home, TheMenuButtonOpensAndClosesTheMenuAroundTheBanner) {
    ASSERT_NE(home->getMenu(), nullptr);
    home->onButtonMenuPressed();
    runFrames(10);
    EXPECT_TRUE(home->getMenu()->isShowed());
    EXPECT_FALSE(ads->bannerVisible);
    // The same handler works as a toggle: the second press closes the menu and brings the banner
    // back.
    home->onButtonMenuPressed();
    runFrames(10);
    EXPECT_FALSE(home->getMenu()->isShowed());
    EXPECT_TRUE(ads->bannerVisible);
}

} // namespace
