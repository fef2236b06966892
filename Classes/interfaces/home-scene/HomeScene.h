#pragma once

// The app's main screen: the user's chips and avatar, and the buttons of the
// chip economy: play (the betting dialog, the money dialog, or the question
// about an unfinished game), free chips for a rewarded video, and the daily
// reward, and the drop-down menu. On every entry it offers the daily reward (one dialog at a time)
// and the rating prompt, shows the banner, starts the music and handles a
// fresh remote-configuration answer; after a launch that had to reset stored
// values it says so, once. Its body is the scene file
// "home-scene/HomeScene"; it hides the developer console (SceneBase).
//
// Callbacks that outlive a press (a rewarded video's answer, an info
// dialog's buttons) are tied to the scene's life with a liveness token: the
// scene that is gone is never called.

#include "UXDataHandler.h"
#include "common/LanguageSwitcher.h"
#include "interfaces/SceneBase.h"
#include "services/LivenessToken.h"
#include "stage/base/Ref.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"
#include "UXUiWidgetLoader.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace stage {
class Scene;
class Sprite;
namespace ui {
class Button;
class ControlButton;
class Text;
} // namespace ui
} // namespace stage

namespace kartoval {

class ExpandedMenu;
class Preferences;
class WaitingDialog;

class HomeScene : public SceneBase,
                  public stage::scenefile::NodeLoadedListener,
                  public stage::scenefile::MemberAssigner,
                  public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "home-scene/HomeScene";
    static constexpr const char* ScreenName = "Home scene";
    static constexpr float FadeSeconds = 0.5f;
    static constexpr long long FreeChipAmount = 20000;
    static constexpr long long PenaltyStakes = 10;
    static constexpr float PromoteSeconds = 3.0f;
    // The notice after a launch that had to read stored values as defaults.
    static constexpr const char* ValuesResetText = "info_dialog_values_reset";

    // Reads the scene file into a new scene and fades to it.
    static void openScene();
    // The scene read from its file, not yet running (null when unreadable).
    static stage::Scene* readScene();
    static HomeScene* create();
    ~HomeScene() override;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void resume() override;

    void updateMoneyLabel();
    void updateMoneyLabel(long long amount);
    void updateButtonPlay(Language language);
    void updateSizeBackground();
    // The promotion button: the queue from the remote answer, and the next
    // promotion shown (every 3 s).
    void prepareCrossPromotionQueue();
    void prepareCrossPromotionButton();
    void updatePromote(float seconds);
    void onPromotionButtonPressed();

    void onPlayCasinoButtonPressed();
    void onFreeChipButtonPressed();
    void onButtonShopPressed();
    void onButtonLeaderboardPressed();
    void onButtonChipPressed();
    void onDailyRewardButtonPressed();
    void onButtonMenuPressed();
    void onBackButtonPressed();

    // The unfinished game's two answers (the info dialog's buttons).
    void abandonUnfinishedGame();
    void continueUnfinishedGame();
    // The table-or-money step of the play rule.
    void openBettingOrMoney();

    // The penalty of leaving the unfinished game: ten stakes of its table.
    static long long abandonPenalty();
    // The process-wide first-entry flag (tests start each case afresh).
    static bool hasEnteredOnce();
    static void resetFirstEntry();
    // The store that knows of held games and of values it had to reset
    // (tests hand in their own).
    static void setPreferences(Preferences* store);

    stage::ui::Text* getMoneyLabel() const { return moneyLabel_; }
    stage::ui::Button* getPlayButton() const { return buttonPlayCasino_; }
    stage::Sprite* getAvatarSprite() const { return avatarSprite_; }
    stage::Sprite* getBackgroundSprite() const { return backgroundSprite_; }
    WaitingDialog* getWaitingDialog() const { return waitingDialog_.get(); }
    bool isOpeningTable() const { return openingTable_; }
    ExpandedMenu* getMenu() const { return menu_; }
    stage::ui::Button* getMenuButton() const { return buttonMenu_; }
    const std::deque<int>& getPromotionQueue() const { return promotionQueue_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    stage::ui::ControlHandler resolveControlSelector(stage::Ref* target,
                                                     std::string_view selector) override;

private:
    void trackButton(const char* action) const;
    void showValuesResetNotice();
    void onFreeChipVideoEnded(bool rewarded);
    void onStoredValue(unsigned dataId, const std::string& key, const std::string& value);

    stage::ui::Button* freeChipButton_ = nullptr;
    stage::ui::Button* bigFreeChipButton_ = nullptr;
    stage::ui::Button* leaderboardButton_ = nullptr;
    stage::ui::Text* moneyLabel_ = nullptr;
    stage::ui::Button* buttonPlayCasino_ = nullptr;
    stage::ui::Button* buttonShop_ = nullptr;
    stage::ui::Button* buttonMenu_ = nullptr;
    ExpandedMenu* menu_ = nullptr; // a child of the menu button's parent
    stage::ui::ControlButton* crossPromotionBtn_ = nullptr;
    std::deque<int> promotionQueue_;
    stage::Node* nodeCenter_ = nullptr;
    stage::Sprite* backgroundSprite_ = nullptr;
    stage::Node* layerChip_ = nullptr;
    stage::Sprite* avatarSprite_ = nullptr;

    stage::RefPtr<WaitingDialog> waitingDialog_;
    std::unique_ptr<ux::DataHandler> dataWatcher_;
    std::vector<stage::RefPtr<stage::EventListenerCustom>> listeners_;
    bool openingTable_ = false;
    LivenessToken alive_;
};

} // namespace kartoval
