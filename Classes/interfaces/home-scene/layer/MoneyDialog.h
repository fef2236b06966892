#pragma once

// The out-of-chips offer: play at once with a fresh balance of 2,000 chips
// (then the betting dialog at this dialog's level, with this dialog's banner
// callbacks), or watch a rewarded video for a fresh balance of 20,000. Both
// replace the balance. Its body is the scene file "common/MoneyDialog", over
// the shared backdrop. The video's answer is tied to the dialog's life: an
// answer that arrives after the dialog is gone does nothing to it.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "stage/events/EventListener.h"
#include "services/LivenessToken.h"
#include "stage/base/Ref.h"
#include "stage/scenefile/OwnerHooks.h"

#include <string>

namespace stage::ui {
class Text;
}

namespace kartoval {

class WaitingDialog;

class MoneyDialog : public ux::dialog::Dialog,
                    public ux::BackButtonListener<MoneyDialog>,
                    public stage::scenefile::NodeLoadedListener,
                    public stage::scenefile::MemberAssigner,
                    public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/MoneyDialog";
    static constexpr const char* ScreenName = "Money dialog";
    static constexpr long long PlayAmount = 2000;
    static constexpr long long VideoAmount = 20000;

    static MoneyDialog* openNode();
    static MoneyDialog* create();
    MoneyDialog();
    ~MoneyDialog() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onPlayButtonPressed();
    void onWatchAdsButtonPressed();
    void onBackButtonPressed() override;

    // "+2000 chip"
    static std::string amountText(long long amount);

    stage::ui::Text* getFreeLabel() const { return freeLabel_; }
    stage::ui::Text* getRewardLabel() const { return rewardLabel_; }
    WaitingDialog* getWaitingDialog() const { return waitingDialog_.get(); }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void onVideoEnded(bool rewarded);

    stage::ui::Text* freeLabel_ = nullptr;
    stage::ui::Text* rewardLabel_ = nullptr;
    stage::RefPtr<WaitingDialog> waitingDialog_;
    LivenessToken alive_;
};

} // namespace kartoval
