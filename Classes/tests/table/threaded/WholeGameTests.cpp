// Whole games through the real table: the user's seat is driven by synthetic
// touches (taps and a drag on the hand, the play and pass buttons) while the
// three computer seats think on the controller's threads; frames run on the
// virtual clock until the game is over, then continue starts the next deal.

#include "table/GameTableFixture.h"

#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/StateListenerList.hpp"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"
#include "interfaces/game-scene/nodes/PlayCardContainer.h"
#include "stage/render/Sprite.h"
#include "interfaces/game-scene/nodes/RankingBoard.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using engine::core::CardCollection;
using engine::thirteen::PointMode;
using kartoval::CardSprite;
using kartoval::GameScene;
using kartoval::UserPlayer;

// Every state event the table's views hear, in dispatch order.
class EventLog {
public:
    EventLog() {
        using namespace engine::thirteen;
        constexpr int last = -1000;
        list_.addListener<NewGameListener>(
            [this](unsigned, const Array<CardCollection>&) { ids.push_back(0); }, last);
        list_.addListener<RoundOpeningListener>(
            [this](unsigned, const CardCollection&) { ids.push_back(1); }, last);
        list_.addListener<NextTurnListener>(
            [this](unsigned, bool, const CardCollection&, const CardCollection&) {
                ids.push_back(2);
            },
            last);
        list_.addListener<PlayListener>(
            [this](unsigned, const CardCollection&, const CardCollection&, const CardCollection&) {
                ids.push_back(3);
            },
            last);
        list_.addListener<PassListener>([this](unsigned, const CardCollection&) { ids.push_back(4); },
                                        last);
        list_.addListener<FinishedListener>(
            [this](unsigned, PlayerRanking, InstantWin, const CardCollection&) {
                ids.push_back(5);
            },
            last);
        list_.addListener<PointsChangedListener>(
            [this](unsigned, float, float, const State&) { ids.push_back(6); }, last);
        list_.addListener<GameOverListener>([this] { ids.push_back(7); }, last);
        list_.addListener<RefreshListener>([this](const State&) { ids.push_back(8); }, last);
    }
    std::vector<int> ids;

private:
    engine::core::StateListenerList list_;
};

class WholeGame : public tabletest::GameTableTest {
protected:
    // A drag along the first three cards lifts each once; a second drag lowers them.
    void dragAcrossHand(UserPlayer* user) {
        const std::vector<CardSprite*> sprites = user->getCardSpriteCollection()->getCardSprites();
        ASSERT_GE(sprites.size(), 3u);
        for (int pass = 0; pass < 2; ++pass) {
            touch(stage::TouchPhase::Began, touchPointOf(sprites[0]));
            touch(stage::TouchPhase::Moved, touchPointOf(sprites[1]));
            touch(stage::TouchPhase::Moved, touchPointOf(sprites[2]));
            touch(stage::TouchPhase::Ended, touchPointOf(sprites[2]));
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(sprites[i]->isSelected(), pass == 0) << "card " << i;
            }
        }
    }

    // Plays until the game is over; false when it did not end in time.
    bool playToTheEnd(GameScene* table) {
        for (int frames = 0; frames < 60000; ++frames) {
            if (controller() && controller()->getCurrentState().isOver() &&
                !engine::core::ControllerManager::getInstance().getEventDispatcher()->getNextEvent()) {
                return true;
            }
            UserPlayer* user = table->getUserPlayer();
            const auto& hand = user->getCardSpriteCollection()->getCardSprites();
            if (!dragged && user->isVisible() && !user->isTurnActive() && hand.size() >= 3 &&
                user->getNumberOfRunningActions() == 0 &&
                std::none_of(hand.begin(), hand.end(), [](const CardSprite* sprite) {
                    return sprite->isSelected() || sprite->getNumberOfRunningActions() > 0;
                })) {
                // Between turns a drag only lifts and lowers cards.
                dragAcrossHand(user);
                dragged = true;
            }
            if (userToMove(table)) {
                moveByTouch(table->getUserPlayer());
                if (HasFatalFailure()) {
                    return false;
                }
            }
            frame();
        }
        return false;
    }

    bool dragged = false;
};

TEST_F(WholeGame, PlaysToTheEndAndContinuesWithEveryEventInOrder) {
    ux::set<kartoval::data::MoneyInfo>(1000000, 0u);
    EventLog log;
    GameScene* table = open(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    std::vector<size_t> poolSizes;
    // Deals are random: a rare instant win ends a game before anyone plays,
    // so the table plays on until the user has played a game by touch.
    for (int game = 1; game <= 4; ++game) {
        ASSERT_TRUE(stepUntil([&] {
            return dealt(table) && std::count(log.ids.begin(), log.ids.end(), 0) == game;
        }));
        const auto gameStart = std::find(log.ids.rbegin(), log.ids.rend(), 0).base() - 1;
        const std::ptrdiff_t startIndex = gameStart - log.ids.begin();
        ASSERT_TRUE(playToTheEnd(table));
        // This game's events: its deal first, its game over last, and before
        // the first finish only leads, turns, plays, passes and points.
        const std::vector<int> events(log.ids.begin() + startIndex, log.ids.end());
        EXPECT_EQ(events.front(), 0);
        EXPECT_EQ(events.back(), 7);
        EXPECT_EQ(std::count(events.begin(), events.end(), 7), 1);
        EXPECT_GE(std::count(events.begin(), events.end(), 5), 1);
        const auto firstFinish = std::find(events.begin(), events.end(), 5);
        EXPECT_TRUE(std::all_of(events.begin() + 1, firstFinish,
                                [](int id) { return id >= 1 && id <= 6 && id != 5; }));
        poolSizes.push_back(CardSprite::pool().freeCount() + CardSprite::pool().handedOutCount());

        // Continue: shown a second after the end, hidden at the press.
        ASSERT_TRUE(stepUntil([&] { return table->getContinueButton()->isVisible(); }, 120));
        EXPECT_FALSE(table->getGameOverButton()->isVisible());
        tap(centreOf(table->getContinueButton()));
        EXPECT_FALSE(table->getContinueButton()->isVisible());
        if (plays > 0 && game >= 2) {
            break;
        }
    }
    EXPECT_GT(plays, 0);
    EXPECT_TRUE(dragged);
    ASSERT_TRUE(stepUntil([&] { return dealt(table); }));
    EXPECT_EQ(table->getUserPlayer()->isVisible(), !controller()->getCurrentState().isOver());
    // Later games reuse the sprites of the first: the pool grows only to the
    // busiest moment of a game (hands face up, flying cards), never by a
    // deck per game.
    ASSERT_GE(poolSizes.size(), 2u);
    for (size_t game = 1; game < poolSizes.size(); ++game) {
        EXPECT_LE(poolSizes[game], poolSizes[game - 1] + 26) << "game " << game;
    }
    EXPECT_LT(poolSizes.back(), 2u * 52u);
}

TEST_F(WholeGame, LeavingTheTableLeavesNothingRegistered) {
    const stage::RefPtr<GameScene> table(open(true, PointMode::Score));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(stepUntil([&] { return dealt(table.get()); }));
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    // Home is a plain scene here: the table's exit is what is measured.
    GameScene::setHomeOpener([] {
        stage::Director::getInstance().replaceScene(stage::Scene::create());
    });
    table->onBackButtonPressed();
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    auto& manager = engine::core::ControllerManager::getInstance();
    EXPECT_EQ(manager.getController(), nullptr);
    EXPECT_FALSE(manager.getEventDispatcher()->getNextEvent());
    EXPECT_EQ(GameScene::getLiveTable(), nullptr);
    EXPECT_FALSE(table->isRegistered());
    EXPECT_FALSE(table->getControlPanel()->isRegistered());
    EXPECT_FALSE(table->getUserPlayer()->isRegistered());
    for (unsigned seat = 0; seat < 4; ++seat) {
        EXPECT_FALSE(table->getPlayer(seat)->isRegistered()) << "seat " << seat;
        EXPECT_FALSE(table->getRankingBoard()->getRow(seat)->isRegistered()) << "row " << seat;
    }
    EXPECT_FALSE(table->getRankingBoard()->isRegistered());
}

TEST_F(WholeGame, TwentyTableSwitchesInARow) {
    GameScene::setHomeOpener([] {
        stage::Director::getInstance().replaceScene(stage::Scene::create());
    });
    for (int round = 0; round < 20; ++round) {
        GameScene* table = open(true, round % 2 ? PointMode::Score : PointMode::CountCard);
        ASSERT_NE(table, nullptr);
        for (int i = 0; i < 90 + round * 7; ++i) {
            frame();
        }
        table->onBackButtonPressed();
        for (int i = 0; i < 40; ++i) {
            frame();
        }
        EXPECT_EQ(engine::core::ControllerManager::getInstance().getController(), nullptr);
    }
}

TEST_F(WholeGame, ASecondTableFromARunningOneKeepsItsOwnController) {
    GameScene* first = open(true, PointMode::CountCard);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(stepUntil([&] { return dealt(first); }));
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    // The betting dialog opens the next table while this one still runs.
    GameScene* second = open(true, PointMode::CountCard);
    ASSERT_NE(second, nullptr);
    const auto* installed = engine::core::ControllerManager::getInstance().getController().get();
    EXPECT_TRUE(first->isRetired());
    ASSERT_TRUE(stepUntil([&] { return dealt(second); }));
    ASSERT_TRUE(dealPlayable(second));
    EXPECT_EQ(engine::core::ControllerManager::getInstance().getController().get(), installed);
    EXPECT_EQ(GameScene::getLiveTable(), second);
    // The new table's game goes on: events flow and seats move.
    const auto before = controller()->getCurrentState().getCollection(1).getSize() +
                        controller()->getCurrentState().getCollection(2).getSize() +
                        controller()->getCurrentState().getCollection(3).getSize();
    ASSERT_TRUE(stepUntil(
        [&] {
            if (userToMove(second)) {
                moveByTouch(second->getUserPlayer());
            }
            const auto& state = controller()->getCurrentState();
            return state.getCollection(1).getSize() + state.getCollection(2).getSize() +
                       state.getCollection(3).getSize() <
                   before;
        },
        6000));
}

} // namespace

namespace {

// The world rectangle of a node's content, for pixel checks.
stage::Rect worldRectOf(const stage::Node* node) {
    const stage::Size size = node->getContentSize();
    const stage::Vec2 low = node->convertToWorldSpace({0, 0});
    const stage::Vec2 high = node->convertToWorldSpace({size.width, size.height});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
            std::fabs(high.y - low.y)};
}

int colourDistance(stage::Color4B a, stage::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class TableSnapshot : public WholeGame {
protected:
    stage::RefPtr<stage::Image> snapshot(const std::string& name) {
        auto image = stage_->draw();
        const std::filesystem::path folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "table";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(image && image->saveToFile((folder / name).string()));
        return image;
    }
    stage::Color4B mean(const stage::Image& image, const stage::Rect& rect) const {
        return resourcetest::meanIn(image, stage_->contentScale(), rect);
    }
};

TEST_F(TableSnapshot, FourMomentsOfAGame) {
    ux::set<kartoval::data::MoneyInfo>(250000, 0u);
    GameScene* table = open(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    const stage::Rect feltPatch{200, 250, 20, 12};

    // 1. About 1.6 s after the deal began: the hands are in, the pile gone.
    // A rare instant win ends a deal at once; the table then deals again.
    for (int deal = 0; deal < 4; ++deal) {
        ASSERT_TRUE(stepUntil([&] { return table->getControlPanel()->isDealing(); }, 600));
        int framesSinceDeal = 0;
        ASSERT_TRUE(stepUntil([&] { return ++framesSinceDeal >= 96; }, 200));
        ASSERT_TRUE(stepUntil([&] { return !table->getControlPanel()->isDealing(); }, 200));
        frame();
        if (table->getUserPlayer()->isVisible()) {
            break;
        }
        ASSERT_TRUE(stepUntil([&] { return table->getContinueButton()->isVisible(); }, 600));
        tap(centreOf(table->getContinueButton()));
    }
    auto dealtImage = snapshot("table-1-after-deal.png");
    ASSERT_TRUE(dealtImage);
    UserPlayer* user = table->getUserPlayer();
    ASSERT_TRUE(user->isVisible());
    ASSERT_EQ(user->getCardSpriteCollection()->getCardSprites().size(), 13u);
    const stage::Color4B felt = mean(*dealtImage, feltPatch);
    // The user's cards are white faces over the green felt.
    const CardSprite* firstCard = user->getCardSpriteCollection()->getCardSprites().front();
    const stage::Rect cardStrip = worldRectOf(firstCard);
    const stage::Color4B card = mean(*dealtImage, {cardStrip.origin.x + 2, cardStrip.origin.y + 8,
                                                   6, cardStrip.size.height - 30});
    EXPECT_GT(card.r + card.g + card.b, 3 * 200) << "a card face";
    EXPECT_GT(felt.r + felt.g + felt.b, 60) << "the felt is lit";
    // Every computer seat shows its pile with thirteen cards counted.
    for (unsigned seat = 1; seat < 4; ++seat) {
        auto* computer = dynamic_cast<kartoval::AiPlayer*>(table->getPlayer(seat));
        ASSERT_NE(computer, nullptr);
        EXPECT_TRUE(computer->getCardSprite()->isVisible()) << "seat " << seat;
        const stage::Rect pile = worldRectOf(computer->getCardSprite());
        EXPECT_GT(colourDistance(mean(*dealtImage, pile), felt), 60) << "seat " << seat;
    }

    // 2. The user's turn, with one card raised.
    ASSERT_TRUE(stepUntil([&] {
        if (controller()->getCurrentState().isOver()) {
            return true;
        }
        if (userToMove(table)) {
            return true;
        }
        return false;
    }));
    ASSERT_FALSE(controller()->getCurrentState().isOver()) << "an instant win; run again";
    CardSprite* raised = nullptr;
    for (CardSprite* sprite : user->getCardSpriteCollection()->getCardSprites()) {
        if (!sprite->isSelected()) {
            raised = sprite;
            break;
        }
    }
    ASSERT_NE(raised, nullptr);
    const float restingY = raised->getPosition().y;
    touch(stage::TouchPhase::Began, touchPointOf(raised));
    touch(stage::TouchPhase::Ended, touchPointOf(raised));
    for (int i = 0; i < 12; ++i) {
        frame();
    }
    auto turnImage = snapshot("table-2-user-turn.png");
    EXPECT_TRUE(raised->isSelected());
    float lowered = restingY;
    for (CardSprite* sprite : user->getCardSpriteCollection()->getCardSprites()) {
        if (!sprite->isSelected()) {
            lowered = sprite->getPosition().y;
        }
    }
    EXPECT_NEAR(raised->getPosition().y, lowered + kartoval::UserPlayer::SelectRise, 0.5f);
    EXPECT_TRUE(user->getAvatarSprite()->isBorderShown());
    // The raised card's top strip stands above the others, over the felt.
    const stage::Rect lifted = worldRectOf(raised);
    const stage::Color4B top = mean(*turnImage, {lifted.origin.x + 2, lifted.getMaxY() - 10, 6, 6});
    EXPECT_GT(top.r + top.g + top.b, 3 * 140) << "the raised card's top, far brighter than the felt";

    // 3. A chop: four sevens on a Two, as the controller would report it.
    auto& dispatcher = *engine::core::ControllerManager::getInstance().getEventDispatcher();
    const CardCollection two(engine::core::Card(51));
    const CardCollection sevens(engine::core::Card(16), engine::core::Card(17),
                                engine::core::Card(18), engine::core::Card(19));
    dispatcher.dispatchEvent(engine::core::make_state_event<engine::thirteen::PlayEvent>(
        2u, two, sevens, CardCollection()));
    for (int i = 0; i < 70; ++i) {
        frame();
    }
    auto chopImage = snapshot("table-3-chop.png");
    stage::Sprite* banner = table->getSpecialSprite();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(table->getDeck()->getCurrentCollection()->getCardSprites().size(), 4u);
    const stage::Rect bannerRect = worldRectOf(banner);
    EXPECT_GT(colourDistance(mean(*chopImage, bannerRect), felt), 60) << "the banner shows";

    // 4. Game over: the finishing pictures and, a second later, continue.
    ASSERT_TRUE(playToTheEnd(table));
    ASSERT_TRUE(stepUntil([&] { return table->getContinueButton()->isVisible(); }, 120));
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    auto overImage = snapshot("table-4-game-over.png");
    const stage::Rect button = worldRectOf(table->getContinueButton());
    const stage::Color4B green = mean(*overImage, {button.origin.x + 6, button.origin.y + 4, 12, 8});
    EXPECT_GT(green.g, green.r + 30) << "the green continue button";
    unsigned pictures = 0;
    for (unsigned seat = 1; seat < 4; ++seat) {
        auto* computer = dynamic_cast<kartoval::AiPlayer*>(table->getPlayer(seat));
        kartoval::FinishingAnimation* finish = computer->getFinishingAnimation();
        if (finish->isVisible() && finish->getStatusSprite() && finish->getStatusSprite()->isVisible()) {
            ++pictures;
            // The ribbon's middle, away from its transparent ends.
            const stage::Rect picture = worldRectOf(finish->getStatusSprite());
            const stage::Rect middle{picture.origin.x + picture.size.width / 4,
                                     picture.origin.y + picture.size.height / 4,
                                     picture.size.width / 2, picture.size.height / 2};
            EXPECT_GT(colourDistance(mean(*overImage, middle), felt), 40) << "seat " << seat;
        }
    }
    EXPECT_GE(pictures, 2u);
}

} // namespace
