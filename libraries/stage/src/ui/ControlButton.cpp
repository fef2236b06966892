/*
 * A Control whose background, title and title colour can differ by state. looks_ holds one entry
 * per state, and whatever a state does not define is taken from the Normal entry. Changes of look
 * and of state both pass through stateChanged(), which applies the current entry and then calls
 * layOut() to size and place the parts.
 */
#include "stage/ui/ControlButton.h"

#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"

namespace stage::ui {

namespace {
constexpr int BackgroundZOrder = -2;
constexpr int TitleZOrder = -1;
} // namespace

ControlButton* ControlButton::create() {
    return stage::create<ControlButton>();
}

ControlButton* ControlButton::create(Scale9Sprite* normalBackground) {
    return stage::create<ControlButton>(normalBackground);
}

bool ControlButton::init() {
    if (!Control::init()) {
        return false;
    }
    title_ = Label::create();
    if (!title_) {
        return false;
    }
    addProtectedChild(title_, TitleZOrder);
    // Applies the first look now that the label exists; earlier calls of stateChanged() return
    // without doing anything.
    stateChanged();
    return true;
}

bool ControlButton::init(Scale9Sprite* normalBackground) {
    if (!init()) {
        return false;
    }
    setBackgroundSpriteForState(normalBackground, State::Normal);
    return true;
}

const ControlButton::StateLook& ControlButton::lookOf(State state) const {
    return looks_[indexOf(state)];
}

// The old sprite is taken out of the children before the new one goes in. Passing null clears the
// entry, and the state then shows the Normal background again.
void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, State state) {
    StateLook& look = looks_[indexOf(state)];
    if (look.background) {
        removeProtectedChild(look.background);
    }
    look.background = sprite;
    if (sprite) {
        addProtectedChild(sprite, BackgroundZOrder);
    }
    stateChanged();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    setBackgroundSpriteForState(frame ? Scale9Sprite::createWithSpriteFrame(frame) : nullptr,
                                state);
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(State state) const {
    return lookOf(state).background;
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    StateLook& look = looks_[indexOf(state)];
    look.title = title;
    // A separate flag lets an empty string count as a real title instead of falling back to the
    // Normal one.
    look.hasTitle = true;
    stateChanged();
}

// The reference points into looks_, so a later setTitleForState() can change the text behind it.
const std::string& ControlButton::getTitleForState(State state) const {
    const StateLook& look = lookOf(state);
    return look.hasTitle ? look.title : lookOf(State::Normal).title;
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    StateLook& look = looks_[indexOf(state)];
    look.titleColor = color;
    // No colour value could stand for "not set", hence the flag.
    look.hasTitleColor = true;
    stateChanged();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    const StateLook& look = lookOf(state);
    return look.hasTitleColor ? look.titleColor : lookOf(State::Normal).titleColor;
}

void ControlButton::setTitleFontName(const std::string& fontName) {
    title_->setFontFile(fontName);
    // The label's size decides the button's size when there is neither a preferred size nor a
    // Normal background, so a font change needs a new layout.
    layOut();
}

void ControlButton::setTitleFontSize(float size) {
    title_->setFontSize(size);
    layOut();
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    layOut();
}

void ControlButton::stateChanged() {
    if (!title_) {
        return;
    }
    const State state = getState();
    // May end up null when the Normal entry has no background either; the loop then hides nothing
    // that should show and the title stands alone.
    Scale9Sprite* shown =
        lookOf(state).background ? lookOf(state).background : lookOf(State::Normal).background;
    for (const StateLook& look : looks_) {
        if (look.background) {
            look.background->setVisible(look.background == shown);
        }
    }
    title_->setString(getTitleForState(state));
    title_->setTextColor(Color4B(getTitleColorForState(state), 255));
    // This scales the whole button, so a scale set from outside lasts only until the next state
    // change.
    setScale(zoomOnTouchDown_ && state == State::Highlighted ? ZoomScale : 1);
    layOut();
}

void ControlButton::layOut() {
    Size size = preferredSize_;
    // Both sides must be positive for the preferred size to count: 200x0 is treated as not set.
    // Next in line is the Normal background, then the title. The background's original size is
    // used because its content size is overwritten below with the result of the previous layout.
    if (size.width <= 0 || size.height <= 0) {
        const Scale9Sprite* normal = lookOf(State::Normal).background;
        size = normal ? normal->getOriginalSize() : title_->getContentSize();
    }
    setContentSize(size);
    const Vec2 middle(size.width / 2, size.height / 2);
    for (const StateLook& look : looks_) {
        if (look.background) {
            look.background->setContentSize(size);
            look.background->setPosition(middle);
        }
    }
    title_->setPosition(middle);
}

} // namespace stage::ui
