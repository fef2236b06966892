// A blurred capture of the table-like demo screen, 480 x 320 at radius 8 in
// two passes: the backdrop a dialog puts behind itself. The CPU time is the
// main thread's (render into a texture, read back, blur, make the sprite's
// texture), with llvmpipe's rasterising threads not counted.
#include "../../tools/stage-snapshot/DemoScenes.h"
#include "UXScreenCapture.h"
#include "stage/base/Ref.h"
#include "stage/render/OffscreenView.h"
#include "stage/scene/Director.h"

#include <benchmark/benchmark.h>

namespace {

class DemoTable {
public:
    DemoTable() {
        view_ = stage::OffscreenView::create({480, 320});
        director().setView(view_.get());
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        director().runWithScene(stagedemo::buildTableScene());
        director().runFrame(1.0f / 60);
    }
    ~DemoTable() {
        director().end();
        director().runFrame(1.0f / 60);
    }
    static stage::Director& director() { return stage::Director::getInstance(); }

private:
    stage::RefPtr<stage::OffscreenView> view_;
};

void BlurredCapture480x320(benchmark::State& state) {
    DemoTable table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ux::captureBlurredScreenInPoints(1, 8, 2));
        stage::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BlurredCapture480x320)->Unit(benchmark::kMillisecond);

// The capture alone, without the blur, to tell the two costs apart.
void Capture480x320(benchmark::State& state) {
    DemoTable table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ux::captureScreenInPoints(1));
        stage::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(Capture480x320)->Unit(benchmark::kMillisecond);

} // namespace
