#pragma once

// The real table, headless: the shipped sheets and texts on a 480 x 320
// window, a preferences store over a fresh writable folder (so games save
// and load), the audio service recording, and the table opened through
// `GameScene::openScene`. Frames run on the virtual clock; the computer
// seats think on the controller's worker threads, whose answers arrive
// through the main-thread queue, so the loops below step frames (bounded)
// until the table reaches the moment they wait for.

#include "common/LanguageSwitcher.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/Preferences.h"
#include "interfaces/game-scene/ControlPanel.h"
#include "interfaces/game-scene/GameScene.h"
#include "interfaces/game-scene/nodes/CardSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/PlayCardContainer.h"
#include "interfaces/game-scene/nodes/UserPlayer.h"
#include "resources/HeadlessStage.h"
#include "resources/ShippedResources.h"
#include "services/AudioFactory.h"
#include "services/ServiceLocator.h"
#include "stage/audio/AudioRecorder.h"
#include "stage/events/Event.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/ui/Button.h"
#include "UXData.h"
#include "engine/thirteen/State.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/thirteen/ThirteenController.hpp"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace tabletest {

class GameTableTest : public ::testing::Test {
protected:
    static constexpr float width = 480, height = 320;
    static constexpr float frameSeconds = 1.0f / 60;

    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "game-table-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        stage::FileUtils::getInstance().setWritablePath(folder_);
        const resourcetest::Package& package = artPackage();
        resourcetest::useGameSearchPaths(package);
        stage_.emplace(stage::Size{width, height}, package.contentScale);
        ASSERT_TRUE(stage_->ready()) << "no EGL surfaceless context";
        for (const resourcetest::SheetFrames& sheet : resourcetest::readManifestSheets()) {
            ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist));
        }
        cipher_.setKeys("", "", "the table tests' save key");
        launch();
        kartoval::LanguageSwitcher::getInstance().loadDictionary();
        recorder_.emplace();
        kartoval::ServiceLocator::registerAudio(
            kartoval::AudioFactory::create(kartoval::AudioFactory::Common));
        // The quickest searches: the games of a test are about the table.
        ux::set<kartoval::data::DifficultyInfo>(1u);
        frame();
    }

    void TearDown() override {
        kartoval::GameScene::setHomeOpener(nullptr);
        stage_.reset();
        kartoval::CardSprite::purgePool();
        kartoval::ServiceLocator::deregisterAudio();
        recorder_.reset();
        store_.reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    // The art the table draws with: the 1x set unless a test draws for
    // people to look at.
    virtual const resourcetest::Package& artPackage() const {
        return resourcetest::packages().back();
    }

    // A new launch of the store, reading the save file again.
    void launch() {
        store_.reset();
        store_ = std::make_unique<kartoval::Preferences>(cipher_);
        store_->initialize();
    }

    kartoval::GameScene* open(bool newGame, engine::thirteen::PointMode mode) {
        kartoval::GameScene* table = kartoval::GameScene::openScene(newGame, mode);
        if (table && table->getControlPanel()) {
            table->getControlPanel()->setStore(store_.get());
        }
        return table;
    }

    // The table after its first deal, once the deal's event 0 has been
    // handled (and saved); null when that did not come.
    kartoval::GameScene* openDealt(bool newGame, engine::thirteen::PointMode mode) {
        kartoval::GameScene* table = open(newGame, mode);
        if (!table) {
            return nullptr;
        }
        bool began = false;
        const bool dealt = stepUntil([&] {
            began = began || table->getControlPanel()->isDealing();
            return began && !table->getControlPanel()->isDealing() &&
                   store_->getLastSavedGame(mode) != nullptr;
        }, 600);
        return dealt ? table : nullptr;
    }

    // Deals again (as continue does) while a deal ends at once in an
    // instant win; false when four deals in a row did.
    bool dealPlayable(kartoval::GameScene* table) {
        for (int deal = 0; deal < 4; ++deal) {
            if (!controller()->getCurrentState().isOver()) {
                return true;
            }
            // The instant win's own events go out first, its game over last
            // (which pauses the controller), as before a press of continue;
            // a restart ahead of them would be paused by that game over.
            if (!stepUntil([] { return gameOverShown(); }, 600)) {
                return false;
            }
            table->restart();
            if (!stepUntil([&] { return !table->getControlPanel()->isDealing(); }, 600)) {
                return false;
            }
            // The deal's own events (event 0 first) go out in the next frames.
            for (int i = 0; i < 5; ++i) {
                frame();
            }
        }
        return !controller()->getCurrentState().isOver();
    }
    static void frame(float seconds = frameSeconds) {
        stage::Director::getInstance().runFrame(seconds);
    }

    // Steps frames until the condition holds; false after `limit` frames.
    static bool stepUntil(const std::function<bool()>& condition, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            frame();
        }
        return condition();
    }

    void touch(stage::TouchPhase phase, stage::Vec2 point) {
        const float scale = stage_->contentScale();
        stage::Director::getInstance().handleTouch(phase, 0,
                                                   {point.x * scale, (height - point.y) * scale});
    }

    void tap(stage::Vec2 point) {
        touch(stage::TouchPhase::Began, point);
        touch(stage::TouchPhase::Ended, point);
    }

    // The middle of a node, in the window.
    static stage::Vec2 centreOf(const stage::Node* node) {
        const stage::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }

    // The visible part of a hand sprite: its left strip, which no later
    // card covers, at mid height.
    static stage::Vec2 touchPointOf(const kartoval::CardSprite* sprite) {
        const stage::Size size = sprite->getContentSize();
        return sprite->convertToWorldSpace({6, size.height / 2});
    }

    static engine::thirteen::ThirteenController* controller() {
        return dynamic_cast<engine::thirteen::ThirteenController*>(
            engine::core::ControllerManager::getInstance().getController().get());
    }

    // Whether the user's seat waits for a touch now.
    static bool userToMove(const kartoval::GameScene* table) {
        const kartoval::UserPlayer* user = table->getUserPlayer();
        const auto* game = controller();
        return user && game && user->isVisible() && user->isTurnActive() &&
               !game->getCurrentState().isOver() &&
               game->getCurrentState().getNextPlayerIndex() == user->getPlayerIndex() &&
               !engine::core::ControllerManager::getInstance().getEventDispatcher()->getNextEvent();
    }

    // Taps the hand until the selection is the move, then plays it; passes
    // when the seat has nothing better than the pass.
    void moveByTouch(kartoval::UserPlayer* user) {
        const auto moves = user->getLegalMoves();
        engine::core::CardCollection wanted;
        for (const auto& move : moves) {
            if (!move.getCollection().isEmpty()) {
                wanted = move.getCollection();
                break;
            }
        }
        if (wanted.isEmpty()) {
            ASSERT_TRUE(user->getPassButton()->isVisible());
            tap(centreOf(user->getPassButton()));
            ++passes;
            return;
        }
        for (int round = 0; round < 3 && user->getSelectedCardCollection() != wanted; ++round) {
            const std::vector<kartoval::CardSprite*> sprites =
                user->getCardSpriteCollection()->getCardSprites();
            for (kartoval::CardSprite* sprite : sprites) {
                if (sprite->isSelected() != wanted.contain(sprite->getCard())) {
                    tap(touchPointOf(sprite));
                }
            }
        }
        ASSERT_EQ(user->getSelectedCardCollection(), wanted);
        ASSERT_TRUE(user->getPlayButton()->isVisible());
        ASSERT_TRUE(user->getPlayButton()->isEnabled());
        const stage::Vec2 button = centreOf(user->getPlayButton());
        tap(button);
        ++plays;
        // The turn is over at once: a second tap in the same frame does nothing.
        EXPECT_FALSE(user->isTurnActive());
        EXPECT_FALSE(user->getPlayButton()->isVisible());
        const auto before = controller()->getCurrentState().getNextPlayerIndex();
        tap(button);
        EXPECT_EQ(controller()->getCurrentState().getNextPlayerIndex(), before);
    }

    bool dealt(kartoval::GameScene* table) const {
        return table->getDeck() && !table->getDeck()->isDealing() &&
               !table->getControlPanel()->isDealing() && controller() && !controller()->isPaused();
    }

    // Plays the user's seat by touch, while the computer seats think on
    // their threads, until the condition holds; false when it did not hold
    // within the frames.
    bool playUntil(kartoval::GameScene* table, const std::function<bool()>& condition,
                   int limit = 60000) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            if (userToMove(table)) {
                moveByTouch(table->getUserPlayer());
                if (::testing::Test::HasFatalFailure()) {
                    return false;
                }
            }
            frame();
        }
        return condition();
    }

    // The game over and its events all handed out.
    static bool gameOverShown() {
        return controller() && controller()->getCurrentState().isOver() &&
               !engine::core::ControllerManager::getInstance().getEventDispatcher()->getNextEvent();
    }

    int plays = 0;
    int passes = 0;

    std::string folder_;
    kartoval::FileCipher cipher_;
    std::unique_ptr<kartoval::Preferences> store_;
    std::optional<resourcetest::HeadlessStage> stage_;
    std::optional<stage::AudioRecorder> recorder_;
};

} // namespace tabletest
