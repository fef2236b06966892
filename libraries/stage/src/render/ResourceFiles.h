#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

// Where the render layer reads its resources and writes its pictures. Empty
// bytes mean a missing or unreadable file.
std::vector<uint8_t> readResourceFile(const std::string& path);
bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace stage
