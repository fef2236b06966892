/*
 * Converts lengths by two factors, the dip scale and the pixels per point, and sums rotations or
 * multiplies scales along a node's parents. The length functions get their factors from dipScale
 * and pixelsPerPoint, which reject unusable values; the node functions share walkUp.
 */
#include "common/UnitConversions.h"

#include "services/PlatformAgent.h"
#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"

#include <cmath>

namespace kartoval {
namespace {

// NaN passes the first test, since it differs from 0, and is caught by the second.
bool usable(float factor) {
    return factor != 0.0f && std::isfinite(factor);
}

// The dip scale, or nothing (logged) when it cannot convert.
bool dipScale(float& s) {
    s = PlatformAgent::getInstance().getDipScale();
    if (usable(s)) {
        return true;
    }
    stage::logAt(stage::LogLevel::Warning,
                 "conversions: the dip scale is %g; the length is left as it is", s);
    return false;
}

// Pixels per design point, or nothing (logged) without a usable view.
bool pixelsPerPoint(float& k) {
    const stage::Director& director = stage::Director::getInstance();
    // A window width of 0 gives infinity or NaN, which usable rejects. A frame of 1080 over a
    // window of 720 gives 1.5.
    k = director.getFrameSize().width / director.getWinSize().width;
    if (usable(k)) {
        return true;
    }
    stage::logAt(stage::LogLevel::Warning,
                 "conversions: %g pixels per point; the length is left as it is", k);
    return false;
}

// Calls `step` on the node and its parents, up to the root or before `stop`.
// False when `stop` was given and never met.
template <typename Step>
bool walkUp(const stage::Node* node, const stage::Node* stop, Step step) {
    for (const stage::Node* current = node; current; current = current->getParent()) {
        // Tested before the step, so `stop` itself is left out, and a node equal to `stop` gets no
        // step at all. With a null `stop` this never matches and the walk includes the root.
        if (current == stop) {
            return true;
        }
        step(*current);
    }
    return stop == nullptr;
}

void reportMissingAncestor(const char* function) {
    stage::logAt(stage::LogLevel::Warning,
                 "%s: the ancestor is not on the node's chain; stopped at the root", function);
}

} // namespace

float convertDpToPixel(float dp) {
    float s = 0;
    return dipScale(s) ? s * dp : dp;
}

float convertPixelToDp(float px) {
    float s = 0;
    return dipScale(s) ? px / s : px;
}

float convertPointToPixel(float pt) {
    float k = 0;
    return pixelsPerPoint(k) ? k * pt : pt;
}

float convertPixelToPoint(float px) {
    float k = 0;
    return pixelsPerPoint(k) ? px / k : px;
}

float convertDpToPoint(float dp) {
    float s = 0;
    float k = 0;
    // With s = 3 and k = 1.5, 50 dp become 150 pixels and then 100 points. If either factor fails,
    // the input comes back whole, never half converted.
    return dipScale(s) && pixelsPerPoint(k) ? (s * dp) / k : dp;
}

float convertPointToDp(float pt) {
    float s = 0;
    float k = 0;
    return dipScale(s) && pixelsPerPoint(k) ? (k * pt) / s : pt;
}

float convertToWorldRotation(const stage::Node* node, float rotation) {
    // The sum is not wrapped to one turn: 350 on a node rotated by 20 gives 370.
    walkUp(node, nullptr, [&](const stage::Node& n) { rotation += n.getRotation(); });
    return rotation;
}

float convertToNodeRotation(const stage::Node* node, float rotation) {
    walkUp(node, nullptr, [&](const stage::Node& n) { rotation -= n.getRotation(); });
    return rotation;
}

float convertToAncestorRotation(const stage::Node* node, const stage::Node* ancestor,
                                float rotation) {
    // When the ancestor is missing, every node up to the root has been added, so the result equals
    // the world rotation.
    if (!walkUp(node, ancestor, [&](const stage::Node& n) { rotation += n.getRotation(); })) {
        reportMissingAncestor("convertToAncestorRotation");
    }
    return rotation;
}

float convertToWorldScale(const stage::Node* node, float x) {
    walkUp(node, nullptr, [&](const stage::Node& n) { x *= n.getScale(); });
    return x;
}

float convertToNodeScale(const stage::Node* node, float x) {
    // Kept apart from `x` so that the input can still be returned. For 100 under scales of 0.5 and
    // 0.8 this becomes 200, then 250.
    float divided = x;
    bool zero = false;
    walkUp(node, nullptr, [&](const stage::Node& n) {
        // Once set, the flag stays set for the rest of the walk; it also catches scales that are
        // not finite.
        zero = zero || !usable(n.getScale());
        divided /= n.getScale();
    });
    if (zero) {
        stage::logAt(stage::LogLevel::Warning,
                     "convertToNodeScale: a scale of 0 on the chain; the length is left as it is");
        return x;
    }
    return divided;
}

float convertToAncestorScale(const stage::Node* node, const stage::Node* ancestor, float x) {
    if (!walkUp(node, ancestor, [&](const stage::Node& n) { x *= n.getScale(); })) {
        reportMissingAncestor("convertToAncestorScale");
    }
    return x;
}

} // namespace kartoval
