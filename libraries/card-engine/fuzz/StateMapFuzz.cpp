// libFuzzer target: any bytes as a saved state map, one "key=value" entry per
// line, put through the checks of StateMapCheck.hpp; an engine assertion is
// reported as a crash. Built and run by scripts/fuzz-state-map; the kept
// corpus is fuzz/corpus/.
#include "StateMapCheck.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::checkSavedMap(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
