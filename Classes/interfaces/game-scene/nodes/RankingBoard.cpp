/*
 * Turns points events into row positions. A refresh or a points change reads the four seats'
 * points from the state, adds the controller's running totals, truncates the sums, ranks them and
 * slides the rows to the heights of their ranks. Entering the scene registers the listeners and
 * leaving it clears them. The scene file fills the member slots, and the loaded hook copies them
 * into the list that sorting and row lookup read.
 */
#include "interfaces/game-scene/nodes/RankingBoard.h"

#include "common/MemberBinding.h"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ActiveController.h"
#include "interfaces/game-scene/nodes/RankingRow.h"
#include "stage/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace kartoval {

namespace {
constexpr const char* ClassName = "RankingBoard";
} // namespace

RankingBoard* RankingBoard::create() {
    return stage::create<RankingBoard>();
}

RankingRowProtocol* RankingBoard::getRow(unsigned index) const {
    // Until onNodeLoaded has filled the list, any index throws.
    return rows_.at(index);
}

void RankingBoard::registerEvents() {
    using namespace engine::thirteen;
    registered_ = true;
    listenerList_->addListener<RefreshListener>([this](const State& state) { onPointsOf(state); },
                                                0);
    listenerList_->addListener<PointsChangedListener>(
        [this](unsigned, float, float, const State& state) { onPointsOf(state); }, 0);
}

void RankingBoard::unregisterEvents() {
    registered_ = false;
    listenerList_->clear();
}

void RankingBoard::onPointsOf(const engine::thirteen::State& state) {
    std::array<float, 4> current{};
    for (unsigned seat = 0; seat < current.size(); ++seat) {
        current[seat] = state.getPoints(seat);
    }
    const auto* controller = activeThirteenController();
    // Without an active controller the totals count as zero, and this game's points alone decide
    // the order.
    updatePoints(controller ? controller->getTotalPoints() : std::array<float, 4>{}, current);
}

void RankingBoard::updatePoints(const std::array<float, 4>& totals,
                                const std::array<float, 4>& current) {
    std::array<int, 4> values{};
    for (unsigned seat = 0; seat < values.size(); ++seat) {
        // Truncation goes toward zero: 10.9 and 10.2 both become 10 and tie, and -0.5 becomes 0.
        values[seat] = static_cast<int>(std::trunc(totals[seat] + current[seat]));
    }
    sort(values);
}

std::array<unsigned, 4> RankingBoard::ranksOf(const std::array<int, 4>& values) {
    std::array<std::pair<int, unsigned>, 4> pairs{};
    for (unsigned i = 0; i < pairs.size(); ++i) {
        // The fill runs from seat 3 down to 0, but the comparison settles ties by seat, so this
        // order does not show in the result.
        const unsigned seat = 3 - i;
        pairs[i] = {values[seat], seat};
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // Turns the sorted list round into a rank per seat: values 5, 5, 1, 9 sort to seats 3, 0, 1, 2
    // and give ranks 1, 2, 3, 0.
    std::array<unsigned, 4> ranks{};
    for (unsigned rank = 0; rank < pairs.size(); ++rank) {
        ranks[pairs[rank].second] = rank;
    }
    return ranks;
}

void RankingBoard::sort(const std::array<int, 4>& values) {
    const std::array<unsigned, 4> ranks = ranksOf(values);
    for (RankingRow* row : rows_) {
        if (!row) {
            continue;
        }
        const auto seat = row->getPlayerIndex();
        // Rank 2 stands at -36; a row whose seat number is past 3 goes to height 0.
        const float target = (seat < 4 ? static_cast<float>(ranks[seat]) : 0.0f) * RowStep;
        const stage::Vec2 from = row->getPosition();
        // A new order replaces the move under way, so moves never pile up.
        row->stopActionByTag(RankingRow::MoveActionTag);
        // The time follows from the distance left, so the speed stays the same: one step of 18
        // points takes 0.36 seconds.
        auto* move = stage::MoveTo::create(std::fabs(target - from.y) / RowSpeed, {from.x, target});
        move->setTag(RankingRow::MoveActionTag);
        row->runAction(move);
    }
}

void RankingBoard::onEnter() {
    Widget::onEnter();
    registerEvents();
}

void RankingBoard::onExit() {
    unregisterEvents();
    Widget::onExit();
}

void RankingBoard::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {
    rows_.assign(rowMembers_.begin(), rowMembers_.end());
}

bool RankingBoard::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    if (target != this) {
        return false;
    }
    static constexpr std::array<const char*, 4> Names = {"row0_", "row1_", "row2_", "row3_"};
    for (unsigned i = 0; i < Names.size(); ++i) {
        if (stage::scenefile::isMemberNamed(Names[i], name)) {
            return bindMember<RankingRow>(rowMembers_[i], node, ClassName, name);
        }
    }
    return false;
}

stage::scenefile::ClickHandler RankingBoard::resolveClickSelector(stage::Ref* /*target*/,
                                                                  std::string_view /*selector*/) {
    return {};
}

} // namespace kartoval
