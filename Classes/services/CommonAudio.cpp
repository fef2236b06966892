/*
 * Sits between the game's sound requests and the engine: a play request first checks its stored
 * switch, then maps the id to a file name and hands that to the engine. The music keeps more
 * state, namely the track last asked for and whether music was ever started, from which the switch
 * handler chooses between starting and resuming. The switches are read from the stored data on
 * each request, not cached here.
 */
#include "services/CommonAudio.h"

#include "UXAssert.h"
#include "UXData.h"
#include "components/DataIds.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"
#include "stage/platform/FileUtils.h"

#include <array>
#include <random>

namespace kartoval {

namespace {

// By effect id; id 6 has no file.
constexpr std::array<const char*, 23> kEffectFiles = {
    "button_click.mp3",
    "chia_bai.mp3",
    "win.mp3",
    "thua.mp3",
    "bo_qua.mp3",
    "toi_luot.mp3",
    nullptr,
    "chet_may_ne_con.mp3",
    "chiu_thua_di.mp3",
    "doi_heo_ne.mp3",
    "heo_ne.mp3",
    "tu_quy_ne.mp3",
    "ho_bao_ha_may.mp3",
    "may_ha_buoi.mp3",
    "lau_ba_co_luon.mp3",
    "le_di.mp3",
    "ngon_do_di.mp3",
    "downcards.mp3",
    "downcardshard.mp3",
    "downcardssoft.mp3",
    "dung_lai.mp3",
    "rut_bai_0.mp3",
    "rut_bai_1.mp3",
};

// The deal's sound has variants, one drawn per card.
constexpr std::array<const char*, 1> kDealCardVariants = {"chia_bai.mp3"};

stage::AudioEngine& engine() {
    return stage::AudioEngine::getInstance();
}

} // namespace

CommonAudio::CommonAudio() {
    // The engine gets a sound's bytes by name through this reader, so it is installed before
    // anything is preloaded or played.
    engine().setSoundReader([](const std::string& name) {
        return stage::FileUtils::getInstance().getDataFromFile(name);
    });
    engine().setMusicVolume(InitialMusicVolume);
}

std::optional<std::string> CommonAudio::soundEffectFile(SoundEffect effect) {
    const int id = static_cast<int>(effect);
    // Handled ahead of the table, so this effect's table entry is not used here. With one variant
    // the range is 0 to 0 and the pick is fixed.
    if (effect == SoundEffect::DealCard) {
        std::uniform_int_distribution<std::size_t> pick(0, kDealCardVariants.size() - 1);
        return kDealCardVariants[pick(stage::randomEngine())];
    }
    // The range is tested before the table is read: id 23 is past the end, while id 6 is in range
    // but null, and both give nothing.
    if (id < 0 || id >= static_cast<int>(kEffectFiles.size()) || !kEffectFiles[id]) {
        return std::nullopt;
    }
    return kEffectFiles[id];
}

std::optional<std::string> CommonAudio::backgroundMusicFile(BackgroundMusic music) {
    if (music == BackgroundMusic::Main) {
        return "background.mp3";
    }
    return std::nullopt;
}

bool CommonAudio::isSoundEffectEnabled() const {
    return ux::get<data::SoundEffectsInfo>();
}

void CommonAudio::setSoundEffectEnabled(bool enabled) {
    ux::set<data::SoundEffectsInfo>(enabled);
    if (!enabled) {
        stopAllSoundEffects();
    }
}

void CommonAudio::playSoundEffect(SoundEffect effect) {
    if (!isSoundEffectEnabled()) {
        return;
    }
    const auto file = soundEffectFile(effect);
    if (!file) {
        stage::logAt(stage::LogLevel::Warning, "Audio: sound effect %d has no file; nothing plays",
                     static_cast<int>(effect));
        return;
    }
    // A missing or broken file is logged by the engine and plays nothing.
    engine().playEffect(*file, false, 1.0f);
}

void CommonAudio::playRandomSoundEffectInList(const std::vector<SoundEffect>& effects) {
    // Must leave here, as the remainder below would divide by zero. With three effects, a draw of
    // 7 picks index 1.
    if (effects.empty()) {
        return;
    }
    playSoundEffect(effects[stage::randomEngine()() % effects.size()]);
}

void CommonAudio::stopAllSoundEffects() {
    engine().stopAllEffects();
}

bool CommonAudio::isBackgroundMusicEnabled() const {
    return ux::get<data::MusicInfo>();
}

void CommonAudio::setBackgroundMusicEnabled(bool enabled) {
    // Stored first, because `playBackgroundMusic` below reads the switch again and would return
    // early on the old value.
    ux::set<data::MusicInfo>(enabled);
    if (!enabled) {
        pauseBackgroundMusic();
    } else if (!musicStarted_) {
        playBackgroundMusic(currentMusic_);
    } else {
        resumeBackgroundMusic();
    }
}

void CommonAudio::playBackgroundMusic(BackgroundMusic music) {
    // Remembered even while the music is off, so that switching it on later plays this track.
    currentMusic_ = music;
    if (!isBackgroundMusicEnabled()) {
        return;
    }
    musicStarted_ = true;
    // Music already sounding runs on instead of starting over.
    if (engine().isMusicPlaying()) {
        return;
    }
    const auto file = backgroundMusicFile(music);
    UX_ASSERT(file.has_value());
    engine().setMusicVolume(PlayingMusicVolume);
    engine().playMusic(file.value_or(""), true);
}

void CommonAudio::stopBackgroundMusic() {
    engine().stopMusic();
}

void CommonAudio::pauseBackgroundMusic() {
    engine().pauseMusic();
}

void CommonAudio::resumeBackgroundMusic() {
    engine().resumeMusic();
}

void CommonAudio::pause() {
    // The music can be taken up again by `resume`; the effects are cut off for good.
    pauseBackgroundMusic();
    stopAllSoundEffects();
}

void CommonAudio::resume() {
    // Music the user has switched off stays silent when the app comes back.
    if (isBackgroundMusicEnabled()) {
        resumeBackgroundMusic();
    }
}

void CommonAudio::preloadSoundEffect(const std::string& file) {
    engine().preloadEffect(file);
}

void CommonAudio::preloadBackgroundMusic(const std::string& file) {
    engine().preloadMusic(file);
}

} // namespace kartoval
