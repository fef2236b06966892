/*
 * Builds the table from its scene file, installs the game controller and turns the controller's
 * events into buttons, banners and game speed. Loading fills the members through assignMember, and
 * onNodeLoaded then passes them on to the control panel and the deck. Listening starts in onEnter,
 * while the game itself is loaded or started only once the transition has finished. One table at a
 * time is the live one: a new one retires its predecessor before replacing the controller, and the
 * old one, still on screen during the fade, must not touch what the new one installed.
 */
#include "interfaces/game-scene/GameScene.h"

#include "UXBackButtonComponent.h"
#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXData.h"
#include "UXDialog.h"
#include "UXNodeV3Loader.h"
#include "UXUiWidgetCallback.h"
#include "common/ActionShake.h"
#include "common/AdsBackground.h"
#include "common/AliasedFontLoaders.h"
#include "common/AppRateManager.h"
#include "common/BackgroundSprite.h"
#include "common/BindMember.h"
#include "common/Money.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "components/DataIds.h"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ActiveController.h"
#include "interfaces/game-scene/ControlPanel.h"
#include "interfaces/game-scene/TableSounds.h"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"
#include "interfaces/game-scene/nodes/PlayCardContainer.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "interfaces/game-scene/nodes/RankingBoard.h"
#include "interfaces/game-scene/nodes/RankingRow.h"
#include "interfaces/game-scene/nodes/UserPlayer.h"
#include "interfaces/home-scene/HomeScene.h"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "interfaces/home-scene/layer/StatisticsDialog.h"
#include "interfaces/settings-scene/SettingsDialog.h"
#include "services/AdsInterface.h"
#include "services/MultiAnalytics.h"
#include "services/ServiceLocator.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"
#include "stage/render/Sprite.h"
#include "stage/render/TransitionFade.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scenefile/DefaultLoaders.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

#include <new>

namespace kartoval {

using engine::core::CardCollection;
using engine::thirteen::Checker;
using engine::thirteen::PointMode;

namespace {

constexpr const char* ClassName = "GameScene";
// Two tags let the chop banner's fade and a delayed show be stopped separately, without ending a
// node's other actions.
constexpr int BannerTag = 0x4241;
constexpr int ShowTag = 0x5348;

// Points to the latest table without owning it. onExit and the destructor clear it only if it
// still names them, as a newer table may have taken it over.
GameScene* liveTable = nullptr;

// Created on first use and returned by reference, so setHomeOpener can replace it. While it is
// empty, openHome falls back to the normal home scene.
GameScene::HomeOpener& homeOpener() {
    static GameScene::HomeOpener opener;
    return opener;
}

void setShown(stage::Node* node, bool shown) {
    if (node) {
        node->setVisible(shown);
    }
}

void trackMenuEvent(const char* category, const char* action) {
    if (MultiAnalytics* analytics = ServiceLocator::getAnalytics()) {
        analytics->trackEvent(category, action, "", -1.0f);
    }
}

void hideBanners() {
    for (AdsInterface* ads : ServiceLocator::getAllAds()) {
        if (ads) {
            ads->hideBannerAd();
        }
    }
}

// Converts a collection into the card vector that the Checker calls in onCardsPlayed work on.
engine::CardVector cardsOf(const CardCollection& cards) {
    return engine::getCards<engine::MaxCardsPerPlayer>(cards);
}

} // namespace

// ---- opening

stage::scenefile::LoaderLibrary* GameScene::createLoaderLibrary(PointMode mode) {
    using namespace stage::scenefile;
    LoaderLibrary* library = LoaderLibrary::createWithDefaults();
    registerEngineWidgetLoaders(library);
    // Texts open the fonts the files name through the alias map.
    library->registerLoader("Text", ux::GenericLoader<stage::ui::Text, AliasedFontTextLoader>::loader());
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    // openScene registers this name again with its own newGame flag, so the value true serves
    // those who use the library as it is.
    library->registerLoader("GameScene", SceneFileLoader<GameScene>::loader(true, mode));
    library->registerLoader("ControlPanel",
                            ux::GenericLoader<ControlPanel, ux::NodeV3Loader>::loader(mode));
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("MultilingualButton", SceneFileLoader<MultilingualButton>::loader());
    library->registerLoader("BackgroundSprite", SceneFileLoader<BackgroundSprite>::loader(
                                                    static_cast<stage::ResolutionPolicy>(1)));
    library->registerLoader("AdsBackground", SceneFileLoader<AdsBackground>::loader());
    library->registerLoader("UserPlayer", SceneFileLoader<UserPlayer>::loader(mode));
    library->registerLoader("PlayCardContainer", SceneFileLoader<PlayCardContainer>::loader());
    library->registerLoader("CardSprite", SceneFileLoader<CardSprite>::loader());
    library->registerLoader("CardSpriteCollection", SceneFileLoader<CardSpriteCollection>::loader());
    // The position in this list is the seat number the loader passes on: bottom 0, right 1, top 2,
    // left 3. Reordering the names would give the nodes other seats.
    const char* seats[] = {"BottomPlayer", "RightPlayer", "TopPlayer", "LeftPlayer"};
    for (unsigned int seat = 0; seat < 4; ++seat) {
        library->registerLoader(seats[seat], SceneFileLoader<AiPlayer>::loader(seat, mode));
    }
    library->registerLoader("RankingBoard", SceneFileLoader<RankingBoard>::loader());
    library->registerLoader("RankingRow", SceneFileLoader<RankingRow>::loader());
    library->registerLoader("PointsLabel",
                            ux::GenericLoader<PointsLabel, AliasedFontTextLoader>::loader());
    library->registerLoader("FinishingAnimation", SceneFileLoader<FinishingAnimation>::loader());
    library->registerLoader("AvatarSprite", SceneFileLoader<AvatarSprite>::loader());
    return library;
}

GameScene* GameScene::openScene(bool newGame, PointMode mode) {
    stage::scenefile::LoaderLibrary* library = createLoaderLibrary(mode);
    library->registerLoader("GameScene", SceneFileLoader<GameScene>::loader(newGame, mode));
    // Reading the file creates the table, so by the time this returns the former table is retired
    // and the controller replaced, although the former scene is still running.
    GameScene* table = readSceneFileAs<GameScene>(library, SceneFile);
    if (!table) {
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(table);
    stage::Director& director = stage::Director::getInstance();
    // A transition needs a scene to come from; the very first one is run directly.
    if (director.getRunningScene()) {
        director.replaceScene(stage::TransitionFade::create(FadeSeconds, scene));
    } else {
        director.runWithScene(scene);
    }
    return table;
}

// Two-step creation: if initWithParams fails, the object is deleted and null returned. Otherwise
// it is autoreleased, so a caller that wants to keep it must retain it or add it to a parent.
GameScene* GameScene::create(bool newGame, PointMode mode) {
    auto* scene = new (std::nothrow) GameScene();
    if (scene && scene->initWithParams(newGame, mode)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

void GameScene::setHomeOpener(HomeOpener opener) {
    homeOpener() = std::move(opener);
}

GameScene* GameScene::getLiveTable() {
    return liveTable;
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    if (liveTable == this) {
        liveTable = nullptr;
    }
    // The continue callback holds its own share of the flag and may outlive the scene. Clearing
    // the flag keeps it from calling restart on a destroyed table.
    if (continueToken_) {
        *continueToken_ = false;
    }
}

bool GameScene::initWithParams(bool newGame, PointMode mode) {
    if (!Widget::init()) {
        return false;
    }
    // A table opened from a running one: the old one stops before the new
    // controller replaces its own.
    if (liveTable && liveTable != this) {
        liveTable->retire();
    }
    auto controller = std::make_unique<engine::thirteen::ThirteenController>(mode);
    // Ownership moves to the manager two lines below. This raw pointer stays behind so that onExit
    // can tell whether the installed controller is still this table's.
    installedController_ = controller.get();
    engine::core::ControllerManager& manager = engine::core::ControllerManager::getInstance();
    manager.setController(std::move(controller));
    // What the replaced controller left queued is stale: this table starts
    // with an empty queue, which its predecessor's exit then leaves alone.
    manager.getEventDispatcher()->clearEvents({});
    liveTable = this;
    newGame_ = newGame;
    pointMode_ = mode;
    registered_ = false;
    userRanking_ = NotFinished;
    addComponent(ux::BackButtonComponent::create([this] { onBackButtonPressed(); }));
    return true;
}

// ---- the scene file

void GameScene::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    // Passes on the members that assignMember has filled. Each one may be null if the scene file
    // did not name it, hence the checks.
    if (controlPanel_) {
        controlPanel_->setDeck(deck_);
        controlPanel_->setUser(userController_);
        // The order matters: the panel treats the first player added as the bottom seat and binds
        // the user's node to it.
        for (CardPlayer* player : {player0_, player1_, player2_, player3_}) {
            if (player) {
                controlPanel_->addPlayer(player);
            }
        }
        controlPanel_->setRankingBoard(rankingBoard_);
        if (rankingBoard_) {
            // Rows are added in order as well, because the panel pairs row i with player i.
            for (unsigned int row = 0; row < RankingBoardProtocol::RowCount; ++row) {
                controlPanel_->addRankingRow(rankingBoard_->getRow(row));
            }
        }
    }
    if (deck_) {
        deck_->setUserPlayer(getUserPlayer());
    }
    // The casts give the different button members one common type for the list. All of these start
    // hidden and are shown by the state events.
    for (stage::Node* node : {static_cast<stage::Node*>(fastPlayButton_), static_cast<stage::Node*>(luckyStarButton_),
                              static_cast<stage::Node*>(continueButton_), static_cast<stage::Node*>(gameOverButton_),
                              static_cast<stage::Node*>(sortButton_)}) {
        setShown(node, false);
    }
    if (userController_) {
        // The user's node stays hidden until the control panel binds it to seat 0, after the deal
        // or on loading.
        userController_->hide();
    }
    menu_ = ExpandedMenu::createNode();
    if (menu_ && buttonMenu_) {
        // The menu button sits in the top left corner: the menu opens
        // rightward under it, above the seats and banners.
        menu_->attachUnder(buttonMenu_, this);
    }
}

// Stores a node from the scene file in the member of that name. False means that the target is
// another object or the name is not one of this scene's.
bool GameScene::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    using stage::ui::Button;
    // The table holds addresses of the member pointers, so one loop can fill whichever button
    // matches.
    struct Binding {
        const char* member;
        Button** button;
    };
    const Binding buttons[] = {{"buttonMenu_", &buttonMenu_},
                               {"continueButton_", &continueButton_},
                               {"gameOverButton_", &gameOverButton_},
                               {"fastPlayButton_", &fastPlayButton_},
                               {"sortButton_", &sortButton_},
                               {"bettingButton_", &bettingButton_},
                               {"luckyStarButton_", &luckyStarButton_}};
    for (const Binding& binding : buttons) {
        if (isMemberNamed(binding.member, name)) {
            return bindMember<Button>(*binding.button, node, ClassName, name);
        }
    }
    CardPlayer** seats[] = {&player0_, &player1_, &player2_, &player3_};
    const char* seatNames[] = {"player0_", "player1_", "player2_", "player3_"};
    for (unsigned int seat = 0; seat < 4; ++seat) {
        if (isMemberNamed(seatNames[seat], name)) {
            return bindMember<CardPlayer>(*seats[seat], node, ClassName, name);
        }
    }
    if (isMemberNamed("userController_", name)) {
        return bindMember<CardPlayer>(userController_, node, ClassName, name);
    }
    if (isMemberNamed("deck_", name)) {
        return bindMember<PlayCardContainer>(deck_, node, ClassName, name);
    }
    if (isMemberNamed("rankingBoard_", name)) {
        return bindMember<RankingBoard>(rankingBoard_, node, ClassName, name);
    }
    if (isMemberNamed("controlPanel_", name)) {
        return bindMember<ControlPanel>(controlPanel_, node, ClassName, name);
    }
    if (isMemberNamed("logoGame_", name)) {
        return bindMember<stage::Sprite>(logoGame_, node, ClassName, name);
    }
    if (isMemberNamed("bettingLabel_", name)) {
        return bindMember<stage::ui::Text>(bettingLabel_, node, ClassName, name);
    }
    if (isMemberNamed("availableSpace_", name)) {
        return bindMember<stage::ui::Widget>(availableSpace_, node, ClassName, name);
    }
    struct Banner {
        const char* name;
        stage::RefPtr<stage::Sprite>* sprite;
    };
    const Banner banners[] = {{"gameOverSprite", &gameOverSprite},
                              {"dutmuSprite", &dutmuSprite},
                              {"specialSprite", &specialSprite}};
    for (const Banner& banner : banners) {
        if (name == banner.name) {
            // bindMember fills a raw pointer, so the sprite passes through a local one; assigning
            // it to the RefPtr then retains it.
            stage::Sprite* sprite = nullptr;
            bindMember<stage::Sprite>(sprite, node, ClassName, name);
            *banner.sprite = sprite;
            return true;
        }
    }
    return false;
}

stage::scenefile::ClickHandler GameScene::resolveClickSelector(stage::Ref* /*target*/,
                                                               std::string_view selector) {
    using Handler = void (GameScene::*)();
    struct Entry {
        const char* selector;
        Handler handler;
    };
    static const Entry entries[] = {
        {"onBackButtonPressed", &GameScene::onBackButtonPressed},
        {"onChangeButtonPressed", &GameScene::onChangeButtonPressed},
        {"onSettingButtonPressed", &GameScene::onSettingButtonPressed},
        {"onFastPlayButtonPressed", &GameScene::onFastPlayButtonPressed},
        {"onContinueButtonPressed", &GameScene::onContinueButtonPressed},
        {"onBettingButtonPressed", &GameScene::onBettingButtonPressed},
        {"onGameOverButtonPressed", &GameScene::onGameOverButtonPressed},
        {"onStatisticsButtonPressed", &GameScene::onStatisticsButtonPressed},
        {"onSortButtonPressed", &GameScene::onSortButtonPressed},
        {"onButtonMenuPressed", &GameScene::onButtonMenuPressed},
    };
    for (const Entry& entry : entries) {
        if (selector == entry.selector) {
            const Handler handler = entry.handler;
            // The real handler goes into the callback holder as a closure over this scene, while
            // the loader gets the shared dummy function as its click handler. An unknown selector
            // sets nothing and yields an empty handler.
            ux::detail::UiWidgetCallback::getInstance().setActiveClickCallback(
                [this, handler](stage::Ref*) { (this->*handler)(); });
            return &ux::detail::DummyRef::dummyFunction;
        }
    }
    return {};
}

// ---- entering and leaving

void GameScene::onEnter() {
    Widget::onEnter();
    trackScreen("Game scene");
    // A table can be retired before it is entered again; registering then would make it react to
    // the newer table's events.
    if (!retired_) {
        registerEvents();
    }
}

void GameScene::onEnterTransitionDidFinish() {
    Widget::onEnterTransitionDidFinish();
    if (retired_ || !controlPanel_) {
        return;
    }
    // A new game skips loading altogether. A wish to continue falls back to a new game when load
    // finds nothing saved. Waiting for the transition keeps the deal from running during the fade.
    if (newGame_ || !controlPanel_->load()) {
        controlPanel_->start();
    }
}

void GameScene::resume() {
    Widget::resume();
    setShown(gameOverSprite.get(), false);
    setShown(dutmuSprite.get(), false);
    // The modes show different things: the stake for CountCard, the ranking board for Score.
    setShown(bettingLabel_, pointMode_ == PointMode::CountCard);
    setShown(rankingBoard_, pointMode_ == PointMode::Score);
    if (pointMode_ == PointMode::CountCard && bettingLabel_) {
        // Formatted anew at each resume, so the label follows the table chosen by then.
        bettingLabel_->setString(
            formatMoney(getBettingMoney(static_cast<int>(ux::get<data::ChosenTableInfo>())), false));
    }
}

void GameScene::pause() {
    Widget::pause();
    hideBanners();
}

void GameScene::onExit() {
    Widget::onExit();
    hideBanners();
    unscheduleUpdate();
    // Only the controller this table installed goes, with its queue; a newer
    // table's stays whole.
    if (engine::core::ControllerManager::getInstance().resetController(installedController_)) {
        engine::core::ControllerManager::getInstance().getEventDispatcher()->clearEvents({});
    }
    installedController_ = nullptr;
    unregisterEvents();
    if (continueToken_) {
        *continueToken_ = false;
    }
    if (liveTable == this) {
        liveTable = nullptr;
    }
}

// Silences a table that a newer one is replacing while its nodes are still on screen. It cannot be
// undone: onEnter, the transition handler and restart all check retired_. A second call does
// nothing.
void GameScene::retire() {
    if (retired_) {
        return;
    }
    retired_ = true;
    unregisterEvents();
    if (continueToken_) {
        *continueToken_ = false;
    }
    if (controlPanel_) {
        controlPanel_->unregisterEvents();
        controlPanel_->unscheduleUpdate();
        // Also drops the check that the panel schedules for a later frame after a finish, which
        // would otherwise look at the new table's controller.
        controlPanel_->stopAllActions();
    }
    // The user's node and the four computer nodes are all covered, since which of them listens for
    // seat 0 changes during a game.
    for (CardPlayer* player : {userController_, player0_, player1_, player2_, player3_}) {
        if (player) {
            player->unregisterEvents();
        }
    }
    if (rankingBoard_) {
        rankingBoard_->unregisterEvents();
        for (unsigned int row = 0; row < RankingBoardProtocol::RowCount; ++row) {
            rankingBoard_->getRow(row)->unregisterEvents();
        }
    }
    if (deck_) {
        deck_->stopListening();
        // Ends a deal that is still running on the deck, along with its remaining actions.
        deck_->stopAllActions();
    }
    if (UserPlayer* user = getUserPlayer()) {
        user->hide();
    }
}

// ---- the state events

void GameScene::registerEvents() {
    using namespace engine::thirteen;
    registered_ = true;
    // Connects the controller's events to the methods below. They hold until unregisterEvents
    // clears the whole list at once.
    listenerList_->addListener<NewGameListener>(
        [this](unsigned, const Array<CardCollection>&) { newGame(); }, 0);
    listenerList_->addListener<FinishedListener>(
        [this](unsigned seat, PlayerRanking ranking, InstantWin, const CardCollection&) {
            onSeatFinished(seat, static_cast<int>(ranking));
        },
        0);
    listenerList_->addListener<GameOverListener>([this] { gameOver(); },
                                                 ThirteenController::GameOverPriority);
    listenerList_->addListener<RefreshListener>([this](const State& state) { onWholeState(state); },
                                                0);
    listenerList_->addListener<PlayListener>(
        [this](unsigned, const CardCollection&, const CardCollection& played,
               const CardCollection& left) { onCardsPlayed(played, left); },
        0);
    listenerList_->addListener<RoundOpeningListener>(
        [this](unsigned, const CardCollection&) {
            if (!specialSprite) {
                return;
            }
            // The chop banner stays up until a new round opens, then fades for one second and is
            // hidden. The fade carries the banner's tag, so a chop that follows quickly can stop
            // it before it hides the new picture.
            specialSprite->stopActionByTag(BannerTag);
            auto* fade = stage::Sequence::create({stage::FadeOut::create(1), stage::Hide::create()});
            fade->setTag(BannerTag);
            specialSprite->runAction(fade);
        },
        0);
}

void GameScene::unregisterEvents() {
    registered_ = false;
    listenerList_->clear();
}

void GameScene::newGame() {
    if (controlPanel_) {
        // Undoes the fast-forward that a finish or the fast play button set under the same key;
        // otherwise the next game would run at that speed.
        controlPanel_->setSpeedMultiplier(ControlPanel::FastForwardKey, 1.0f);
    }
    for (stage::Node* node : {static_cast<stage::Node*>(gameOverButton_),
                              static_cast<stage::Node*>(continueButton_),
                              static_cast<stage::Node*>(gameOverSprite.get()),
                              static_cast<stage::Node*>(dutmuSprite.get()),
                              static_cast<stage::Node*>(specialSprite.get())}) {
        if (node) {
            // Hiding alone is not enough: a delayed show from the game before could still be
            // waiting and would bring the node back during the new one.
            node->stopActionByTag(ShowTag);
            node->setVisible(false);
        }
    }
    setShown(sortButton_, true);
    // Clears the last game's result, so that gameOver does not take an old first place for a new
    // one.
    userRanking_ = NotFinished;
}

// Shared by the live finish and by a restored state in which the user is already out. Sorting goes
// away because there is no hand left to sort.
void GameScene::showUserFinished() {
    setShown(fastPlayButton_, true);
    setShown(luckyStarButton_, true);
    setShown(sortButton_, false);
}

void GameScene::onSeatFinished(unsigned int seat, int ranking) {
    // The user's node carries the seat it was bound to, so finishes of the opponents end here.
    if (!userController_ || seat != userController_->getPlayerIndex()) {
        return;
    }
    showUserFinished();
    if (controlPanel_) {
        controlPanel_->setSpeedMultiplier(ControlPanel::FastForwardKey, FastForward);
    }
    // Kept for gameOver, which comes later and receives no ranking of its own.
    userRanking_ = static_cast<unsigned int>(ranking);
}

void GameScene::showAfter(stage::Node* node, float seconds) {
    if (!node) {
        return;
    }
    // A second call replaces a show still waiting, so the delay counts from the latest call.
    node->stopActionByTag(ShowTag);
    auto* show = stage::Sequence::create({stage::DelayTime::create(seconds), stage::Show::create()});
    show->setTag(ShowTag);
    node->runAction(show);
}

void GameScene::gameOver() {
    if (auto* controller = activeThirteenController()) {
        controller->pause();
    }
    setShown(fastPlayButton_, false);
    setShown(luckyStarButton_, true);
    if (pointMode_ == PointMode::CountCard) {
        long long chips = 0;
        // Reads seat 0's balance and lifts a negative one to 0 in the same step. With -200 chips
        // and a stake of 100, the balance becomes 0, and 0 < 100 leads to the game over picture
        // and button.
        ux::getAndSet<data::MoneyInfo>(
            [&chips](long long& balance) {
                if (balance < 0) {
                    balance = 0;
                }
                chips = balance;
            },
            0u);
        const long long stake =
            getBettingMoney(static_cast<int>(ux::get<data::ChosenTableInfo>()));
        stage::Node* chosen = continueButton_;
        // Chips equal to the stake are still enough to continue. Just one of the two buttons is
        // shown, after one second.
        if (chips < stake) {
            setShown(gameOverSprite.get(), true);
            chosen = gameOverButton_;
        }
        showAfter(chosen, 1.0f);
    }
    // The rating prompt is tried only after a plain first place; the other winning rankings do not
    // match.
    if (userRanking_ == static_cast<unsigned int>(engine::thirteen::PlayerRanking::First)) {
        AppRateManager::getInstance().tryShow();
    }
}

void GameScene::onWholeState(const engine::thirteen::State& state) {
    // Starts from a clean table, because a whole state can arrive at any point of a game and
    // earlier buttons or banners may still be up.
    newGame();
    const auto seat = userController_ ? userController_->getPlayerIndex() : 0;
    if (state.isOver()) {
        // Must be set before gameOver, which reads it. A restored state brings no finish event
        // that could have set it.
        userRanking_ = static_cast<unsigned int>(state.getRanking(seat));
        gameOver();
        return;
    }
    if (state.isFinished(seat)) {
        // The user is out: the table plays on fast, as after the finish itself.
        showUserFinished();
        if (controlPanel_) {
            controlPanel_->setSpeedMultiplier(ControlPanel::FastForwardKey, FastForward);
        }
        userRanking_ = static_cast<unsigned int>(state.getRanking(seat));
    } else {
        setShown(fastPlayButton_, false);
        setShown(luckyStarButton_, false);
        setShown(sortButton_, true);
    }
}

void GameScene::onCardsPlayed(const CardCollection& played, const CardCollection& left) {
    const engine::CardVector cards = cardsOf(played);
    // The banner is for going out on the card with index 0: it must be played alone and leave the
    // hand empty. The same card played earlier in the game shows nothing.
    if (Checker::isSingle(cards) && played[0].getIndex() == 0 && left.isEmpty()) {
        showAfter(dutmuSprite.get(), 1.5f);
    }
    if (Checker::isFourOfAKind(cards)) {
        showChopBanner("TuQuy.png");
    } else if (Checker::isDoubleSequence(cards)) {
        // Six cards are three pairs in sequence and get the first picture; longer sequences, such
        // as four pairs with eight cards, get the second.
        showChopBanner(played.getSize() == 6 ? "Badoithong.png" : "Bondoithong.png");
    }
}

void GameScene::showChopBanner(const char* frame) {
    if (!specialSprite) {
        return;
    }
    specialSprite->setSpriteFrame(frame);
    // A new chop replaces the banner's running fade and move.
    specialSprite->stopActionByTag(BannerTag);
    // The first step makes the node visible but fully transparent in an instant, so the fade-in
    // starts from nothing. The fade takes two seconds and the move beside it one, so the banner
    // stands still for the second half.
    auto* banner = stage::Sequence::create({
        stage::Spawn::create({stage::Show::create(), stage::FadeOut::create(0)}),
        stage::Spawn::create({stage::FadeIn::create(2.0f), stage::MoveTo::create(1.0f, {0, 10})}),
    });
    banner->setTag(BannerTag);
    specialSprite->runAction(banner);
}

// ---- buttons

void GameScene::openHome() {
    // An opener that has been set takes the place of the normal way home, for the back button as
    // well as for the game over button.
    if (homeOpener()) {
        homeOpener()();
    } else {
        HomeScene::openScene();
    }
}

void GameScene::onBackButtonPressed() {
    playClickSound();
    openHome();
}

void GameScene::onChangeButtonPressed() {}

void GameScene::onSettingButtonPressed() {
    playClickSound();
    if (SettingsDialog* dialog = SettingsDialog::openNode()) {
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
}

void GameScene::onFastPlayButtonPressed() {
    playClickSound();
    if (controlPanel_) {
        // Uses the key that newGame sets back to 1, so the speed lasts no longer than the current
        // game.
        controlPanel_->setSpeedMultiplier(ControlPanel::FastForwardKey, FastForward);
    }
    setShown(fastPlayButton_, false);
}

void GameScene::onContinueButtonPressed() {
    playClickSound();
    // The handler can be reached while the button is hidden; only a visible button may start the
    // next game.
    if (!continueButton_ || !continueButton_->isVisible()) {
        return;
    }
    // Hidden at the press, so a second press cannot start a second restart.
    continueButton_->setVisible(false);
    // Cancels an earlier press's callback, if one is still waiting, before the new flag replaces
    // it.
    if (continueToken_) {
        *continueToken_ = false;
    }
    continueToken_ = std::make_shared<bool>(true);
    const std::shared_ptr<bool> token = continueToken_;
    // Runs at most once, however often the ad service calls back. The flag is captured by value as
    // a shared pointer, so it can be read even after the scene is gone, and this is touched only
    // if the flag still stands.
    const auto restartOnce = [this, token] {
        if (!*token) {
            return;
        }
        *token = false;
        restart();
    };
    // The first service with an interstitial ready shows it, and the restart then waits for its
    // callback. The return keeps a second ad from following and the direct restart below from
    // running as well.
    for (AdsInterface* ads : ServiceLocator::getAllAds()) {
        if (ads && ads->hasInterstitialAd()) {
            ads->showInterstitialAd(restartOnce);
            return;
        }
    }
    // Reached when no service has an ad ready, so the game goes on at once.
    restartOnce();
}

void GameScene::onBettingButtonPressed() {
    playClickSound();
    if (BettingDialog* dialog = BettingDialog::openNode(true)) {
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
}

void GameScene::onGameOverButtonPressed() {
    playClickSound();
    openHome();
}

void GameScene::onStatisticsButtonPressed() {
    playClickSound();
    if (StatisticsDialog* dialog = StatisticsDialog::openNode()) {
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
}

void GameScene::onSortButtonPressed() {
    if (UserPlayer* user = getUserPlayer()) {
        user->sortCards();
    }
}

void GameScene::onButtonMenuPressed() {
    playClickSound();
    trackMenuEvent("Home scene", "Menu button");
    if (!menu_) {
        return;
    }
    if (menu_->isShowed()) {
        menu_->hideMenu();
    } else {
        menu_->showMenu();
    }
}

void GameScene::restart() {
    setShown(continueButton_, false);
    setShown(dutmuSprite.get(), false);
    setShown(sortButton_, true);
    setShown(luckyStarButton_, false);
    // A retired table must not go on: the active controller would by then be the newer table's,
    // and continuing it would disturb that game.
    if (controlPanel_ && !retired_) {
        controlPanel_->restart();
    }
}

// ---- accessors

UserPlayer* GameScene::getUserPlayer() const {
    // Null when no node is bound or the bound one is not a UserPlayer, so callers check the result
    // before using it.
    return dynamic_cast<UserPlayer*>(userController_);
}

CardPlayer* GameScene::getPlayer(unsigned int seat) const {
    const CardPlayer* const seats[] = {player0_, player1_, player2_, player3_};
    // Seat numbers from 4 upwards give null, and so does a seat that the scene file did not fill.
    return seat < 4 ? const_cast<CardPlayer*>(seats[seat]) : nullptr;
}

RankingBoard* GameScene::getRankingBoard() const {
    return rankingBoard_;
}

} // namespace kartoval
