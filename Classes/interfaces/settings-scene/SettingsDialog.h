#pragma once

// The one place where the user changes the stored preferences: avatar,
// table background, card faces and backs, whether the computer seats show
// how many cards they hold, sound effects, music, language and difficulty.
// Its body is the scene file "settings-dialog/SettingsDialog"; the two
// switches are made in code. The dialog writes data ids (or calls the audio
// service and the language switcher) and repaints only itself: the views
// that show a setting observe its data id on their own.
//
// Every value is read again each time the dialog enters, so nothing
// survives between openings. A stored index without a button (a damaged
// save) shows no indicator rather than a wrong one.

#include "UXBackButtonListener.h"
#include "UXDialog.h"
#include "UXUiWidgetLoader.h"
#include "common/LanguageSwitcher.h"
#include "stage/events/EventListener.h"
#include "stage/scenefile/OwnerHooks.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace stage {
class Sprite;
}
namespace stage::ui {
class Button;
class Text;
} // namespace stage::ui

namespace kartoval {

class MultilingualButton;
class SettingsSwitch;

class SettingsDialog : public ux::dialog::Dialog,
                       public ux::BackButtonListener<SettingsDialog>,
                       public stage::scenefile::NodeLoadedListener,
                       public stage::scenefile::MemberAssigner,
                       public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "settings-dialog/SettingsDialog";
    static constexpr const char* ScreenName = "Settings dialog";
    static constexpr unsigned AvatarCount = 6;
    static constexpr unsigned BackgroundCount = 4;
    static constexpr unsigned HighestDifficulty = 5;
    // The card styles offered, out of StyleCount.
    static constexpr unsigned StyleCount = 2;
    static const std::vector<unsigned>& availableCardStyles();

    // The dialog read from its scene file, or null (logged).
    static SettingsDialog* openNode();
    static SettingsDialog* create();
    SettingsDialog();
    ~SettingsDialog() override;
    bool init() override;
    void onEnter() override;

    // The style after `style` in the cycle of StyleCount styles that is in
    // `available`; `style` itself when none is.
    static unsigned nextCardStyle(unsigned style, const std::vector<unsigned>& available);
    // 1 to 5, then 1 again; anything outside goes to 1.
    static unsigned nextDifficulty(unsigned difficulty);

    // The button handlers: each plays the click first.
    void onChangeAvatarButtonPressed(unsigned index);
    void onChangeBackgroundButtonPressed(unsigned index);
    void onChangeCardFrontStyleButtonPressed();
    void onChangeCardBackStyleButtonPressed();
    void onShowRemainingCardsButtonPressed();
    void onToggleLanguageButtonPressed();
    void onChangeDifficultyButtonPressed();
    void onBackButtonPressed() override;
    void soundSwitchValueChanged();
    void musicSwitchValueChanged();

    // Refreshes; the overloads without an argument read the stored value.
    void updateChangeAvatarButton(unsigned index);
    void updateChangeAvatarButton();
    void updateChangeBackgroundButton(unsigned index);
    void updateChangeBackgroundButton();
    void updateChangeCardFrontStyleButton();
    void updateChangeCardBackStyleButton();
    void updateShowRemainingCardsButton(bool show);
    void updateShowRemainingCardsButton();
    void updateToggleLanguageButton(Language language);
    void updateToggleLanguageButton();
    void updateChangeDifficultyButton(unsigned difficulty);
    void updateChangeDifficultyButton();

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    stage::ui::ControlHandler resolveControlSelector(stage::Ref* target,
                                                     std::string_view selector) override;

    // What the scene file bound, for the host and the tests.
    stage::ui::Button* getChangeAvatarButton(unsigned index) const;
    stage::ui::Button* getChangeBackgroundButton(unsigned index) const;
    stage::ui::Button* getChangeCardFrontStyleButton() const { return changeCardFrontStyleButton_; }
    stage::ui::Button* getChangeCardBackStyleButton() const { return changeCardBackStyleButton_; }
    MultilingualButton* getShowRemainingCardsButton() const { return showRemainingCardsButton_; }
    MultilingualButton* getChangeDifficultyButton() const { return changeDifficultyButton_; }
    stage::ui::Button* getToggleLanguageButton() const { return toggleLanguageButton_; }
    stage::Sprite* getAvatarIndicator() const { return currentAvatarIndicator_.get(); }
    stage::Sprite* getBackgroundIndicator() const { return currentBackgroundIndicator_.get(); }
    stage::ui::Text* getVersionText() const { return textVersion_; }
    SettingsSwitch* getSoundSwitch() const { return soundSwitch_; }
    SettingsSwitch* getMusicSwitch() const { return musicSwitch_; }

    // The names of the sample pictures.
    static std::string cardFrontSampleFrame(unsigned style);
    static std::string cardBackSampleFrame(unsigned style);
    static const char* flagFrame(Language language);
    // The text key of a difficulty: "difficulty_3" for 3.
    static std::string difficultyKey(unsigned difficulty);

private:
    void initSwitchers();
    SettingsSwitch* makeSwitch(stage::Node* parent, bool on, void (SettingsDialog::*changed)());
    // Puts the indicator on the button, or hides it when there is none.
    static void moveIndicator(stage::Sprite* indicator, stage::ui::Button* button);

    std::array<stage::ui::Button*, AvatarCount> changeAvatarButtons_{};
    std::array<stage::ui::Button*, BackgroundCount> changeBackgroundButtons_{};
    stage::ui::Button* changeCardFrontStyleButton_ = nullptr;
    stage::ui::Button* changeCardBackStyleButton_ = nullptr;
    MultilingualButton* showRemainingCardsButton_ = nullptr;
    stage::ui::Button* toggleSoundButton_ = nullptr;
    stage::ui::Button* toggleMusicButton_ = nullptr;
    stage::Node* nodeDifficulty_ = nullptr;
    stage::Node* soundNode_ = nullptr;
    stage::Node* musicNode_ = nullptr;
    stage::ui::Button* toggleLanguageButton_ = nullptr;
    MultilingualButton* changeDifficultyButton_ = nullptr;
    stage::ui::Text* textVersion_ = nullptr;
    // Retained: they move between buttons.
    stage::RefPtr<stage::Sprite> currentAvatarIndicator_;
    stage::RefPtr<stage::Sprite> currentBackgroundIndicator_;
    SettingsSwitch* soundSwitch_ = nullptr;
    SettingsSwitch* musicSwitch_ = nullptr;
};

} // namespace kartoval
