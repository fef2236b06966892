#pragma once

#include "stage/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

struct Mix_Chunk;
struct SDL_RWops;
struct _Mix_Music;

namespace stage {

// Sound through SDL2_mixer: WAV, OGG and MP3, decoded from the bytes that the
// sound reader gives. The device opens on first use; when it cannot open, the
// backend logs once and stays silent.
class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;

    void setSoundReader(SoundReader reader) override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    void preloadMusic(const std::string& file) override;

    bool playEffect(const std::string& file, bool loop, float volume) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;

    void releaseAll() override;

private:
    // A streamed track reads its bytes while it plays, so they live with it.
    struct Track {
        std::vector<unsigned char> bytes;
        SDL_RWops* source = nullptr;
        _Mix_Music* music = nullptr;
    };

    bool openDevice();
    void closeDevice();
    std::vector<unsigned char> read(const std::string& file, const char* what);
    Track* track(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    int freeChannel();

    SoundReader reader_;
    enum class Device { Closed, Open, Failed } device_ = Device::Closed;
    std::map<std::string, Track> tracks_;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Files that could not be read or decoded: logged once, never retried.
    std::set<std::string> broken_;
    _Mix_Music* currentMusic_ = nullptr;
    int musicVolume_ = 128;
};

} // namespace stage
