#include "common/AdsBackground.h"

#include "UXAssert.h"

#include <algorithm>
#include <new>

namespace kartoval {

AdsBackground* AdsBackground::create() {
    auto* widget = new (std::nothrow) AdsBackground();
    if (!widget || !widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

void AdsBackground::setContentSize(const stage::Size& size) {
    Widget::setContentSize(size);
    const stage::Vec2 centre{size.width / 2, size.height / 2};
    if (backgroundSprite_) {
        const stage::Size picture = backgroundSprite_->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            backgroundSprite_->setScaleX(size.width / picture.width);
            backgroundSprite_->setScaleY(size.height / picture.height);
        }
        backgroundSprite_->setPosition(centre);
    }
    if (textSprite_) {
        const stage::Size picture = textSprite_->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            textSprite_->setScale(std::min(size.height / 1.5f / picture.height,
                                           size.width / 1.5f / picture.width));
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
    for (auto* member : {&backgroundSprite_, &textSprite_}) {
        const char* memberName = member == &backgroundSprite_ ? "backgroundSprite_" : "textSprite_";
        if (!stage::scenefile::isMemberNamed(memberName, name)) {
            continue;
        }
        auto* sprite = dynamic_cast<stage::Sprite*>(node);
        UX_ASSERT_MSG(sprite, "AdsBackground::assignMember: the node is not a sprite");
        *member = sprite;
        return sprite != nullptr;
    }
    return false;
}

} // namespace kartoval
