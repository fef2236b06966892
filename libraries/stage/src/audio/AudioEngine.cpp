/*
 * A single front for sound that passes requests on to a replaceable backend. The engine keeps the
 * sound reader and the music volume itself, so that a backend created or installed later receives
 * both. Volumes are limited to 0 to 1 here, before a backend sees them.
 */
#include "stage/audio/AudioEngine.h"

#include "audio/MixerAudioBackend.h"

namespace stage {
namespace {

float clampVolume(float volume) {
    if (!(volume > 0.0f)) { // NaN too
        return 0.0f;
    }
    return volume > 1.0f ? 1.0f : volume;
}

} // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() = default;

// Creates the mixer backend at the first request that needs one, even from a const query such as
// isMusicPlaying.
AudioBackend& AudioEngine::backend() const {
    if (!backend_) {
        backend_ = std::make_shared<MixerAudioBackend>();
        backend_->setSoundReader(reader_);
        backend_->setMusicVolume(musicVolume_);
    }
    return *backend_;
}

// Hands back the old backend so that the caller can restore it later. Null is allowed: the next
// request then creates a fresh mixer backend.
std::shared_ptr<AudioBackend> AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    std::shared_ptr<AudioBackend> previous = std::move(backend_);
    backend_ = std::move(backend);
    if (backend_) {
        backend_->setSoundReader(reader_);
        backend_->setMusicVolume(musicVolume_);
    }
    return previous;
}

void AudioEngine::setSoundReader(SoundReader reader) {
    reader_ = std::move(reader);
    // A reader alone is no reason to create a backend; backend() passes it on when one is made.
    if (backend_) {
        backend_->setSoundReader(reader_);
    }
}

void AudioEngine::playMusic(const std::string& file, bool loop) {
    backend().playMusic(file, loop);
}
void AudioEngine::stopMusic() {
    backend().stopMusic();
}
void AudioEngine::pauseMusic() {
    backend().pauseMusic();
}
void AudioEngine::resumeMusic() {
    backend().resumeMusic();
}
bool AudioEngine::isMusicPlaying() const {
    return backend().isMusicPlaying();
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    backend().setMusicVolume(musicVolume_);
}

void AudioEngine::preloadMusic(const std::string& file) {
    backend().preloadMusic(file);
}

bool AudioEngine::playEffect(const std::string& file, bool loop, float volume) {
    return backend().playEffect(file, loop, clampVolume(volume));
}

void AudioEngine::stopAllEffects() {
    backend().stopAllEffects();
}
void AudioEngine::preloadEffect(const std::string& file) {
    backend().preloadEffect(file);
}
// The backend stays installed after it has released everything, so later requests still reach it.
void AudioEngine::end() {
    backend().releaseAll();
}

} // namespace stage
