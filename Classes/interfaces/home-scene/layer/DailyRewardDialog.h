#pragma once

// The daily reward: the reward with a turning light and a claim button, or a
// count-down to the next claim that turns into the reward when it runs out.
// Its body is the scene file "common/DailyRewardDialog", over the shared
// backdrop. Reading the file already starts the streak on a fresh install
// (data ids 35 and 36). A claim adds the reward to the user's chips in one
// read and write, counts the day and stamps the time; it is paid only when it
// is still due (another dialog may have paid it meanwhile).

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"

#include <string>

namespace stage {
class Sprite;
namespace ui {
class Text;
class Widget;
} // namespace ui
} // namespace stage
namespace ux::detail {
class ButtonEx;
}

namespace kartoval {

class MultilingualLabel;

class DailyRewardDialog : public ux::dialog::Dialog,
                          public ux::BackButtonListener<DailyRewardDialog>,
                          public stage::scenefile::NodeLoadedListener,
                          public stage::scenefile::MemberAssigner,
                          public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/DailyRewardDialog";
    static constexpr const char* ScreenName = "Daily reward dialog";
    static constexpr float LightTurnSeconds = 2.0f;

    static DailyRewardDialog* openNode();
    static DailyRewardDialog* create();
    DailyRewardDialog();
    ~DailyRewardDialog() override;
    bool init() override { return initWithParams(); }
    bool initWithParams();

    void show(unsigned level = TopLevel) override;
    void hide() override;
    void onEnter() override;
    void onExit() override;
    void onExitTransitionDidStart() override;

    void runAnimation();
    void updateCountDown();
    void onRecieveButtonPressed();
    void onBackButtonPressed() override;

    // The daily-reward dialog being shown, or null.
    static DailyRewardDialog* getOpenDialog();

    // "50K CHIP"; "23:59:59" for the seconds left.
    static std::string rewardText(long long reward);
    static std::string countDownText(long long secondsLeft);

    long long getReward() const { return reward_; }
    long long getElapsed() const { return elapsed_; }
    stage::ui::Text* getMoneyText() const { return txtMoneyReward_; }
    stage::Sprite* getRoundLight() const { return roundLight_; }
    ux::detail::ButtonEx* getReceiveButton() const { return btnReceive_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void showReward();

    MultilingualLabel* txtDayReward_ = nullptr;
    stage::ui::Text* txtMoneyReward_ = nullptr;
    stage::Sprite* roundLight_ = nullptr;
    stage::ui::Widget* widgetMoney_ = nullptr;
    ux::detail::ButtonEx* btnReceive_ = nullptr;
    long long reward_ = 0;
    long long elapsed_ = 0;
};

} // namespace kartoval
