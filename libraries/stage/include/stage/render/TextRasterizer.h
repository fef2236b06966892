#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Color.h"
#include "stage/math/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

class Image;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

// How a text is drawn. Sizes and offsets are in design points; the
// rasteriser multiplies them by the content scale.
struct TextStyle {
    std::string fontFile; // a TTF; the layer's default font when missing
    float fontSize = 12;
    Color4B textColor{255, 255, 255, 255};
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    Size area;                // zero: as large as the text; a width wraps lines at spaces
    bool shrinkToFit = false; // smaller font sizes until the text fits the area
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset{2, -2}; // y up, as on the screen
    float shadowBlur = 0;
    bool outline = false;
    Color4B outlineColor{0, 0, 0, 255};
    float outlineSize = 1;
};

// UTF-8 text to pixels through FreeType. Invalid UTF-8 sequences show as
// U+FFFD; characters the font lacks show as its missing-glyph box.
class TextRasterizer {
public:
    static TextRasterizer& getInstance();

    // The picture of the text (rows from the top), or null for an empty text
    // or when no font can be opened (logged). `usedFontSize` receives the
    // size after shrinking.
    RefPtr<Image> rasterize(const std::string& utf8, const TextStyle& style, float contentScale,
                            float* usedFontSize = nullptr);
    // The same, but a text drawn again in the same style at the same scale is
    // drawn once: the picture is shared (never change it) and the most
    // recently used ones are kept (256 pictures, 8 MiB at most). A text whose
    // style had to be bounded (logged) is not kept, so it is logged each time.
    RefPtr<Image> rasterizeShared(const std::string& utf8, const TextStyle& style,
                                  float contentScale, float* usedFontSize = nullptr);
    // Pictures drawn and found in the shared cache since the program started.
    size_t sharedPicturesDrawn() const;
    size_t sharedPicturesFound() const;

    // The font the layer falls back to: the layer's own, among its resources
    // (see platform/Resources.h).
    static std::string defaultFontFile();
    // Forgets the open faces and the shared pictures (after a font file
    // changes on disk; for tests).
    void closeFonts();

    static std::vector<char32_t> decodeUtf8(const std::string& text);

    ~TextRasterizer();

private:
    TextRasterizer();
    struct Face;
    Face* openFace(const std::string& path);
    struct Impl;
    Impl* impl_;
};

} // namespace stage
