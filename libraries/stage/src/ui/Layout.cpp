/*
 * Gives a widget an optional solid background, drawn by a protected child that exists only while
 * the type is not None. The setters store their value and call updateBackground(), which creates,
 * updates or removes that child to match the stored fields. A resize comes in through
 * contentSizeChanged(), which stretches an existing background to the new size.
 */
#include "stage/ui/Layout.h"

#include "stage/render/ColorLayer.h"

#include <climits>

namespace stage::ui {

namespace {
// Below everything the layout holds.
constexpr int BackgroundZOrder = INT_MIN;
} // namespace

Layout* Layout::create() {
    return stage::create<Layout>();
}

bool Layout::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint(Vec2::zero());
    return true;
}

void Layout::setBackgroundColorType(BackgroundColorType type) {
    backgroundType_ = type;
    updateBackground();
}

void Layout::setBackgroundColor(const Color3B& color) {
    backgroundColor_ = color;
    updateBackground();
}

void Layout::setBackgroundColorOpacity(uint8_t opacity) {
    backgroundOpacity_ = opacity;
    updateBackground();
}

void Layout::updateBackground() {
    if (backgroundType_ == BackgroundColorType::None) {
        if (background_) {
            removeProtectedChild(background_);
            background_ = nullptr;
        }
        return;
    }
    if (!background_) {
        background_ = ColorLayer::create();
        // On failure background_ stays null, so the next setter call tries again.
        if (!background_) {
            return;
        }
        addProtectedChild(background_, BackgroundZOrder);
    }
    background_->setContentSize(getContentSize());
    background_->setColor(backgroundColor_);
    background_->setOpacity(backgroundOpacity_);
}

void Layout::contentSizeChanged() {
    Widget::contentSizeChanged();
    if (background_) {
        background_->setContentSize(getContentSize());
    }
}

Widget* Layout::makeCloneInstance() const {
    return Layout::create();
}

void Layout::copyClassProperties(const Widget* source) {
    Widget::copyClassProperties(source);
    if (const auto* layout = dynamic_cast<const Layout*>(source)) {
        // Stored without the setters, so the one call below builds the background with all three
        // values in place.
        backgroundColor_ = layout->backgroundColor_;
        backgroundOpacity_ = layout->backgroundOpacity_;
        setBackgroundColorType(layout->backgroundType_);
    }
}

} // namespace stage::ui
