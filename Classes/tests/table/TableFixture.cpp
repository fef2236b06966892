/*
 * Builds the headless stage and the stored values before a test and takes them down after it.
 * Set-up goes from search paths to stage, sprite sheets and stored values, then runs one frame, so
 * a test begins on a stage that has already run. Tear-down empties the card pool while the stage
 * still stands. Values set by a test or by a node share one map, which later reads consult.
 */
#include "TableFixture.h"

#include "resources/ShippedResources.h"
#include "stage/base/Ref.h"
#include "stage/render/SpriteFrameCache.h"

namespace tabletest {

StoredValues::StoredValues() : handler_(0) {
    handler_.setCallback(
        [this](unsigned id, const std::string&, const std::string& value) { values_[id] = value; });
    handler_.setCallback([this](unsigned id, const std::string&, std::string& value) {
        auto found = values_.find(id);
        // An id without a value is declined, and the caller's string stays untouched.
        if (found == values_.end()) {
            return false;
        }
        value = found->second;
        return true;
    });
    // The defaults of the stored values the table's nodes read.
    for (unsigned id : {0u, 1u, 2u}) {
        values_.emplace(id, std::string(1, '0'));
    }
}

void StoredValues::write(unsigned id, const std::string& value) {
    values_[id] = value;
}

void TableTest::SetUp() {
    resourcetest::useGameSearchPaths(resourcetest::packages().front());
    stage_ = std::make_unique<resourcetest::HeadlessStage>(
        stage::Size{width, height}, resourcetest::packages().front().contentScale);
    ASSERT_TRUE(stage_->ready()) << "no EGL surfaceless context";
    for (const resourcetest::SheetFrames& sheet : resourcetest::readManifestSheets()) {
        ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist));
    }
    stored_ = std::make_unique<StoredValues>();
    frame();
}

void TableTest::TearDown() {
    kartoval::CardSprite::purgePool();
    stage_.reset();
    stored_.reset();
}

void TableTest::frame(float seconds) {
    stage::Director::getInstance().runFrame(seconds);
}

void TableTest::touch(stage::TouchPhase phase, stage::Vec2 point) {
    const float scale = stage_->contentScale();
    // Flips y and turns points into pixels: at scale 2, (100, 300) becomes (200, 40).
    stage::Director::getInstance().handleTouch(phase, 0,
                                               {point.x * scale, (height - point.y) * scale});
}

} // namespace tabletest
