/*
 * Shows one seat's total and its points in this game, and follows the controller's events to keep
 * them current. A refresh or a points change of the row's own seat adds the controller's running
 * total to the game's points, writes both labels and runs a short grow and shrink on them. The
 * labels come from the scene file, and a missing one is skipped. The seat number must be set
 * before events arrive, since it picks the points that are read.
 */
#include "interfaces/game-scene/nodes/RankingRow.h"

#include "common/MemberBinding.h"
#include "common/MultilingualLabel.h"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ActiveController.h"
#include "stage/actions/CompositeActions.h"
#include "stage/actions/EaseActions.h"
#include "stage/actions/IntervalActions.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/ui/Text.h"

#include <cmath>
#include <sstream>

namespace kartoval {

namespace {
constexpr const char* ClassName = "RankingRow";

// Reads as 0 without an active controller or for a seat past 3, which also keeps the index within
// the four totals.
float totalOf(engine::SizeType seat) {
    const auto* controller = activeThirteenController();
    return controller && seat < 4 ? controller->getTotalPoints()[seat] : 0.0f;
}
} // namespace

RankingRow* RankingRow::create() {
    return stage::create<RankingRow>();
}

bool RankingRow::init() {
    if (!Node::init()) {
        return false;
    }
    registered_ = false;
    return true;
}

void RankingRow::setProfile(const PlayerProfile& profile) {
    PlayerProtocol::setProfile(profile);
    if (nameLabel_) {
        // An empty name is taken to mean the user and shows the text of the "me" key.
        nameLabel_->setKey(profile.getName().empty() ? std::string("player_name_me")
                                                     : getMultilingualNameKey(profile));
    }
}

void RankingRow::resetPoints() {
    updatePoints(0, 0, false);
}

void RankingRow::flushPoints() {
    if (changedPointsLabel_) {
        changedPointsLabel_->setString(formatChange(0));
    }
}

void RankingRow::setPlayerIndex(engine::SizeType seat) {
    PlayerIndexProtocol::setPlayerIndex(seat);
    if (backgroundSprite_) {
        backgroundSprite_->setVisible(seat == 0);
    }
}

void RankingRow::registerEvents() {
    using namespace engine::thirteen;
    registered_ = true;
    listenerList_->addListener<RefreshListener>(
        [this](const State& state) {
            // The zeros are written without animation and replaced in the same call, so only the
            // real points are highlighted.
            resetPoints();
            showPointsOf(state.getPoints(getPlayerIndex()));
        },
        0);
    listenerList_->addListener<PointsChangedListener>(
        [this](unsigned seat, float points, float /*change*/, const State&) {
            if (seat == getPlayerIndex()) {
                showPointsOf(points);
            }
        },
        0);
}

void RankingRow::unregisterEvents() {
    registered_ = false;
    listenerList_->clear();
}

void RankingRow::showPointsOf(float points) {
    updatePoints(points + totalOf(getPlayerIndex()), points, true);
}

std::string RankingRow::formatChange(float change) {
    // The truncated value picks the sign, but the full change is printed: 3 gives "+3" and 0.5
    // gives "±0.5". For -0.5 no sign is added, as the stream writes the minus itself.
    const auto whole = static_cast<long long>(std::trunc(change));
    std::ostringstream text;
    if (whole > 0) {
        text << '+';
    } else if (change >= 0) {
        text << "\xC2\xB1";
    }
    text << change;
    return text.str();
}

void RankingRow::updatePoints(float total, float change, bool animate) {
    if (totalPointsLabel_) {
        // The total loses its fraction here, while the change keeps it.
        totalPointsLabel_->setString(std::to_string(static_cast<long long>(std::trunc(total))));
    }
    if (changedPointsLabel_) {
        changedPointsLabel_->setString(formatChange(change));
    }
    if (animate) {
        highlight(totalPointsLabel_);
        highlight(changedPointsLabel_);
    }
}

void RankingRow::highlight(stage::ui::Text* text) {
    if (!text) {
        return;
    }
    // A highlight cut short could leave the text enlarged, so the scale goes back to 1 before the
    // new one starts. This stops every action on the label, not just an earlier highlight.
    text->stopAllActions();
    text->setScale(1);
    auto* grow = stage::EaseIn::create(stage::ScaleTo::create(0.3f, 1.5f), 1.5f);
    auto* shrink = stage::EaseIn::create(stage::ScaleTo::create(0.2f, 1.0f), 1.5f);
    text->runAction(stage::Sequence::create({grow, shrink}));
}

void RankingRow::onExit() {
    // Nothing in this class registers again on entering, so a row put back into the scene needs a
    // new registerEvents call.
    if (isRegistered()) {
        unregisterEvents();
    }
    Node::onExit();
}

void RankingRow::onNodeLoaded(stage::Node* /*node*/, stage::scenefile::NodeLoader* /*loader*/) {}

bool RankingRow::assignMember(stage::Ref* target, std::string_view name, stage::Node* node) {
    // Names meant for another target are declined, as are unknown ones below.
    if (target != this) {
        return false;
    }
    using stage::scenefile::isMemberNamed;
    if (isMemberNamed("nameLabel_", name)) {
        return bindMember<MultilingualLabel>(nameLabel_, node, ClassName, name);
    }
    if (isMemberNamed("totalPointsLabel_", name)) {
        return bindMember<stage::ui::Text>(totalPointsLabel_, node, ClassName, name);
    }
    if (isMemberNamed("changedPointsLabel_", name)) {
        return bindMember<stage::ui::Text>(changedPointsLabel_, node, ClassName, name);
    }
    if (isMemberNamed("backgroundSprite_", name)) {
        return bindMember<stage::Scale9Sprite>(backgroundSprite_, node, ClassName, name);
    }
    return false;
}

stage::scenefile::ClickHandler RankingRow::resolveClickSelector(stage::Ref* /*target*/,
                                                                std::string_view /*selector*/) {
    return {};
}

} // namespace kartoval
