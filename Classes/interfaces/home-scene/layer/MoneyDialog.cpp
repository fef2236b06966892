/*
 * Carries out the two chip refills the dialog offers and reports the outcome. openNode reads the
 * scene file; assignMember and resolveClickSelector connect its labels and buttons to this object,
 * and onNodeLoaded writes the amounts into the labels. Labels and refills share the same
 * constants, so the number shown is the number stored. The video path goes through onVideoEnded,
 * which takes down the waiting dialog before it looks at the answer.
 */
#include "interfaces/home-scene/layer/MoneyDialog.h"

#include "UXData.h"
#include "common/DialogBackdrop.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "common/WaitingDialog.h"
#include "components/DataIds.h"
#include "interfaces/home-scene/layer/BannerCallbacks.h"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "interfaces/home-scene/layer/DialogLoaders.h"
#include "interfaces/home-scene/layer/RewardedVideo.h"
#include "services/AdsInterface.h"
#include "stage/ui/Text.h"

namespace kartoval {

MoneyDialog* MoneyDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = makeDialogLoaderLibrary();
    library->registerLoader("MoneyDialog", SceneFileLoader<MoneyDialog>::loader());
    return readSceneFileAs<MoneyDialog>(library, SceneFile);
}

MoneyDialog* MoneyDialog::create() {
    return stage::create<MoneyDialog>();
}

MoneyDialog::MoneyDialog() : BackButtonListener(this) {}

// Defined here because the header only forward-declares WaitingDialog, while releasing the RefPtr
// needs the complete type.
MoneyDialog::~MoneyDialog() = default;

bool MoneyDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    waitingDialog_ = WaitingDialog::create();
    return true;
}

void MoneyDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
}

void MoneyDialog::onExit() {
    Dialog::onExit();
    // Only init makes the waiting dialog, so after this the null checks below skip it.
    waitingDialog_.reset();
}

std::string MoneyDialog::amountText(long long amount) {
    return "+" + std::to_string(amount) + " chip";
}

void MoneyDialog::onPlayButtonPressed() {
    playClickSound();
    // Read before hide, so the betting dialog's level does not depend on what hiding does to this
    // one.
    const unsigned level = getDialogLevel();
    hide();
    // Stored, not added: 500 chips become 2,000, not 2,500. This comes before the betting dialog
    // opens, so that dialog starts from the new balance.
    ux::set<data::MoneyInfo>(PlayAmount, 0u);
    if (BettingDialog* betting = BettingDialog::openNode(false)) {
        attachBannerCallbacks(betting);
        betting->show(level);
    }
}

void MoneyDialog::onWatchAdsButtonPressed() {
    playClickSound();
    // Looked up before the waiting dialog is shown, so when no video is ready there is only the
    // notice and nothing to take down.
    AdsInterface* ads = firstRewardedVideoAds();
    if (!ads) {
        showNoVideoNotice();
        return;
    }
    if (waitingDialog_) {
        waitingDialog_->show(TopLevel);
    }
    // The lambda holds a raw this, so it must stay wrapped in alive_'s guard.
    ads->showRewardedVideo(alive_.guard<bool>([this](bool rewarded) { onVideoEnded(rewarded); }));
}

void MoneyDialog::onVideoEnded(bool rewarded) {
    // Hidden for either answer. Without a reward the user is back on this dialog with the balance
    // unchanged and can choose again.
    if (waitingDialog_) {
        waitingDialog_->hide();
    }
    if (!rewarded) {
        return;
    }
    ux::set<data::MoneyInfo>(VideoAmount, 0u);
    // The level is read while this dialog is still up; hide comes last.
    showReceivedChipsNotice(VideoAmount, getDialogLevel());
    hide();
}

void MoneyDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

void MoneyDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    if (freeLabel_) {
        freeLabel_->setString(amountText(PlayAmount));
    }
    if (rewardLabel_) {
        rewardLabel_->setString(amountText(VideoAmount));
    }
}

bool MoneyDialog::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("freeLabel_", name)) {
        return bindMember<stage::ui::Text>(freeLabel_, node, name, "MoneyDialog");
    }
    if (isMemberNamed("rewardLabel_", name)) {
        return bindMember<stage::ui::Text>(rewardLabel_, node, name, "MoneyDialog");
    }
    return false;
}

// Selectors are matched by their exact text, so these strings must change together with the scene
// file. An unknown one gets an empty handler.
stage::scenefile::ClickHandler MoneyDialog::resolveClickSelector(stage::Ref* /*target*/,
                                                                 std::string_view selector) {
    if (selector == "onPlayButtonPressed") {
        return parkClickHandler([this] { onPlayButtonPressed(); });
    }
    if (selector == "onBackButtonPressed") {
        return parkClickHandler([this] { onBackButtonPressed(); });
    }
    if (selector == "onWatchAdsButtonPressed") {
        return parkClickHandler([this] { onWatchAdsButtonPressed(); });
    }
    return {};
}

} // namespace kartoval
