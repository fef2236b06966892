#pragma once

// The bytes of small PNG and JPEG pictures, for answers and cached files.

#include "stage/base/Ref.h"
#include "stage/render/Image.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <jpeglib.h>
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

inline std::string jpegBytes(int width = 8, int height = 8) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 120);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

} // namespace configtest
