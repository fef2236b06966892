#pragma once

// The bytes of small PNG and JPEG pictures, for answers and cached files.

#include "stage/base/Ref.h"
#include "stage/render/Image.h"
#include "stagetest/Pictures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace configtest {

inline std::string pngBytes(int width = 4, int height = 2) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 180);
    stage::RefPtr<stage::Image> image = stage::create<stage::Image>();
    EXPECT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), width, height));
    const std::vector<uint8_t> png = image->encodePng();
    return {png.begin(), png.end()};
}

inline std::string jpegBytes() {
    const std::vector<uint8_t> jpeg = stagetest::jpegBytes(8, 8);
    return {jpeg.begin(), jpeg.end()};
}

} // namespace configtest
