/*
 * Shows the stored preferences on the dialog's buttons and switches and changes them on a press.
 * The scene reader binds children by name through assignMember and connects clicks through
 * resolveClickSelector; onNodeLoaded then adds the two switches to their bound parent nodes.
 * Entering the scene repaints the buttons from the stored values. A button handler typically plays
 * the click, stores the new value and repaints its own button, while the switches pass their state
 * to the audio service. Child pointers may be null when the scene file lacks a node, so the
 * refresh methods test them.
 */
#include "interfaces/settings-scene/SettingsDialog.h"

#include "UXButton.h"
#include "UXData.h"
#include "common/DialogBackdrop.h"
#include "common/MultilingualButton.h"
#include "common/SceneBinding.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "common/UiFeedback.h"
#include "components/DataIds.h"
#include "interfaces/settings-scene/SettingsSwitch.h"
#include "services/ServiceLocator.h"
#include "stage/base/Log.h"
#include "stage/render/Sprite.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace kartoval {

namespace {

// The number in "<prefix><n><suffix>" when it is below `count`.
std::optional<unsigned> numberedName(std::string_view name, std::string_view prefix,
                                     std::string_view suffix, unsigned count) {
    // The name must be longer than prefix and suffix together, which demands at least one
    // character between them and stops the two from overlapping. "changeAvatar3Button" has 19
    // characters against 12 + 6, leaving "3".
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return std::nullopt;
    }
    const std::string_view digits =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole middle part must be a number: "3x" stops early and is refused, an overflowing
    // number reports an error, and a value equal to `count` is already too large. With a count of
    // 6, "5" passes and "6" does not. This keeps the result usable as an array index without
    // another test.
    if (error != std::errc() || end != digits.data() + digits.size() || value >= count) {
        return std::nullopt;
    }
    return value;
}

template <typename T, typename Member>
bool bindAs(Member*& member, stage::Node* node, std::string_view name) {
    return bindMember<T>(member, node, name, "SettingsDialog");
}

// Loads the picture as a sprite frame name, not as a file path; an unbound button is ignored.
void setButtonFrame(stage::ui::Button* button, const std::string& frame) {
    if (button) {
        button->loadNormalTexture(frame, stage::ui::TextureKind::SpriteFrame);
    }
}

// Looked up on each use instead of being kept, and tested for null by the switch handlers.
AudioInterface* audio() {
    return ServiceLocator::getAudio();
}

} // namespace

const std::vector<unsigned>& SettingsDialog::availableCardStyles() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. With both styles listed, each press on a card button swaps 0 and 1.
    static const std::vector<unsigned> styles{0, 1};
    return styles;
}

SettingsDialog* SettingsDialog::openNode() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    // The reader creates the dialog through this loader, which is why the root object can receive
    // the member and click names of its own scene file.
    library->registerLoader("SettingsDialog", SceneFileLoader<SettingsDialog>::loader());
    registerMultilingualWidgetLoaders(library);
    registerEngineWidgetLoaders(library);
    return readSceneFileAs<SettingsDialog>(library, SceneFile);
}

SettingsDialog* SettingsDialog::create() {
    return stage::create<SettingsDialog>();
}

SettingsDialog::SettingsDialog() : BackButtonListener(this) {}

SettingsDialog::~SettingsDialog() = default;

bool SettingsDialog::init() {
    // Both base fields are set before Dialog::init, so they already hold their values while the
    // base initialises.
    autoScale_ = false;
    fixedRatio_ = 0.9f;
    if (!Dialog::init()) {
        return false;
    }
    DialogBackdrop::attachTo(this);
    // A tap outside the content closes the dialog (the base's inverted test).
    setTouchEnabled(true);
    return true;
}

// Repaints the buttons from stored values after the base has entered. The two switches are not
// touched here: they get their state when they are made in onNodeLoaded.
void SettingsDialog::onEnter() {
    Dialog::onEnter();
    trackScreen(ScreenName);
    updateChangeAvatarButton();
    updateChangeBackgroundButton();
    updateChangeCardBackStyleButton();
    updateChangeCardFrontStyleButton();
    updateShowRemainingCardsButton();
    updateToggleLanguageButton();
    updateChangeDifficultyButton();
    if (textVersion_) {
        textVersion_->setVisible(false);
    }
}

unsigned SettingsDialog::nextCardStyle(unsigned style, const std::vector<unsigned>& available) {
    // At most one lap of the cycle: a list that offers none of its styles
    // leaves the style as it is.
    for (unsigned step = 1; step <= StyleCount; ++step) {
        // Reducing `style` before adding keeps a huge stored value from overflowing and brings an
        // unknown style into the cycle. Style 1 with {0, 1} gives (1 + 1) % 2 = 0; style 5 counts
        // as 1 and also gives 0. The last step returns to the starting style, so with {1} alone
        // style 1 finds itself again without a warning.
        const unsigned candidate = (style % StyleCount + step) % StyleCount;
        if (std::find(available.begin(), available.end(), candidate) != available.end()) {
            return candidate;
        }
    }
    stage::logAt(stage::LogLevel::Warning, "SettingsDialog: no card style to offer after %u",
                 style);
    return style;
}

unsigned SettingsDialog::nextDifficulty(unsigned difficulty) {
    // 4 gives 5, while 5, 0 and 9 all give 1, so a stored value out of range is back in range
    // after one press.
    return difficulty >= 1 && difficulty < HighestDifficulty ? difficulty + 1 : 1;
}

void SettingsDialog::onChangeAvatarButtonPressed(unsigned index) {
    playClickSound();
    ux::set<data::AvatarInfo>(index);
    // Passes the index on directly, so the indicator moves without reading the stored value back.
    // The background handler works the same way.
    updateChangeAvatarButton(index);
}

void SettingsDialog::onChangeBackgroundButtonPressed(unsigned index) {
    playClickSound();
    ux::set<data::BackgroundInfo>(index);
    updateChangeBackgroundButton(index);
}

void SettingsDialog::onChangeCardFrontStyleButtonPressed() {
    playClickSound();
    ux::set<data::CardFrontStyleInfo>(
        nextCardStyle(ux::get<data::CardFrontStyleInfo>(), availableCardStyles()));
    // The overload without an argument reads back the value just stored, so the write must come
    // first.
    updateChangeCardFrontStyleButton();
}

void SettingsDialog::onChangeCardBackStyleButtonPressed() {
    playClickSound();
    ux::set<data::CardBackStyleInfo>(
        nextCardStyle(ux::get<data::CardBackStyleInfo>(), availableCardStyles()));
    updateChangeCardBackStyleButton();
}

void SettingsDialog::onShowRemainingCardsButtonPressed() {
    playClickSound();
    // The new value is the opposite of the stored one, not of the text on the button, so the two
    // cannot drift apart over several presses.
    const bool show = !ux::get<data::ShowCardCountsInfo>();
    ux::set<data::ShowCardCountsInfo>(show);
    updateShowRemainingCardsButton(show);
}

void SettingsDialog::onToggleLanguageButtonPressed() {
    playClickSound();
    LanguageSwitcher& switcher = LanguageSwitcher::getInstance();
    // Switches between two languages: whatever is current, if it is not Vietnamese, leads to
    // Vietnamese.
    const Language other = switcher.getCurrentLanguage() == Language::Vietnamese
                               ? Language::English
                               : Language::Vietnamese;
    switcher.changeLanguage(other);
    updateToggleLanguageButton(other);
}

void SettingsDialog::onChangeDifficultyButtonPressed() {
    playClickSound();
    const unsigned next = nextDifficulty(ux::get<data::DifficultyInfo>());
    // The same computed value goes to the button and to the store, so the text does not depend on
    // which of the two lines runs first.
    updateChangeDifficultyButton(next);
    ux::set<data::DifficultyInfo>(next);
}

void SettingsDialog::onBackButtonPressed() {
    playClickSound();
    hide();
}

// The click comes first: switching effects off still clicks, switching
// them on does not (they are still off when the click is asked for).
void SettingsDialog::soundSwitchValueChanged() {
    playClickSound();
    // Without an audio service or a switch the change is dropped after the click. The handler
    // writes no data id itself; it only hands the state to the service.
    if (audio() && soundSwitch_) {
        audio()->setSoundEffectEnabled(soundSwitch_->isOn());
    }
}

void SettingsDialog::musicSwitchValueChanged() {
    playClickSound();
    // Same path as the sound switch, but for the background music.
    if (audio() && musicSwitch_) {
        audio()->setBackgroundMusicEnabled(musicSwitch_->isOn());
    }
}

void SettingsDialog::moveIndicator(stage::Sprite* indicator, stage::ui::Button* button) {
    if (!indicator) {
        return;
    }
    // With no button to mark, the indicator is hidden but stays attached to its last parent; a
    // later call with a valid button moves it and shows it again.
    if (!button) {
        indicator->setVisible(false);
        return;
    }
    // A node has one parent at a time, so it must be detached before it is added to the new
    // button. Passing false skips the cleanup, as the sprite is used again at once. The dialog's
    // retained pointer keeps it alive while it has no parent.
    if (indicator->getParent()) {
        indicator->removeFromParentAndCleanup(false);
    }
    button->addChild(indicator);
    indicator->setVisible(true);
}

void SettingsDialog::updateChangeAvatarButton(unsigned index) {
    // An index out of range yields a null button, which makes moveIndicator hide the indicator.
    moveIndicator(currentAvatarIndicator_.get(), getChangeAvatarButton(index));
}

void SettingsDialog::updateChangeAvatarButton() {
    updateChangeAvatarButton(ux::get<data::AvatarInfo>());
}

void SettingsDialog::updateChangeBackgroundButton(unsigned index) {
    moveIndicator(currentBackgroundIndicator_.get(), getChangeBackgroundButton(index));
}

void SettingsDialog::updateChangeBackgroundButton() {
    updateChangeBackgroundButton(ux::get<data::BackgroundInfo>());
}

std::string SettingsDialog::cardFrontSampleFrame(unsigned style) {
    // Only the lowest bit counts, so any number maps to one of the two pictures: 0 and 2 to the
    // first, 1 and 3 to the second.
    return (style & 1) == 0 ? "big-icon-K-1.png" : "classic-icon-K-1.png";
}

std::string SettingsDialog::cardBackSampleFrame(unsigned style) {
    // Style 1 gives "card-back-1.png". Unlike the front sample, the number goes into the name
    // unchecked, so each offered style needs a frame of that name.
    return "card-back-" + std::to_string(style) + ".png";
}

std::string SettingsDialog::difficultyKey(unsigned difficulty) {
    return "difficulty_" + std::to_string(difficulty);
}

const char* SettingsDialog::flagFrame(Language language) {
    // The flag stands for the language given, so the button shows the current language and not the
    // one a press would bring. Anything but English gets the Vietnamese flag.
    return language == Language::English ? "flag-en.png" : "flag-vi.png";
}

void SettingsDialog::updateChangeCardFrontStyleButton() {
    setButtonFrame(changeCardFrontStyleButton_,
                   cardFrontSampleFrame(ux::get<data::CardFrontStyleInfo>()));
}

void SettingsDialog::updateChangeCardBackStyleButton() {
    setButtonFrame(changeCardBackStyleButton_,
                   cardBackSampleFrame(ux::get<data::CardBackStyleInfo>()));
}

void SettingsDialog::updateShowRemainingCardsButton(bool show) {
    if (showRemainingCardsButton_) {
        // Sets a text key rather than finished text, so the wording is left to the multilingual
        // button.
        showRemainingCardsButton_->setKey(show ? "option_on" : "option_off");
    }
}

void SettingsDialog::updateShowRemainingCardsButton() {
    updateShowRemainingCardsButton(ux::get<data::ShowCardCountsInfo>());
}

void SettingsDialog::updateToggleLanguageButton(Language language) {
    setButtonFrame(toggleLanguageButton_, flagFrame(language));
}

void SettingsDialog::updateToggleLanguageButton() {
    updateToggleLanguageButton(LanguageSwitcher::getInstance().getCurrentLanguage());
}

void SettingsDialog::updateChangeDifficultyButton(unsigned difficulty) {
    if (changeDifficultyButton_) {
        // The key comes from the number as it is, so every difficulty from 1 to 5 needs its own
        // text entry.
        changeDifficultyButton_->setKey(difficultyKey(difficulty));
    }
}

void SettingsDialog::updateChangeDifficultyButton() {
    updateChangeDifficultyButton(ux::get<data::DifficultyInfo>());
}

void SettingsDialog::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    // The switches are made here and not in init, because their parent nodes are bound only while
    // the scene file is being read.
    initSwitchers();
    setNormalizedPosition({0.5f, 0.5f});
}

void SettingsDialog::initSwitchers() {
    // Each switch starts from its stored setting and gets its own handler; the result is null when
    // the switch could not be made or placed.
    soundSwitch_ = makeSwitch(soundNode_, ux::get<data::SoundEffectsInfo>(),
                              &SettingsDialog::soundSwitchValueChanged);
    musicSwitch_ = makeSwitch(musicNode_, ux::get<data::MusicInfo>(),
                              &SettingsDialog::musicSwitchValueChanged);
}

// Makes one switch, sets its state and hangs it under `parent`. The member pointer lets the sound
// and music switches share this code while reporting to different handlers.
SettingsSwitch* SettingsDialog::makeSwitch(stage::Node* parent, bool on,
                                           void (SettingsDialog::*changed)()) {
    SettingsSwitch* made = SettingsSwitch::create();
    if (!made) {
        stage::logAt(stage::LogLevel::Error, "SettingsDialog: a switch picture is missing");
        return nullptr;
    }
    // The state is set before the callback is attached, so showing the stored value cannot run the
    // handler, which would play a click and call the audio service.
    made->setOn(on, true);
    made->setToggleCallback([this, changed](SettingsSwitch*) { (this->*changed)(); });
    if (parent) {
        parent->addChild(made);
    } else {
        stage::logAt(stage::LogLevel::Error, "SettingsDialog: a switch has no parent node");
    }
    // A switch without a parent is not returned: nothing in the dialog would keep it alive, and
    // the raw pointer in the field could outlive it.
    return parent ? made : nullptr;
}

bool SettingsDialog::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    using stage::ui::Button;
    // The numbered buttons come first: "changeAvatar0Button" to "changeAvatar5Button" fill the
    // array at that index. A number beyond the count falls through the remaining tests and ends as
    // an unknown name.
    if (const auto index = numberedName(name, "changeAvatar", "Button", AvatarCount)) {
        return bindAs<Button>(changeAvatarButtons_[*index], node, name);
    }
    if (const auto index = numberedName(name, "changeBackground", "Button", BackgroundCount)) {
        return bindAs<Button>(changeBackgroundButtons_[*index], node, name);
    }
    // Pairs a name with the address of its field, so one loop can bind them all. Only plain Button
    // fields fit, since the pointer type must match; the multilingual buttons are bound one by one
    // below.
    struct Entry {
        const char* member;
        stage::ui::Button** button;
    };
    const Entry buttons[] = {
        {"changeCardFrontStyleButton_", &changeCardFrontStyleButton_},
        {"changeCardBackStyleButton_", &changeCardBackStyleButton_},
        {"toggleSoundButton_", &toggleSoundButton_},
        {"toggleMusicButton_", &toggleMusicButton_},
        {"toggleLanguageButton_", &toggleLanguageButton_},
    };
    for (const Entry& entry : buttons) {
        if (isMemberNamed(entry.member, name)) {
            return bindAs<Button>(*entry.button, node, name);
        }
    }
    if (isMemberNamed("showRemainingCardsButton_", name)) {
        return bindAs<MultilingualButton>(showRemainingCardsButton_, node, name);
    }
    if (isMemberNamed("changeDifficultyButton_", name)) {
        return bindAs<MultilingualButton>(changeDifficultyButton_, node, name);
    }
    if (isMemberNamed("nodeDifficulty_", name)) {
        return bindAs<stage::Node>(nodeDifficulty_, node, name);
    }
    if (isMemberNamed("soundNode_", name)) {
        return bindAs<stage::Node>(soundNode_, node, name);
    }
    if (isMemberNamed("musicNode_", name)) {
        return bindAs<stage::Node>(musicNode_, node, name);
    }
    if (isMemberNamed("textVersion_", name)) {
        return bindAs<stage::ui::Text>(textVersion_, node, name);
    }
    // The indicator fields are retaining pointers, while bindAs fills a raw one, so the sprite
    // passes through this local. The result of the binding is ignored and the name counts as
    // handled either way.
    stage::Sprite* sprite = nullptr;
    if (isMemberNamed("currentAvatarIndicator_", name)) {
        bindAs<stage::Sprite>(sprite, node, name);
        currentAvatarIndicator_ = sprite;
        return true;
    }
    if (isMemberNamed("currentBackgroundIndicator_", name)) {
        bindAs<stage::Sprite>(sprite, node, name);
        currentBackgroundIndicator_ = sprite;
        return true;
    }
    return false;
}

stage::scenefile::ClickHandler SettingsDialog::resolveClickSelector(stage::Ref* target,
                                                                    std::string_view selector) {
    if (target != this) {
        return {};
    }
    std::function<void()> handler;
    // "onChangeAvatar2ButtonPressed" becomes a call with index 2. The index is copied into the
    // lambda, because the optional is gone when the press comes.
    if (const auto index = numberedName(selector, "onChangeAvatar", "ButtonPressed", AvatarCount)) {
        handler = [this, i = *index] {
            onChangeAvatarButtonPressed(i);
        };
    } else if (const auto background =
                   numberedName(selector, "onChangeBackground", "ButtonPressed", BackgroundCount)) {
        handler = [this, i = *background] {
            onChangeBackgroundButtonPressed(i);
        };
    } else {
        struct Entry {
            std::string_view selector;
            void (SettingsDialog::*handler)();
        };
        // The handlers without an argument, matched by exact name. A new button of this kind needs
        // its handler listed here, or its click name resolves to nothing.
        static constexpr Entry entries[] = {
            {"onChangeCardFrontStyleButtonPressed",
             &SettingsDialog::onChangeCardFrontStyleButtonPressed},
            {"onChangeCardBackStyleButtonPressed",
             &SettingsDialog::onChangeCardBackStyleButtonPressed},
            {"onShowRemainingCardsButtonPressed",
             &SettingsDialog::onShowRemainingCardsButtonPressed},
            {"onToggleLanguageButtonPressed", &SettingsDialog::onToggleLanguageButtonPressed},
            {"onChangeDifficultyButtonPressed", &SettingsDialog::onChangeDifficultyButtonPressed},
            {"onBackButtonPressed", &SettingsDialog::onBackButtonPressed},
        };
        const auto found = std::find_if(std::begin(entries), std::end(entries),
                                        [&](const Entry& e) { return e.selector == selector; });
        if (found == std::end(entries)) {
            // An unknown name returns an empty handler at once, so only a filled one reaches
            // parkClickHandler.
            return {};
        }
        // Copies the member pointer out of the table entry; calling through it still reaches an
        // override of a virtual handler such as onBackButtonPressed.
        handler = [this, method = found->handler] {
            (this->*method)();
        };
    }
    return parkClickHandler(std::move(handler));
}

stage::ui::ControlHandler SettingsDialog::resolveControlSelector(stage::Ref* /*target*/,
                                                                 std::string_view /*selector*/) {
    // No control events are taken from the scene file: the two switches are made in code and
    // report through the callback set in makeSwitch.
    return {};
}

stage::ui::Button* SettingsDialog::getChangeAvatarButton(unsigned index) const {
    // The range test covers stored values too, which reach this method unchecked: 5 is the last
    // valid index and 6 gives null.
    return index < AvatarCount ? changeAvatarButtons_[index] : nullptr;
}

stage::ui::Button* SettingsDialog::getChangeBackgroundButton(unsigned index) const {
    // Valid from 0 to 3; updateChangeBackgroundButton relies on the null for anything higher.
    return index < BackgroundCount ? changeBackgroundButtons_[index] : nullptr;
}

} // namespace kartoval
