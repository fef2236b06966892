/*
 * Formats signed amounts with dotted thousands and runs the label's rise, which in its fading form
 * ends with the label removing itself.
 */
#include "interfaces/game-scene/nodes/PointsLabel.h"

#include "stage/actions/CompositeActions.h"
#include "stage/actions/InstantActions.h"
#include "stage/actions/IntervalActions.h"

#include <sstream>

namespace kartoval {

PointsLabel* PointsLabel::create() {
    return stage::create<PointsLabel>();
}

std::string PointsLabel::formatPoints(long long points) {
    std::ostringstream text;
    // The locale takes over the new facet and frees it with its last copy, so nothing here deletes
    // it.
    text.imbue(std::locale(std::locale::classic(), new MyNumPunct));
    text << std::showpos << points;
    return text.str();
}

void PointsLabel::setPoints(long long points) {
    setString(formatPoints(points));
}

void PointsLabel::runAnimation(float duration, float rise, bool fade) {
    stage::FiniteTimeAction* move = stage::MoveBy::create(duration, {0, rise});
    if (!fade) {
        runAction(move);
        return;
    }
    // With a duration of 3 the fade waits 2.1 seconds and runs for 0.9, so it ends together with
    // the rise.
    stage::FiniteTimeAction* fading = stage::Sequence::create(
        {stage::DelayTime::create(0.7f * duration), stage::FadeOut::create(0.3f * duration)});
    runAction(stage::Sequence::create(
        {stage::Spawn::create({move, fading}), stage::RemoveSelf::create(true)}));
}

stage::ui::Widget* PointsLabel::makeCloneInstance() const {
    return create();
}

} // namespace kartoval
