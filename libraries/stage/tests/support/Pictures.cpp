/*
 * Encodes a one-colour picture as JPEG in memory with libjpeg and returns a copy of the bytes.
 */
#include "stagetest/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace stagetest {

std::vector<uint8_t> jpegBytes(int width, int height, std::array<uint8_t, 3> colour) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output and may replace it as it grows, so buffer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (size_t x = 0; x < row.size(); ++x) {
        row[x] = colour[x % 3];
    }
    // The rows are identical, so one buffer serves them all; jpeg_write_scanlines advances
    // next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // jpeg_destroy_compress does not release the memory destination's buffer.
    std::free(buffer);
    return bytes;
}

} // namespace stagetest
