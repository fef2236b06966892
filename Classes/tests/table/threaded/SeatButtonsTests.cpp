// The user's play and pass buttons answer where they are drawn: at the
// user's turns on a table's first deal, on the next deal after continue and
// after a saved game is restored. The seat slides up while its buttons are
// hidden; a button drawn in one place and hit-tested in another is a button
// a person cannot press. Where a button is drawn is measured in the frame's
// pixels: the pixels that change when it alone is hidden.

#include "app/HeadlessDriver.h"
#include "render/SceneFixture.h"
#include "stage/render/GLView.h"
#include "table/threaded/TablePositionFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

using engine::core::CardCollection;
using engine::thirteen::Action;
using engine::thirteen::PointMode;
using kartoval::GameScene;
using kartoval::UserPlayer;

// How far the drawn picture may lie inside the rectangle that takes the
// touches (the pictures' soft edges), in points.
constexpr float Margin = 3;

bool within(const stage::Rect& inner, const stage::Rect& outer, float margin) {
    return inner.getMinX() >= outer.getMinX() - margin &&
           inner.getMinY() >= outer.getMinY() - margin &&
           inner.getMaxX() <= outer.getMaxX() + margin &&
           inner.getMaxY() <= outer.getMaxY() + margin;
}

std::string describe(const stage::Rect& rect) {
    std::ostringstream text;
    text << "(" << rect.origin.x << ", " << rect.origin.y << ", " << rect.size.width << " x "
         << rect.size.height << ")";
    return text.str();
}

class SeatButtons : public tabletest::TablePositionTest {
protected:
    // The frame as it stands, without moving the clock.
    stage::RefPtr<stage::Image> still() {
        stage::Director::getInstance().runFrame(0);
        auto* view = dynamic_cast<stage::GLView*>(stage::Director::getInstance().getView());
        return view ? view->captureFrame() : nullptr;
    }

    // The pixels that change when the node alone is hidden, as a rectangle
    // in design points (y up); empty when nothing changes. The table is
    // let stand first: a chop shakes the whole scene for a moment.
    stage::Rect drawnBox(stage::Node* node) {
        stage::Scene* scene = stage::Director::getInstance().getRunningScene();
        stepUntil([&] { return !scene || scene->getNumberOfRunningActions() == 0; }, 120);
        const auto shown = still();
        node->setVisible(false);
        const auto hidden = still();
        node->setVisible(true);
        still();
        if (!shown || !hidden) {
            return {};
        }
        return stagetest::boxOfPixels(*shown, stage_->contentScale(), [&](int x, int y) {
            return shown->pixelAt(x, y) != hidden->pixelAt(x, y);
        });
    }

    // The rectangle whose points the button's hit test accepts, in the window.
    static stage::Rect hitBox(const stage::ui::Button* button) {
        const stage::Size size = button->getContentSize();
        const stage::Vec2 low = button->convertToWorldSpace({0, 0});
        const stage::Vec2 high = button->convertToWorldSpace({size.width, size.height});
        return {std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                std::fabs(high.y - low.y)};
    }

    // The button is drawn where it answers: the drawn pixels and the hit
    // rectangle are one rectangle (up to the pictures' soft edges), and the
    // hit test takes the drawn middle and the drawn corners.
    void expectDrawnWhereItAnswers(stage::ui::Button* button, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(button->isVisible());
        const stage::Rect drawn = drawnBox(button);
        const stage::Rect hit = hitBox(button);
        ASSERT_GT(drawn.size.width, 10) << "the button is drawn";
        EXPECT_TRUE(within(drawn, hit, Margin) && within(hit, drawn, 2 * Margin))
            << "drawn at " << describe(drawn) << ", takes touches at " << describe(hit);
        const stage::Vec2 middle{drawn.getMidX(), drawn.getMidY()};
        EXPECT_TRUE(button->hitTest(middle)) << "the drawn middle";
        for (const stage::Vec2 corner :
             {stage::Vec2{drawn.getMinX() + 2 * Margin, drawn.getMinY() + 2 * Margin},
              stage::Vec2{drawn.getMaxX() - 2 * Margin, drawn.getMaxY() - 2 * Margin}}) {
            EXPECT_TRUE(button->hitTest(corner)) << "a drawn corner";
        }
        const auto frame = still();
        const std::filesystem::path folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "table";
        std::filesystem::create_directories(folder);
        if (frame) {
            std::string name = what;
            std::replace(name.begin(), name.end(), ' ', '-');
            frame->saveToFile((folder / ("buttons-" + name + ".png")).string());
        }
    }

    // The middle of the button as the frame's pixels show it.
    stage::Vec2 drawnMiddle(stage::ui::Button* button) {
        const stage::Rect drawn = drawnBox(button);
        return {drawn.getMidX(), drawn.getMidY()};
    }

    bool waitForUserTurn(GameScene* table) {
        return stepUntil(
                   [&] { return userToMove(table) || controller()->getCurrentState().isOver(); },
                   20000) &&
               !controller()->getCurrentState().isOver();
    }

    // Taps the cards of `wanted` (where they are drawn) until they are the selection.
    void selectByTouch(UserPlayer* user, const CardCollection& wanted) {
        for (int round = 0; round < 3 && user->getSelectedCardCollection() != wanted; ++round) {
            for (kartoval::CardSprite* sprite : user->getCardSpriteCollection()->getCardSprites()) {
                if (sprite->isSelected() != wanted.contain(sprite->getCard())) {
                    tap(touchPointOf(sprite));
                    frame();
                }
            }
        }
        ASSERT_EQ(user->getSelectedCardCollection(), wanted);
    }

    // A tap at the drawn middle of the pass button passes.
    void passByTouch(UserPlayer* user, const std::string& what) {
        const auto before = controller()->getCurrentState().getNextPlayerIndex();
        tap(drawnMiddle(user->getPassButton()));
        EXPECT_NE(controller()->getCurrentState().getNextPlayerIndex(), before) << what;
        EXPECT_TRUE(controller()->getCurrentState().isPassed(user->getPlayerIndex()) ||
                    controller()->getCurrentState().isNewRound())
            << what;
        ++passes;
    }

    // The first hinted play, selected and sent by touches where things are
    // drawn; false when no play is hinted.
    bool playByTouch(UserPlayer* user, const std::string& what) {
        CardCollection wanted;
        for (const Action& move : user->getPossibleMoves()) {
            if (move.getType() == Action::Type::Play) {
                wanted = move.getCollection();
                break;
            }
        }
        if (wanted.isEmpty()) {
            return false;
        }
        selectByTouch(user, wanted);
        EXPECT_TRUE(user->getPlayButton()->isEnabled()) << what;
        const auto held = controller()->getCurrentState().getCollection(user->getPlayerIndex());
        tap(drawnMiddle(user->getPlayButton()));
        const auto left = controller()->getCurrentState().getCollection(user->getPlayerIndex());
        EXPECT_EQ(left.getMask() | wanted.getMask(), held.getMask()) << what;
        EXPECT_EQ(left.getMask() & wanted.getMask(), 0u) << what << ": the cards went out";
        ++plays;
        return true;
    }

    // Checks the buttons at the user's turns of one deal, moving by touch:
    // the play button at the first turn, the pass button at the first turn
    // to beat (if one comes before the deal ends), where the user passes;
    // the first hint at the turns before.
    void checkTurnsOfTheDeal(GameScene* table, const std::string& moment) {
        bool passChecked = false;
        for (int turn = 0; !passChecked && turn < 40; ++turn) {
            if (!waitForUserTurn(table)) {
                break; // the game ended first
            }
            UserPlayer* user = table->getUserPlayer();
            const std::string what = moment + " turn " + std::to_string(turn + 1);
            if (turn == 0) {
                expectDrawnWhereItAnswers(user->getPlayButton(), moment + " play");
            }
            if (user->getPassButton()->isVisible()) {
                expectDrawnWhereItAnswers(user->getPassButton(), moment + " pass");
                passChecked = true;
                passByTouch(user, what);
            } else if (!playByTouch(user, what)) {
                ADD_FAILURE() << what << ": a free lead offers no play";
                return;
            }
            if (HasFailure()) {
                return;
            }
        }
    }

};

TEST_F(SeatButtons, PlayAndPassAnswerWhereTheyAreDrawnOnEveryDealAndAfterARestore) {
    ux::set<kartoval::data::MoneyInfo>(5000000, 0u);
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(dealPlayable(table));

    // 1. The table's first deal.
    checkTurnsOfTheDeal(table, "first deal");
    ASSERT_FALSE(HasFailure());

    // 2. The next deal, after continue pressed where it is drawn.
    ASSERT_TRUE(stepUntil(
        [&] {
            if (userToMove(table)) {
                UserPlayer* user = table->getUserPlayer();
                if (!playByTouch(user, "to the end")) {
                    passByTouch(user, "to the end");
                }
            }
            return gameOverShown();
        },
        60000));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(stepUntil([&] { return table->getContinueButton()->isVisible(); }, 120));
    frame();
    tap(drawnMiddle(table->getContinueButton()));
    ASSERT_FALSE(table->getContinueButton()->isVisible()) << "continue answers where it is drawn";
    ASSERT_TRUE(stepUntil([&] { return !table->getControlPanel()->isDealing(); }, 600));
    ASSERT_TRUE(dealPlayable(table));
    checkTurnsOfTheDeal(table, "after continue");
    ASSERT_FALSE(HasFailure());

    // 3. A saved game restored at the user's turn to beat: both buttons, a
    // play by touch, and a pass through the headless driver's press, which
    // taps where the last frame drew the button.
    const State saved = lead({"4h 9h Kh", "3c 4c 7c Jc Qc", "3d 4d 7d 10d Qd", "5s Ks Jd"}, 3);
    for (const bool byDriver : {false, true}) {
        const std::string what = byDriver ? "restored, the driver's pass" : "restored, a play";
        table = openAtUserTurn(saved, {play("5s")});
        ASSERT_NE(table, nullptr);
        UserPlayer* user = table->getUserPlayer();
        expectDrawnWhereItAnswers(user->getPlayButton(), "restored play");
        expectDrawnWhereItAnswers(user->getPassButton(), "restored pass");
        if (!byDriver) {
            EXPECT_TRUE(playByTouch(user, what));
            continue;
        }
        std::ostringstream out;
        kartoval::HeadlessDriver driver(folder_, {}, out);
        ASSERT_TRUE(driver.parse("press passButton"));
        ASSERT_TRUE(driver.run()) << driver.error();
        EXPECT_TRUE(controller()->getCurrentState().isPassed(0)) << what;
        ++passes;
    }
    EXPECT_GT(plays, 0);
    EXPECT_GT(passes, 0);
}

} // namespace
