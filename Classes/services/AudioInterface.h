#pragma once

// The game's sound: effects by id, the looping background music, and the two
// stored on/off switches (data ids 4 and 10). Main thread only.

#include <string>
#include <vector>

namespace kartoval {

// A sound effect by its number; the voiced lines are named by their words.
enum class SoundEffect : int {
    ButtonClick = 0,
    DealCard = 1,
    Win = 2,
    Lose = 3,
    Pass = 4,
    YourTurn = 5,
    NoSound = 6, // has no file
    ChetMayNeCon = 7,
    ChiuThuaDi = 8,
    DoiHeoNe = 9,
    HeoNe = 10,
    TuQuyNe = 11,
    HoBaoHaMay = 12,
    MayHaBuoi = 13,
    LauBaCoLuon = 14,
    LeDi = 15,
    NgonDoDi = 16,
    DownCards = 17,
    DownCardsHard = 18,
    DownCardsSoft = 19,
    DungLai = 20,
    DrawCard0 = 21,
    DrawCard1 = 22,
};

enum class BackgroundMusic : int {
    Main = 0,
};

class AudioInterface {
public:
    virtual ~AudioInterface() = default;

    virtual bool isSoundEffectEnabled() const = 0;
    // Stores the switch; turning it off also stops the effects now sounding.
    virtual void setSoundEffectEnabled(bool enabled) = 0;
    virtual void playSoundEffect(SoundEffect effect) = 0;
    // Plays one of the list, picked at random; an empty list plays nothing.
    virtual void playRandomSoundEffectInList(const std::vector<SoundEffect>& effects) = 0;
    virtual void stopAllSoundEffects() = 0;

    virtual bool isBackgroundMusicEnabled() const = 0;
    virtual void setBackgroundMusicEnabled(bool enabled) = 0;
    virtual void playBackgroundMusic(BackgroundMusic music) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;

    // The app goes to the background, and comes back.
    virtual void pause() = 0;
    virtual void resume() = 0;

    virtual void preloadSoundEffect(const std::string& file) = 0;
    virtual void preloadBackgroundMusic(const std::string& file) = 0;
};

} // namespace kartoval
