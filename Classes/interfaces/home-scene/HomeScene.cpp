/*
 * Runs the main screen of the app, from reading its scene file to leaving it. While the file is
 * read, `assignMember` fills the widget pointers and the two selector resolvers hand out the
 * button handlers; `onNodeLoaded` then sets up what needs those pointers. Entering adds the event
 * listeners and leaving drops them. The chip balance and the unfinished-game flag live in the `ux`
 * data store, so the handlers read and write them there instead of keeping copies. The play button
 * leads to a question, the betting dialog or the money dialog, depending on that flag and the
 * balance.
 */
#include "interfaces/home-scene/HomeScene.h"

#include "UXBackButtonComponent.h"
#include "UXButton.h"
#include "UXData.h"
#include "UXDataTraits.h"
#include "common/AppRateManager.h"
#include "common/ChipArithmetic.h"
#include "common/InfoDialog.h"
#include "common/Money.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "common/WaitingDialog.h"
#include "components/DataIds.h"
#include "components/Preferences.h"
#include "config/WebService.h"
#include "config/Config.h"
#include "config/RemoteLinks.h"
#include "interfaces/home-scene/PromotionQueue.h"
#include "interfaces/home-scene/RemoteConfigHandler.h"
#include "interfaces/home-scene/TableEntry.h"
#include "interfaces/home-scene/layer/BannerCallbacks.h"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "interfaces/home-scene/layer/DailyRewardDialog.h"
#include "interfaces/home-scene/layer/DailyRewardManager.h"
#include "interfaces/home-scene/layer/DialogLoaders.h"
#include "interfaces/home-scene/layer/ExitDialog.h"
#include "interfaces/home-scene/layer/ExpandedMenu.h"
#include "interfaces/home-scene/layer/MoneyDialog.h"
#include "interfaces/home-scene/layer/RewardedVideo.h"
#include "services/AdsInterface.h"
#include "services/ServiceLocator.h"
#include "stage/actions/InstantActions.h"
#include "stage/base/Log.h"
#include "stage/events/EventDispatcher.h"
#include "stage/render/Sprite.h"
#include "stage/scenefile/DefaultLoaders.h"
#include "stage/render/TransitionFade.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/ui/Button.h"
#include "stage/ui/ControlButton.h"
#include "stage/ui/Text.h"

#include <algorithm>
#include <memory>

namespace kartoval {

namespace {

// Process-wide, not per scene: each visit builds a new `HomeScene`, and the first-entry rule has
// to outlast them.
bool enteredOnce = false;
// Not owned. Null means the `Preferences` singleton, so whoever sets a store must clear it again
// before destroying it.
Preferences* heldStore = nullptr;

Preferences& gamesStore() {
    return heldStore ? *heldStore : Preferences::getInstance();
}

} // namespace

bool HomeScene::hasEnteredOnce() {
    return enteredOnce;
}

void HomeScene::resetFirstEntry() {
    enteredOnce = false;
}

void HomeScene::setPreferences(Preferences* store) {
    heldStore = store;
}

stage::Scene* HomeScene::readScene() {
    // The loaders have to be registered before the file is read, because the reader looks up node
    // classes in this library.
    stage::scenefile::LoaderLibrary* library = makeDialogLoaderLibrary();
    library->registerLoader("HomeScene", SceneFileLoader<HomeScene>::loader());
    library->registerLoader("ControlButton", stage::scenefile::ControlButtonLoader::create());
    HomeScene* home = readSceneFileAs<HomeScene>(library, SceneFile);
    if (!home) {
        return nullptr;
    }
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(home);
    return scene;
}

void HomeScene::openScene() {
    // A scene that can't be read leaves the running one in place, since the replacement happens
    // only with a non-null scene.
    if (stage::Scene* scene = readScene()) {
        stage::Director::getInstance().replaceScene(stage::TransitionFade::create(FadeSeconds, scene));
    }
}

HomeScene* HomeScene::create() {
    return stage::create<HomeScene>();
}

HomeScene::~HomeScene() = default;

// Runs before the scene file's widgets are bound, so the member pointers are still null here. That
// is why the update methods check them before use.
bool HomeScene::init() {
    if (!SceneBase::init()) {
        return false;
    }
    addComponent(ux::BackButtonComponent::create([this] { onBackButtonPressed(); }));
    dataWatcher_ = std::make_unique<ux::DataHandler>(ux::DataHandler::LowestPriority);
    dataWatcher_->setCallback(
        [this](unsigned dataId, const std::string& key, const std::string& value) {
            onStoredValue(dataId, key, value);
        });
    waitingDialog_ = WaitingDialog::create();
    showBannerOnFirstAds();
    return true;
}

// Handles a changed stored value. The text is parsed here, and a value that doesn't parse is
// logged and dropped, so the widget keeps what it last showed and the exception doesn't reach the
// data store's caller.
void HomeScene::onStoredValue(unsigned dataId, const std::string& key, const std::string& value) {
    try {
        // Money is stored under indexed keys, and only index 0 is shown. It is the same index that
        // the video reward and the abandon penalty write to.
        if (dataId == data::Language) {
            updateButtonPlay(static_cast<Language>(ux::DataTraits<int>::load(value)));
        } else if (dataId == data::Money &&
                   key == ux::DataFormat<unsigned int>::createKey(0u)) {
            updateMoneyLabel(ux::DataTraits<long long>::load(value));
        }
    } catch (const std::exception&) {
        stage::logAt(stage::LogLevel::Warning, "Home scene: stored value %u is unreadable",
                     dataId);
    }
}

// Reads balance, language and avatar afresh, so the widgets are right even if a value changed
// while the scene was paused.
void HomeScene::resume() {
    SceneBase::resume();
    updateMoneyLabel();
    updateButtonPlay(ux::get<LanguageInfo>());
    if (avatarSprite_) {
        // The stored avatar counts from 0 and the picture names from 1, with 5 as the highest
        // index: 0 gives "avatar-1.png", and 9 is cut to 5 and gives "avatar-6.png". The value is
        // unsigned, so it needs no lower bound.
        const unsigned avatar = std::min(ux::get<data::AvatarInfo>(), 5u);
        avatarSprite_->setSpriteFrame("avatar-" + std::to_string(avatar + 1) + ".png");
    }
    showBannerOnFirstAds();
}

void HomeScene::onEnter() {
    SceneBase::onEnter();
    trackScreen(ScreenName);
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->playBackgroundMusic(BackgroundMusic::Main);
    }
    updateMoneyLabel();
    auto& dispatcher = stage::Director::getInstance().getEventDispatcher();
    // The listeners are kept in `listeners_` so that `onExit` can remove exactly these. This one
    // captures nothing, while the next captures `this` and must not outlive the scene's stay on
    // screen.
    listeners_.emplace_back(dispatcher.addCustomEventListener(
        WebService::ConfigDoneEvent, [](stage::EventCustom*) { handleRemoteConfig(); }));
    listeners_.emplace_back(dispatcher.addCustomEventListener(
        WebService::PromoteImageDoneEvent, [this](stage::EventCustom* event) {
            const int* id = static_cast<const int*>(event->getUserData());
            // A local copy of the version block, so that `find` and `end` below belong to the same
            // map. A null id is turned into `end()` and falls through the check.
            AppVersion version = Config::getInstance()->getAppVersion();
            const auto promotion = id ? version.promotes.find(*id) : version.promotes.end();
            // An arrived picture matters only once its promotion is complete; until then the queue
            // stays as it is. The button itself picks up the new queue at its next timer tick.
            if (promotion != version.promotes.end() && promotion->second.iSReadyForShow()) {
                prepareCrossPromotionQueue();
            }
        }));
}

// Dialogs wait for the end of the transition. The prompt held by the remote configuration comes
// first, then the reset notice, then the daily reward and the rating prompt as actions.
void HomeScene::onEnterTransitionDidFinish() {
    SceneBase::onEnterTransitionDidFinish();
    showHeldRemotePrompt();
    showValuesResetNotice();
    // One daily-reward dialog per entry: the open dialog holds the scene's
    // actions, so the last step may run only after the first dialog closed;
    // it opens none when the first step already did.
    auto offered = std::make_shared<bool>(false);
    runAction(stage::CallFunc::create(
        [offered] { *offered = DailyRewardManager::getInstance()->tryShow(); }));
    runAction(stage::CallFunc::create([] { AppRateManager::getInstance().tryShow(); }));
    // Read before the flag is set, and captured by value: the action below runs later, when
    // `enteredOnce` is already true for this entry too.
    const bool first = !enteredOnce;
    enteredOnce = true;
    runAction(stage::CallFunc::create([first, offered] {
        if (*offered) {
            return;
        }
        // The first entry of the process opens the reward dialog through `showDialog`, which is
        // also what the daily reward button calls. Later entries go through `tryShow`, which may
        // decline.
        if (first) {
            DailyRewardManager::getInstance()->showDialog();
        } else {
            DailyRewardManager::getInstance()->tryShow();
        }
    }));
    showBannerOnFirstAds();
}

// Once, after a launch that found stored values it could not read.
void HomeScene::showValuesResetNotice() {
    if (!gamesStore().takeValuesResetNotice()) {
        return;
    }
    if (InfoDialog* info = InfoDialog::openNode()) {
        info->setContent(ValuesResetText)->addButton("info_dialog_ok", nullptr);
        info->show(ux::dialog::Dialog::TopLevel);
    }
}

void HomeScene::onExit() {
    SceneBase::onExit();
    hideBannerOnAllAds();
    // The dialog is created only in `init`, so after leaving it stays null. The free-chip handlers
    // check for that, as a video's answer can arrive after this point.
    waitingDialog_.reset();
    auto& dispatcher = stage::Director::getInstance().getEventDispatcher();
    // Without the removal a second `onEnter` would add a second set of listeners, and events would
    // be handled twice.
    for (auto& listener : listeners_) {
        dispatcher.removeEventListener(listener.get());
    }
    listeners_.clear();
}

void HomeScene::updateMoneyLabel() {
    // Without an amount the label takes the stored balance; `onStoredValue` passes the amount it
    // has just parsed instead.
    updateMoneyLabel(userBalance());
}

void HomeScene::updateMoneyLabel(long long amount) {
    if (moneyLabel_) {
        moneyLabel_->setString(formatBalance(amount));
    }
}

// Swaps the pictures of the buttons that carry text. Any language other than Vietnamese gets the
// English set.
void HomeScene::updateButtonPlay(Language language) {
    struct Pictures {
        const char* normal;
        const char* pressed;
    };
    struct LocalisedButton {
        // A pointer to member, not to a widget: the static table is shared by all scenes and is
        // resolved against `this` in the loop.
        stage::ui::Button* HomeScene::*member;
        Pictures vietnamese;
        Pictures english;
    };
    static constexpr LocalisedButton buttons[] = {
        {&HomeScene::freeChipButton_,
         {"btn-freechip-vi.png", "btn-freechip-pressed-vi.png"},
         {"btn-freechip-en.png", "btn-freechip-pressed-en.png"}},
        {&HomeScene::bigFreeChipButton_,
         {"btn-bigfreechip-vi.png", "btn-bigfreechip-pressed-vi.png"},
         {"btn-bigfreechip-en.png", "btn-bigfreechip-pressed-en.png"}},
        {&HomeScene::buttonPlayCasino_,
         {"btn-playnow-vi.png", "btn-playnow-pressed-vi.png"},
         {"btn-playnow-en.png", "btn-playnow-pressed-en.png"}},
        {&HomeScene::buttonShop_,
         {"btn-shop-vi.png", "btn-shop-pressed-vi.png"},
         {"btn-shop-en.png", "btn-shop-pressed-en.png"}},
    };
    for (const LocalisedButton& each : buttons) {
        stage::ui::Button* button = this->*each.member;
        // A button that the scene file didn't bind is skipped, so the others still get their
        // pictures.
        if (!button) {
            continue;
        }
        const Pictures& pictures =
            language == Language::Vietnamese ? each.vietnamese : each.english;
        button->loadNormalTexture(pictures.normal, stage::ui::TextureKind::SpriteFrame);
        button->loadPressedTexture(pictures.pressed, stage::ui::TextureKind::SpriteFrame);
    }
}

// Scales the background to cover the window without distorting it.
void HomeScene::updateSizeBackground() {
    if (!backgroundSprite_) {
        return;
    }
    const stage::Size window = stage::Director::getInstance().getWinSize();
    const stage::Size picture = backgroundSprite_->getContentSize();
    // Guards the division below against a picture without a size.
    if (picture.width <= 0 || picture.height <= 0) {
        return;
    }
    // The larger ratio wins, so no edge stays bare and the excess is cut off. For a 1280x720
    // window and a 960x640 picture the ratios are 1.33 and 1.125; 1.33 gives about 1280x853. The
    // smaller ratio would leave gaps at the sides.
    backgroundSprite_->setScale(
        std::max(window.width / picture.width, window.height / picture.height));
}

void HomeScene::trackButton(const char* action) const {
    ServiceLocator::getAnalytics()->trackEvent(ScreenName, action, "", -1.0f);
}

long long HomeScene::abandonPenalty() {
    // Worked out from the stake index stored at the time of the call. The question's text and the
    // deduction both come from here, so they agree as long as that index doesn't change in
    // between.
    return multiplyChips(getBettingMoneys()[storedStakeIndex()], PenaltyStakes);
}

// Without an unfinished game this goes straight to the table-or-money step. With one, the player
// must first choose between paying the penalty and going on with the game.
void HomeScene::onPlayCasinoButtonPressed() {
    playClickSound();
    trackButton("Casino button");
    if (!ux::get<data::CountCardGameWaitingInfo>()) {
        openBettingOrMoney();
        return;
    }
    InfoDialog* info = InfoDialog::openNode();
    if (!info) {
        return;
    }
    info->setContent("info_dialog_abort_game", {formatMoney(abandonPenalty(), false)})
        ->addButton("info_dialog_yes", alive_.guard<>([this, info] {
            // The penalty is taken before the next dialog is chosen, because `openBettingOrMoney`
            // decides by the balance that is left.
            abandonUnfinishedGame();
            info->hide();
            openBettingOrMoney();
        }))
        ->addButton("info_dialog_no", alive_.guard<>([this] { continueUnfinishedGame(); }));
    info->show(ux::dialog::Dialog::TopLevel);
}

void HomeScene::abandonUnfinishedGame() {
    const long long penalty = abandonPenalty();
    // The balance never drops below zero. With a stake of 5000 the penalty is 50000: a balance of
    // 80000 becomes 30000, and one of 30000 becomes 0.
    ux::getAndSet<data::MoneyInfo>(
        [penalty](long long& balance) { balance = std::max(0LL, addChips(balance, -penalty)); }, 0u);
    // Cleared after the deduction, so that the next press of play no longer asks about this game.
    ux::set<data::CountCardGameWaitingInfo>(false);
}

void HomeScene::continueUnfinishedGame() {
    // Set once a table is being opened, so a second answer during the scene change doesn't open
    // another one.
    if (openingTable_) {
        return;
    }
    if (continueOrOpenTable(gamesStore())) {
        openingTable_ = true;
        return;
    }
    // Nothing to continue and the stake is out of reach: the flag was stale.
    ux::set<data::CountCardGameWaitingInfo>(false);
    // With the flag cleared, the press ends like a play press without an unfinished game.
    openBettingOrMoney();
}

void HomeScene::openBettingOrMoney() {
    ux::dialog::Dialog* dialog = nullptr;
    // The first entry of the stake list is the entry threshold. If it is 1000, a balance of 999
    // opens the money dialog and 1000 the betting dialog.
    if (userBalance() < getBettingMoneys().front()) {
        dialog = MoneyDialog::openNode();
    } else {
        dialog = BettingDialog::openNode(false);
    }
    if (dialog) {
        // Attached before the dialog is shown, so the callbacks are in place for its opening as
        // well as its closing.
        attachBannerCallbacks(dialog);
        dialog->show(ux::dialog::Dialog::TopLevel);
    }
}

void HomeScene::onFreeChipButtonPressed() {
    playClickSound();
    trackButton("Free chip button");
    AdsInterface* ads = firstRewardedVideoAds();
    if (!ads) {
        showNoVideoNotice();
        return;
    }
    // Shown before the video is requested. If the answer came at once, the other order would hide
    // the dialog first and then leave it open.
    if (waitingDialog_) {
        waitingDialog_->show(ux::dialog::Dialog::TopLevel);
    }
    ads->showRewardedVideo(
        alive_.guard<bool>([this](bool rewarded) { onFreeChipVideoEnded(rewarded); }));
}

// Ends the wait whether or not the video was watched to its reward; chips are added only for a
// reward.
void HomeScene::onFreeChipVideoEnded(bool rewarded) {
    if (waitingDialog_) {
        waitingDialog_->hide();
    }
    if (!rewarded) {
        return;
    }
    // Read and written in one step on the stored value, so the sum starts from the current balance
    // and not from the one the label shows.
    ux::getAndSet<data::MoneyInfo>(
        [](long long& balance) { balance = addChips(balance, FreeChipAmount); },
        0u);
    showReceivedChipsNotice(FreeChipAmount, ux::dialog::Dialog::TopLevel);
}

void HomeScene::onButtonShopPressed() {
    playClickSound();
    trackButton("Shop button");
}

void HomeScene::onButtonLeaderboardPressed() {
    playClickSound();
    trackButton("Leaderboard button");
}

void HomeScene::onButtonChipPressed() {
    playClickSound();
    trackButton("More chips button");
}

void HomeScene::onDailyRewardButtonPressed() {
    playClickSound();
    trackButton("Daily Reward");
    DailyRewardManager::getInstance()->showDialog();
}

void HomeScene::onBackButtonPressed() {
    playClickSound();
    if (ExitDialog* exit = ExitDialog::openNode()) {
        exit->show(ux::dialog::Dialog::TopLevel);
    }
}

void HomeScene::prepareCrossPromotionQueue() {
    // The old queue goes in as well as the new block, so the button keeps its place in the cycle
    // instead of starting over.
    promotionQueue_ = mergePromotionQueue(promotionQueue_, Config::getInstance()->getAppVersion());
    // Only hides. Making the button visible is left to `prepareCrossPromotionButton`, which knows
    // whether there are pictures to show.
    if (promotionQueue_.empty() && crossPromotionBtn_) {
        crossPromotionBtn_->setVisible(false);
    }
}

// Shows the next promotion on the button. Each call moves the queue on by one, so calling it more
// often than the timer does skips entries for the user.
void HomeScene::prepareCrossPromotionButton() {
    if (!crossPromotionBtn_) {
        return;
    }
    // An empty queue yields -1, which the lookup below treats like an id that is no longer
    // offered: the button is hidden.
    const int id = nextPromotion(promotionQueue_);
    // Kept as a named local because `promotion` and `entry` point into it until the end of the
    // method.
    const AppVersion version = Config::getInstance()->getAppVersion();
    const auto promotion = version.promotes.find(id);
    if (promotion == version.promotes.end() || promotion->second.images.empty()) {
        crossPromotionBtn_->setVisible(false);
        return;
    }
    using State = stage::ui::Control::State;
    const AppEvent& entry = promotion->second;
    const auto frameOf = [&entry](size_t index) -> stage::SpriteFrame* {
        stage::Sprite* sprite = stage::Sprite::create(entry.getImgPath(index));
        return sprite ? sprite->getSpriteFrame() : nullptr;
    };
    stage::SpriteFrame* first = frameOf(0);
    // A promotion with one picture uses it for the pressed state too; with two or more, the second
    // is the pressed picture.
    stage::SpriteFrame* second = entry.images.size() > 1 ? frameOf(1) : first;
    if (!first || !second) {
        crossPromotionBtn_->setVisible(false);
        return;
    }
    crossPromotionBtn_->setVisible(true);
    // The tag carries the promotion's id to `onPromotionButtonPressed`, so a press opens what the
    // button shows.
    crossPromotionBtn_->setTag(id);
    crossPromotionBtn_->setBackgroundSpriteFrameForState(first, State::Normal);
    crossPromotionBtn_->setBackgroundSpriteFrameForState(second, State::Highlighted);
    crossPromotionBtn_->setBackgroundSpriteFrameForState(first, State::Disabled);
    const ResourcesPackage package = Config::getInstance()->getResourcesPackage();
    // This package keeps the size and scale from the scene file; the other packages are adjusted
    // below.
    if (package == ResourcesPackage::Iphonehd) {
        return;
    }
    const bool small = package == ResourcesPackage::Iphone;
    // Size and background scale change together: 100x100 with scale 0.5 for `Iphone`, 25x25 with
    // scale 2 for the remaining packages.
    crossPromotionBtn_->setPreferredSize(small ? stage::Size(100, 100) : stage::Size(25, 25));
    for (State state : {State::Normal, State::Highlighted, State::Disabled, State::Selected}) {
        // A state may have no background; `Selected`, for one, was given no frame above.
        if (stage::Scale9Sprite* background = crossPromotionBtn_->getBackgroundSpriteForState(state)) {
            background->setScale(small ? 0.5f : 2.0f);
        }
    }
}

void HomeScene::updatePromote(float /*seconds*/) {
    prepareCrossPromotionButton();
}

void HomeScene::onPromotionButtonPressed() {
    playClickSound();
    trackButton("Promotion button");
    // Taken at the press and captured by value: the timer may put another promotion on the button
    // during the 0.1 s delay.
    const int id = crossPromotionBtn_ ? crossPromotionBtn_->getTag() : -1;
    runAction(stage::Sequence::create(
        {stage::DelayTime::create(0.1f), stage::CallFunc::create([id] { openPromotion(id); })}));
}

stage::ui::ControlHandler HomeScene::resolveControlSelector(stage::Ref* /*target*/,
                                                            std::string_view selector) {
    if (selector == "onPromotionButtonPressed") {
        return [this](stage::Ref*, stage::ui::ControlEvent) { onPromotionButtonPressed(); };
    }
    return {};
}

// The first point at which the bound widgets can be used. The queue has to be filled before the
// button is prepared, since the button takes its promotion from it.
void HomeScene::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    updateSizeBackground();
    prepareCrossPromotionQueue();
    prepareCrossPromotionButton();
    schedule([this](float seconds) { updatePromote(seconds); }, "promote", PromoteSeconds);
    // The menu is attached next to its button and so needs the button's parent. Without either,
    // `menu_` stays null and presses of the menu button do nothing more than click and track.
    if (!buttonMenu_ || !buttonMenu_->getParent()) {
        return;
    }
    menu_ = ExpandedMenu::createNode();
    if (menu_) {
        // Above the scene's buttons, not under them: Play Now, the shop and
        // the top row would otherwise draw over the open menu.
        menu_->attachUnder(buttonMenu_, this);
        menu_->restoresBanner_ = true;
    }
}

void HomeScene::onButtonMenuPressed() {
    playClickSound();
    trackButton("Menu button");
    if (!menu_) {
        return;
    }
    // The banner and the open menu exclude each other: opening hides the banner, closing brings it
    // back.
    if (menu_->isShowed()) {
        menu_->hideMenu();
        showBannerOnFirstAds();
    } else {
        menu_->showMenu();
        hideBannerOnAllAds();
    }
}

// Binds a named node of the scene file to its member. False means that the name isn't one of this
// scene's or that the target is another object. A new widget needs both a member and an entry
// here, or its pointer stays null.
bool HomeScene::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    struct ButtonMember {
        const char* name;
        stage::ui::Button* HomeScene::*member;
    };
    static constexpr ButtonMember buttons[] = {
        {"freeChipButton_", &HomeScene::freeChipButton_},
        {"bigFreeChipButton_", &HomeScene::bigFreeChipButton_},
        {"leaderboardButton_", &HomeScene::leaderboardButton_},
        {"buttonPlayCasino_", &HomeScene::buttonPlayCasino_},
        {"buttonShop_", &HomeScene::buttonShop_},
        {"buttonMenu_", &HomeScene::buttonMenu_},
    };
    for (const ButtonMember& each : buttons) {
        if (isMemberNamed(each.name, name)) {
            return bindMember<stage::ui::Button>(this->*each.member, node, name, "HomeScene");
        }
    }
    if (isMemberNamed("crossPromotionBtn_", name)) {
        return bindMember<stage::ui::ControlButton>(crossPromotionBtn_, node, name, "HomeScene");
    }
    if (isMemberNamed("moneyLabel_", name)) {
        return bindMember<stage::ui::Text>(moneyLabel_, node, name, "HomeScene");
    }
    if (isMemberNamed("backgroundSprite_", name)) {
        return bindMember<stage::Sprite>(backgroundSprite_, node, name, "HomeScene");
    }
    if (isMemberNamed("avatarSprite_", name)) {
        return bindMember<stage::Sprite>(avatarSprite_, node, name, "HomeScene");
    }
    if (isMemberNamed("nodeCenter_", name)) {
        return bindMember<stage::Node>(nodeCenter_, node, name, "HomeScene");
    }
    if (isMemberNamed("layerChip_", name)) {
        return bindMember<stage::Node>(layerChip_, node, name, "HomeScene");
    }
    return false;
}

stage::scenefile::ClickHandler HomeScene::resolveClickSelector(stage::Ref* /*target*/,
                                                               std::string_view selector) {
    // Pairs the selector text used in the scene file with a method. The text must match exactly,
    // so renaming a method leaves the button working only while the string stays the same.
    struct Handler {
        const char* selector;
        void (HomeScene::*handler)();
    };
    static constexpr Handler handlers[] = {
        {"onPlayCasinoButtonPressed", &HomeScene::onPlayCasinoButtonPressed},
        {"onFreeChipButtonPressed", &HomeScene::onFreeChipButtonPressed},
        {"onButtonShopPressed", &HomeScene::onButtonShopPressed},
        {"onButtonLeaderboardPressed", &HomeScene::onButtonLeaderboardPressed},
        {"onButtonChipPressed", &HomeScene::onButtonChipPressed},
        {"onDailyRewardButtonPressed", &HomeScene::onDailyRewardButtonPressed},
        {"onButtonMenuPressed", &HomeScene::onButtonMenuPressed},
    };
    for (const Handler& each : handlers) {
        if (selector == each.selector) {
            return parkClickHandler([this, handler = each.handler] { (this->*handler)(); });
        }
    }
    // An empty handler tells the reader that this scene doesn't know the selector.
    return {};
}

} // namespace kartoval
