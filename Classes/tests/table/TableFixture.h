#pragma once

// What the table's node tests share: the shipped sheets loaded into the
// frame cache at the 1x design (480 x 320), an in-memory stand-in of the
// preferences store answering the stored values, the card pool emptied
// between tests, and synthetic touches through the director.

#include "UXDataHandler.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "resources/HeadlessStage.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace tabletest {

// Answers reads from what was written; stands where the preferences store
// would, at the highest priority.
class StoredValues {
public:
    StoredValues();
    void write(unsigned id, const std::string& value);

private:
    std::map<unsigned, std::string> values_;
    ux::DataHandler handler_;
};

class TableTest : public ::testing::Test {
protected:
    static constexpr float width = 480, height = 320;

    void SetUp() override;
    void TearDown() override;

    stage::Scene* scene() const { return stage_->scene(); }
    // One frame on the virtual clock.
    void frame(float seconds = 1.0f / 60);
    // A finger at a point of the design (y up), through the director.
    void touch(stage::TouchPhase phase, stage::Vec2 point);

    std::unique_ptr<resourcetest::HeadlessStage> stage_;
    std::unique_ptr<StoredValues> stored_;
};

} // namespace tabletest
