// The text rasteriser's outline: its cost should grow with the outline's
// width no faster than linearly (the picture itself grows with it too).
#include "stage/render/Image.h"
#include "stage/render/TextRasterizer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LabelWithOutline(benchmark::State& state) {
    stage::TextStyle style;
    style.fontSize = 24;
    style.outline = true;
    style.outlineSize = static_cast<float>(state.range(0));
    for (auto _ : state) {
        auto image = stage::TextRasterizer::getInstance().rasterize("Tiến lên 13", style, 1);
        benchmark::DoNotOptimize(image);
    }
    // Per pixel of the picture and per pixel of outline width: flat when linear.
    auto image = stage::TextRasterizer::getInstance().rasterize("Tiến lên 13", style, 1);
    const double pixels = image ? double(image->getWidth()) * image->getHeight() : 1;
    state.counters["ns_per_pixel_and_width"] =
        benchmark::Counter(pixels * state.range(0), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_LabelWithOutline)->Arg(2)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace
