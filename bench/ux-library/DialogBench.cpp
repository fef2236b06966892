// Showing and hiding a dialog whose body is read from a scene file, as the
// menus do: read the body, show, the frame that ends the push, hide, the
// frame that ends the pop. Headless measures the toolkit and the reader
// alone (most of it is rasterising the body's three texts); WithoutBody the
// dialog stack's own share; Drawn adds drawing both frames of the 480 x 320
// screen (the main thread's time, llvmpipe rasterising on it).

#include "UXDialog.h"
#include "stage/platform/FileUtils.h"
#include "stage/platform/HeadlessView.h"
#include "stage/render/ColorLayer.h"
#include "stage/render/OffscreenView.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/Reader.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

constexpr float Frame = 1.0f / 60;

stage::Director& director() {
    return stage::Director::getInstance();
}

// The body the dialog tests draw.
std::string fixturesFolder() {
    return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "libraries" /
            "ux-library" / "tests" / "dialog" / "fixtures")
        .string();
}

class DialogStage {
public:
    explicit DialogStage(stage::View* view) {
        director().setView(view);
        director().setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
        director().startAnimation();
        stage::FileUtils& files = stage::FileUtils::getInstance();
        files.setResourceRoot(fixturesFolder());
        files.setSearchPaths({});
        files.setResolutionOrder({});
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(stage::ColorLayer::create({20, 90, 50, 255}, 480, 320));
        director().runWithScene(scene);
        director().runFrame(Frame);
    }
    ~DialogStage() {
        director().end();
        director().runFrame(Frame);
    }

    void showAndHide(bool withBody = true) {
        stage::scenefile::Reader reader(library_.get());
        ux::dialog::Dialog* dialog = ux::dialog::Dialog::create();
        dialog->setContentSize({300, 200});
        dialog->setPosition({240, 160});
        if (withBody) {
            dialog->addChild(reader.readNode("dialog/MessageBody", dialog));
        }
        dialog->show();
        director().runFrame(Frame);
        dialog->hide();
        director().runFrame(Frame);
    }

private:
    stage::RefPtr<stage::scenefile::LoaderLibrary> library_{
        stage::scenefile::LoaderLibrary::createWithDefaults()};
};

void BM_DialogShowAndHideHeadless(benchmark::State& state) {
    DialogStage stage(stage::HeadlessView::create({480, 320}));
    for (auto _ : state) {
        stage.showAndHide();
    }
}
BENCHMARK(BM_DialogShowAndHideHeadless)->Unit(benchmark::kMicrosecond);

// The dialog stack's own share: the same without a body.
void BM_DialogShowAndHideWithoutBody(benchmark::State& state) {
    DialogStage stage(stage::HeadlessView::create({480, 320}));
    for (auto _ : state) {
        stage.showAndHide(false);
    }
}
BENCHMARK(BM_DialogShowAndHideWithoutBody)->Unit(benchmark::kMicrosecond);

void BM_DialogShowAndHideDrawn(benchmark::State& state) {
    DialogStage stage(stage::OffscreenView::create({480, 320}));
    for (auto _ : state) {
        stage.showAndHide();
    }
}
BENCHMARK(BM_DialogShowAndHideDrawn)->Unit(benchmark::kMicrosecond);

} // namespace
