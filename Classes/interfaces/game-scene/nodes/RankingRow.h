#pragma once

// One seat's line of the ranking board: its name, its total points and this
// game's points, which grow and shrink once when they change. The user's
// row shows its background. Made from the board's scene file
// ("RankingRow").

#include "interfaces/game-scene/nodes/RankingBoardProtocol.h"
#include "stage/scene/Node.h"
#include "stage/scenefile/NodeLoader.h"
#include "stage/scenefile/OwnerHooks.h"

#include <string>

namespace stage {
class Scale9Sprite;
}
namespace stage::ui {
class Text;
}

namespace kartoval {

class MultilingualLabel;

class RankingRow : public stage::Node,
                   public RankingRowProtocol,
                   public stage::scenefile::NodeLoadedListener,
                   public stage::scenefile::MemberAssigner,
                   public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = stage::scenefile::NodeLoader;
    // The tag of the row's own move, so that a new order replaces it.
    static constexpr int MoveActionTag = 0x5241;
    static constexpr int HighlightActionTag = 0x5248;

    static RankingRow* create();
    bool init() override;

    void setProfile(const PlayerProfile& profile) override;
    void resetPoints() override;
    void flushPoints() override;
    void setPlayerIndex(engine::SizeType seat) override;
    void registerEvents() override;
    void unregisterEvents() override;
    bool isRegistered() override { return registered_; }

    void updatePoints(float total, float change, bool animate);
    // The change as the row writes it: "+3", "-2", "±0", "±0.5".
    static std::string formatChange(float change);

    void onExit() override;

    stage::ui::Text* getTotalPointsLabel() const { return totalPointsLabel_; }
    stage::ui::Text* getChangedPointsLabel() const { return changedPointsLabel_; }
    MultilingualLabel* getNameLabel() const { return nameLabel_; }
    stage::Scale9Sprite* getBackgroundSprite() const { return backgroundSprite_; }

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void highlight(stage::ui::Text* text);
    // This game's points of the row's seat, added to the controller's totals.
    void showPointsOf(float points);

    MultilingualLabel* nameLabel_ = nullptr;
    stage::ui::Text* totalPointsLabel_ = nullptr;
    stage::ui::Text* changedPointsLabel_ = nullptr;
    stage::Scale9Sprite* backgroundSprite_ = nullptr;
    bool registered_ = false;
};

} // namespace kartoval
