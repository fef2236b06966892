#pragma once

#include "stage/platform/View.h"

namespace stage {

// The host for tests and tools: a frame of a given size in pixels that draws
// nothing.
class HeadlessView : public View {
public:
    static HeadlessView* create(const Size& frameSize);
    bool init(const Size& frameSize);

    Size getFrameSize() const override { return frameSize_; }
    // A resized frame; the director's window size follows.
    void setFrameSize(const Size& frameSize);
    void drawScene(Scene*) override {}

private:
    Size frameSize_;
};

} // namespace stage
