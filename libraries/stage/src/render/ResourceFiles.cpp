/*
 * Forwards whole-file reads and writes to the shared FileUtils, whose write call takes the bytes
 * before the path.
 */
#include "render/ResourceFiles.h"

#include "stage/platform/FileUtils.h"

namespace stage {

std::vector<uint8_t> readResourceFile(const std::string& path) {
    return FileUtils::getInstance().getDataFromFile(path);
}

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return FileUtils::getInstance().writeDataToFile(bytes, path);
}

} // namespace stage
