/*
 * Keeps a frame size for a view, refuses to initialise when either side is zero or negative, and
 * reports a later resize to the Director only while this is its current view.
 */
#include "stage/platform/HeadlessView.h"

#include "stage/scene/Director.h"

namespace stage {

HeadlessView* HeadlessView::create(const Size& frameSize) {
    return stage::create<HeadlessView>(frameSize);
}

bool HeadlessView::init(const Size& frameSize) {
    frameSize_ = frameSize;
    return frameSize.width > 0 && frameSize.height > 0;
}

void HeadlessView::setFrameSize(const Size& frameSize) {
    frameSize_ = frameSize;
    if (Director::getInstance().getView() == this) {
        Director::getInstance().onFrameSizeChanged();
    }
}

} // namespace stage
