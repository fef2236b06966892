#pragma once

#include "stage/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stage {

// Decoded pixels: RGBA, 8 bits a channel, rows from the top, not premultiplied.
// Encoded bytes are recognised by their signature, never by a file name, and
// treated as untrusted: oversized, truncated or garbage data fails with a log
// line and leaves the image empty.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg };
    static constexpr int maxDimension = 8192;
    static constexpr int64_t maxPixels = 4096 * 4096;

    static Format detectFormat(const uint8_t* data, size_t size);

    // What encoded bytes declare in their header, read without decoding any
    // pixel; an Unknown format (and no size) when there is no readable PNG or
    // JPEG header. A JPEG's size can follow other segments: give enough bytes.
    struct Header {
        Format format = Format::Unknown;
        int width = 0;
        int height = 0;
    };
    static Header readHeader(const uint8_t* data, size_t size);

    bool init() { return true; }
    bool initWithImageData(const uint8_t* data, size_t size);
    bool initWithImageData(const std::vector<uint8_t>& bytes) {
        return initWithImageData(bytes.data(), bytes.size());
    }
    // Decodes like initWithImageData, then shrinks the picture, keeping its
    // proportions, until it fits in bound x bound pixels (a picture that fits
    // stays as it is). A JPEG is decoded at the smallest of the decoder's
    // reduced scales (n/8) that still covers the bound, so its full size never
    // takes memory; a PNG is decoded whole first.
    bool initWithImageData(const uint8_t* data, size_t size, int bound);
    // Reads the file through the layer's resource reader.
    bool initWithImageFile(const std::string& path);
    // size must be width * height * 4; only 8 bits a component are accepted.
    bool initWithRawData(const uint8_t* data, size_t size, int width, int height,
                         int bitsPerComponent = 8, bool premultipliedAlpha = false);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    uint8_t* getData() { return pixels_.data(); }
    const uint8_t* getData() const { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    bool isEmpty() const { return pixels_.empty(); }

    // The pixel at (x, y), y from the top; for tests and tools.
    uint32_t pixelAt(int x, int y) const;
    void flipVertically();
    // Resamples the pixels (alpha-weighted, in sRGB) to fit in maxWidth x
    // maxHeight, keeping the proportions, each side at least 1 pixel; a
    // picture that fits is left as it is. False (logged) when there is
    // nothing to shrink or no memory for it.
    bool shrinkToFit(int maxWidth, int maxHeight);
    // Writes PNG bytes through the layer's file writer; false (logged) on failure.
    bool saveToFile(const std::string& path) const;
    std::vector<uint8_t> encodePng() const;

private:
    // Any format; a bound above 0 lets the JPEG decoder work at a reduced scale.
    bool decode(const uint8_t* data, size_t size, int bound);
    bool decodePng(const uint8_t* data, size_t size);
    bool decodeJpeg(const uint8_t* data, size_t size, int bound);
    static Header readJpegHeader(const uint8_t* data, size_t size);
    bool acceptDimensions(int64_t width, int64_t height, const char* format);

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
};

} // namespace stage
