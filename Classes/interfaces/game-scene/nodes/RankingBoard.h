#pragma once

// The score-mode table of the four seats, one row per seat, kept in order
// of the total (the controller's running totals plus this game's points):
// the leader's row stands at height 0 and each next one 18 points lower.
// Made from "game-scene/RankingBoard" ("RankingBoard", rows "row0" to
// "row3"); it listens to the points changes while it is in the scene.

#include "UXUiWidgetLoader.h"
#include "interfaces/game-scene/nodes/RankingBoardProtocol.h"
#include "stage/scenefile/OwnerHooks.h"
#include "stage/ui/Widget.h"

#include <vector>

namespace engine::thirteen {
class State;
}

namespace kartoval {

class RankingRow;

class RankingBoard : public stage::ui::Widget,
                     public engine::thirteen::ControllerListener,
                     public RankingBoardProtocol,
                     public stage::scenefile::NodeLoadedListener,
                     public stage::scenefile::MemberAssigner,
                     public stage::scenefile::SelectorResolver {
public:
    using BaseLoader = ux::UiWidgetLoader;
    static constexpr const char* SceneFile = "game-scene/RankingBoard";
    static constexpr float RowStep = -18;
    // Points per second of a row's move.
    static constexpr float RowSpeed = 50;

    static RankingBoard* create();

    RankingRowProtocol* getRow(unsigned index) const override;
    void registerEvents() override;
    void unregisterEvents() override;
    bool isRegistered() override { return registered_; }
    void updatePoints(const std::array<float, 4>& totals,
                      const std::array<float, 4>& current) override;
    // The rank (0 first) of every seat for these values: greater first,
    // ties to the lower seat.
    static std::array<unsigned, 4> ranksOf(const std::array<int, 4>& values);

    void onEnter() override;
    void onExit() override;

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    stage::scenefile::ClickHandler resolveClickSelector(stage::Ref* target,
                                                        std::string_view selector) override;

private:
    void sort(const std::array<int, 4>& values);
    void onPointsOf(const engine::thirteen::State& state);

    std::array<RankingRow*, 4> rowMembers_{};
    std::vector<RankingRow*> rows_;
    bool registered_ = false;
};

} // namespace kartoval
