// stage-snapshot: builds a scene, runs frames headless and writes a PNG, so
// a screen can be seen without a display.
//
//   stage-snapshot [--scene table|text] [--frames N] [--size WxH] [--out file.png]
//                  [--fade]   (replaces a blank scene by the chosen one through
//                              the 0.5 s fade and stops after --frames)
//                  [--file dir/Name [--resources folder]]
//                             (a scene file read with the default loaders, the
//                              folder as the resource root)
#include "DemoScenes.h"
#include "stage/base/Log.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/Image.h"
#include "stage/render/OffscreenView.h"
#include "stage/render/TransitionFade.h"
#include "stage/scene/Director.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/Reader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    std::string scene = "table";
    int frames = 1;
    int width = 480;
    int height = 320;
    std::string out = "snapshot.png";
    bool fade = false;
    std::string file;
    std::string resources;
};

// Reads the arguments left to right, a repeated option overriding its earlier value. False means
// the caller should print the usage; options may then be partly filled in.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that needs a value but comes last matches none of the value branches and ends
        // in the final else, so it is rejected like an unknown one.
        const bool hasValue = i + 1 < argc;
        if (argument == "--scene" && hasValue) {
            options.scene = argv[++i];
        } else if (argument == "--frames" && hasValue) {
            // Text that is not a number becomes 0 here and is turned down by the range check at
            // the end.
            options.frames = std::atoi(argv[++i]);
        } else if (argument == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
                return false;
            }
        } else if (argument == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (argument == "--fade") {
            options.fade = true;
        } else if (argument == "--file" && hasValue) {
            options.file = argv[++i];
        } else if (argument == "--resources" && hasValue) {
            options.resources = argv[++i];
        } else {
            return false;
        }
    }
    // Sizes are capped at Image::maxDimension because the finished frame is captured into an
    // Image. The scene name is not checked here; buildScene answers null for an unknown one.
    return options.frames > 0 && options.width > 0 && options.height > 0 &&
           options.width <= stage::Image::maxDimension &&
           options.height <= stage::Image::maxDimension;
}

stage::Scene* readSceneFile(const Options& options) {
    // The root has to be in place before the reader opens anything. Without --file this function
    // is not called, so --resources alone has no effect.
    if (!options.resources.empty()) {
        stage::FileUtils::getInstance().setResourceRoot(options.resources);
    }
    // The reader is given a plain pointer, so this reference keeps the library alive until reading
    // is done.
    const stage::RefPtr<stage::scenefile::LoaderLibrary> library =
        stage::scenefile::LoaderLibrary::createWithDefaults();
    stage::scenefile::Reader reader(library.get());
    return reader.readScene(options.file);
}

stage::Scene* buildScene(const std::string& name) {
    if (name == "table") {
        return stagedemo::buildTableScene();
    }
    if (name == "text") {
        return stagedemo::buildTextScene();
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: stage-snapshot [--scene table|text] [--frames N] [--size WxH] "
                             "[--out file.png] [--fade] [--file dir/Name [--resources folder]]\n");
        return 2;
    }
    stage::Director& director = stage::Director::getInstance();
    // Created ahead of the scene, whose textures need the GL context. Being declared first, this
    // reference is also released after the scene's.
    stage::RefPtr<stage::OffscreenView> view = stage::OffscreenView::create(
        {static_cast<float>(options.width), static_cast<float>(options.height)});
    if (!view) {
        std::fprintf(stderr,
                     "stage-snapshot: no headless GL context (EGL_PLATFORM=surfaceless?)\n");
        return 1;
    }
    director.setView(view.get());
    // Scenes are laid out in these units whatever --size says, which is why the builders can use
    // fixed coordinates.
    director.setDesignResolution({480, 320}, stage::ResolutionPolicy::FixedHeight);
    // Outlives the first frame's pool.
    const stage::RefPtr<stage::Scene> scene =
        options.file.empty() ? buildScene(options.scene) : readSceneFile(options);
    if (!scene) {
        std::fprintf(stderr, "stage-snapshot: no scene \"%s\"\n",
                     options.file.empty() ? options.scene.c_str() : options.file.c_str());
        return 2;
    }
    if (options.fade) {
        // The blank scene gets one frame to become the running scene, so the fade has something to
        // replace. That frame is not counted in --frames; at 60 frames a second the 0.5 s fade
        // spans 30, so --frames 15 stops about halfway.
        director.runWithScene(stage::Scene::create());
        director.runFrame(1.0f / 60);
        director.replaceScene(
            stage::TransitionFade::create(stage::TransitionFade::defaultDuration, scene.get()));
    } else {
        director.runWithScene(scene.get());
    }
    // Time advances by a fixed step rather than the clock, so the same arguments reach the same
    // moment of an animation on each run.
    for (int i = 0; i < options.frames; ++i) {
        if (i + 1 == options.frames) {
            view->forgetLastFrame(); // the last frame drawn whole, for its draw calls
        }
        director.runFrame(1.0f / 60);
    }
    // The picture and the statistics are both taken before the director is ended, while the last
    // counted frame is still the latest one drawn.
    stage::RefPtr<stage::Image> image = view->captureFrame();
    const bool saved = image && image->saveToFile(options.out);
    const stage::RenderStats stats = view->getRenderer().getStats();
    std::printf("%s: %dx%d, %d frames, %u draw calls in the last frame\n", options.out.c_str(),
                options.width, options.height, options.frames, stats.drawCalls);
    // One more frame follows end() so that the director gets a turn to shut down while the view
    // still exists.
    director.end();
    director.runFrame(1.0f / 60);
    // A failed capture or a failed write gives 1, while bad arguments and scenes that could not be
    // built gave 2 earlier, so scripts can tell them apart.
    return saved ? 0 : 1;
}
