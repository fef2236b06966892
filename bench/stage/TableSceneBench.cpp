// The table-like scene drawn headless: 60 card sprites of one sheet, 12
// labels, 6 scale-9 sprites and a colour layer.
//   TableFrame: a frame drawn whole, to completion (the director's frame and
//     the wait for the driver's rasterising).
//   TableFrameUnchanged: a frame that draws what the one before drew, which
//     the renderer recognises and does not draw: the update, the visit, the
//     command queue and its comparison with the last frame.
//   TableVisitAndQueue: the visit and the command queue alone.
#include "../../tools/stage-snapshot/DemoScenes.h"
#include "stage/render/OffscreenView.h"
#include "stage/scene/Director.h"

#include <benchmark/benchmark.h>

namespace {

class TableScene {
public:
    TableScene() {
        view_ = stage::OffscreenView::create({480, 320});
        director().setView(view_.get());
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        director().runWithScene(stagedemo::buildTableScene());
        director().runFrame(1.0f / 60); // the first frame uploads the label textures
    }
    ~TableScene() {
        director().end();
        director().runFrame(1.0f / 60);
    }
    static stage::Director& director() { return stage::Director::getInstance(); }
    stage::OffscreenView& view() { return *view_; }

private:
    stage::RefPtr<stage::OffscreenView> view_;
};

void TableFrame(benchmark::State& state) {
    TableScene table;
    for (auto _ : state) {
        table.view().forgetLastFrame();
        TableScene::director().runFrame(1.0f / 60);
        table.view().finishDrawing();
    }
    const stage::RenderStats& stats = table.view().getRenderer().getStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = stats.drawnVertices;
}
BENCHMARK(TableFrame)->Unit(benchmark::kMillisecond);

void TableFrameUnchanged(benchmark::State& state) {
    TableScene table;
    TableScene::director().runFrame(1.0f / 60);
    for (auto _ : state) {
        TableScene::director().runFrame(1.0f / 60);
    }
    if (table.view().getLastDrawTimes().redraw != stage::FrameRedraw::Nothing) {
        state.SkipWithError("an unchanged frame was drawn");
    }
}
BENCHMARK(TableFrameUnchanged)->Unit(benchmark::kMicrosecond);

// Only the layer's side of a frame: visiting the scene and building the
// command queue, without GL (the queue is rendered outside the timing).
void TableVisitAndQueue(benchmark::State& state) {
    TableScene table;
    stage::Renderer& renderer = table.view().getRenderer();
    stage::Scene* scene = TableScene::director().getRunningScene();
    for (auto _ : state) {
        scene->visit(renderer, stage::Mat4::identity(), stage::FlagTransformDirty);
        state.PauseTiming();
        renderer.render();
        state.ResumeTiming();
    }
}
BENCHMARK(TableVisitAndQueue)->Unit(benchmark::kMicrosecond);

} // namespace
