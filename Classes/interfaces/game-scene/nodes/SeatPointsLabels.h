#pragma once

// The floating points of a seat: clones of the seat's hidden points-label
// template, named "pointsLabel". The template itself is named apart in the
// scene files and skipped when the labels are cleared, so it outlives them.

#include "stage/math/Geometry.h"

namespace stage {
class Node;
}

namespace kartoval {

class PointsLabel;

constexpr const char* ChangedPointsLabelName = "pointsLabel";

// Adds a rising clone of the template showing the amount to `seat`, moved by
// `offset`; nothing for 0 or without a template.
void addChangedPointsLabel(stage::Node* seat, const PointsLabel* pointsTemplate, long long amount,
                           bool fade, stage::Vec2 offset);
// Removes every clone below `seat`, keeping the template.
void removeChangedPointsLabels(stage::Node* seat, const PointsLabel* pointsTemplate);

} // namespace kartoval
