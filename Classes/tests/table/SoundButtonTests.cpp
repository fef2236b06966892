// The sound button: one press turns music and effects off or on together,
// shows the matching icon and reports the change.
#include "TableFixture.h"
#include "UXData.h"
#include "common/SoundButton.h"
#include "components/DataIds.h"
#include "services/NullAudio.h"
#include "services/ServiceLocator.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/render/SpriteFrameCache.h"

namespace tabletest {
namespace {

namespace data = kartoval::data;
using Journal = std::vector<std::string>;

// The audio service's switches kept in the stored values, every call noted;
// the click sounds only while effects are on, as the real service does.
class JournalAudio : public kartoval::NullAudio {
public:
    // The journal belongs to the fixture and is shared with the analytics double, so calls to both
    // services land in one list in the order they happen.
    explicit JournalAudio(Journal& journal) : journal_(journal) {}
    // Read from the stored values at every call and not kept here, so a value the test writes
    // directly is seen at once.
    bool isSoundEffectEnabled() const override { return ux::get<data::SoundEffectsInfo>(); }
    void setSoundEffectEnabled(bool on) override {
        ux::set<data::SoundEffectsInfo>(on);
        journal_.push_back(on ? "effects on" : "effects off");
    }
    void playSoundEffect(kartoval::SoundEffect effect) override {
        // Whether a click is noted depends on the switch at the moment of the call, which lets the
        // journal show if the click came before or after the switching.
        if (isSoundEffectEnabled()) {
            journal_.push_back("effect " + std::to_string(static_cast<int>(effect)));
        }
    }
    bool isBackgroundMusicEnabled() const override { return ux::get<data::MusicInfo>(); }
    void setBackgroundMusicEnabled(bool on) override {
        ux::set<data::MusicInfo>(on);
        journal_.push_back(on ? "music on" : "music off");
    }

private:
    Journal& journal_;
};

// Notes events alone; the other reports are accepted and dropped.
class JournalAnalytics : public kartoval::AnalyticsInterface {
public:
    explicit JournalAnalytics(Journal& journal) : journal_(journal) {}
    void trackScreen(const std::string&) const override {}
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label, float value) const override {
        // The parts are joined with slashes and the value is cut to a whole number, so an empty
        // label leaves two slashes in a row, as in "Sound button/Disabled//-1".
        journal_.push_back(category + "/" + action + "/" + label + "/" +
                           std::to_string(static_cast<int>(value)));
    }
    void trackEcommerce(const std::string&, const std::string&, const std::string&, float,
                        bool) const override {}
    void trackGameStart(const std::string&, const std::string&) const override {}
    void trackGameEnd(const std::string&, const std::string&, int) const override {}

private:
    Journal& journal_;
};

class SoundButtonTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // The base set-up has to come first, since this service's switches are answered by the
        // stored values it creates.
        kartoval::ServiceLocator::registerAudio(std::make_unique<JournalAudio>(journal));
        kartoval::ServiceLocator::registerAnalytics(std::make_unique<JournalAnalytics>(journal));
    }
    void TearDown() override {
        // The services go before the base class drops the stored values they read, and before the
        // journal they refer to is destroyed with the fixture.
        kartoval::ServiceLocator::deregisterAudio();
        kartoval::ServiceLocator::deregisterAnalytics();
        TableTest::TearDown();
    }
    // The button's picture is the frame of that name.
    static bool shows(kartoval::SoundButton* button, const char* frame) {
        const stage::SpriteFrame* expected =
            stage::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
        const stage::SpriteFrame* shown =
            button->getNormalRenderer() ? button->getNormalRenderer()->getSpriteFrame() : nullptr;
        // Both texture and rectangle must match, as frames of two different sheets may have equal
        // rectangles. A missing frame or renderer counts as not shown.
        return expected && shown && shown->getTexture() == expected->getTexture() &&
               shown->getRectInPixels() == expected->getRectInPixels();
    }
    Journal journal;
};

TEST_F(SoundButtonTest, APressTurnsBothOffThenBothOn) {
    // Written before the button is made, because its first icon is checked without any press.
    stored_->write(data::SoundEffects, "1");
    stored_->write(data::Music, "1");
    kartoval::SoundButton* button = kartoval::SoundButton::create();
    scene()->addChild(button);
    EXPECT_TRUE(shows(button, "btn-sound-on.png"));
    button->onPressed();
    // The click comes first, while effects are still on; played after the switching it would be
    // missing from the journal. Music is switched before effects, and the event is reported last.
    EXPECT_EQ(journal,
              (Journal{"effect 0", "music off", "effects off", "Sound button/Disabled//-1"}));
    EXPECT_TRUE(shows(button, "btn-sound-off.png"));
    // Emptied so that the second press is compared by itself.
    journal.clear();
    button->onPressed();
    // With effects off the click is silent.
    EXPECT_EQ(journal, (Journal{"music on", "effects on", "Sound button/Enabled//-1"}));
    EXPECT_TRUE(shows(button, "btn-sound-on.png"));
}

// With the two switches apart, the effects switch decides both the icon and the direction of the
// press. Flipping each switch separately would turn the music off here, whereas one press must
// leave both on and the next both off.
TEST_F(SoundButtonTest, EffectsOffWithMusicOnTurnsBothOn) {
    stored_->write(data::SoundEffects, "0");
    stored_->write(data::Music, "1");
    kartoval::SoundButton* button = kartoval::SoundButton::create();
    scene()->addChild(button);
    EXPECT_TRUE(shows(button, "btn-sound-off.png"));
    button->onPressed();
    EXPECT_TRUE(ux::get<data::MusicInfo>());
    EXPECT_TRUE(ux::get<data::SoundEffectsInfo>());
    button->onPressed();
    EXPECT_FALSE(ux::get<data::MusicInfo>());
    EXPECT_FALSE(ux::get<data::SoundEffectsInfo>());
}

} // namespace
} // namespace tabletest
