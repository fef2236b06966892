#pragma once

// The spinning waiting indicator, read from "common/WaitingSprite": each
// time it enters the scene its sprite `waitingRun_` starts afresh one turn
// every 0.6 s, forever. Without the sprite it spins nothing.

#include "UXUiWidgetLoader.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

namespace stage {
class Sprite;
}

namespace kartoval {

class WaitingSprite : public stage::ui::Widget,
                      public stage::scenefile::NodeLoadedListener,
                      public stage::scenefile::MemberAssigner {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "common/WaitingSprite";
    static constexpr float TurnSeconds = 0.6f;

    static WaitingSprite* openNode();
    static WaitingSprite* create();

    void onEnter() override;
    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;

    stage::Sprite* getSpinner() const { return waitingRun_; }

private:
    stage::Sprite* waitingRun_ = nullptr;
};

} // namespace kartoval
