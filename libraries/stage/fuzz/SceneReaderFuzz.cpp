// libFuzzer target: any bytes as a scene file, read with the default loader
// library, pictures and sheets found among the scene-file test fixtures; the
// read's objects are freed after each input. Built by scripts/fuzz-scene-reader.
#include "stage/base/Log.h"
#include "stage/base/Ref.h"
#include "stage/platform/FileUtils.h"
#include "stage/render/OffscreenView.h"
#include "stage/scene/Director.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/Reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    stage::setLogSink([](stage::LogLevel, std::string_view) {});
    stage::FileUtils::getInstance().setResourceRoot(STAGE_FUZZ_RESOURCES);
    // With a GL context pictures become textures; without one they are missing.
    static stage::RefPtr<stage::OffscreenView> view = stage::OffscreenView::create({480, 320});
    if (view) {
        stage::Director::getInstance().setView(view.get());
        stage::Director::getInstance().setDesignResolution({480, 320},
                                                           stage::ResolutionPolicy::FixedHeight);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        const stage::RefPtr<stage::scenefile::LoaderLibrary> library =
            stage::scenefile::LoaderLibrary::createWithDefaults();
        stage::scenefile::Reader reader(library.get());
        reader.readNodeFromText(std::string_view(reinterpret_cast<const char*>(data), size),
                                "fuzz");
    }
    stage::AutoreleasePool::getInstance().clear();
    return 0;
}
