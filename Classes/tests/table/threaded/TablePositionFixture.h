#pragma once

// The real table opened on a chosen position: the position is stored as the
// unfinished game and the table restores it, as after a new launch. Moves of
// the computer seats that lead to the moment under test are sent for them
// (their own searches for those turns are then stale and dropped), so the
// user's seat hears the turn as in play. Hands and tables are short card
// texts ("9s 9h", "2c"); touches land where the cards and buttons are drawn.

#include "StateTestSupport.hpp"
#include "components/GameData.h"
#include "stage/render/GLView.h"
#include "table/GameTableFixture.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace tabletest {

class TablePositionTest : public GameTableTest {
protected:
    using Action = engine::thirteen::Action;
    using CardCollection = engine::core::CardCollection;
    using PointMode = engine::thirteen::PointMode;
    using State = engine::thirteen::State;

    void SetUp() override {
        GameTableTest::SetUp();
        ux::set<kartoval::data::MoneyInfo>(5000000, 0u);
    }

    // A position of the four hands, `next` to move with nothing on the table.
    static State lead(std::array<const char*, 4> hands, unsigned next = 0,
                      PointMode mode = PointMode::CountCard) {
        return test::position(mode, hands, {{"next_player_index", std::to_string(next)}});
    }

    // The state after the moves, each by the seat to move, all checked legal.
    static State after(State state, std::initializer_list<Action> moves) {
        for (const Action& move : moves) {
            const auto moves = state.getPossibleMoves(state.getNextPlayerIndex());
            EXPECT_TRUE(std::any_of(
                moves.begin(), moves.end(),
                [&](const Action& each) { return each.getCollection() == move.getCollection(); }))
                << test::text(move.getCollection()) << " by seat " << state.getNextPlayerIndex();
            state.applyAction(move);
        }
        return state;
    }

    // Opens the table on the position, as a restore of a saved game; null
    // when it did not come up.
    kartoval::GameScene* openAt(const State& state) {
        kartoval::GameData game;
        game.setGameMode(state.getPointMode());
        game.setThirteenState(state);
        const kartoval::PlayerProfile* faces[] = {
            &kartoval::PlayerProfile::Player1, &kartoval::PlayerProfile::Player2,
            &kartoval::PlayerProfile::Player3, &kartoval::PlayerProfile::Player4};
        for (unsigned seat = 0; seat < 4; ++seat) {
            game.setPlayerProfile(seat, *faces[seat]);
        }
        store_->saveGame(state.getPointMode(), game);
        kartoval::GameScene* table = open(false, state.getPointMode());
        const bool loaded =
            table &&
            stepUntil(
                [&] {
                    return stage::Director::getInstance().getRunningScene() == table->getScene();
                },
                120);
        return loaded ? table : nullptr;
    }

    // The table on `start`, then the moves sent for the seats to move, then
    // frames until the user's seat waits for a touch; null when it does not.
    kartoval::GameScene* openAtUserTurn(const State& start,
                                        std::initializer_list<Action> moves = {}) {
        kartoval::GameScene* table = openAt(start);
        if (!table) {
            return nullptr;
        }
        for (const Action& move : moves) {
            controller()->applyAction(move);
        }
        return stepUntil([&] { return userToMove(table) && handAtRest(table->getUserPlayer()); },
                         600)
                   ? table
                   : nullptr;
    }

    // No card of the hand is moving (the wave of a seat just shown, a rise).
    static bool handAtRest(const kartoval::UserPlayer* user) {
        const auto& hand = user->getCardSpriteCollection()->getCardSprites();
        return std::none_of(hand.begin(), hand.end(), [](const kartoval::CardSprite* sprite) {
            return sprite->getNumberOfRunningActions() > 0;
        });
    }

    // Lets queued events and running animations play out for a while.
    static void settle(float seconds = 0.5f) {
        for (int i = 0; i < static_cast<int>(seconds / frameSeconds); ++i) {
            frame();
        }
    }

    static kartoval::CardSprite* spriteOf(kartoval::UserPlayer* user, const char* card) {
        const engine::core::Card wanted = test::card(card);
        for (kartoval::CardSprite* sprite : user->getCardSpriteCollection()->getCardSprites()) {
            if (sprite->getCard() == wanted) {
                return sprite;
            }
        }
        ADD_FAILURE() << card << " is not in the hand";
        return nullptr;
    }

    // A tap on the card where it is drawn, then time for it to rise or fall.
    void tapCard(kartoval::UserPlayer* user, const char* card) {
        if (kartoval::CardSprite* sprite = spriteOf(user, card)) {
            tap(touchPointOf(sprite));
            settle(0.2f);
        }
    }

    static std::string selected(const kartoval::UserPlayer* user) {
        return test::text(user->getSelectedCardCollection());
    }

    static std::string handOrder(const kartoval::UserPlayer* user) {
        std::string order;
        for (const kartoval::CardSprite* sprite :
             user->getCardSpriteCollection()->getCardSprites()) {
            order += (order.empty() ? "" : " ") + test::text(CardCollection(sprite->getCard()));
        }
        return order;
    }

    static Action play(const char* cards) { return test::play(cards); }
    static Action pass() { return test::pass(); }
};

} // namespace tabletest
