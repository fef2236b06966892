/*
 * Turns PNG and JPEG bytes into packed RGBA8 pixels, and shrinks, flips or writes them back out as
 * PNG. A decode empties the image first, picks the decoder by the leading bytes and sets the size
 * only once the decoder has succeeded, so a failed decode leaves an empty image. libpng and
 * libjpeg leave by a long jump on errors: each is driven by a helper that catches the jump and
 * returns a number, and its caller then frees the library's state whatever the outcome. The header
 * readers share the signature check but allocate no pixels.
 */
#include "stage/render/Image.h"

#include "render/ResourceFiles.h"
#include "stage/base/Log.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <jerror.h>
#include <jpeglib.h>
#include <new>
#include <png.h>
#include <stb_image_resize.h>

namespace stage {

Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static const uint8_t pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The null and length tests come before the comparison, so empty or very short data ends up as
    // Unknown without being read.
    if (data && size >= sizeof(pngSignature) &&
        std::memcmp(data, pngSignature, sizeof(pngSignature)) == 0) {
        return Format::Png;
    }
    if (data && size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        return Format::Jpeg;
    }
    return Format::Unknown;
}

namespace {

// PNG stores its numbers with the highest byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. Each
// byte is widened before its shift, so a top byte above 0x7f doesn't run into a sign bit.
uint32_t bigEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

// Works on the first bytes of a file alone. The limits of acceptDimensions are not applied here,
// so a size that is reported may still be refused by a decode. Unknown or broken data gives a
// default Header.
Image::Header Image::readHeader(const uint8_t* data, size_t size) {
    switch (detectFormat(data, size)) {
    // The signature takes bytes 0 to 7, the chunk length 8 to 11, the chunk name 12 to 15, the
    // width 16 to 19 and the height 20 to 23, hence the 24 bytes asked for.
    case Format::Png: {
        // The first chunk, IHDR, starts with the width and the height.
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
            return {};
        }
        const uint32_t width = bigEndian32(data + 16);
        const uint32_t height = bigEndian32(data + 20);
        // The fields are unsigned while the Header holds ints, so a larger value would turn
        // negative in the casts below.
        if (width > INT32_MAX || height > INT32_MAX) {
            return {};
        }
        return {Format::Png, static_cast<int>(width), static_cast<int>(height)};
    }
    case Format::Jpeg:
        return readJpegHeader(data, size);
    case Format::Unknown:
        break;
    }
    return {};
}

// A bound of 0 tells the decoders to keep the full size.
bool Image::initWithImageData(const uint8_t* data, size_t size) {
    return decode(data, size, 0);
}

// Fits the picture into a square of `bound` pixels in two steps: a JPEG may already be reduced
// coarsely while it is decoded, which saves memory, and shrinkToFit then brings it to the final
// size. A PNG is decoded whole and does all its shrinking in the second step.
bool Image::initWithImageData(const uint8_t* data, size_t size, int bound) {
    if (bound <= 0) {
        logAt(LogLevel::Warning, "image: a bound of %d pixels holds no picture", bound);
        return false;
    }
    if (!decode(data, size, bound)) {
        return false;
    }
    if (shrinkToFit(bound, bound)) {
        return true;
    }
    // The decoded picture is still there when shrinking fails. It is dropped so that false means
    // an empty image here too.
    pixels_.clear();
    width_ = height_ = 0;
    return false;
}

// The old picture goes before the data is looked at, so it is lost even when the bytes are of no
// known format. The premultiplied flag is reset because it may be left over from raw data.
bool Image::decode(const uint8_t* data, size_t size, int bound) {
    pixels_.clear();
    width_ = height_ = 0;
    premultiplied_ = false;
    switch (detectFormat(data, size)) {
    case Format::Png:
        return decodePng(data, size);
    case Format::Jpeg:
        return decodeJpeg(data, size, bound);
    case Format::Unknown:
        break;
    }
    logAt(LogLevel::Warning, "image: %zu bytes are neither PNG nor JPEG", size);
    return false;
}

// An empty file and an unreadable one both arrive as no bytes and are reported alike.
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

// Unlike a decode, a refusal leaves the picture held so far untouched, since nothing is assigned
// until the checks have passed.
bool Image::initWithRawData(const uint8_t* data, size_t size, int width, int height,
                            int bitsPerComponent, bool premultipliedAlpha) {
    // The dimensions are checked before they are multiplied, so no negative value reaches the
    // casts to size_t. The length must match exactly: 2x2 pixels take 16 bytes, and 15 or 17 are
    // refused.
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

// Takes 64-bit values so that the decoders' unsigned 32-bit sizes arrive unchanged. Each side is
// limited before the product is formed, which keeps the product from overflowing.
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

namespace {

// The decoders below report errors by a long jump out of the C library's
// calls: nothing with a destructor may live in the frames between setjmp and
// the jump. They therefore only see this plain target, owned by the caller,
// which allocates the pixels once and turns an allocation failure into a
// failed decode.
struct PixelTarget {
    using Accept = std::function<bool(uint32_t width, uint32_t height)>;
    // Keeps a pointer to the caller's vector, which must outlive the target; the decoded rows are
    // written straight into it.
    PixelTarget(std::vector<uint8_t>& into, Accept check)
        : pixels(&into), accept(std::move(check)) {}

    std::vector<uint8_t>* pixels;
    // Whether a picture of this size may be decoded at all (logged when not).
    Accept accept;
    // Start of each row inside `pixels`. The pointers hold only as long as that vector is not
    // resized.
    std::vector<uint8_t*> rows;

    // Room for width x height RGBA8 pixels and a pointer per row; false when
    // the memory is not there.
    bool allocate(uint32_t width, uint32_t height) {
        try {
            const size_t stride = static_cast<size_t>(width) * 4;
            // The pixels are sized before the row pointers are taken, as growing them later would
            // move them. At a width of 3 the stride is 12 bytes, so row 2 starts at byte 24.
            pixels->assign(stride * height, 0);
            rows.resize(height);
            for (uint32_t y = 0; y < height; ++y) {
                rows[y] = pixels->data() + stride * y;
            }
            return true;
        } catch (const std::bad_alloc&) {
            pixels->clear();
            // When only the row table failed to fit, the pixels are already allocated; clear()
            // alone would keep that memory.
            pixels->shrink_to_fit();
            rows.clear();
            return false;
        }
    }
};

// A cursor over the caller's bytes, which it doesn't own. `offset` stays at or below `size`; the
// subtraction in readPngBytes relies on it.
struct PngReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// libpng calls this for its input and expects exactly `count` bytes; there is no way to return
// fewer, so a shortage has to become an error.
void readPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    // Comparing with what remains, rather than adding `count` to the offset, can't wrap around.
    // png_error doesn't return, so the copy is reached only with enough data.
    if (count > reader->size - reader->offset) {
        png_error(png, "the data ends early");
    }
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

// libpng requires that its error handler never returns; the jump lands at the setjmp in readPng.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    logAt(LogLevel::Warning, "image: broken PNG data: %s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {} // recoverable damage stays quiet

// Every PNG kind to RGBA8, as other decoders do: 16-bit samples keep their
// high byte, and no gamma is applied (pictures are drawn as they are stored).
void requestRgba8(png_structp png, png_infop info) {
    const png_byte colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_strip_16(png);
    }
    // The steps add up to four channels of 8 bits. A 1-bit grey pixel of value 1 is widened to
    // 255, copied into red, green and blue, and given 255 as alpha by the filler.
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // Transparency kept in a separate chunk, for palette entries or one colour key, becomes a real
    // alpha channel. Without this such pictures would come out opaque.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    png_set_filler(png, 0xff, PNG_FILLER_AFTER); // no effect where alpha is there
    png_set_interlace_handling(png);
    // Has to follow the requests above: it puts them into effect, and only then does
    // png_get_rowbytes describe the converted rows.
    png_read_update_info(png, info);
}

// 0 decoded, 1 refused by its size, 2 out of memory, 3 broken (logged).
int readPng(png_structp png, png_infop info, PixelTarget* target, uint32_t* width,
            uint32_t* height) {
    // Errors in the libpng calls below come back here. The size is written through the caller's
    // pointers, so no local variable has to survive the jump.
    if (setjmp(png_jmpbuf(png))) {
        return 3;
    }
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    // The size is judged from the header, before any memory is taken for the pixels.
    if (!target->accept(*width, *height)) {
        return 1;
    }
    requestRgba8(png, info);
    // Each row has room for width * 4 bytes, and libpng writes as many as its own layout says, so
    // the two must agree before it gets the row pointers.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(*width) * 4) {
        png_error(png, "unexpected row layout");
    }
    if (!target->allocate(*width, *height)) {
        return 2;
    }
    png_read_image(png, target->rows.data());
    // Reading on to the end chunk makes data that stops after the last row fail as well.
    png_read_end(png, nullptr);
    return 0;
}

} // namespace

bool Image::decodePng(const uint8_t* data, size_t size) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    // A failed first call leaves both pointers null, so one test covers both allocations; the
    // destroy call accepts null.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        logAt(LogLevel::Warning, "image: no memory to decode a PNG");
        return false;
    }
    // Reading starts behind the 8 signature bytes. This offset and the count given to
    // png_set_sig_bytes must match, or libpng would look for the chunks in the wrong place.
    PngReader reader{data, size, 8};
    png_set_read_fn(png, &reader, readPngBytes);
    png_set_sig_bytes(png, 8); // detectFormat has checked them
    PixelTarget target(pixels_,
                       [this](uint32_t w, uint32_t h) { return acceptDimensions(w, h, "PNG"); });
    uint32_t width = 0;
    uint32_t height = 0;
    const int result = readPng(png, info, &target, &width, &height);
    // Reached on success and on errors alike, because readPng catches the jump and returns
    // normally.
    png_destroy_read_struct(&png, &info, nullptr);
    if (result != 0) {
        if (result == 2) {
            logAt(LogLevel::Warning, "image: no memory for a %ux%u PNG", width, height);
        }
        // Data that broke off midway leaves rows half filled; they must not stay behind with a
        // size of 0x0.
        pixels_.clear();
        return false;
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    return true;
}

namespace {

// `base` must remain the first member: libjpeg hands its handlers a pointer to it, which they cast
// back to the whole struct. `truncated` is set by onJpegMessage and read by readJpeg.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated;
    bool quiet; // a header read from the first bytes alone may well end early
};

// libjpeg requires that error_exit doesn't return. The jump goes to whichever setjmp armed `jump`
// last.
[[noreturn]] void onJpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(info->err);
    if (!errors->quiet) {
        char message[JMSG_LENGTH_MAX];
        info->err->format_message(info, message);
        logAt(LogLevel::Warning, "image: broken JPEG data: %s", message);
    }
    std::longjmp(errors->jump, 1);
}

// Warnings about recoverable damage stay quiet, except the end of the data
// arriving early: libjpeg would fill the rest with grey.
void onJpegMessage(j_common_ptr info, int level) {
    // Negative levels are libjpeg's warnings; zero and above are trace messages.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        reinterpret_cast<JpegErrorManager*>(info->err)->truncated = true;
    }
}

void installJpegErrors(jpeg_decompress_struct* info, JpegErrorManager* errors, bool quiet) {
    // Fills in the library's defaults, so the two handlers have to be replaced after it. All this
    // comes before jpeg_create_decompress, which already reports its errors through `err`.
    info->err = jpeg_std_error(&errors->base);
    errors->base.error_exit = onJpegError;
    errors->base.emit_message = onJpegMessage;
    errors->truncated = false;
    errors->quiet = quiet;
}

// The smallest of the decoder's scales n/8 whose output still covers the
// bound on its longer side.
void reduceScaleFor(jpeg_decompress_struct* info, int bound) {
    const unsigned longest = std::max(info->image_width, info->image_height);
    if (bound <= 0 || longest <= static_cast<unsigned>(bound)) {
        return;
    }
    // Rounded up, because shrinkToFit never enlarges. For 3000x2000 and a bound of 1000, (8000 +
    // 2999) / 3000 = 3, so 3/8 gives 1125x750, which is then shrunk to 1000x667. Rounding down to
    // 2/8 would stop at 750x500.
    info->scale_denom = 8;
    info->scale_num =
        std::clamp((8u * static_cast<unsigned>(bound) + longest - 1) / longest, 1u, 8u);
}

// False when no frame header is among the bytes.
bool readJpegSize(jpeg_decompress_struct* info, JpegErrorManager* errors, const uint8_t* data,
                  size_t size, uint32_t* width, uint32_t* height) {
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    // TRUE makes a stream that holds only tables an error, which jumps back above and returns
    // false.
    jpeg_read_header(info, TRUE);
    *width = info->image_width;
    *height = info->image_height;
    return true;
}

// 0 decoded, 1 refused by its size, 2 out of memory, 3 broken (logged),
// 4 truncated.
int readJpeg(jpeg_decompress_struct* info, JpegErrorManager* errors, const uint8_t* data,
             size_t size, int bound, PixelTarget* target) {
    // Arms the buffer again, replacing the jump point in decodeJpeg: from here on errors end this
    // function, and the caller cleans up in the ordinary way.
    if (setjmp(errors->jump)) {
        return 3;
    }
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    // The full size is what is judged, so a picture over the limits is refused even when the bound
    // would reduce it.
    if (!target->accept(info->image_width, info->image_height)) {
        return 1;
    }
    reduceScaleFor(info, bound);
    // Scale and colour space must be set after the header is read, which resets them, and before
    // decompression starts. This layout fills alpha with 255.
    info->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(info);
    // The output size, known once decompression has started, is the reduced one; the image size
    // would allocate too much.
    if (!target->allocate(info->output_width, info->output_height)) {
        return 2;
    }
    // jpeg_read_scanlines moves output_scanline on. The flag is tested per row, so decoding stops
    // soon after the data runs out.
    while (info->output_scanline < info->output_height && !errors->truncated) {
        JSAMPROW row = target->rows[info->output_scanline];
        jpeg_read_scanlines(info, &row, 1);
    }
    if (errors->truncated) {
        return 4; // what follows would be made up
    }
    jpeg_finish_decompress(info);
    // Finishing reads up to the end marker and may itself find that the data stops early, hence
    // the second look at the flag.
    return errors->truncated ? 4 : 0;
}

} // namespace

bool Image::decodeJpeg(const uint8_t* data, size_t size, int bound) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    installJpegErrors(&info, &errors, false);
    if (setjmp(errors.jump)) {
        // jpeg_create_decompress itself failed (no memory).
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    PixelTarget target(pixels_,
                       [this](uint32_t w, uint32_t h) { return acceptDimensions(w, h, "JPEG"); });
    const int result = readJpeg(&info, &errors, data, size, bound, &target);
    // Read before the struct is destroyed; with a bound these are the reduced dimensions.
    const uint32_t width = info.output_width;
    const uint32_t height = info.output_height;
    jpeg_destroy_decompress(&info);
    if (result == 2) {
        logAt(LogLevel::Warning, "image: no memory for a %ux%u JPEG", width, height);
    } else if (result == 4) {
        logAt(LogLevel::Warning,
              "image: truncated JPEG data (%zu bytes): the picture is incomplete", size);
    }
    if (result != 0) {
        pixels_.clear();
        return false;
    }
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    return true;
}

// Quiet, because callers may pass only the start of a file: when the frame header isn't in it, the
// result is a default Header and nothing is logged.
Image::Header Image::readJpegHeader(const uint8_t* data, size_t size) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    installJpegErrors(&info, &errors, true);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    uint32_t width = 0;
    uint32_t height = 0;
    const bool read = readJpegSize(&info, &errors, data, size, &width, &height);
    jpeg_destroy_decompress(&info);
    if (!read || width > INT32_MAX || height > INT32_MAX) {
        return {};
    }
    return {Format::Jpeg, static_cast<int>(width), static_cast<int>(height)};
}

// Packed as 0xRRGGBBAA, so opaque red is 0xff0000ff. Outside the picture, and for an empty image,
// the result is 0, the same as transparent black.
uint32_t Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change places
// and row 2 stays; an empty image never enters the loop.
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

// Keeps the proportions and never enlarges. On failure the picture is left as it was, because the
// result is built in a separate buffer.
bool Image::shrinkToFit(int maxWidth, int maxHeight) {
    if (pixels_.empty() || maxWidth <= 0 || maxHeight <= 0) {
        logAt(LogLevel::Warning, "image: cannot shrink %dx%d pixels to fit in %dx%d", width_,
              height_, maxWidth, maxHeight);
        return false;
    }
    if (width_ <= maxWidth && height_ <= maxHeight) {
        return true;
    }
    // The tighter side decides: 1600x900 into 800x800 gives 0.5 and 0.89, so 0.5 and a result of
    // 800x450.
    const double scale =
        std::min(static_cast<double>(maxWidth) / width_, static_cast<double>(maxHeight) / height_);
    // Very thin pictures would round to nothing: 5000x1 into 100x100 has a height of 0.02, which
    // is raised to 1.
    const int width = std::clamp(static_cast<int>(std::lround(width_ * scale)), 1, maxWidth);
    const int height = std::clamp(static_cast<int>(std::lround(height_ * scale)), 1, maxHeight);
    std::vector<uint8_t> shrunk;
    try {
        shrunk.resize(static_cast<size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        logAt(LogLevel::Warning, "image: no memory to shrink a picture to %dx%d", width, height);
        return false;
    }
    constexpr int channels = 4;
    constexpr int alphaChannel = 3;
    // Tells the resampler whether the colours are already weighted by alpha. If not, it weights
    // them itself, so that the colours of transparent pixels don't bleed into the edges.
    const int flags = premultiplied_ ? STBIR_FLAG_ALPHA_PREMULTIPLIED : 0;
    // Averages in linear light rather than on the stored sRGB values, which would darken fine
    // detail. The zero strides mean rows without padding.
    if (!stbir_resize_uint8_srgb(pixels_.data(), width_, height_, 0, shrunk.data(), width, height,
                                 0, channels, alphaChannel, flags)) {
        logAt(LogLevel::Warning, "image: no memory to shrink a picture to %dx%d", width, height);
        return false;
    }
    pixels_ = std::move(shrunk);
    width_ = width;
    height_ = height;
    return true;
}

std::vector<uint8_t> Image::encodePng() const {
    if (pixels_.empty()) {
        return {};
    }
    png_image png;
    // libpng's simplified interface expects a cleared struct with only the version and the
    // picture's description filled in.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the size needed; the second call writes the data.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, pixels_.data(), 0, nullptr)) {
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, pixels_.data(), 0, nullptr)) {
        logAt(LogLevel::Error, "image: PNG encoding failed: %s", png.message);
        return {};
    }
    // The second call stores the number of bytes really written, so the vector is cut to that.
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
