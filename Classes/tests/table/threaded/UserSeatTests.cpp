// The user's seat through the real table, each behaviour a table of
// positions: quick selection on the first tap of a turn to beat, the chop
// pre-selected against a Two or a bomb, the pass a seat makes by itself when
// it is back in a round only to chop and cannot, the arrow over the button to
// press, the sort button's cycle, and the angry face after two minutes
// without a move. Touches land where the cards and buttons are drawn.

#include "common/Emotion.h"
#include "engine/thirteen/Checker.hpp"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "table/threaded/TablePositionFixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using kartoval::GameScene;
using kartoval::UserPlayer;
using tabletest::TablePositionTest;

// Seats 1 and 2 hold what keeps them out of the way.
constexpr const char* SeatOne = "3c 4c 7c Jc Qc";
constexpr const char* SeatTwo = "3d 4d 7d 10d Qd";

class UserSeat : public TablePositionTest {
protected:
    int clicks() const {
        const auto played = recorder_->playedEffects();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [](const auto& file) {
            return file.find("button_click") != std::string::npos;
        }));
    }
};

// The first tap of a turn to beat completes the selection to the first move
// that holds the tapped card; a card that fits no move stays alone. That tap
// is not claimed, so the finger's drag does nothing; the next tap toggles
// one card as always. A free lead never completes.
TEST_F(UserSeat, TheFirstTapOfATurnToBeatCompletesTheSelection) {
    struct Case {
        const char* name;
        const char* user;
        const char* leader; // seat 3, which leads
        const char* led;    // what seat 3 leads ("" for the user's own lead)
        const char* tapped;
        const char* completed;
        const char* dragOver; // a card the same finger then moves over
        const char* secondTap;
        const char* afterSecond;
    };
    const Case cases[] = {
        {"a pair of nines against a pair of fives", "4h 7h 9s 9h Jh Kh", "5s 5c Ks", "5s 5c", "9s",
         "9s 9h", "Kh", "9h", "9s"},
        {"a pair of fives is not offered against a pair of nines", "4h 5d 5h 7h Jh Kh", "9s 9c Ks",
         "9s 9c", "5d", "5d", "Kh", "5d", ""},
        {"a card that fits no move against a king", "4h 5d 7h Jh Ah", "Ks Qs 6s", "Ks", "4h", "4h",
         "Ah", "Ah", "4h Ah"},
        {"a triple completes against a lower triple", "4h 8s 8c 8h Jh", "6s 6h 6d Qs", "6s 6h 6d",
         "8c", "8s 8c 8h", "Jh", "8s", "8c 8h"},
        {"no completion on a free lead", "4h 7h 9s 9h Jh Kh", "5s 5c Ks", "", "9s", "9s", "Kh",
         "9h", "9s 9h"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const bool userLeads = std::string(each.led).empty();
        const State start = lead({each.user, SeatOne, SeatTwo, each.leader}, userLeads ? 0 : 3);
        GameScene* table =
            userLeads ? openAtUserTurn(start) : openAtUserTurn(start, {play(each.led)});
        ASSERT_NE(table, nullptr);
        UserPlayer* user = table->getUserPlayer();
        ASSERT_EQ(selected(user), "pass") << "nothing is selected before the tap";
        const int clicksBefore = clicks();
        kartoval::CardSprite* tapped = spriteOf(user, each.tapped);
        kartoval::CardSprite* dragged = spriteOf(user, each.dragOver);
        ASSERT_TRUE(tapped && dragged);
        touch(stage::TouchPhase::Began, touchPointOf(tapped));
        touch(stage::TouchPhase::Moved, touchPointOf(dragged));
        touch(stage::TouchPhase::Ended, touchPointOf(dragged));
        settle(0.2f);
        const bool completes = !userLeads;
        EXPECT_EQ(selected(user),
                  completes ? each.completed : each.completed + std::string(" ") + each.dragOver)
            << (completes ? "the drag after a completing tap does nothing"
                          : "a free lead's drag toggles the card it enters");
        EXPECT_EQ(clicks() - clicksBefore, completes ? 1 : 2) << "a click per toggled card";
        // Every selected card stands 15 points above the others.
        const float resting = [&] {
            for (kartoval::CardSprite* sprite : user->getCardSpriteCollection()->getCardSprites()) {
                if (!sprite->isSelected()) {
                    return sprite->getPosition().y;
                }
            }
            return 0.0f;
        }();
        for (kartoval::CardSprite* sprite : user->getSelectedCardSprites()) {
            EXPECT_NEAR(sprite->getPosition().y, resting + UserPlayer::SelectRise, 0.5f);
        }
        if (!completes) {
            tapCard(user, each.dragOver); // back to the tapped card alone
        }
        tapCard(user, each.secondTap);
        EXPECT_EQ(selected(user), std::string(each.afterSecond).empty() ? "pass" : each.afterSecond)
            << "the second tap toggles one card";
    }
}

// The first possible move that chops what the table holds, by the table's
// row; nothing against anything else, and nothing when the pass is the only
// move. Seat 3 has just played the table's cards.
TEST_F(UserSeat, AChopOfATwoOrABombIsPreSelected) {
    using engine::thirteen::Checker;
    struct Case {
        const char* table;
        const char* user;
        const char* preSelected; // "pass" for nothing
    };
    const Case cases[] = {
        {"2s", "4s 4h 5s 5h 6s 6h 9h", "4s 4h 5s 5h 6s 6h"},
        {"2s", "9s 9c 9d 9h Jh", "9s 9c 9d 9h"},
        {"2s", "4s 4h 5s 5h 6s 6h 9s 9c 9d 9h", "first"}, // whichever the moves list first
        {"2s 2c", "Ks Kc Kd Kh 5h", "Ks Kc Kd Kh"},
        {"2s 2c", "4s 4h 5s 5h 6s 6h 7s 7h", "4s 4h 5s 5h 6s 6h 7s 7h"},
        {"2s 2c", "4s 4h 5s 5h 6s 6h 9h", "pass"}, // three pairs do not chop a pair of Twos
        {"8s 8c 9s 9c 10s 10c", "4s 4h 5s 5h 6s 6h 7s 7h", "4s 4h 5s 5h 6s 6h 7s 7h"},
        {"8s 8c 9s 9c 10s 10c", "4s 4h 5s 5h 6s 6h Kh", "pass"},
        {"8s 8c 9s 9c 10s 10c", "Js Jh Qs Qh Ks Kh 4h", "Js Jh Qs Qh Ks Kh"},
        {"8s 8c 9s 9c 10s 10c", "As Ac Ad Ah 4h", "As Ac Ad Ah"},
        {"5s 5h 6s 6h 7s 7h 8s 8h", "9s 9h 10s 10h Js Jh Qs Qh", "9s 9h 10s 10h Js Jh Qs Qh"},
        {"5s 5h 6s 6h 7s 7h 8s 8h", "Ks Kc Kd Kh 4h", "pass"},
        {"6s 6c 6d 6h", "9s 9c 9d 9h 4h", "9s 9c 9d 9h"},
        {"6s 6c 6d 6h", "5s 5c 5d 5h Kh", "pass"},
        {"6s 6c 6d 6h", "8s 8h 9s 9h 10s 10h Js Jh", "8s 8h 9s 9h 10s 10h Js Jh"},
        {"Ks", "9s 9c 9d 9h Ah", "pass"}, // a king is no Two: nothing is chosen
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.user) + " against " + each.table);
        const State start =
            lead({each.user, SeatOne, SeatTwo, (std::string(each.table) + " Jd").c_str()}, 3);
        GameScene* table = openAtUserTurn(start, {play(each.table)});
        ASSERT_NE(table, nullptr);
        UserPlayer* user = table->getUserPlayer();
        std::string expected = each.preSelected;
        if (expected == "first") {
            for (const Action& move : user->getPossibleMoves()) {
                const auto moveCards =
                    engine::getCards<engine::MaxCardsPerPlayer>(move.getCollection());
                if (Checker::isFourOfAKind(moveCards) || Checker::isDoubleSequence(moveCards)) {
                    expected = test::text(move.getCollection());
                    break;
                }
            }
        }
        EXPECT_EQ(selected(user), expected);
        EXPECT_EQ(user->getPlayButton()->isEnabled(), expected != "pass");
        EXPECT_TRUE(user->getPassButton()->isVisible());
    }
}

// Back in a round only because a Two is on the table: a seat that passed
// before and cannot chop passes by itself; one that can chop, or that had
// not passed, waits for the user.
TEST_F(UserSeat, ASeatBackOnlyToChopPassesByItselfWhenItCannot) {
    struct Case {
        const char* name;
        const char* user;
        const char* userMove; // the user's move on seat 3's lead
        bool passesByItself;
        const char* preSelected;
    };
    const Case cases[] = {
        {"passed before, no chop", "4h 7h 9h Jh", "", true, "pass"},
        // A seat that passed may come back only with four pairs in a row.
        {"passed before, a chop", "4s 4h 5s 5h 6s 6h 7s 7h Jh", "", false,
         "4s 4h 5s 5h 6s 6h 7s 7h"},
        {"passed before, three pairs are no chop", "4s 4h 5s 5h 6s 6h Jh", "", true, "pass"},
        {"had not passed, no chop", "4h 7h 9h Jh", "7h", false, "pass"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const bool userPasses = std::string(each.userMove).empty();
        // Seat 3 leads a five, the user passes (or beats it), seat 1 plays a
        // queen; then seat 2 plays a Two and seat 3 passes.
        const State start =
            after(lead({each.user, SeatOne, "3d 4d 7d 2h", "5d Ks Jd"}, 3),
                  {play("5d"), userPasses ? pass() : play(each.userMove), play("Qc")});
        GameScene* table = openAt(start);
        ASSERT_NE(table, nullptr);
        UserPlayer* user = table->getUserPlayer();
        controller()->applyAction(play("2h"));
        controller()->applyAction(pass());
        if (each.passesByItself) {
            // No touch: the turn comes and goes, and seat 1 is to move.
            ASSERT_TRUE(stepUntil(
                [&] { return controller()->getCurrentState().getNextPlayerIndex() == 1; }, 600));
            EXPECT_TRUE(controller()->getCurrentState().isPassed(0));
            EXPECT_FALSE(user->isTurnActive());
            settle();
            EXPECT_TRUE(user->getHandSprite()->isVisible()) << "the pass mark over the hand";
            EXPECT_FALSE(user->getPassButton()->isVisible());
            continue;
        }
        ASSERT_TRUE(stepUntil([&] { return userToMove(table); }, 600));
        EXPECT_TRUE(user->isTurnActive());
        EXPECT_TRUE(user->getPassButton()->isVisible());
        EXPECT_EQ(selected(user), each.preSelected);
    }
}

// The arrow stands 30 points above the button to press: the pass button when
// the pass is the only move, the play button otherwise; a free lead shows none.
TEST_F(UserSeat, TheArrowPointsAtTheButtonToPress) {
    struct Case {
        const char* name;
        const char* user;
        const char* led; // by seat 3; "" for the user's own lead
        const char* pointsAt;
    };
    const Case cases[] = {
        {"plays to choose from", "4h 7h 9s 9h Jh Kh", "5s 5c", "play"},
        {"only the pass", "4h 7h 9h Jh", "2s", "pass"},
        {"a free lead", "4h 7h 9s 9h Jh Kh", "", "none"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const bool userLeads = std::string(each.led).empty();
        const State start = lead({each.user, SeatOne, SeatTwo,
                                  userLeads ? "5s 5c Ks" : (std::string(each.led) + " Ks").c_str()},
                                 userLeads ? 0 : 3);
        GameScene* table =
            userLeads ? openAtUserTurn(start) : openAtUserTurn(start, {play(each.led)});
        ASSERT_NE(table, nullptr);
        settle(0.2f);
        UserPlayer* user = table->getUserPlayer();
        stage::Sprite* arrow = user->getActionIndicator();
        if (std::string(each.pointsAt) == "none") {
            EXPECT_TRUE(!arrow || !arrow->isVisible());
            continue;
        }
        ASSERT_TRUE(arrow && arrow->isVisible());
        stage::ui::Button* target =
            std::string(each.pointsAt) == "pass" ? user->getPassButton() : user->getPlayButton();
        ASSERT_TRUE(target->isVisible());
        const stage::Vec2 over = drawnPoint(arrow, arrow->getAnchorPointInPoints()) -
                                 drawnPoint(target, target->getAnchorPointInPoints());
        EXPECT_NEAR(over.x, 0, 0.5f) << "over the " << each.pointsAt << " button";
        EXPECT_NEAR(over.y, 30, 0.5f);
        // Once the move is made the arrow goes.
        tap(centreOf(user->getPassButton()));
        settle(0.2f);
        EXPECT_FALSE(arrow->isVisible());
    }
}

// The sort button cycles through the orders 1, 2, 0, 1, ...; each press first
// lowers the selected cards.
TEST_F(UserSeat, TheSortButtonCyclesThroughTheThreeOrders) {
    GameScene* table = openAtUserTurn(
        lead({"3s 4s 5s 6s 9s 9c 9d 9h 8s 10s Js 2s 2c", SeatOne, SeatTwo, "Ks Jd"}));
    ASSERT_NE(table, nullptr);
    UserPlayer* user = table->getUserPlayer();
    ASSERT_TRUE(table->getSortButton()->isVisible());
    EXPECT_EQ(user->getSortOrder(), 0u);
    struct Press {
        unsigned order;
        const char* hand;
    };
    const Press presses[] = {
        {1, "3s 4s 5s 6s 9s 9c 9d 9h 8s 10s Js 2s 2c"}, // the four, then the longest run
        {2, "9s 9c 9d 9h 2s 2c 3s 4s 5s 6s 8s 10s Js"}, // the four, then the pairs
        {0, "3s 4s 5s 6s 8s 9s 9c 9d 9h 10s Js 2s 2c"}, // plain
        {1, "3s 4s 5s 6s 9s 9c 9d 9h 8s 10s Js 2s 2c"},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.order);
        tapCard(user, "5s");
        tapCard(user, "2c");
        ASSERT_EQ(selected(user), "5s 2c");
        tap(centreOf(table->getSortButton()));
        settle(0.6f);
        EXPECT_EQ(user->getSortOrder(), press.order);
        EXPECT_EQ(handOrder(user), press.hand);
        EXPECT_EQ(selected(user), "pass") << "the press lowers the selected cards";
        const auto& sprites = user->getCardSpriteCollection()->getCardSprites();
        for (const kartoval::CardSprite* sprite : sprites) {
            EXPECT_NEAR(sprite->getPosition().y, sprites.front()->getPosition().y, 0.5f)
                << "every card at rest in the row";
        }
    }
}

// Two minutes into a turn to beat without a move the angry face shows (with
// its sound), and again every two minutes, until the user moves. A free lead
// starts no such wait. The clock is the virtual one.
TEST_F(UserSeat, TheAngryFaceComesEveryTwoMinutesOfATurnToBeat) {
    const auto angryFaces = [&](UserPlayer* user) {
        const auto played = recorder_->playedEffects();
        const int sounds = static_cast<int>(
            std::count_if(played.begin(), played.end(), [](const std::string& file) {
                return file.find("lau_ba_co_luon") != std::string::npos;
            }));
        int shown = 0;
        stage::SpriteFrame* angry = stage::SpriteFrameCache::getInstance().getSpriteFrameByName(
            kartoval::emotions::Angry->getTextureName());
        for (stage::Node* child : user->getEmotionContainer()->getChildren()) {
            auto* picture = dynamic_cast<stage::Sprite*>(child);
            shown += picture && angry && picture->isVisible() &&
                     picture->getTexture() == angry->getTexture() &&
                     picture->getTextureRect() == angry->getRectInPixels();
        }
        return std::pair{sounds, shown};
    };
    const auto wait = [](float seconds) {
        for (float waited = 0; waited < seconds; waited += 0.5f) {
            frame(0.5f);
        }
    };
    struct Case {
        const char* name;
        bool turnToBeat;
    };
    for (const Case each : {Case{"a turn to beat", true}, Case{"a free lead", false}}) {
        SCOPED_TRACE(each.name);
        recorder_->clear();
        const State start =
            lead({"4h 7h 9s 9h Jh Kh", SeatOne, SeatTwo, "5s 5c Ks"}, each.turnToBeat ? 3 : 0);
        GameScene* table =
            each.turnToBeat ? openAtUserTurn(start, {play("5s 5c")}) : openAtUserTurn(start);
        ASSERT_NE(table, nullptr);
        UserPlayer* user = table->getUserPlayer();
        wait(119);
        EXPECT_EQ(angryFaces(user), (std::pair{0, 0})) << "not before two minutes";
        wait(2);
        if (!each.turnToBeat) {
            EXPECT_EQ(angryFaces(user), (std::pair{0, 0}));
            EXPECT_FALSE(user->isScheduled(UserPlayer::IdleEmotionKey));
            continue;
        }
        EXPECT_EQ(angryFaces(user), (std::pair{1, 1})) << "at two minutes";
        wait(4);
        EXPECT_EQ(angryFaces(user).second, 0) << "the face goes after its time";
        wait(114);
        EXPECT_EQ(angryFaces(user).first, 1);
        wait(2);
        EXPECT_EQ(angryFaces(user), (std::pair{2, 1})) << "and again two minutes later";
        ASSERT_TRUE(userToMove(table));
        tap(centreOf(user->getPassButton()));
        ASSERT_TRUE(stepUntil([&] { return controller()->getCurrentState().isPassed(0); }, 60));
        settle();
        EXPECT_FALSE(user->isScheduled(UserPlayer::IdleEmotionKey)) << "the move ends the wait";
    }
}

} // namespace
