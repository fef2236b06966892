#include "stage/render/Image.h"

#include "render/ResourceFiles.h"
#include "stage/base/Log.h"

#include <csetjmp>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace stage {

Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= sizeof(pngSignature) &&
        std::memcmp(data, pngSignature, sizeof(pngSignature)) == 0) {
        return Format::Png;
    }
    if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        return Format::Jpeg;
    }
    return Format::Unknown;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    pixels_.clear();
    width_ = height_ = 0;
    premultiplied_ = false;
    switch (detectFormat(data, size)) {
    case Format::Png:
        return decodePng(data, size);
    case Format::Jpeg:
        return decodeJpeg(data, size);
    case Format::Unknown:
        break;
    }
    logAt(LogLevel::Warning, "image: %zu bytes are neither PNG nor JPEG", size);
    return false;
}

bool Image::initWithImageFile(const std::string& path) {
    const std::vector<uint8_t> bytes = readResourceFile(path);
    if (bytes.empty()) {
        logAt(LogLevel::Warning, "image: cannot read \"%s\"", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes)) {
        logAt(LogLevel::Warning, "image: cannot decode \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithRawData(const uint8_t* data, size_t size, int width, int height,
                            int bitsPerComponent, bool premultipliedAlpha) {
    if (bitsPerComponent != 8 || !acceptDimensions(width, height, "raw") ||
        size != static_cast<size_t>(width) * static_cast<size_t>(height) * 4 || !data) {
        logAt(LogLevel::Warning, "image: raw data of %zu bytes does not hold %dx%d RGBA8", size,
              width, height);
        return false;
    }
    pixels_.assign(data, data + size);
    width_ = width;
    height_ = height;
    premultiplied_ = premultipliedAlpha;
    return true;
}

bool Image::acceptDimensions(int64_t width, int64_t height, const char* format) {
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension ||
        width * height > maxPixels) {
        logAt(LogLevel::Warning,
              "image: %s of %lldx%lld pixels refused (at most %dx%d, %lld pixels)", format,
              static_cast<long long>(width), static_cast<long long>(height), maxDimension,
              maxDimension, static_cast<long long>(maxPixels));
        return false;
    }
    return true;
}

bool Image::decodePng(const uint8_t* data, size_t size) {
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        logAt(LogLevel::Warning, "image: bad PNG header: %s", png.message);
        return false;
    }
    if (!acceptDimensions(png.width, png.height, "PNG")) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        logAt(LogLevel::Warning, "image: broken PNG data: %s", png.message);
        png_image_free(&png);
        return false;
    }
    width_ = static_cast<int>(png.width);
    height_ = static_cast<int>(png.height);
    pixels_ = std::move(pixels);
    return true;
}

namespace {

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    logAt(LogLevel::Warning, "image: broken JPEG data: %s", message);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void onJpegMessage(j_common_ptr) {} // warnings about recoverable damage stay quiet

} // namespace

// libjpeg reports errors by a long jump out of its calls; nothing with a
// destructor may live between setjmp and the calls, hence the plain buffer
// handling below.
bool Image::decodeJpeg(const uint8_t* data, size_t size) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.output_message = onJpegMessage;
    uint8_t* volatile pixels = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        delete[] pixels;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!acceptDimensions(info.image_width, info.image_height, "JPEG")) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    pixels = new uint8_t[stride * info.output_height];
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    width_ = static_cast<int>(info.output_width);
    height_ = static_cast<int>(info.output_height);
    pixels_.assign(pixels, pixels + stride * info.output_height);
    jpeg_destroy_decompress(&info);
    delete[] pixels;
    return true;
}

uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels_.data() + stride * top;
        uint8_t* b = pixels_.data() + stride * bottom;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

std::vector<uint8_t> Image::encodePng() const {
    if (pixels_.empty()) {
        return {};
    }
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        logAt(LogLevel::Error, "image: PNG encoding failed: %s", png.message);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

bool Image::saveToFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodePng();
    if (bytes.empty() || !writeFileBytes(path, bytes)) {
        logAt(LogLevel::Error, "image: cannot save \"%s\"", path.c_str());
        return false;
    }
    return true;
}

} // namespace stage
