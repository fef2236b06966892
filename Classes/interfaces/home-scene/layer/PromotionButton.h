#pragma once

// One of the maker's other card games in the cross-promotion panel: its
// icon and its title, read from "common/PromotionButton". Pressing it plays
// the click and nothing else.

#include "UXUiWidgetLoader.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <string>

namespace stage {
class Sprite;
}

namespace kartoval {

class MultilingualLabel;

// The promoted titles.
enum class CrossPromotion : int { Zorin = 0, Quilmor = 1, Yulpet = 2, Brex = 3 };

class PromotionButton : public stage::ui::Widget,
                        public stage::scenefile::NodeLoadedListener,
                        public stage::scenefile::MemberAssigner,
                        public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/PromotionButton";

    static PromotionButton* create(const std::string& titleKey, const std::string& iconFrame,
                                   const CrossPromotion& promotion);
    // Read from the scene file; null (logged) when it is missing or wrong.
    static PromotionButton* createNode(const std::string& titleKey, const std::string& iconFrame,
                                       const CrossPromotion& promotion);
    virtual bool initWithParams(const std::string& titleKey, const std::string& iconFrame,
                                const CrossPromotion& promotion);

    void onActionButtonPressed();

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    stage::ui::ControlHandler resolveControlSelector(stage::Ref* target,
                                                     std::string_view selector) override;

    const std::string& getTitleKey() const { return titleKey_; }
    const std::string& getIconFrame() const { return iconFrame_; }
    CrossPromotion getPromotion() const { return promotion_; }
    MultilingualLabel* getTitle() const { return textTitle_; }
    stage::Sprite* getIcon() const { return spriteIcon_; }

private:
    std::string titleKey_;
    std::string iconFrame_;
    CrossPromotion promotion_ = CrossPromotion::Zorin;
    MultilingualLabel* textTitle_ = nullptr;
    stage::Sprite* spriteIcon_ = nullptr;
};

} // namespace kartoval
