// The rating dialog read from its shipped scene file: `tryShow` opens it
// only when the rules allow, its three buttons click, store the answer and
// close it, the back key only closes it, and it reports its screen. The
// dialog is drawn into a PNG in both languages.

#include "DialogsFixture.h"
#include "UXData.h"
#include "UXNodeUtils.h"
#include "common/AppRateDialog.h"
#include "common/AppRateManager.h"
#include "common/MultilingualButton.h"
#include "common/WallClock.h"
#include "services/NullAnalytics.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Label.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kartoval::AppRate;
using kartoval::AppRateDialog;
using kartoval::AppRateManager;
using Strings = std::vector<std::string>;

// Records the screens it is told of.
class ScreenRecorder : public kartoval::NullAnalytics {
public:
    // The list is borrowed, not copied: it belongs to the fixture and has to outlive the recorder.
    explicit ScreenRecorder(Strings* screens) : screens_(screens) {}
    // The base method is const, yet recording works because only the pointer is const here, not
    // the list it points to.
    void trackScreen(const std::string& name) const override { screens_->push_back(name); }

private:
    Strings* screens_;
};

// The moment the fake clock shows by default. The rating reference time is set one Day earlier, so
// at kStart exactly a full day has passed.
constexpr long long kStart = 1'900'000'000;

// The process-wide manager is the one the dialog's buttons reach; each test
// starts it on a fresh save file, three launches in, a day later.
class AppRateDialogTest : public gametest::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        kartoval::ServiceLocator::registerAnalytics(std::make_unique<ScreenRecorder>(&screens));
        // The lambda reads `now` through the fixture at every call, so a test moves the clock just
        // by assigning to that field.
        kartoval::WallClock::setSource([this] { return now; });
        AppRateManager& manager = AppRateManager::getInstance();
        // The manager outlives each test in the process, so only the first test to run initializes
        // it; later ones find it ready.
        if (!manager.isInitialized()) {
            manager.initialize("7");
        }
        // These four values are written after the initialization, so every test starts from them
        // whatever the manager or an earlier test stored.
        ux::set<kartoval::data::RatedVersionInfo>("7");
        ux::set<kartoval::data::LaunchesSinceVersionChangeInfo>(3u);
        ux::set<kartoval::AppRateInfo>(AppRate::None);
        ux::set<kartoval::data::RatingReferenceTimeInfo>(kStart - kartoval::WallClock::Day);
    }
    void TearDown() override {
        // The clock source captures this fixture and the recorder points at its `screens`, so both
        // are taken out before the fixture goes away.
        kartoval::WallClock::setSource(nullptr);
        kartoval::ServiceLocator::deregisterAnalytics();
        DialogsTest::TearDown();
    }

    // The rating dialog on the running scene, or null.
    static AppRateDialog* openRatingDialog() {
        AppRateDialog* found = nullptr;
        ux::doRecursively(stage::Director::getInstance().getRunningScene(), [&](stage::Node* node) {
            // The first match is kept: once `found` is set, later nodes leave it alone, though the
            // walk still goes on over the rest of the tree.
            found = found ? found : dynamic_cast<AppRateDialog*>(node);
        });
        return found;
    }
    static kartoval::MultilingualButton* button(AppRateDialog* dialog, const char* name) {
        return dialog->getChildByName<kartoval::MultilingualButton>(name);
    }

    long long now = kStart;
    Strings screens;
};

TEST_F(AppRateDialogTest, TryShowOpensTheDialogOnlyWhenTheRulesAllow) {
    // The reference time is kStart - Day, so the elapsed time is Day - 1 here and exactly Day in
    // the second half: the limit itself already counts as enough.
    now = kStart - 1; // a second short of the day
    kartoval::WallClock::setSource([this] { return now; });
    AppRateManager::getInstance().tryShow();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    now = kStart;
    kartoval::WallClock::setSource([this] { return now; });
    AppRateManager::getInstance().tryShow();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 1u);
    ASSERT_NE(openRatingDialog(), nullptr);
    // One entry after two calls of `tryShow`: the refused one reports no screen.
    EXPECT_EQ(screens, Strings{"App rate dialog"});
}

TEST_F(AppRateDialogTest, WithoutItsSceneFileNothingShows) {
    stage::FileUtils::getInstance().setSearchPaths({"Resources-main", "Resources-main/iphone"});
    stage::LogCapture log;
    // The rules allow the dialog here, so the missing scene file is the only reason left for
    // nothing to open.
    ASSERT_TRUE(AppRateManager::getInstance().canShow());
    AppRateManager::getInstance().tryShow();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_TRUE(log.contains("common/AppRateDialog"));
}

TEST_F(AppRateDialogTest, EachButtonClicksStoresItsAnswerAndCloses) {
    struct Case {
        const char* button;
        AppRate answer;
    };
    for (const Case each :
         {Case{"remindButton", AppRate::RemindLater}, Case{"declineButton", AppRate::Declined},
          Case{"rateButton", AppRate::Rated}}) {
        SCOPED_TRACE(each.button);
        // The previous pass left its answer in the store, so the answer and the reference time are
        // both reset to let the dialog open again.
        ux::set<kartoval::AppRateInfo>(AppRate::None);
        ux::set<kartoval::data::RatingReferenceTimeInfo>(kStart - kartoval::WallClock::Day);
        AppRateManager::getInstance().tryShow();
        runFrames(30);
        AppRateDialog* dialog = openRatingDialog();
        ASSERT_NE(dialog, nullptr);
        kartoval::MultilingualButton* pressed = button(dialog, each.button);
        ASSERT_NE(pressed, nullptr);
        ASSERT_TRUE(pressed->getClickListener());
        // Capturing starts just before the press, so the log holds what the click caused and
        // nothing from opening the dialog.
        stage::LogCapture log;
        pressed->getClickListener()(pressed);
        runFrames(30);
        EXPECT_EQ(openDialogs(), 0u);
        EXPECT_EQ(ux::get<kartoval::AppRateInfo>(), each.answer);
        // Checked both ways: the rate button must open the URL, and the other two must not.
        EXPECT_EQ(log.contains("open URL"), each.answer == AppRate::Rated);
    }
    // The effects add up over the loop, so three presses give three sounds, one each.
    EXPECT_EQ(playedEffects(), Strings(3, "button_click.mp3"));
}

TEST_F(AppRateDialogTest, TheBackKeyClosesWithoutAnAnswer) {
    AppRateManager::getInstance().tryShow();
    runFrames(30);
    ASSERT_EQ(openDialogs(), 1u);
    pressBack();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    // Still the value from SetUp, which is why the manager may offer the dialog again below.
    EXPECT_EQ(ux::get<kartoval::AppRateInfo>(), AppRate::None);
    EXPECT_EQ(playedEffects(), Strings{"button_click.mp3"});
    EXPECT_TRUE(AppRateManager::getInstance().canShow()); // it can come again
}

TEST_F(AppRateDialogTest, TheDialogInBothLanguages) {
    for (const kartoval::Language language :
         {kartoval::Language::Vietnamese, kartoval::Language::English}) {
        // The language is switched before the dialog is built, so its texts are made in that
        // language from the start.
        switcher().changeLanguage(language);
        // Opened directly, past the manager and its rules; the reference held here keeps the
        // dialog alive until the end of the pass, even after it is hidden.
        stage::RefPtr<AppRateDialog> dialog(AppRateDialog::openNode());
        ASSERT_TRUE(dialog);
        dialog->show(ux::dialog::Dialog::TopLevel);
        runFrames(30);
        const auto frame = stage->draw();
        ASSERT_TRUE(frame);
        const auto folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "dialogs";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(
            frame->saveToFile((folder / (std::string("app-rate-dialog-") +
                                         kartoval::LanguageSwitcher::codeOf(language) + ".png"))
                                  .string()));
        // Every button's title fits its width: a long one shrinks.
        for (const char* name : {"rateButton", "remindButton", "declineButton"}) {
            const stage::Label* title = button(dialog.get(), name)->getTitleLabel();
            ASSERT_NE(title, nullptr);
            // The two sizes are equal when the title fits as it is, and the rendered one is
            // smaller when it had to shrink.
            EXPECT_LE(title->getRenderedFontSize(), title->getFontSize()) << name;
        }
        // Closed before the next language, so the second picture does not show two dialogs on top
        // of each other.
        dialog->hide();
        runFrames(30);
    }
}

} // namespace
