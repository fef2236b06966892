/*
 * An on/off switch that slides a track, carrying the two pictures and the thumb, behind a clipping
 * window. setOn() is where the value changes: it stores the value, moves the track and reports a
 * real change with ValueChanged. A touch released inside the switch flips it with a slide.
 */
#include "stage/ui/ControlSwitch.h"

#include "stage/actions/IntervalActions.h"
#include "stage/render/ClippingNode.h"
#include "stage/render/DrawNode.h"
#include "stage/render/Sprite.h"

namespace stage::ui {

ControlSwitch* ControlSwitch::create(const std::string& maskFile, const std::string& onFile,
                                     const std::string& offFile, const std::string& thumbFile) {
    return create(Sprite::create(maskFile), Sprite::create(onFile), Sprite::create(offFile),
                  Sprite::create(thumbFile));
}

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    return stage::create<ControlSwitch>(mask, on, off, thumb);
}

bool ControlSwitch::init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb) {
    // One missing sprite makes creation fail. The mask sprite only supplies the size; the clipping
    // shape is a plain rectangle drawn below.
    if (!mask || !on || !off || !thumb || !Control::init()) {
        return false;
    }
    const Size size = mask->getContentSize();
    setContentSize(size);
    DrawNode* stencil = DrawNode::create();
    window_ = ClippingNode::create(stencil);
    track_ = Node::create();
    if (!stencil || !window_ || !track_) {
        return false;
    }
    stencil->drawSolidRect(Vec2::zero(), Vec2(size.width, size.height), Color4F(1, 1, 1, 1));
    thumb_ = thumb;
    // The track, from its origin: the on picture, ending under the thumb's
    // centre, then the off picture, starting there.
    const float middleY = size.height / 2;
    on->setAnchorPoint({1, 0.5f});
    off->setAnchorPoint({0, 0.5f});
    thumb->setAnchorPoint(Vec2::anchorMiddle());
    on->setPosition({0, middleY});
    off->setPosition({0, middleY});
    thumb->setPosition({0, middleY});
    track_->addChild(on);
    track_->addChild(off);
    track_->addChild(thumb, 1);
    window_->addChild(track_);
    addProtectedChild(window_);
    // Set directly and not through setOn(), so the starting position causes neither a slide nor an
    // event.
    track_->setPosition({trackX(false), 0});
    return true;
}

// The track's origin is the thumb's centre, which stops half a thumb from either edge. With a
// switch 100 wide and a thumb 30 wide that is 15 for off and 85 for on.
float ControlSwitch::trackX(bool on) const {
    const float thumbHalf = thumb_->getContentSize().width / 2;
    return on ? getContentSize().width - thumbHalf : thumbHalf;
}

void ControlSwitch::setOn(bool on, bool animated) {
    // Compared before on_ is overwritten. Setting the same value again still puts the track in
    // place but sends no event.
    const bool changed = on != on_;
    on_ = on;
    // An earlier slide would otherwise keep pulling the track towards its old target.
    track_->stopActionByTag(SlideActionTag);
    const Vec2 target(trackX(on), 0);
    if (animated) {
        Action* slide = MoveTo::create(SlideDuration, target);
        slide->setTag(SlideActionTag);
        track_->runAction(slide);
    } else {
        track_->setPosition(target);
    }
    if (changed) {
        sendEvent(ControlEvent::ValueChanged);
    }
}

void ControlSwitch::onTouchEnded(Touch* touch, Event* event) {
    const RefPtr<ControlSwitch> keep(this);
    // Tested before the base class runs its handlers, which could move the switch. They hear
    // TouchUpInside before ValueChanged, and may release the switch, hence the reference above.
    const bool inside = hitTest(touch->getLocation());
    Control::onTouchEnded(touch, event);
    if (inside) {
        setOn(!on_, true);
    }
}

} // namespace stage::ui
