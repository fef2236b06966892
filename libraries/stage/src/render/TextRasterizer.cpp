/*
 * Turns UTF-8 text and a style into an RGBA picture with FreeType. The text is decoded to code
 * points and wrapped into lines, at ever smaller sizes if it must shrink to fit. Its glyphs are
 * drawn into one coverage mask, the outline and shadow masks are derived from that, and the masks
 * are painted one over another. A cache keyed by text, style and scale sits in front for callers
 * that can share pictures. Open faces are shared between calls and carry the current pixel size,
 * so a size must be set on a face before it is measured or drawn.
 */
#include "stage/render/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/BoundedCache.h"
#include "render/Owned.h"
#include "render/ResourceFiles.h"
#include "render/TextMask.h"
#include "stage/base/Log.h"
#include "stage/platform/Resources.h"
#include "stage/render/Image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>

namespace stage {

// The destructor body runs before the members are destroyed, so FreeType lets go of the face while
// `bytes` still exists. A null `face` marks one that never opened.
struct TextRasterizer::Face {
    std::vector<uint8_t> bytes; // FreeType reads the face from here while it lives
    FT_Face face = nullptr;
    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
    }
};

// The size is kept beside the picture because a cache hit skips the layout that would work it out
// again.
struct SharedPicture {
    RefPtr<Image> image;
    float usedFontSize = 0;
};

struct TextRasterizer::Impl {
    FT_Library library = nullptr;
    // Two paths can hold the same Face: a font that fails to open is entered here with the default
    // font's face.
    std::map<std::string, std::shared_ptr<Face>> faces; // by the path asked for
    BoundedCache<SharedPicture> pictures{256, 8u << 20};
    // Counts every cache miss that went on to rasterize, including those that gave no picture or
    // one that was not kept.
    size_t picturesDrawn = 0;
    size_t picturesFound = 0;
};

namespace {

constexpr char32_t replacementCharacter = 0xfffd;
// Shrinking to fit stops here even if the text still does not fit. A style that asks for a smaller
// size outright is not raised to it.
constexpr int smallestPixelSize = 4;
// What a label can show, in pixels: effects wider than this would only make
// a picture of margins (and take long to make).
constexpr int maxEffectPixels = 128;
constexpr int maxShadowOffsetPixels = 512;
constexpr int maxFontPixels = 1024;

// Settings bounded (and logged) since the count was last read.
int boundedSettings = 0;

// `x` is the pen position from the start of the line, before alignment and before the glyph's own
// left bearing, so a glyph moves to another line by subtracting a shift.
struct PlacedGlyph {
    char32_t codepoint;
    int x;
};

// `width` is the sum of the advances, and so also the x at which the next glyph goes.
struct Line {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
};

int advanceOf(FT_Face face, char32_t codepoint) {
    if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) != 0) {
        return 0;
    }
    // FreeType gives advances in 1/64 pixel: 640 becomes 10 pixels, and a fraction is dropped.
    return static_cast<int>(face->glyph->advance.x >> 6);
}

// Greedy wrapping: a line breaks at its last space before the width is
// exceeded, or before the glyph that exceeds it when there is no space.
std::vector<Line> layOut(FT_Face face, const std::vector<char32_t>& text, int maxWidth) {
    std::vector<Line> lines(1);
    // Kept for one call only, because the advances change with the pixel size set on the face.
    std::map<char32_t, int> advances;
    auto advance = [&](char32_t c) {
        auto found = advances.find(c);
        if (found == advances.end()) {
            found = advances.emplace(c, advanceOf(face, c)).first;
        }
        return found->second;
    };
    for (char32_t c : text) {
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        const int width = advance(c);
        // The line must already hold a glyph, so one wider than maxWidth still gets a line of its
        // own instead of leaving empty lines before it. A space never causes a break: it may hang
        // past the width, and the next visible glyph then breaks the line there.
        if (maxWidth > 0 && !line.glyphs.empty() && line.width + width > maxWidth && c != ' ') {
            auto space = std::find_if(line.glyphs.rbegin(), line.glyphs.rend(),
                                      [](const PlacedGlyph& g) { return g.codepoint == ' '; });
            Line next;
            if (space != line.glyphs.rend()) {
                // With advances of 10 and a width of 50, "ab cdef" breaks at 'e': the space is at
                // 20 and 'c' at 30, so the shift is 30, 'c' and 'd' move to 0 and 10, the new line
                // is 20 wide and the old one ends at 20. The space itself is dropped. If it was
                // the last glyph, nothing moves and the new line starts empty.
                auto firstMoved = space.base(); // the glyph after the space
                const int shift = firstMoved == line.glyphs.end() ? line.width : firstMoved->x;
                for (auto it = firstMoved; it != line.glyphs.end(); ++it) {
                    next.glyphs.push_back({it->codepoint, it->x - shift});
                }
                next.width = line.width - shift;
                line.width = std::prev(firstMoved)->x;
                line.glyphs.erase(std::prev(firstMoved), line.glyphs.end());
            }
            lines.push_back(std::move(next));
        }
        // Fetched again because the push_back above can reallocate the vector and leave `line`
        // dangling.
        Line& current = lines.back();
        if (maxWidth > 0 && current.glyphs.empty() && c == ' ' && lines.size() > 1) {
            continue; // no leading space on a wrapped line
        }
        current.glyphs.push_back({c, current.width});
        current.width += width;
    }
    return lines;
}

// Draws at whatever pixel size the face has now, which must be the one the lines were laid out
// with. Glyphs reaching outside the mask are clipped pixel by pixel, so negative positions are
// allowed.
void drawGlyphs(FT_Face face, const std::vector<Line>& lines, Mask& mask, int left, int innerWidth,
                int top, HorizontalAlignment alignment) {
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    for (size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        int x0 = left;
        if (alignment == HorizontalAlignment::Center) {
            x0 += (innerWidth - line.width) / 2;
        } else if (alignment == HorizontalAlignment::Right) {
            x0 += innerWidth - line.width;
        }
        const int baseline = top + static_cast<int>(index) * lineHeight + ascender;
        for (const PlacedGlyph& glyph : line.glyphs) {
            if (FT_Load_Char(face, glyph.codepoint, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            // bitmap_left runs right from the pen and bitmap_top runs up from the baseline, while
            // mask rows run down; hence one is added and the other subtracted.
            const int gx = x0 + glyph.x + face->glyph->bitmap_left;
            const int gy = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const int y = gy + static_cast<int>(row);
                if (y < 0 || y >= mask.height) {
                    continue;
                }
                const uint8_t* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int x = gx + static_cast<int>(column);
                    if (x >= 0 && x < mask.width) {
                        // The larger coverage wins where neighbouring glyphs overlap; writing the
                        // value directly would let the empty corner of one bitmap erase the edge
                        // of the glyph before it.
                        mask.at(x, y) = std::max(mask.at(x, y), source[column]);
                    }
                }
            }
        }
    }
}

// Moves the mask by (dx, dy) pixels, then blurs it with two box passes each way.
Mask shadowOf(const Mask& source, int dx, int dy, int blur) {
    Mask result(source.width, source.height);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            // Reading at (x - dx) moves the content right for a positive dx: with dx = 3, source
            // column 0 lands in column 3. What comes from outside the source reads as 0.
            result.at(x, y) = source.get(x - dx, y - dy);
        }
    }
    boxBlur(result, blur);
    boxBlur(result, blur);
    return result;
}

// A style value in pixels (points times the content scale), held to what a
// label can show: outside the range, or not a number at all, it is bounded
// with a log line naming the setting.
int boundedPixels(float points, float contentScale, int lowest, int highest, const char* setting,
                  bool roundUp) {
    const double pixels = static_cast<double>(points) * contentScale;
    // Tested as a double before the cast, since converting a value that int cannot hold is
    // undefined. A size of 1.3 points at scale 2 is 2.6 pixels, which gives 3 either way; 1.1
    // gives 2.2, so 3 when rounding up and 2 otherwise.
    if (!std::isfinite(pixels) || pixels < lowest || pixels > highest) {
        const int bounded = std::isnan(pixels) ? lowest : pixels < lowest ? lowest : highest;
        logAt(LogLevel::Warning, "text: %s of %g pixels bounded to %d", setting, pixels, bounded);
        // rasterizeShared reads this count to decide whether the picture may be cached.
        ++boundedSettings;
        return bounded;
    }
    return static_cast<int>(roundUp ? std::ceil(pixels) : std::lround(pixels));
}

// Paints colour through the mask over what the pixels hold ("over", straight alpha).
void paint(std::vector<uint8_t>& rgba, const Mask& mask, Color4B color) {
    for (size_t i = 0; i < mask.values.size(); ++i) {
        const float sourceAlpha = mask.values[i] / 255.f * color.a / 255.f;
        // Besides saving work, this keeps `alpha` above 0 for the division below, even over an
        // untouched pixel.
        if (sourceAlpha <= 0) {
            continue;
        }
        uint8_t* pixel = &rgba[i * 4];
        const float destinationAlpha = pixel[3] / 255.f;
        const float alpha = sourceAlpha + destinationAlpha * (1 - sourceAlpha);
        const uint8_t channels[3] = {color.r, color.g, color.b};
        for (int c = 0; c < 3; ++c) {
            // White at alpha 128 with full coverage over opaque black has a source alpha of about
            // 0.502, so each channel becomes 128 and the alpha stays 255.
            const float blended =
                (channels[c] * sourceAlpha + pixel[c] * destinationAlpha * (1 - sourceAlpha)) /
                alpha;
            pixel[c] = static_cast<uint8_t>(std::lround(std::clamp(blended, 0.f, 255.f)));
        }
        pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
}

} // namespace

TextRasterizer& TextRasterizer::getInstance() {
    static TextRasterizer instance;
    return instance;
}

TextRasterizer::TextRasterizer() : impl_(new Impl) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        logAt(LogLevel::Error, "text: FreeType does not start");
        // A null library makes openFace return null, so every later rasterize answers null instead
        // of calling into FreeType.
        impl_->library = nullptr;
    }
}

TextRasterizer::~TextRasterizer() {
    // The faces have to go first: FT_Done_FreeType frees those still open, and ~Face would then
    // release them a second time.
    closeFonts();
    if (impl_->library) {
        FT_Done_FreeType(impl_->library);
    }
    delete impl_;
}

std::string TextRasterizer::defaultFontFile() {
    return stageResourcePath("fonts/DejaVuSans.ttf");
}

// The pictures go with the faces because their keys hold only the font's path; kept, they would go
// on answering for a font that may read differently when opened again. Face pointers from openFace
// are dangling after this.
void TextRasterizer::closeFonts() {
    impl_->faces.clear();
    impl_->pictures.clear();
}

namespace {

// Bits rather than printed digits: each float takes exactly four bytes, needs no separator, and
// even a NaN matches itself. 0 and -0 count as different, which costs only a second drawing.
void addBits(std::string& key, float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    key.append(reinterpret_cast<const char*>(&bits), sizeof bits);
}

void addColor(std::string& key, const Color4B& color) {
    key.append({static_cast<char>(color.r), static_cast<char>(color.g), static_cast<char>(color.b),
                static_cast<char>(color.a)});
}

// Every setting that decides the picture, after the text and the font.
std::string pictureKey(const std::string& utf8, const TextStyle& style, float contentScale) {
    std::string key = utf8;
    // The zero byte keeps the text "ab" with the font "c" apart from "a" with "bc".
    key += '\0';
    key += style.fontFile;
    key += '\0';
    addBits(key, contentScale);
    addBits(key, style.fontSize);
    addColor(key, style.textColor);
    key += static_cast<char>(style.horizontal);
    key += static_cast<char>(style.vertical);
    addBits(key, style.area.width);
    addBits(key, style.area.height);
    key += static_cast<char>(style.shrinkToFit);
    key += static_cast<char>(style.shadow);
    // The details are added only when the effect is on, so changing the colour of a shadow that is
    // off still finds the same picture. The flag before them tells the two forms of key apart. A
    // new style setting that affects the drawing must be added to this key.
    if (style.shadow) {
        addColor(key, style.shadowColor);
        addBits(key, style.shadowOffset.x);
        addBits(key, style.shadowOffset.y);
        addBits(key, style.shadowBlur);
    }
    key += static_cast<char>(style.outline);
    if (style.outline) {
        addColor(key, style.outlineColor);
        addBits(key, style.outlineSize);
    }
    return key;
}

} // namespace

// Callers with equal settings get the same Image object, so it must not be altered. For an empty
// text `usedFontSize` is left as it was.
RefPtr<Image> TextRasterizer::rasterizeShared(const std::string& utf8, const TextStyle& style,
                                              float contentScale, float* usedFontSize) {
    if (utf8.empty()) {
        return nullptr; // nothing to draw (as rasterize answers)
    }
    const std::string key = pictureKey(utf8, style, contentScale);
    if (const SharedPicture* found = impl_->pictures.find(key)) {
        ++impl_->picturesFound;
        if (usedFontSize) {
            *usedFontSize = found->usedFontSize;
        }
        return found->image;
    }
    // Cleared here because direct calls to rasterize also raise the count; afterwards it tells
    // about this drawing alone.
    boundedSettings = 0;
    SharedPicture picture;
    // The answer if rasterize gives up before it has settled on a size.
    picture.usedFontSize = style.fontSize;
    picture.image = rasterize(utf8, style, contentScale, &picture.usedFontSize);
    ++impl_->picturesDrawn;
    if (usedFontSize) {
        *usedFontSize = picture.usedFontSize;
    }
    // A picture drawn with a bounded setting is not kept, so asking for it again repeats the log
    // line instead of hiding it behind a cache hit.
    if (picture.image && boundedSettings == 0) {
        const size_t bytes = picture.image->getDataLen() + key.size();
        impl_->pictures.insert(key, picture, bytes);
    }
    return picture.image;
}

size_t TextRasterizer::sharedPicturesDrawn() const {
    return impl_->picturesDrawn;
}

size_t TextRasterizer::sharedPicturesFound() const {
    return impl_->picturesFound;
}

// The face belongs to the map and stays valid until closeFonts. Null means that FreeType did not
// start or that not even the default font opens.
TextRasterizer::Face* TextRasterizer::openFace(const std::string& path) {
    auto found = impl_->faces.find(path);
    if (found != impl_->faces.end()) {
        return found->second.get();
    }
    if (!impl_->library) {
        return nullptr;
    }
    if (path.empty()) {
        return openFace(defaultFontFile()); // no font asked for: the default, quietly
    }
    auto face = std::make_shared<Face>();
    face->bytes = readResourceFile(path);
    if (!face->bytes.empty() &&
        FT_New_Memory_Face(impl_->library, face->bytes.data(),
                           static_cast<FT_Long>(face->bytes.size()), 0, &face->face) == 0) {
        impl_->faces[path] = face;
        return face.get();
    }
    face->face = nullptr;
    // Ends the recursion: the fallback below calls this method with the default path, which must
    // not fall back to itself.
    if (path == defaultFontFile()) {
        logAt(LogLevel::Error, "text: the default font \"%s\" cannot be opened", path.c_str());
        return nullptr;
    }
    logAt(LogLevel::Warning, "text: font \"%s\" missing or broken, using the default font",
          path.c_str());
    Face* fallback = openFace(defaultFontFile());
    if (fallback) {
        // Entered under the path asked for, so the broken font is neither read nor logged again
        // until closeFonts.
        impl_->faces[path] = impl_->faces[defaultFontFile()];
    }
    return fallback;
}

std::vector<char32_t> TextRasterizer::decodeUtf8(const std::string& text) {
    std::vector<char32_t> result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xe  ? 3
                     : (lead >> 3) == 0x1e ? 4
                                           : 0;
        // Only one byte is skipped on an error, so decoding picks up at the next good lead byte. A
        // three-byte character cut off after two bytes gives two replacement characters.
        if (length == 0 || i + length > size) {
            result.push_back(replacementCharacter);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload bits: 0x1f for length 2, 0x0f for 3, 0x07 for
        // 4. The bytes c3 a9 give 3 << 6 | 0x29, which is 0xe9.
        char32_t codepoint = length == 1 ? lead : lead & (0x7f >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xc0) != 0x80) {
                valid = false;
                break;
            }
            codepoint = codepoint << 6 | (bytes[i + k] & 0x3f);
        }
        // The lowest code point that needs each length. It rejects overlong forms: c0 80 decodes
        // to 0, below the 0x80 required of two bytes.
        static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || codepoint < smallest[length] || codepoint > 0x10ffff ||
            (codepoint >= 0xd800 && codepoint <= 0xdfff)) {
            result.push_back(replacementCharacter);
            ++i;
            continue;
        }
        result.push_back(codepoint);
        i += static_cast<size_t>(length);
    }
    return result;
}

RefPtr<Image> TextRasterizer::rasterize(const std::string& utf8, const TextStyle& style,
                                        float contentScale, float* usedFontSize) {
    const std::vector<char32_t> text = decodeUtf8(utf8);
    Face* face = openFace(style.fontFile);
    if (text.empty() || !face) {
        return nullptr;
    }
    FT_Face ft = face->face;
    if (!std::isfinite(contentScale) || contentScale <= 0) {
        logAt(LogLevel::Warning, "text: content scale %g taken as 1", contentScale);
        ++boundedSettings;
        contentScale = 1;
    }
    const int outline = style.outline ? boundedPixels(style.outlineSize, contentScale, 0,
                                                      maxEffectPixels, "outline size", true)
                                      : 0;
    const int blur = style.shadow ? boundedPixels(style.shadowBlur, contentScale, 0,
                                                  maxEffectPixels, "shadow blur", true)
                                  : 0;
    const int shadowX =
        style.shadow ? boundedPixels(style.shadowOffset.x, contentScale, -maxShadowOffsetPixels,
                                     maxShadowOffsetPixels, "shadow offset x", false)
                     : 0;
    const int shadowY =
        style.shadow ? -boundedPixels(style.shadowOffset.y, contentScale, -maxShadowOffsetPixels,
                                      maxShadowOffsetPixels, "shadow offset y", false)
                     : 0;
    // The same on all four sides, so the effects do not push the text off centre. Outline 2, blur
    // 3 and offset (4, -6) give 11.
    const int margin = outline + blur + std::max(std::abs(shadowX), std::abs(shadowY));

    const int areaWidth =
        boundedPixels(style.area.width, contentScale, 0, Image::maxDimension, "area width", false);
    const int areaHeight = boundedPixels(style.area.height, contentScale, 0, Image::maxDimension,
                                         "area height", false);
    // At least 1, since 0 tells layOut not to wrap: an area narrower than its margins puts one
    // glyph on each line instead.
    const int wrapWidth = areaWidth > 0 ? std::max(1, areaWidth - 2 * margin) : 0;

    int pixelSize =
        boundedPixels(style.fontSize, contentScale, 1, maxFontPixels, "font size", false);
    std::vector<Line> lines;
    int lineHeight = 0;
    for (;;) {
        // The face may still have the size of an earlier label. The size of the last round stays
        // set for drawGlyphs.
        FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize));
        lines = layOut(ft, text, wrapWidth);
        lineHeight = static_cast<int>(ft->size->metrics.height >> 6);
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, line.width);
        }
        const bool fitsWidth = wrapWidth == 0 || widest <= wrapWidth;
        const bool fitsHeight = areaHeight == 0 || static_cast<int>(lines.size()) * lineHeight <=
                                                       areaHeight - 2 * margin;
        // Both limits are checked because a smaller size changes the wrapping as well as the line
        // height.
        if (!style.shrinkToFit || (fitsWidth && fitsHeight) || pixelSize <= smallestPixelSize) {
            break;
        }
        --pixelSize;
    }
    if (usedFontSize) {
        *usedFontSize = pixelSize / contentScale;
    }

    int textWidth = 0;
    for (const Line& line : lines) {
        textWidth = std::max(textWidth, line.width);
    }
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    const int width = areaWidth > 0 ? areaWidth : std::max(1, textWidth + 2 * margin);
    const int height = areaHeight > 0 ? areaHeight : std::max(1, textHeight + 2 * margin);
    // Multiplied in 64 bits, as a long unwrapped text could overflow an int, and refused before
    // any mask is allocated.
    if (static_cast<int64_t>(width) * height > Image::maxPixels) {
        logAt(LogLevel::Warning, "text: a label of %dx%d pixels is too large", width, height);
        return nullptr;
    }
    const int innerHeight = height - 2 * margin;
    int top = margin;
    if (style.vertical == VerticalAlignment::Center) {
        // Negative when the text is taller than the room: a text of 60 in 40 starts 10 higher, so
        // it is cut equally above and below.
        top += (innerHeight - textHeight) / 2;
    } else if (style.vertical == VerticalAlignment::Bottom) {
        top += innerHeight - textHeight;
    }

    Mask glyphs(width, height);
    drawGlyphs(ft, lines, glyphs, margin, width - 2 * margin, top, style.horizontal);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    // The dilated mask covers the glyphs themselves too, so the soft edges of the text blend into
    // the outline colour and not into what lies behind. The shadow is cast from it as well, to
    // match the outlined shape.
    const Mask outlined = outline > 0 ? dilateDisc(glyphs, outline) : Mask(0, 0);
    if (style.shadow) {
        paint(rgba, shadowOf(outline > 0 ? outlined : glyphs, shadowX, shadowY, blur),
              style.shadowColor);
    }
    if (outline > 0) {
        paint(rgba, outlined, style.outlineColor);
    }
    paint(rgba, glyphs, style.textColor);

    RefPtr<Image> image = makeOwned<Image>();
    if (!image || !image->initWithRawData(rgba.data(), rgba.size(), width, height)) {
        return nullptr;
    }
    return image;
}

} // namespace stage
