#pragma once

#include "stage/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace stage {

// One request that reached the audio backend.
struct AudioRequest {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PreloadMusic,
        PlayEffect,
        StopAllEffects,
        PreloadEffect,
    };
    AudioRequest(Kind kind, std::string file = {}, bool loop = false, float volume = 0)
        : kind(kind), file(std::move(file)), loop(loop), volume(volume) {}

    Kind kind;
    std::string file; // PlayMusic, PreloadMusic, PlayEffect, PreloadEffect
    bool loop;        // PlayMusic, PlayEffect
    float volume;     // SetMusicVolume, PlayEffect
    bool operator==(const AudioRequest&) const = default;
};

// Takes the audio engine's place while it lives and records every request
// instead of making sound; restores the previous backend when it goes. It
// follows the music state rules of AudioBackend, treats every file as present,
// and starts every effect. For tests.
class AudioRecorder {
public:
    AudioRecorder();
    ~AudioRecorder();
    AudioRecorder(const AudioRecorder&) = delete;
    AudioRecorder& operator=(const AudioRecorder&) = delete;

    const std::vector<AudioRequest>& requests() const;
    // The files of every PlayEffect request, in order.
    std::vector<std::string> playedEffects() const;
    void clear();

private:
    class Backend;
    std::shared_ptr<Backend> backend_;
    std::shared_ptr<AudioBackend> previous_;
};

} // namespace stage
