#pragma once

// The small pictures a seat shows when the game moves it: each emotion has a
// picture (a sprite frame of the loaded sheets) and a mood point from -2
// (angry) to +2 (delighted). The registry of nineteen is filled once at load
// time and never changes; a seat picks one at random for its mood.

#include <string>

namespace kartoval {

class Emotion {
public:
    Emotion(unsigned int id, std::string textureName, signed char emotionPoint);
    virtual ~Emotion() = default;
    Emotion(const Emotion&) = delete;
    Emotion& operator=(const Emotion&) = delete;

    // The emotion's place in the registry.
    virtual unsigned int getId() const { return id_; }
    virtual const std::string& getTextureName() const { return textureName_; }
    virtual signed char getEmotionPoint() const { return emotionPoint_; }

private:
    unsigned int id_;
    std::string textureName_;
    signed char emotionPoint_;
};

// Appends a new emotion to the registry, whose id is the registry's length
// before, and returns it; the registry owns it until exit.
const Emotion* make_emotion(const std::string& textureName, signed char point);

namespace emotions {

extern const Emotion* const Ahhh;
extern const Emotion* const Angry;
extern const Emotion* const ChongMat;
extern const Emotion* const Cry;
extern const Emotion* const Cry_2;
extern const Emotion* const Cry_3;
extern const Emotion* const GG;
extern const Emotion* const Hehe;
extern const Emotion* const Hehe_2;
extern const Emotion* const Hehe_3;
extern const Emotion* const Killyou;
extern const Emotion* const Killyou_2;
extern const Emotion* const Oops;
extern const Emotion* const Pokerface;
extern const Emotion* const Pudency;
extern const Emotion* const Sad;
extern const Emotion* const Sleepy;
extern const Emotion* const Stick;
extern const Emotion* const Sweat;

// The number of emotions in the registry.
unsigned int getEmotionCount();
// The emotion with that id, or null past the end.
const Emotion* getEmotion(unsigned int id);

// One emotion of the point, clamped to -2..2, drawn uniformly from the
// registry's emotions of that point with the shared random generator.
const Emotion* getRandomEmotion(signed char point);

} // namespace emotions
} // namespace kartoval
