#pragma once

// A framed placeholder where an advertisement would go: a background picture
// stretched over the whole area and a text picture fitted in its middle at
// two thirds of the limiting side. Both pictures come from the scene file
// ("backgroundSprite", "textSprite") and follow every change of size.

#include "UXUiWidgetLoader.h"
#include "stage/render/Sprite.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

namespace kartoval {

class AdsBackground : public stage::ui::Widget,
                      public stage::scenefile::NodeLoadedListener,
                      public stage::scenefile::MemberAssigner {
public:
    using BaseLoader = ux::UiWidgetLoader;

    static AdsBackground* create();

    void setContentSize(const stage::Size& size) override;
    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;

    stage::Sprite* getBackgroundSprite() const { return backgroundSprite_; }
    stage::Sprite* getTextSprite() const { return textSprite_; }

private:
    // Children of the widget, from its scene file.
    stage::Sprite* backgroundSprite_ = nullptr;
    stage::Sprite* textSprite_ = nullptr;
};

} // namespace kartoval
