/*
 * Plays music and effects through SDL_mixer. A play or preload request opens the device if needed,
 * then looks the file up in a cache, which reads and decodes it on a miss. Music is streamed from
 * bytes kept in memory, while effects are decoded whole and each playing one takes a channel.
 * Files that fail are remembered in broken_ and skipped. Closing the device frees both caches and
 * forgets the failures, so the next request starts afresh.
 */
#include "audio/MixerAudioBackend.h"

#include "stage/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <exception>
#include <filesystem>
#include <fstream>

namespace stage {
namespace {

constexpr int kFirstChannelCount = 16;
// A deal starts 52 short effects 10 ms apart; this leaves room for several.
constexpr int kMaxChannelCount = 256;

int mixerVolume(float volume) {
    return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f);
}

// Empty for anything that is not a readable regular file (a folder, say).
std::vector<unsigned char> readFile(const std::string& path) {
    // With an error code the file system calls report a missing file instead of throwing.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || !std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    std::vector<unsigned char> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return {};
    }
    return bytes;
}

} // namespace

MixerAudioBackend::MixerAudioBackend() : reader_(readFile) {}

MixerAudioBackend::~MixerAudioBackend() {
    closeDevice();
}

void MixerAudioBackend::setSoundReader(SoundReader reader) {
    // An empty reader brings back plain file reading, so reader_ can always be called.
    reader_ = reader ? std::move(reader) : SoundReader(readFile);
}

bool MixerAudioBackend::openDevice() {
    if (device_ != Device::Closed) {
        return device_ == Device::Open;
    }
    // Set before the attempt, so that each early return below leaves the state at Failed. Later
    // requests then give up at once, without trying or logging again, until closeDevice resets the
    // state.
    device_ = Device::Failed;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logAt(LogLevel::Error, "audio: no audio driver (%s); playing nothing", SDL_GetError());
        return false;
    }
    const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
    // A missing decoder is no reason to give up, since other formats can still play.
    if ((Mix_Init(wanted) & wanted) != wanted) {
        logAt(LogLevel::Warning, "audio: some decoders are missing (%s)", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logAt(LogLevel::Error, "audio: cannot open the device (%s); playing nothing",
              Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kFirstChannelCount);
    // Applies a volume that was set while the device was closed.
    Mix_VolumeMusic(musicVolume_);
    device_ = Device::Open;
    return true;
}

// The order matters: playback halts before any sound data is freed, each music object goes before
// the source it streams from, and the library shuts down last. With no open device only the
// bookkeeping is reset, which also allows another try after a failure.
void MixerAudioBackend::closeDevice() {
    if (device_ == Device::Open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [file, chunk] : chunks_) {
            Mix_FreeChunk(chunk);
        }
        for (auto& [file, track] : tracks_) {
            Mix_FreeMusic(track.music);
            SDL_RWclose(track.source);
        }
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    chunks_.clear();
    tracks_.clear();
    broken_.clear();
    currentMusic_ = nullptr;
    device_ = Device::Closed;
}

void MixerAudioBackend::releaseAll() {
    closeDevice();
}

// A reader that throws a standard exception and one that returns nothing end the same way: an
// empty result and the file marked as broken.
std::vector<unsigned char> MixerAudioBackend::read(const std::string& file, const char* what) {
    std::vector<unsigned char> bytes;
    try {
        bytes = reader_(file);
    } catch (const std::exception& error) {
        logAt(LogLevel::Error, "audio: reading \"%s\" failed: %s", file.c_str(), error.what());
    }
    if (bytes.empty()) {
        logAt(LogLevel::Error, "audio: cannot read %s \"%s\"; playing nothing", what, file.c_str());
        broken_.insert(file);
    }
    return bytes;
}

// Null means the file is unusable. Otherwise the pointer stays valid until closeDevice clears the
// map.
MixerAudioBackend::Track* MixerAudioBackend::track(const std::string& file) {
    if (auto found = tracks_.find(file); found != tracks_.end()) {
        return &found->second;
    }
    if (broken_.count(file)) {
        return nullptr;
    }
    Track track{read(file, "music"), nullptr};
    if (track.bytes.empty()) {
        return nullptr;
    }
    // SDL_mixer does not always close the source of a failed load, so we
    // own it: the track streams from it while it lives.
    track.source = SDL_RWFromConstMem(track.bytes.data(), static_cast<int>(track.bytes.size()));
    track.music = Mix_LoadMUS_RW(track.source, 0);
    if (!track.music) {
        logAt(LogLevel::Error, "audio: cannot decode music \"%s\" (%s); playing nothing",
              file.c_str(), Mix_GetError());
        SDL_RWclose(track.source);
        broken_.insert(file);
        return nullptr;
    }
    // The map node never moves, so the bytes the stream reads stay put.
    return &tracks_.emplace(file, std::move(track)).first->second;
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& file) {
    if (auto found = chunks_.find(file); found != chunks_.end()) {
        return found->second;
    }
    if (broken_.count(file)) {
        return nullptr;
    }
    const std::vector<unsigned char> bytes = read(file, "sound");
    if (bytes.empty()) {
        return nullptr;
    }
    // Effects are decoded whole, so the bytes can go once loaded.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 leaves the source open, so it is closed exactly once below, whether or not decoding
    // worked.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (!chunk) {
        logAt(LogLevel::Error, "audio: cannot decode sound \"%s\" (%s); playing nothing",
              file.c_str(), Mix_GetError());
        broken_.insert(file);
        return nullptr;
    }
    chunks_.emplace(file, chunk);
    return chunk;
}

void MixerAudioBackend::playMusic(const std::string& file, bool loop) {
    if (!openDevice()) {
        return;
    }
    // Looked up before the old music is halted, so an unreadable file leaves the current music
    // playing.
    Track* found = track(file);
    if (!found) {
        return;
    }
    Mix_HaltMusic();
    Mix_VolumeMusic(musicVolume_);
    // Here -1 repeats without end and 0 plays the track once.
    if (Mix_PlayMusic(found->music, loop ? -1 : 0) != 0) {
        logAt(LogLevel::Error, "audio: cannot play music \"%s\" (%s)", file.c_str(),
              Mix_GetError());
        return;
    }
    currentMusic_ = found->music;
}

void MixerAudioBackend::stopMusic() {
    // Stopping never opens the device, as nothing can be playing while it is closed.
    if (device_ == Device::Open) {
        Mix_HaltMusic();
    }
}

void MixerAudioBackend::pauseMusic() {
    if (device_ == Device::Open && Mix_PlayingMusic()) {
        Mix_PauseMusic();
    }
}

void MixerAudioBackend::resumeMusic() {
    if (device_ == Device::Open && Mix_PausedMusic()) {
        Mix_ResumeMusic();
    }
}

bool MixerAudioBackend::isMusicPlaying() const {
    // SDL_mixer still counts paused music as playing, hence the second check.
    return device_ == Device::Open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    musicVolume_ = mixerVolume(volume);
    if (device_ == Device::Open) {
        Mix_VolumeMusic(musicVolume_);
    }
}

void MixerAudioBackend::preloadMusic(const std::string& file) {
    if (openDevice()) {
        track(file);
    }
}

// Finds a silent channel or makes more. Passing -1 only asks for the count. If all 16 are busy,
// the number doubles to 32 and channel 16, the first new one, is returned. At 256 busy channels
// the result is -1.
int MixerAudioBackend::freeChannel() {
    const int count = Mix_AllocateChannels(-1);
    for (int channel = 0; channel < count; ++channel) {
        if (!Mix_Playing(channel)) {
            return channel;
        }
    }
    if (count >= kMaxChannelCount) {
        return -1;
    }
    Mix_AllocateChannels(std::min(count * 2, kMaxChannelCount));
    return count;
}

bool MixerAudioBackend::playEffect(const std::string& file, bool loop, float volume) {
    if (!openDevice()) {
        return false;
    }
    Mix_Chunk* sound = chunk(file);
    if (!sound) {
        return false;
    }
    // Only this thread starts channels, so a silent channel stays free until
    // it is used here; its volume is set before it sounds.
    const int channel = freeChannel();
    if (channel < 0) {
        logAt(LogLevel::Warning, "audio: all %d channels busy; \"%s\" skipped", kMaxChannelCount,
              file.c_str());
        return false;
    }
    Mix_Volume(channel, mixerVolume(volume));
    // A looping effect holds its channel until stopAllEffects or until the device closes.
    if (Mix_PlayChannel(channel, sound, loop ? -1 : 0) < 0) {
        logAt(LogLevel::Error, "audio: cannot play \"%s\" (%s)", file.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void MixerAudioBackend::stopAllEffects() {
    if (device_ == Device::Open) {
        Mix_HaltChannel(-1);
    }
}

// Opens the device too, because decoding converts the sound to the device's format.
void MixerAudioBackend::preloadEffect(const std::string& file) {
    if (openDevice()) {
        chunk(file);
    }
}

} // namespace stage
