#pragma once

// A slide-out panel at the right edge of its host's window that advertises
// four of the maker's other card games in a vertical scroll view. The tab
// ("activeButton") slides it in and out in 0.1 s; a band of light sweeps
// across the tab every 3.5 s. While it is open a dim layer lies behind it
// and a touch anywhere outside its buttons closes it.
//
// The host opens it with openNode() and adds it with its x at the window's
// width (its left edge, so it starts hidden but for the tab). The dim layer
// and the touch listener are made once, with the panel, and live as long as
// it does; the dim layer joins the panel's parent on each entry, one z-order
// below the panel, and leaves it on exit. Main thread only.

#include "UXUiWidgetLoader.h"
#include "stage/base/Ref.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <vector>

namespace stage {
class ColorLayer;
class EventListenerTouchOneByOne;
class Sprite;
} // namespace stage
namespace stage::ui {
class Button;
class ScrollView;
} // namespace stage::ui

namespace kartoval {

class CrossPromotionLayer : public stage::ui::Widget,
                            public stage::scenefile::NodeLoadedListener,
                            public stage::scenefile::MemberAssigner,
                            public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "home-scene/layers/CrossPromotionLayer";
    static constexpr float SlideSeconds = 0.1f;
    static constexpr float SweepSeconds = 1.5f;
    static constexpr float SweepPauseSeconds = 2.0f;
    static constexpr uint8_t DimOpacity = 100;

    // Read from the scene file; null (logged) when it is missing or wrong.
    static CrossPromotionLayer* openNode();
    static CrossPromotionLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void resume() override;

    // From the tab, or from a touch outside the open panel.
    void onActiveButtonPressed();
    // Fills the scroll view: two items a row, the first at the top right.
    void updateItemList(const std::vector<stage::Node*>& items);

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;
    stage::ui::ControlHandler resolveControlSelector(stage::Ref* target,
                                                     std::string_view selector) override;

    bool isOpened() const { return opened_; }
    stage::ui::Button* getActiveButton() const { return activeButton_; }
    stage::ui::ScrollView* getItemContainer() const { return itemContainerWidget_; }
    stage::ColorLayer* getDimLayer() const { return dimLayer_.get(); }
    stage::EventListenerTouchOneByOne* getTouchListener() const { return touchListener_.get(); }
    // The band of light on the tab, once the scene file is read.
    stage::Sprite* getLight() const { return light_; }

private:
    void prepareActiveButton();
    void setupButtons();
    void onSlideEnded();
    void placeDimLayer();

    stage::ui::Button* activeButton_ = nullptr;
    stage::ui::ScrollView* itemContainerWidget_ = nullptr;
    stage::Sprite* arrow_ = nullptr;
    stage::Sprite* light_ = nullptr;
    bool opened_ = false;
    bool entering_ = false;
    stage::RefPtr<stage::EventListenerTouchOneByOne> touchListener_;
    stage::RefPtr<stage::ColorLayer> dimLayer_;
};

} // namespace kartoval
