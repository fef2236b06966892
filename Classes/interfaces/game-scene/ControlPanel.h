#pragma once

// The game driver of the table: the one object of the game that runs code
// every frame. Each frame it hands the controller's queued state events to
// their listeners and then advances the controller manager's scheduler, in
// which the search polls and the computed moves wait. A free lead (event 1),
// a turn to beat (2) and a finish (5) are held back by a countdown per kind,
// so that the computer seats seem to pause before they act; every other
// event goes out at once.
//
// It also turns the speed multipliers and the stored difficulty into the
// two durations the seats pass to the controller's think: the wait before a
// computed move is applied, and the search's budget.
//
// It also runs the life of a game at the table (start, continue, load,
// save after every move), draws the three opponents and their chips, hands
// seat 0 to the user's seat node from the end of each deal until the seat
// finishes, and counts the user's statistics; those handlers run at
// priority -1, after every view of the table.
//
// The developer controls (bind seat 0 to the computer, the state editor,
// pause and resume, undo, redo and step, four speeds, the seats' debug
// display and the emotion test) are buttons of the panel's scene-file
// layout; their enabling follows the controller after every state event, flow
// step and button. Undo, redo and step act only while the controller is
// paused and no computed move is in flight.
//
// Frame order: the panel's update runs in the director's per-frame updates;
// within it the events go first, then the scheduler, also in frames where
// nothing is queued. While a deal is animated the update is unscheduled, so
// neither advances.

#include "UXNodeV3Loader.h"
#include "adapter/CardDeck.h"
#include "adapter/CardPlayer.h"
#include "adapter/PlayerProfile.h"
#include "engine/thirteen/PointMode.hpp"
#include "gui/thirteen/ControllerListener.hpp"
#include "stage/scene/Node.h"
#include "stage/scenefile/OwnerHooks.h"

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stage::ui {
class Button;
}

namespace kartoval {

class GameData;
class Preferences;
class RankingBoardProtocol;
class RankingRowProtocol;

// The panel comes from the table's scene file (as the root of its own
// sub-file, "game-scene/ControlPanel"), which binds its members "panel" and
// "subpanel" and the developer buttons; both panels start hidden.
class ControlPanel : public stage::Node,
                     public stage::scenefile::NodeLoadedListener,
                     public stage::scenefile::SelectorResolver,
                     public stage::scenefile::MemberAssigner,
                     public engine::thirteen::ControllerListener {
public:
    using BaseLoader = ux::NodeV3Loader;
    // The developer speeds 0 to 3 and their multipliers under
    // ControlPanelSpeedKey; speed 3 (1.0) removes the key.
    static constexpr unsigned SpeedCount = 4;
    static constexpr std::array<float, SpeedCount> SpeedMultipliers = {0.025f, 0.25f, 0.5f, 1.0f};
    // The titles the panel gives its buttons.
    static constexpr const char* EnableDebugTitle = "Enable debug";
    static constexpr const char* DisableDebugTitle = "Disable debug";

    // The keys of the speed multipliers.
    static constexpr const char* ControlPanelSpeedKey = "control_panel";
    static constexpr const char* FastForwardKey = "fast_forward";
    // The waiting time with no multiplier, in seconds.
    static constexpr float BaseSeconds = 0.4f;
    // The listeners' priority of the panel's own state-event handlers.
    static constexpr int ListenerPriority = -1;

    // A panel for the table's point mode, or null when it cannot be made.
    static ControlPanel* create(engine::thirteen::PointMode mode);

    void registerEvents() override;
    void unregisterEvents() override;
    bool isRegistered() override { return registered_; }
    virtual bool initWithParams(engine::thirteen::PointMode mode);

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

    void onEnter() override;
    void onExit() override;
    // Every resume (also the one of entering) recomputes the durations and
    // hides the panel until an event is pending.
    void resume() override;
    void update(float deltaSeconds) override;

    // Recomputes the waiting and thinking durations and hands them to every
    // seat added so far.
    void updateComputationTime();
    // A multiplier of exactly 1 removes the key; either way the durations
    // are recomputed.
    void setSpeedMultiplier(const std::string& key, float multiplier);

    void setDeck(CardDeck* deck) { deck_ = deck; }
    void setUser(CardPlayer* user) { user_ = user; }
    void addPlayer(CardPlayer* player) { players_.push_back(player); }
    CardDeck* getDeck() const { return deck_; }
    void setRankingBoard(RankingBoardProtocol* board) { rankingBoard_ = board; }
    void addRankingRow(RankingRowProtocol* row) { rankings_.push_back(row); }
    // The store that saves and loads the games: the app's unless set.
    void setStore(Preferences* store) { store_ = store; }

    // A new game with newly drawn opponents.
    void start();
    // The next deal after a game over, with the same opponents.
    void restart();
    // Loads the held game of the point mode; false when none is held.
    bool load();
    void load(const GameData& data);
    void save();

    // Draws seats 1 to 3 from the faces other than the user's.
    void generatePlayerProfiles();
    void refreshProfile();
    void updateUserProfile();
    void assignProfiles();
    void registerPlayers();
    void registerRankings();
    void pairRankingWithPlayers();
    // The user's seat node takes the player's seat, or gives it back.
    void bind(CardPlayer* player, bool refresh);
    void unbind(CardPlayer* player, bool refresh);
    void checkBottomPlayerFinishingState();

    // ---- the developer controls

    // The enabling and titles of the developer buttons, from the controller
    // and the seats.
    void updateButtonState();
    // Whether undo, redo and step may act now: paused, and no computed move
    // searching or waiting to be applied. Bind and edit need only the pause.
    bool canDriveByHand() const;
    void onBindButtonPressed();
    void onEditButtonPressed();
    void onDebugButtonPressed();
    void onControlButtonPressed();
    void onUndoButtonPressed();
    void onRedoButtonPressed();
    void onStepButtonPressed();
    void onDisplayButtonPressed();
    void onEmoButtonPressed();
    void onSpeedButtonPressed(unsigned int speed);
    // The controller's undo (or redo) and a refresh; after an undo from the
    // end of a game the user's node takes seat 0 back. False when refused
    // (running, a move in flight, or nothing to go to).
    bool undo();
    bool redo();
    void step();
    void resetConfig();
    // The last developer speed chosen (3 until one is).
    unsigned int getSpeed() const { return speed_; }

    stage::Node* getPanel() const { return panel_; }
    stage::Node* getSubpanel() const { return subpanel_; }
    struct DeveloperButtons {
        stage::ui::Button* bind = nullptr;
        stage::ui::Button* edit = nullptr;
        stage::ui::Button* debug = nullptr;
        stage::ui::Button* undo = nullptr;
        stage::ui::Button* control = nullptr;
        stage::ui::Button* redo = nullptr;
        stage::ui::Button* step = nullptr;
        std::array<stage::ui::Button*, SpeedCount> speeds{};
        stage::ui::Button* display = nullptr;
        stage::ui::Button* emo = nullptr;
    };
    const DeveloperButtons& getDeveloperButtons() const { return buttons_; }

    CardPlayer* getUser() const { return user_; }
    const std::vector<CardPlayer*>& getPlayers() const { return players_; }
    // Whether a deal is being animated (the events wait meanwhile).
    bool isDealing() const { return dealing_; }
    // The point-mode label of analytics.
    static const char* modeLabel(engine::thirteen::PointMode mode);
    // The bottom seat; there must be one.
    CardPlayer* getBottomPlayer() const;

    engine::thirteen::PointMode getPointMode() const { return pointMode_; }
    std::chrono::milliseconds getWaitingDuration() const { return waitingDuration_; }
    bool isUserBound() const { return userBound_; }
    const std::vector<PlayerProfile>& getProfiles() const { return profiles_; }

    // Whether events of that kind are held back by a countdown.
    static bool isHeldKind(int eventId);

private:
    // The user's face: data id 11, within the built-in profiles.
    static unsigned int userAvatar();
    void moveOpponentOffUserFace();
    void start0();
    void wireSeatsAndRows();
    void onDealEnded();
    void registerFlowEvents();
    void onSeatFinished(unsigned int seat, int ranking);
    void countChop(unsigned int seat, const engine::core::CardCollection& beaten,
                   const engine::core::CardCollection& played);
    void keepBestScore();
    Preferences& store() const;
    long long tableStake() const;

    // The countdown of the held kind at the head of the queue: started in
    // this frame, still running, or run out (then the held events at the
    // head go out).
    void countDown(int eventId, std::chrono::milliseconds elapsed);
    std::chrono::milliseconds countdownStart(int eventId) const;

    // After an undo or a redo: the user's node plays seat 0 again when the
    // user is bound and seat 0 has not finished in the state now current.
    void rebindUserAfterHistoryMove();

    stage::Node* panel_ = nullptr;
    stage::Node* subpanel_ = nullptr;
    DeveloperButtons buttons_;
    unsigned int speed_ = SpeedCount - 1;
    std::unordered_map<std::string, float> speedMultipliers_;
    bool userBound_ = false;
    CardDeck* deck_ = nullptr;
    CardPlayer* user_ = nullptr;
    std::vector<CardPlayer*> players_;
    std::vector<PlayerProfile> profiles_;
    RankingBoardProtocol* rankingBoard_ = nullptr;
    std::vector<RankingRowProtocol*> rankings_;
    Preferences* store_ = nullptr;
    bool dealing_ = false;
    std::chrono::milliseconds waitingDuration_{0};
    engine::thirteen::PointMode pointMode_ = engine::thirteen::PointMode::CountCard;
    bool registered_ = false;
    // Time left per held kind; 0 when none runs.
    std::unordered_map<int, std::chrono::milliseconds> countdowns_;
};

} // namespace kartoval
