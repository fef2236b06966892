/*
 * Fits two bound pictures into the widget each time its size is set. assignMember receives the
 * sprites by name, and onNodeLoaded then repeats the layout with the current size, because a size
 * set before the binding found no sprites to fit.
 */
#include "common/AdsBackground.h"

#include "UXAssert.h"
#include "common/BindMember.h"

#include <algorithm>

namespace kartoval {

AdsBackground* AdsBackground::create() {
    return stage::create<AdsBackground>();
}

void AdsBackground::setContentSize(const stage::Size& size) {
    Widget::setContentSize(size);
    const stage::Vec2 centre{size.width / 2, size.height / 2};
    if (backgroundSprite_) {
        const stage::Size picture = backgroundSprite_->getContentSize();
        // An empty picture keeps its scale, since its size is a divisor here.
        if (picture.width > 0 && picture.height > 0) {
            backgroundSprite_->setScaleX(size.width / picture.width);
            backgroundSprite_->setScaleY(size.height / picture.height);
        }
        backgroundSprite_->setPosition(centre);
    }
    if (textSprite_) {
        const stage::Size picture = textSprite_->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            // In a 300 by 90 area a 100 by 20 picture could grow 3 times by height but 2 times by
            // width; the smaller factor wins and the text is drawn 200 by 40.
            textSprite_->setScale(
                std::min(size.height / 1.5f / picture.height, size.width / 1.5f / picture.width));
        }
        textSprite_->setPosition(centre);
    }
}

void AdsBackground::onNodeLoaded(stage::Node*, stage::scenefile::NodeLoader*) {
    UX_ASSERT_MSG(backgroundSprite_ && textSprite_, "AdsBackground: a picture is not bound");
    setContentSize(getContentSize());
}

bool AdsBackground::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    if (stage::scenefile::isMemberNamed("backgroundSprite_", name)) {
        return bindMember<stage::Sprite>(backgroundSprite_, node, "AdsBackground", name);
    }
    if (stage::scenefile::isMemberNamed("textSprite_", name)) {
        return bindMember<stage::Sprite>(textSprite_, node, "AdsBackground", name);
    }
    return false;
}

} // namespace kartoval
