/*
 * Shows the stored sound-effects setting as an icon and flips it on a tap. init connects the tap
 * to onPressed, and onEnter reads the setting again, so a change made elsewhere shows the next
 * time the button enters a scene.
 */
#include "common/SoundButton.h"

#include "UXData.h"
#include "common/UiFeedback.h"
#include "components/DataIds.h"
#include "services/ServiceLocator.h"

namespace kartoval {

SoundButton* SoundButton::create() {
    return stage::create<SoundButton>();
}

bool SoundButton::init() {
    if (!Button::init()) {
        return false;
    }
    setClickListener([this](stage::Ref*) { onPressed(); });
    return true;
}

void SoundButton::onEnter() {
    Button::onEnter();
    updateIcon(ux::get<data::SoundEffectsInfo>());
}

void SoundButton::onPressed() {
    playClickSound();
    // Read before the switches change. The music follows the effects: with effects on and music
    // off, a tap turns both off and reports "Disabled".
    const bool wasOn = ux::get<data::SoundEffectsInfo>();
    if (AudioInterface* audio = ServiceLocator::getAudio()) {
        audio->setBackgroundMusicEnabled(!wasOn);
        audio->setSoundEffectEnabled(!wasOn);
    }
    updateIcon(!wasOn);
    ServiceLocator::getAnalytics()->trackEvent("Sound button", wasOn ? "Disabled" : "Enabled", "",
                                               -1.0f);
}

void SoundButton::updateIcon(bool on) {
    // The names are sprite frames, not image files.
    loadTextures(on ? "btn-sound-on.png" : "btn-sound-off.png", "", "",
                 stage::ui::TextureKind::SpriteFrame);
}

} // namespace kartoval
