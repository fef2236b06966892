// libFuzzer target: any bytes as the save file, read the way the app reads it
// at start-up (SaveFileReadPath.h). Built by scripts/fuzz-save-file.
#include "fuzz/SaveFileReadPath.h"
#include "stage/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    stage::setLogSink([](stage::LogLevel, std::string_view) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-save-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    folder = pattern + "/";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gamefuzz::readSaveFile(std::string_view(reinterpret_cast<const char*>(data), size), folder);
    return 0;
}
