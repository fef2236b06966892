#pragma once

// Lengths between the three units of the screen: density-independent pixels
// (dp, the phone side's unit), physical pixels and the engine's design
// points; and rotations and scales along a node's chain of parents. The ad
// adapters turn design rectangles into the ad networks' dp sizes and pixel
// positions with them, and the exit dialog its dp bounds into a node's scale.
//
// The factors are read again on every call: the dip scale s (pixels per dp,
// from the platform agent) and the pixels per point k (the view's frame width
// over the window width in design points). All arithmetic is in floats, in
// the order written below. A factor that is 0 or not a finite number (no
// density reported, no view yet) would give infinities: such a conversion
// answers its input unchanged, with a log line. The same holds for a node
// scale of 0 on the chain of `convertToNodeScale`.

namespace stage {
class Node;
}

namespace kartoval {

float convertDpToPixel(float dp);    // s * dp
float convertPixelToDp(float px);    // px / s
float convertPointToPixel(float pt); // k * pt
float convertPixelToPoint(float px); // px / k
float convertDpToPoint(float dp);    // (s * dp) / k
float convertPointToDp(float pt);    // (k * pt) / s

// r plus the rotations (degrees) of the node and of every ancestor.
float convertToWorldRotation(const stage::Node* node, float rotation);
// r minus that sum: a world rotation in the node's frame.
float convertToNodeRotation(const stage::Node* node, float rotation);
// r plus the rotations of the node and its ancestors below `ancestor`. An
// ancestor that is not on the chain is logged and the walk ends at the root.
float convertToAncestorRotation(const stage::Node* node, const stage::Node* ancestor,
                                float rotation);
// x times the (x) scales of the node and of every ancestor.
float convertToWorldScale(const stage::Node* node, float x);
// x divided by those scales: a window length in the node's own units.
float convertToNodeScale(const stage::Node* node, float x);
// x times the scales of the node and its ancestors below `ancestor`.
float convertToAncestorScale(const stage::Node* node, const stage::Node* ancestor, float x);

} // namespace kartoval
