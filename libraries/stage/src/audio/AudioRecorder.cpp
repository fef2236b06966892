/*
 * Stands in for the real sound output and keeps a list of what was asked of it. Constructing a
 * recorder installs its backend in the AudioEngine, and destroying it puts the previous one back,
 * so nested recorders must go in reverse order of creation. Nothing is read or played, but the
 * music state is tracked so that isMusicPlaying gives a plausible answer.
 */
#include "stage/audio/AudioRecorder.h"

#include "stage/audio/AudioEngine.h"

namespace stage {

class AudioRecorder::Backend final : public AudioBackend {
public:
    using Kind = AudioRequest::Kind;

    void setSoundReader(SoundReader) override {}

    void playMusic(const std::string& file, bool loop) override {
        record({Kind::PlayMusic, file, loop});
        music_ = Music::Playing;
    }
    void stopMusic() override {
        record({Kind::StopMusic});
        music_ = Music::Stopped;
    }
    void pauseMusic() override {
        record({Kind::PauseMusic});
        // As with a real player, pausing stopped music changes nothing, so a later resume cannot
        // start it. The request is recorded either way.
        if (music_ == Music::Playing) {
            music_ = Music::Paused;
        }
    }
    void resumeMusic() override {
        record({Kind::ResumeMusic});
        if (music_ == Music::Paused) {
            music_ = Music::Playing;
        }
    }
    bool isMusicPlaying() const override { return music_ == Music::Playing; }
    void setMusicVolume(float volume) override {
        record({Kind::SetMusicVolume, {}, false, volume});
    }
    void preloadMusic(const std::string& file) override { record({Kind::PreloadMusic, file}); }

    bool playEffect(const std::string& file, bool loop, float volume) override {
        record({Kind::PlayEffect, file, loop, volume});
        return true;
    }
    void stopAllEffects() override { record({Kind::StopAllEffects}); }
    void preloadEffect(const std::string& file) override { record({Kind::PreloadEffect, file}); }

    // Resets the music state without adding a request, and the recorded list survives it.
    void releaseAll() override { music_ = Music::Stopped; }

    std::vector<AudioRequest> requests;

private:
    void record(AudioRequest request) { requests.push_back(std::move(request)); }

    enum class Music { Stopped, Playing, Paused } music_ = Music::Stopped;
};

// previous_ is set by a call that needs backend_, so backend_ must be declared first in the class:
// members are initialised in declaration order.
AudioRecorder::AudioRecorder()
    : backend_(std::make_shared<Backend>()),
      previous_(AudioEngine::getInstance().setBackend(backend_)) {
    // Installing hands over the music volume; that is not a request.
    backend_->requests.clear();
}

AudioRecorder::~AudioRecorder() {
    // The engine also gives the restored backend its current reader and volume, including changes
    // made while recording.
    AudioEngine::getInstance().setBackend(std::move(previous_));
}

// Refers to the live list, so later requests show up in it and clear() empties it. Copy it to keep
// a snapshot.
const std::vector<AudioRequest>& AudioRecorder::requests() const {
    return backend_->requests;
}

// In the order played, with a file listed once for each time it was requested.
std::vector<std::string> AudioRecorder::playedEffects() const {
    std::vector<std::string> files;
    for (const auto& request : backend_->requests) {
        if (request.kind == AudioRequest::Kind::PlayEffect) {
            files.push_back(request.file);
        }
    }
    return files;
}

void AudioRecorder::clear() {
    backend_->requests.clear();
}

} // namespace stage
