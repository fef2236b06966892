#pragma once

// The table: the scene in which one game of Thirteen is played for one point
// mode, built from "game-scene/GameScene". It installs its own controller,
// wires the table's nodes to the control panel, shows the buttons and
// banners in step with the state events, and takes the user to the dialogs
// and back home.
//
// Two tables at once: a table opened from a running one (the betting button)
// installs its controller while the old one still runs. The old table then
// retires at once: its nodes and panel stop listening and playing, so they
// never act on the new controller; and when it finally leaves it resets only
// the controller it installed, so the new table keeps its controller and
// its queue.
//
// Leaving the table opens the home scene, or what `setHomeOpener` put in
// its place (tests that measure the table's exit).

#include "UXUiWidgetLoader.h"
#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/PointMode.hpp"
#include "gui/thirteen/ControllerListener.hpp"
#include "stage/base/Ref.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <functional>
#include <memory>

namespace engine::core {
class ControllerProtocol;
}
namespace engine::thirteen {
class State;
}
namespace stage {
class Scene;
class Sprite;
} // namespace stage
namespace stage::scenefile {
class LoaderLibrary;
}
namespace stage::ui {
class Button;
class Text;
} // namespace stage::ui

namespace kartoval {

class CardPlayer;
class ControlPanel;
class ExpandedMenu;
class PlayCardContainer;
class RankingBoard;
class UserPlayer;

class GameScene : public engine::thirteen::ControllerListener,
                  public stage::ui::Widget,
                  public stage::scenefile::NodeLoadedListener,
                  public stage::scenefile::SelectorResolver,
                  public stage::scenefile::MemberAssigner {
public:
    using BaseLoader = ux::UiWidgetLoader;
    using HomeOpener = std::function<void()>;
    static constexpr const char* SceneFile = "game-scene/GameScene";
    static constexpr float FadeSeconds = 0.5f;
    static constexpr float FastForward = 0.3f;
    static constexpr unsigned int NotFinished = 4;

    // Builds the table and makes it the running scene through a fade.
    static GameScene* openScene(bool newGame, engine::thirteen::PointMode mode);
    // The table's node loaders, as its scene file names them.
    static stage::scenefile::LoaderLibrary* createLoaderLibrary(engine::thirteen::PointMode mode);
    static GameScene* create(bool newGame, engine::thirteen::PointMode mode);
    static void setHomeOpener(HomeOpener opener);
    // The table that is playing now, or null.
    static GameScene* getLiveTable();

    GameScene();
    ~GameScene() override;
    virtual bool initWithParams(bool newGame, engine::thirteen::PointMode mode);

    void registerEvents() override;
    bool isRegistered() override { return registered_; }
    void unregisterEvents() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void resume() override;
    void pause() override;

    void onBackButtonPressed();
    void onChangeButtonPressed();
    void onSettingButtonPressed();
    void onFastPlayButtonPressed();
    void onContinueButtonPressed();
    void onBettingButtonPressed();
    void onGameOverButtonPressed();
    void onStatisticsButtonPressed();
    void onSortButtonPressed();
    void onButtonMenuPressed();

    void restart();
    void newGame();
    void gameOver();

    ControlPanel* getControlPanel() const { return controlPanel_; }
    UserPlayer* getUserPlayer() const;
    CardPlayer* getPlayer(unsigned int seat) const;
    PlayCardContainer* getDeck() const { return deck_; }
    RankingBoard* getRankingBoard() const;
    stage::ui::Button* getMenuButton() const { return buttonMenu_; }
    stage::ui::Button* getContinueButton() const { return continueButton_; }
    stage::ui::Button* getGameOverButton() const { return gameOverButton_; }
    stage::ui::Button* getFastPlayButton() const { return fastPlayButton_; }
    stage::ui::Button* getSortButton() const { return sortButton_; }
    stage::ui::Button* getLuckyStarButton() const { return luckyStarButton_; }
    stage::ui::Button* getBettingButton() const { return bettingButton_; }
    stage::ui::Text* getBettingLabel() const { return bettingLabel_; }
    stage::Sprite* getGameOverSprite() const { return gameOverSprite.get(); }
    stage::Sprite* getDutmuSprite() const { return dutmuSprite.get(); }
    stage::Sprite* getSpecialSprite() const { return specialSprite.get(); }
    ExpandedMenu* getMenu() const { return menu_; }
    unsigned int getUserRanking() const { return userRanking_; }
    bool isRetired() const { return retired_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;

private:
    // Stops everything of this table that listens to or drives a controller.
    void retire();
    void openHome();
    void onSeatFinished(unsigned int seat, int ranking);
    void onCardsPlayed(const engine::core::CardCollection& played,
                       const engine::core::CardCollection& left);
    void onWholeState(const engine::thirteen::State& state);
    void showUserFinished();
    void showChopBanner(const char* frame);
    static void showAfter(stage::Node* node, float seconds);

    bool newGame_ = false;
    engine::thirteen::PointMode pointMode_ = engine::thirteen::PointMode::Score;
    ExpandedMenu* menu_ = nullptr;
    CardPlayer* userController_ = nullptr;
    CardPlayer* player0_ = nullptr;
    CardPlayer* player1_ = nullptr;
    CardPlayer* player2_ = nullptr;
    CardPlayer* player3_ = nullptr;
    PlayCardContainer* deck_ = nullptr;
    RankingBoard* rankingBoard_ = nullptr;
    ControlPanel* controlPanel_ = nullptr;
    stage::ui::Button* buttonMenu_ = nullptr;
    stage::ui::Button* continueButton_ = nullptr;
    stage::ui::Button* gameOverButton_ = nullptr;
    stage::ui::Button* fastPlayButton_ = nullptr;
    stage::ui::Button* sortButton_ = nullptr;
    stage::ui::Button* bettingButton_ = nullptr;
    stage::ui::Button* luckyStarButton_ = nullptr;
    stage::Sprite* logoGame_ = nullptr;
    stage::ui::Text* bettingLabel_ = nullptr;
    stage::ui::Widget* availableSpace_ = nullptr;
    stage::RefPtr<stage::Sprite> gameOverSprite;
    stage::RefPtr<stage::Sprite> dutmuSprite;
    stage::RefPtr<stage::Sprite> specialSprite;
    bool registered_ = false;
    unsigned int userRanking_ = NotFinished;
    // The controller this table installed; only it is reset when the table leaves.
    const engine::core::ControllerProtocol* installedController_ = nullptr;
    bool retired_ = false;
    // Shared with the ad's callback: false once the table has gone or the
    // restart has run, so a late or second callback does nothing.
    std::shared_ptr<bool> continueToken_;
};

} // namespace kartoval
