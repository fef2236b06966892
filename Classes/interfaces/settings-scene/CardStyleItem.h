#pragma once

// One entry of a card-style shop: a sample face (the style's king of
// spades), two sample backs, an action button and a "no ads" badge. Its body
// is the scene file "shop-dialog/CardStyleItem"; the samples are drawn from
// the sheet's frames. No screen of the game opens it yet.

#include "UXUiWidgetLoader.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace stage {
class Sprite;
}
namespace stage::ui {
class Button;
}

namespace kartoval {

class CardStyleItem : public stage::ui::Widget,
                      public stage::scenefile::NodeLoadedListener,
                      public stage::scenefile::MemberAssigner,
                      public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    using ActionCallback = std::function<void(CardStyleItem*)>;
    static constexpr const char* SceneFile = "shop-dialog/CardStyleItem";

    static CardStyleItem* create(const std::string& name, const std::string& frontStylePrefix,
                                 const std::string& backFrame1, const std::string& backFrame2,
                                 bool showNoAdBadge);
    // The item read from its scene file, or null (logged).
    static CardStyleItem* createNode(const std::string& name, const std::string& frontStylePrefix,
                                     const std::string& backFrame1, const std::string& backFrame2,
                                     bool showNoAdBadge);
    bool init() override { return false; }
    virtual bool initWithParams(const std::string& name, const std::string& frontStylePrefix,
                                const std::string& backFrame1, const std::string& backFrame2,
                                bool showNoAdBadge);

    void addActionCallback(ActionCallback callback);
    // The click, then every callback in the order of addition.
    virtual void onActionButtonPressed();
    void buyItem() {}
    void refreshItem() {}

    const std::string& getItemName() const { return itemName_; }
    const std::string& getFrontFrame() const { return frontFrame_; }
    stage::Sprite* getFrontCard() const { return frontCard_; }
    stage::Sprite* getBackCard(unsigned index) const;
    stage::Sprite* getNoAdBadge() const { return noAdSpr_; }
    stage::ui::Button* getActionButton() const { return actionButton_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    std::string itemName_;
    std::string frontFrame_;
    std::string backFrames_[2];
    bool showNoAdBadge_ = false;
    std::vector<ActionCallback> callbacks_;
    stage::Sprite* frontCard_ = nullptr;
    stage::Sprite* backCards_[2] = {nullptr, nullptr};
    stage::ui::Button* actionButton_ = nullptr;
    stage::Sprite* noAdSpr_ = nullptr;
};

} // namespace kartoval
