// The notify dialog as the remote-configuration handler opens it: server
// notices, optional and mandatory update prompts, what is prompted for which
// answer, the prompt held across the splash, and the picture downloads.

#include "GameDialogFixture.h"
#include "common/MultilingualLabel.h"
#include "config/Pictures.h"
#include "interfaces/home-scene/layer/NotifyDialog.h"
#include "stage/base/Log.h"
#include "stage/ui/Text.h"
#include "stagetest/LoopbackServer.h"

#include <fstream>

namespace {

using dialogtest::GameDialogTest;
using kartoval::NotifyDialog;

// Feeds remote-configuration answers as JSON to the stored configuration, runs the handler on
// them, and checks the dialog that comes up or stays away. An answer either opens a dialog on the
// running scene or is held until the next scene asks for it. The stored answer, the handler's
// memory of it and the held prompt are shared between these steps, so tests that try several
// answers in a row reset them where rounds must not mix. Leaving the app, opened links and sounds
// are read from the harness's records and the log.
class NotifyDialogTest : public GameDialogTest {
protected:
    // Takes the answer and runs the handler as a scene would on "ws_config_done".
    void answer(const std::string& body,
                kartoval::PromptPlacement placement = kartoval::PromptPlacement::RunningScene) {
        // A rejected body ends this helper before the handler runs, but not the calling test,
        // which is why callers check the dialog themselves.
        ASSERT_TRUE(kartoval::Config::getInstance()->onUpdate(body));
        kartoval::handleRemoteConfig(placement);
        // Gives the dialog its frames to open before a test looks for it.
        runFrames(3);
    }

    static std::string update(const std::string& version, bool mustUpdate,
                              const std::string& link = "https://example.com/store") {
        return R"({"Code": 1, "Info": {"VersionCode": ")" + version + R"(", "MustUpdate": )" +
               (mustUpdate ? "true" : "false") + R"(, "UpdateUrl": ")" + link + "\"}}";
    }

    // Null when no notify dialog is up. The raw pointer does not keep the dialog alive, so look it
    // up again after frames in which it may have closed.
    NotifyDialog* shown() const { return find<NotifyDialog>(); }
};

// The version sent is the app's own, so it is the status of -1 that prompts here. The answer
// carries no MustUpdate, yet the dialog counts as mandatory.
TEST_F(NotifyDialogTest, AServerNoticeShowsTheRawMessageAndLeavesFromEitherButton) {
    answer(
        R"({"Code": -1, "Message": "Server closed for maintenance", "Url": "https://example.com/n",
               "Info": {"VersionCode": "1.0"}})");
    NotifyDialog* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(topDialog(), dialog);
    EXPECT_EQ(dialog->getUrl(), "https://example.com/n");
    EXPECT_TRUE(dialog->isMustUpdate());
    // The dialog has two description labels and shows one of them: the plain one for the server's
    // own words, the multilingual one for update prompts.
    ASSERT_NE(dialog->getDescriptionLabel(), nullptr);
    EXPECT_TRUE(dialog->getDescriptionLabel()->isVisible());
    EXPECT_EQ(dialog->getDescriptionLabel()->getString(), "Server closed for maintenance");
    EXPECT_FALSE(dialog->getDescriptionLabelMulti()->isVisible());
    EXPECT_EQ(screens, (std::vector<std::string>{"Notify dialog"}));
    dialog->onNoButtonPressed();
    EXPECT_TRUE(leftTheApp());
    EXPECT_TRUE(playedEffects().empty()); // No plays no click
}

TEST_F(NotifyDialogTest, AnOptionalUpdateOpensTheLinkAndCloses) {
    answer(update("1.1", false));
    NotifyDialog* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isMustUpdate());
    EXPECT_TRUE(dialog->getDescriptionLabelMulti()->isVisible());
    EXPECT_FALSE(dialog->getDescriptionLabel()->isVisible());
    // The capture must exist before the button is pressed, because the opened link is observed
    // through its log line.
    stage::LogCapture log;
    dialog->onTryButtonPressed();
    EXPECT_TRUE(log.contains("open URL https://example.com/store"));
    EXPECT_EQ(playedEffects().size(), 1u);
    // The dialog goes away during these frames, so the old pointer is not used after them.
    runFrames(3);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(leftTheApp());
}

TEST_F(NotifyDialogTest, AnOptionalUpdateClosesOnNoOrATapOutside) {
    answer(update("1.1", false));
    shown()->onNoButtonPressed();
    runFrames(3);
    EXPECT_EQ(shown(), nullptr);
    // Clears what the handler remembers of the first answer, so the second half starts afresh.
    kartoval::resetRemoteConfigHandling();
    answer(update("1.2", false));
    ASSERT_NE(shown(), nullptr);
    tapAt({10, 10});
    runFrames(3);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_FALSE(leftTheApp());
}

TEST_F(NotifyDialogTest, AMandatoryUpdateIsNotPutAsideByATapOutsideOrTheBackKey) {
    bool sceneHeardBack = false;
    // A listener on the scene under the dialog shows whether the back key passes through. The
    // dialog has to swallow the key, not just ignore it.
    scene->addComponent(ux::BackButtonComponent::create([&] { sceneHeardBack = true; }));
    answer(update("2.0", true));
    NotifyDialog* dialog = shown();
    ASSERT_NE(dialog, nullptr);
    tapAt({10, 10});
    pressBack();
    // A close would need a few frames to take effect, so the dialog is checked after them.
    runFrames(5);
    EXPECT_EQ(shown(), dialog);
    EXPECT_TRUE(dialog->isActive());
    EXPECT_FALSE(sceneHeardBack);
    EXPECT_FALSE(leftTheApp());
    stage::LogCapture log;
    // Trying a mandatory update opens the link and leaves the app as well, where an optional one
    // just closes the dialog.
    dialog->onTryButtonPressed();
    EXPECT_TRUE(log.contains("open URL https://example.com/store"));
    EXPECT_TRUE(leftTheApp());
}

TEST_F(NotifyDialogTest, LinksThatAreNoWebAddressesAreNotOpened) {
    for (const char* link : {"javascript:alert(1)", "intent://scan/#Intent;end",
                             "file:///etc/passwd", "market://details?id=x", ""}) {
        SCOPED_TRACE(link);
        kartoval::resetRemoteConfigHandling();
        answer(update("1.1", false, link));
        NotifyDialog* dialog = shown();
        ASSERT_NE(dialog, nullptr);
        // A capture for each link. One shared by the loop would let the first link's "no web
        // address" line satisfy the later rounds.
        stage::LogCapture log;
        dialog->onTryButtonPressed();
        EXPECT_FALSE(log.contains("open URL"));
        EXPECT_TRUE(log.contains("no web address"));
        runFrames(3);
    }
}

// The version is compared as text, not as a number: "1.00" prompts although it equals 1.0 in
// value. An empty or absent version does not prompt, nor does status 0 with a different version.
TEST_F(NotifyDialogTest, WhatIsPromptedForWhichAnswer) {
    const struct {
        const char* name;
        std::string body;
        bool prompt;
    } cases[] = {
        {"status 0", R"({"Code": 0, "Info": {"VersionCode": "9.9"}})", false},
        {"the app's own version", update("1.0", true), false},
        {"one character more", update("1.00", true), true},
        {"one digit changed", update("1.1", true), true},
        {"no version text", update("", true), false},
        {"no version block", R"({"Code": 1})", false},
    };
    for (const auto& [name, body, prompt] : cases) {
        SCOPED_TRACE(name);
        // Forgets the previous round's answer, so that a body without an Info block is judged on
        // its own.
        kartoval::Config::getInstance()->resetAnswer();
        kartoval::resetRemoteConfigHandling();
        answer(body);
        EXPECT_EQ(shown() != nullptr, prompt);
        if (NotifyDialog* dialog = shown()) {
            EXPECT_TRUE(dialog->isMustUpdate());
            // No on a mandatory prompt would leave the app. With the flag off it merely closes the
            // dialog, and the next round starts without one.
            dialog->setMustUpdate(false);
            dialog->onNoButtonPressed();
            runFrames(3);
        }
    }
}

TEST_F(NotifyDialogTest, AnAnswerIsPromptedOnceWhateverListensToIt) {
    answer(update("1.1", false));
    // The home scene's listener hears the same answer during the fade.
    kartoval::handleRemoteConfig();
    runFrames(3);
    EXPECT_EQ(count<NotifyDialog>(), 1);
    // A later answer is a new one.
    answer(update("1.2", false));
    // The first prompt was not closed, so the new one makes two.
    EXPECT_EQ(count<NotifyDialog>(), 2);
}

// The splash is replaced after 2 s, and with it what is shown on it: an
// answer that arrives meanwhile is held and shown once on the next scene.
TEST_F(NotifyDialogTest, APromptArrivingOnTheSplashShowsOnceOnTheNextScene) {
    // The reference is held here and copied into the callback, so the scene lives until it
    // replaces the splash.
    const stage::RefPtr<stage::Scene> next = stage::Scene::create();
    scene->scheduleOnce([next](float) { director().replaceScene(next.get()); }, "next", 2.0f);
    runFrames(60); // 1 s of the splash
    answer(R"({"Code": -1, "Message": "Notice", "Url": "https://example.com"})",
           kartoval::PromptPlacement::NextScene);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(kartoval::hasHeldRemotePrompt());
    // Together with the 3 frames inside answer() this makes 123, about 2.05 s at 60 frames a
    // second, just past the replacement at 2 s.
    runFrames(60);
    ASSERT_EQ(director().getRunningScene(), next.get());
    EXPECT_EQ(shown(), nullptr);
    // The next scene shows it when it enters, and its own listener does not
    // show the same answer again.
    EXPECT_TRUE(kartoval::showHeldRemotePrompt());
    kartoval::handleRemoteConfig();
    // Showing the held prompt uses it up, so a second request finds nothing.
    EXPECT_FALSE(kartoval::showHeldRemotePrompt());
    runFrames(3);
    EXPECT_EQ(count<NotifyDialog>(), 1);
    EXPECT_EQ(shown()->getDescriptionLabel()->getString(), "Notice");
}

// What a newer answer says holds: a prompt held for an older one gives way
// to the newer one's, or to none.
TEST_F(NotifyDialogTest, ANewerAnswerReplacesAHeldPrompt) {
    const auto held = kartoval::PromptPlacement::NextScene;
    answer(update("1.1", true), held);
    answer(update("1.2", false), held);
    EXPECT_TRUE(kartoval::showHeldRemotePrompt());
    runFrames(3);
    ASSERT_EQ(count<NotifyDialog>(), 1);
    // The flag tells the two answers apart: the older was mandatory, the newer is optional.
    EXPECT_FALSE(shown()->isMustUpdate());
    shown()->onNoButtonPressed();
    runFrames(3);
    answer(update("2.0", true), held);
    // Status 0 brings no prompt of its own and still drops the one held for version 2.0.
    answer(R"({"Code": 0})", held);
    EXPECT_FALSE(kartoval::hasHeldRemotePrompt());
    EXPECT_FALSE(kartoval::showHeldRemotePrompt());
    runFrames(3);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(NotifyDialogTest, MissingPicturesOfEntriesAreDownloadedEvenWithoutAPrompt) {
    stagetest::RefusingPort nowhere;
    const std::string base = nowhere.url();
    const std::string cached = base + "cached.png";
    // The temporary stream closes at the end of this statement, so the picture is on disk before
    // the handler looks for it.
    std::ofstream(kartoval::imageCachePath(cached), std::ios::binary) << configtest::pngBytes();
    // Checked before any frame runs: a refused download's answer comes back
    // through the main-thread queue at the next frame, however quick.
    ASSERT_TRUE(kartoval::Config::getInstance()->onUpdate(
        R"({"Code": 0, "Info": {"Events": [{"ID": 4, "ImgUrls": [")" + base + R"(a.png", ")" +
        cached + R"(", ")" + base + R"(b.png"]}], "Promotes": [{"ID": 6, "ImgUrls": [")" + base +
        R"(p.png"]}]}})"));
    kartoval::handleRemoteConfig(kartoval::PromptPlacement::RunningScene);
    EXPECT_FALSE(kartoval::hasHeldRemotePrompt());
    kartoval::WebService& service = *kartoval::WebService::gI();
    // Downloads are looked up by the cache path of the picture, not by its URL.
    EXPECT_TRUE(service.isDownloading(kartoval::imageCachePath(base + "a.png")));
    EXPECT_TRUE(service.isDownloading(kartoval::imageCachePath(base + "b.png")));
    EXPECT_TRUE(service.isDownloading(kartoval::imageCachePath(base + "p.png")));
    EXPECT_FALSE(service.isDownloading(kartoval::imageCachePath(cached)));
    runFrames(3);
    EXPECT_EQ(shown(), nullptr);
}

} // namespace
