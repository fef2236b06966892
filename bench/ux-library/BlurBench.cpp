// The blur behind dialogs: the tent blur of a 480 x 320 picture at radius 8,
// two passes, on the main thread.
#include "UXTentBlur1D.h"
#include "stage/base/Ref.h"
#include "stage/render/Image.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

stage::RefPtr<stage::Image> noisePicture(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(4 * width * height));
    std::mt19937 random(5);
    for (uint8_t& p : pixels) {
        p = static_cast<uint8_t>(random());
    }
    stage::RefPtr<stage::Image> image(new stage::Image());
    image->release();
    image->initWithRawData(pixels.data(), pixels.size(), width, height);
    return image;
}

// The cost does not depend on the pixels, so the same picture is blurred again.
void TentBlur480x320(benchmark::State& state) {
    stage::RefPtr<stage::Image> image = noisePicture(480, 320);
    const auto radius = static_cast<unsigned>(state.range(0));
    const auto passes = static_cast<unsigned>(state.range(1));
    for (auto _ : state) {
        ux::image::tentBlur1D(image.get(), radius, passes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TentBlur480x320)
    ->Args({8, 2})
    ->Args({2, 1})
    ->Args({32, 2})
    ->Unit(benchmark::kMillisecond);

} // namespace
