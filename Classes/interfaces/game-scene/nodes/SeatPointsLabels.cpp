/*
 * Puts rising clones of a seat's points template on the seat and clears them again by their shared
 * name.
 */
#include "interfaces/game-scene/nodes/SeatPointsLabels.h"

#include "UXNodeUtils.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"

namespace kartoval {

void addChangedPointsLabel(stage::Node* seat, const PointsLabel* pointsTemplate, long long amount,
                           bool fade, stage::Vec2 offset) {
    if (amount == 0 || !pointsTemplate) {
        return;
    }
    auto* label = dynamic_cast<PointsLabel*>(pointsTemplate->clone());
    if (!label) {
        return;
    }
    label->setVisible(true);
    label->setPoints(amount);
    label->setPosition(label->getPosition() + offset);
    label->setName(ChangedPointsLabelName);
    // With `fade` the clone removes itself after 3 seconds; without it, it stays until
    // removeChangedPointsLabels runs.
    label->runAnimation(3, 15, fade);
    seat->addChild(label);
}

void removeChangedPointsLabels(stage::Node* seat, const PointsLabel* pointsTemplate) {
    ux::doRecursively(seat, [pointsTemplate](stage::Node* node) {
        // The pointer check spares the template even if it carries the clones' name.
        if (node != pointsTemplate && node->getName() == ChangedPointsLabelName) {
            node->removeFromParentAndCleanup(true);
        }
    });
}

} // namespace kartoval
