// Callbacks of scenes and dialogs tied to their owner's life.

#include "AdsFixture.h"
#include "services/GoogleAds.h"
#include "services/LivenessToken.h"
#include "stage/scene/Node.h"

namespace {

// A dialog that waits for a rewarded video and counts its chips.
class RewardDialog : public stage::Node {
public:
    static RewardDialog* create() { return stage::create<RewardDialog>(); }
    void watch(kartoval::AdsInterface& ads, int& chips) {
        // The ads service may keep this callback longer than the dialog lives, and it captures
        // `this`. The guard wraps it so that a call after alive_ is destroyed does nothing.
        ads.showRewardedVideo(alive_.guard<bool>([this, &chips](bool earned) {
            chips += earned ? 100 : 0;
            rewarded_ = earned;
        }));
    }
    bool rewarded_ = false;

private:
    kartoval::LivenessToken alive_;
};

class Liveness : public adstest::AdsTest {};

TEST_F(Liveness, ACallbackOfADialogThatIsGoneDoesNotRun) {
    kartoval::GoogleAds ads("app", "banner", "express", "advanced", {"I"}, {"R"});
    ready("AdsAdmob", "hasRewardedAd");
    int chips = 0;

    auto* staying = RewardDialog::create();
    scene->addChild(staying);
    staying->watch(ads, chips);
    javaSide->sendAdsResult("AdsAdmob", kartoval::RewardedVideoEarned, "");
    runMainThread();
    EXPECT_TRUE(staying->rewarded_);
    EXPECT_EQ(chips, 100);
    // The closing report finishes the first ad, so the next earned report is about the second
    // dialog's request.
    javaSide->sendAdsResult("AdsAdmob", kartoval::RewardedVideoClosed, "");
    runMainThread();

    auto* closed = RewardDialog::create();
    scene->addChild(closed);
    closed->watch(ads, chips);
    closed->removeFromParent();
    runFrames(1); // the dialog is destroyed
    javaSide->sendAdsResult("AdsAdmob", kartoval::RewardedVideoEarned, "");
    runMainThread();
    // Had the callback run, it would have added another 100 and written rewarded_ through a
    // dangling pointer.
    EXPECT_EQ(chips, 100) << "nothing ran on the destroyed dialog";
}

TEST(LivenessTokenCopies, ACopyIsATokenOfItsOwn) {
    auto original = std::make_unique<kartoval::LivenessToken>();
    int calls = 0;
    auto guarded = original->guard<>([&] { ++calls; });
    kartoval::LivenessToken copy = *original;
    guarded();
    // The guarded callback is tied to the token that made it. The call before the reset counts 1;
    // the call after it does nothing although the copy still lives, so calls stays 1. A copy that
    // shared the original's life would have let it reach 2.
    original.reset();
    guarded();
    EXPECT_EQ(calls, 1);
    copy.guard<>([&] { ++calls; })();
    EXPECT_EQ(calls, 2);
}

} // namespace
