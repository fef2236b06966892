/*
 * Lets tests run the seat adapter with no table on screen. One class stands in for the stored
 * values by registering callbacks with the data handler, and the other is a scene node that
 * implements the seat's display calls by recording their arguments. A test puts values in,
 * triggers a change or an event, and then compares the recorded lists.
 */
#pragma once

// Seats without a screen for the adapter and pacing tests: stored values kept
// in memory by a data handler of the tests' own, and a seat node that
// records what the adapter asks of it and, when told to, thinks on its turns.

#include "ControllerTable.hpp"
#include "UXDataHandler.h"
#include "adapter/CardPlayer.h"
#include "engine/thirteen/StateEvents.hpp"
#include "stage/base/Ref.h"
#include "stage/scene/Node.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gametest {

using test::playableHands;

// Answers every read it holds and keeps every write, at the persisting
// store's priority.
class MemoryValues {
public:
    // The callbacks hold this object's address, so it must stay where it was constructed. The map
    // is declared before the handler and therefore outlives it.
    MemoryValues() : handler_(0) {
        handler_.setCallback(ux::DataHandler::SaveCallback(
            [this](unsigned id, const std::string& key, const std::string& value) {
                values_[{id, key}] = value;
            }));
        handler_.setCallback(ux::DataHandler::LoadCallback(
            [this](unsigned id, const std::string& key, std::string& value) {
                const auto found = values_.find({id, key});
                if (found == values_.end()) {
                    // False reports that nothing is held under this id and key, and the caller's
                    // value is left untouched.
                    return false;
                }
                value = found->second;
                return true;
            }));
    }

    // Writes straight into the map without passing through the handler's save callback.
    void put(unsigned id, const std::string& value, const std::string& key = {}) {
        values_[{id, key}] = value;
    }
    // A missing value and a stored empty one look the same here.
    std::string text(unsigned id, const std::string& key = {}) const {
        const auto found = values_.find({id, key});
        return found == values_.end() ? std::string() : found->second;
    }

private:
    std::map<std::pair<unsigned, std::string>, std::string> values_;
    ux::DataHandler handler_;
};

// A seat node: the adapter under test with every display call recorded.
class TestSeat : public stage::Node, public kartoval::CardPlayer {
public:
    static TestSeat* create(unsigned int seat, engine::thirteen::PointMode mode) {
        auto* node = new TestSeat();
        node->init();
        // The pool holds the first reference, so a caller that needs the seat after the pool is
        // cleared must keep it in a RefPtr.
        node->autorelease();
        node->setPlayerIndex(seat);
        node->setPointMode(mode);
        node->container_ = stage::Node::create();
        node->addChild(node->container_.get());
        return node;
    }

    // The listeners capture this object, so they must be gone before it is.
    ~TestSeat() override { unregisterEvents(); }

    struct Shown {
        long long amount;
        bool gameGoesOn;
        bool operator==(const Shown&) const = default;
    };

    // Thinks on every turn event of its seat.
    bool thinksOnItsTurns = false;
    std::vector<long long> balances;
    std::vector<Shown> shown;
    // Mutable because the call that records a mood is const.
    mutable std::vector<int> moods;
    int turnsHeard = 0;

    void setProfile(const kartoval::PlayerProfile& profile) override {
        PlayerProtocol::setProfile(profile);
    }
    void show() override {}
    void hide() override {}
    void setMoney(long long balance) override { balances.push_back(balance); }
    void showEmotion(signed char point) const override {
        moods.push_back(point);
        // The adapter's own handling runs after the recording, so the mood listed is the value as
        // it was asked for.
        CardPlayer::showEmotion(point);
    }
    void setDebugEnabled(bool) override {}
    void registerEvents() override {
        using namespace engine::thirteen;
        using engine::core::CardCollection;
        // Passes the event on for whichever seat it names; telling its own seat from the others is
        // left to the adapter.
        listenerList_->addListener<PointsChangedListener>(
            [this](unsigned seat, float points, float change, const State&) {
                onPointsChanged(seat, points, change);
            },
            0);
        // A turn is announced by either of two events, the opening of a round or the next turn
        // within it, and both lead to the same handler.
        listenerList_->addListener<RoundOpeningListener>(
            [this](unsigned seat, const CardCollection&) { onTurn(seat); }, 0);
        listenerList_->addListener<NextTurnListener>(
            [this](unsigned seat, bool, const CardCollection&, const CardCollection&) {
                onTurn(seat);
            },
            0);
        setRegistered(true);
    }
    stage::Vec2 getDealingPosition() const override { return {}; }
    stage::Node* getEmotionContainer() const override { return container_.get(); }
    void showChangedPoints(long long amount, bool gameGoesOn) override {
        shown.push_back({amount, gameGoesOn});
    }
    void onDealingCardStarted() override {}
    void onDealingCardFinished() override {}
    void onCardDealt(engine::SizeType, const engine::core::Card&) override {}

    using CardPlayer::setPointMode;

private:
    TestSeat() = default;

    // Turn events of other seats are ignored. A turn is counted before the seat thinks, and also
    // when it was not told to think.
    void onTurn(unsigned seat) {
        if (seat != getPlayerIndex()) {
            return;
        }
        ++turnsHeard;
        if (thinksOnItsTurns) {
            think();
        }
    }

    stage::RefPtr<stage::Node> container_;
};

} // namespace gametest
