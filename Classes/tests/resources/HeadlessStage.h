#pragma once

// A director drawing headless at an art package's content scale: a frame of
// the given size in design points, one point being `contentScale` pixels, so
// pictures show exactly as the package's pixels. Tests add nodes to the scene,
// draw, and read the captured frame.

#include "stage/base/Ref.h"
#include "stage/math/Color.h"
#include "stage/math/Geometry.h"
#include "stage/render/Image.h"
#include "stage/render/OffscreenView.h"
#include "stage/scene/Scene.h"

namespace resourcetest {

class HeadlessStage {
public:
    HeadlessStage(stage::Size designSize, float contentScale);
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    bool ready() const { return view_ != nullptr; }
    stage::Scene* scene() const { return scene_.get(); }
    float contentScale() const { return contentScale_; }
    // Runs a frame and returns it as drawn, top row first.
    stage::RefPtr<stage::Image> draw();

private:
    stage::RefPtr<stage::OffscreenView> view_;
    stage::RefPtr<stage::Scene> scene_;
    float contentScale_;
};

// Counts of the pixels of a rectangle (design points, y up) that read as the
// red of the red suits and as the black of the black suits.
struct InkCount {
    int red = 0;
    int black = 0;
};
InkCount inkIn(const stage::Image& frame, float contentScale, const stage::Rect& points);
// The mean colour of a rectangle (design points, y up).
stage::Color4B meanIn(const stage::Image& frame, float contentScale, const stage::Rect& points);

} // namespace resourcetest
