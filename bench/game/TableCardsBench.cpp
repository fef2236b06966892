// One frame of the table's card parts, drawn headless with the 2x art the
// game loads: the table background, the user's 13 cards, three computer
// seats' hands and the play area, all card sprites from the pool.
//   Deal: the 52 cards all flying to their places (one move and one turn each).
//   Play: the hands at rest, three cards on the table shaking, a points label
//         rising and a finishing picture shown.
// Reported per frame: the time of the whole frame drawn whole to completion
// (actions, visit, batching, GL submission and Mesa's software rasterising,
// on the same thread with LP_NUM_THREADS=0) and the CPU time of the layer's side alone
// (actions, visit and the command queue, without GL), the draw calls, and
// the draw calls of the cards alone (all in sheet pack-0).
#include "ShippedResources.h"
#include "common/ActionShake.h"
#include "common/BackgroundSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "stage/actions/ActionManager.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/Renderer.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using engine::core::Card;
using engine::core::CardCollection;
using kartoval::CardSpriteCollection;

stage::Director& director() {
    return stage::Director::getInstance();
}

class Table {
public:
    explicit Table(bool withDecorations) {
        const resourcetest::Package& package = resourcetest::packages().front();
        resourcetest::useGameSearchPaths(package);
        view_ =
            stage::OffscreenView::create({480 * package.contentScale, 320 * package.contentScale});
        director().setView(view_.get());
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        director().setContentScaleFactor(package.contentScale);
        for (const resourcetest::SheetFrames& sheet : resourcetest::readManifestSheets()) {
            stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.plist);
        }
        scene_ = stage::Scene::create();
        if (withDecorations) {
            auto* background =
                kartoval::BackgroundSprite::create(stage::ResolutionPolicy::NoBorder);
            background->setPosition({240, 160});
            scene_->addChild(background, -10);
        }
        const stage::Vec2 places[] = {{240, 46}, {38, 190}, {240, 280}, {442, 190}};
        const float deltas[] = {22, 0.6f, 0.6f, 0.6f};
        for (int seat = 0; seat < 4; ++seat) {
            seats_[seat] = CardSpriteCollection::create();
            seats_[seat]->setAnchorPoint({0.5f, 0.5f});
            seats_[seat]->setPosition(places[seat]);
            seats_[seat]->setMaxDelta(deltas[seat]);
            scene_->addChild(seats_[seat]);
        }
        playArea_ = CardSpriteCollection::create();
        playArea_->setAnchorPoint({0.5f, 0.5f});
        playArea_->setPosition({240, 160});
        playArea_->setMaxDelta(18);
        scene_->addChild(playArea_);
        director().runWithScene(scene_.get());
        director().runFrame(1.0f / 60);
    }
    ~Table() {
        scene_ = nullptr;
        director().end();
        director().runFrame(1.0f / 60);
        director().setContentScaleFactor(1);
        kartoval::CardSprite::purgePool();
    }

    // Every card flies in from the seat's origin for a long time.
    void deal() {
        for (unsigned seat = 0; seat < 4; ++seat) {
            CardCollection hand;
            for (unsigned card = seat; card < 52; card += 4) {
                hand.insert(Card(card));
            }
            seats_[seat]->setCardCollection(hand);
            seats_[seat]->rearrange(1000, CardSpriteCollection::getDefaultCardComparator(), true);
            if (seat != 0) {
                for (kartoval::CardSprite* sprite : seats_[seat]->getCardSprites()) {
                    sprite->setState(kartoval::CardState::FaceDown);
                }
            }
        }
    }

    void play() {
        deal();
        for (CardSpriteCollection* seat : seats_) {
            seat->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), false);
        }
        seats_[0]->setCardSelected(seats_[0]->getCardSprites()[3], true);
        seats_[0]->setCardSelected(seats_[0]->getCardSprites()[4], true);
        for (unsigned card : {20u, 25u, 30u}) {
            seats_[card % 4]->removeCard(Card(card));
            playArea_->addCard(Card(card));
        }
        playArea_->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
        kartoval::FinishingAnimation* finishing = kartoval::FinishingAnimation::create();
        stage::Sprite* status = stage::Sprite::createWithSpriteFrameName("Thang.png");
        finishing->addChild(status);
        finishing->setPosition({360, 270});
        scene_->addChild(finishing);
        auto* points = kartoval::PointsLabel::create();
        points->setPoints(12500);
        points->setPosition({360, 240});
        scene_->addChild(points);
        points->runAnimation(1000, 15, false);
    }

    void shakePlayArea() {
        if (playArea_->getNumberOfRunningActions() == 0) {
            playArea_->runAction(kartoval::ActionShake::create(0.2f, 0.5f, 0.5f));
        }
    }

    stage::OffscreenView& view() { return *view_; }
    stage::Scene& scene() { return *scene_; }

private:
    stage::RefPtr<stage::OffscreenView> view_;
    stage::RefPtr<stage::Scene> scene_;
    CardSpriteCollection* seats_[4] = {};
    CardSpriteCollection* playArea_ = nullptr;
};

void report(benchmark::State& state, Table& table) {
    const stage::RenderStats& stats = table.view().getRenderer().getStats();
    state.counters["draw_calls"] = stats.drawCalls;
}

// A whole frame, drawn to completion: the renderer would otherwise draw only
// what changed since the frame before.
void wholeFrame(Table& table) {
    table.view().forgetLastFrame();
    director().runFrame(1.0f / 60);
    table.view().finishDrawing();
}

void DealFrame(benchmark::State& state) {
    Table table(true);
    table.deal();
    for (auto _ : state) {
        wholeFrame(table);
    }
    report(state, table);
}
BENCHMARK(DealFrame)->Unit(benchmark::kMillisecond);

void PlayFrame(benchmark::State& state) {
    Table table(true);
    table.play();
    for (auto _ : state) {
        table.shakePlayArea();
        wholeFrame(table);
    }
    report(state, table);
}
BENCHMARK(PlayFrame)->Unit(benchmark::kMillisecond);

// The layer's side of a frame: the actions' step, the visit and the command
// queue; the queue is drawn outside the timing.
template <typename EachFrame>
void layerOnly(benchmark::State& state, Table& table, EachFrame eachFrame) {
    stage::Renderer& renderer = table.view().getRenderer();
    for (auto _ : state) {
        eachFrame();
        director().getActionManager().update(1.0f / 60);
        table.scene().visit(renderer, stage::Mat4::identity(), stage::FlagTransformDirty);
        state.PauseTiming();
        renderer.render();
        state.ResumeTiming();
    }
}

void DealFrameLayerOnly(benchmark::State& state) {
    Table table(true);
    table.deal();
    layerOnly(state, table, [] {});
}
BENCHMARK(DealFrameLayerOnly)->Unit(benchmark::kMicrosecond)->Iterations(400);

void PlayFrameLayerOnly(benchmark::State& state) {
    Table table(true);
    table.play();
    layerOnly(state, table, [&table] { table.shakePlayArea(); });
}
BENCHMARK(PlayFrameLayerOnly)->Unit(benchmark::kMicrosecond)->Iterations(400);

// The 52 cards without the background: all in one draw call.
void DealFrameCardsOnly(benchmark::State& state) {
    Table table(false);
    table.deal();
    for (auto _ : state) {
        wholeFrame(table);
    }
    report(state, table);
}
BENCHMARK(DealFrameCardsOnly)->Unit(benchmark::kMillisecond);

} // namespace
