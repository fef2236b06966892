/*
 * Tests the blur shader sources as plain text, with no GL context. A few worked cases are compared
 * character by character. For the other radii the text is parsed back into offsets and weights,
 * which are compared with a normal density computed in double precision. The vertex source
 * declares and fills the coordinates that the fragment source reads, so both must be generated
 * from the same radius, sampling mode and sigma.
 */
#include "UXShaderUtils.h"
#include "stage/base/Log.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Radius 4 with linear sampling: two offsets between texel pairs, four blur
// coordinates, five reads.
const char* const horizontalRadius4LinearVertex = R"(
#ifdef GL_ES
precision mediump float;
#endif // GL_ES
    
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_blurTexCoords[4];
#else // GL_ES
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_blurTexCoords[4];
#endif // GL_ES

void main() {
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_blurTexCoords[0] = v_texCoord + vec2(-3.2942149639 / 480.0, 0.0);
    v_blurTexCoords[1] = v_texCoord + vec2(-1.4073332548 / 480.0, 0.0);
    v_blurTexCoords[2] = v_texCoord + vec2( 1.4073332548 / 480.0, 0.0);
    v_blurTexCoords[3] = v_texCoord + vec2( 3.2942149639 / 480.0, 0.0);

}
)";

// Each outer weight covers two texels: 0.3040 is the share of texels 1 and 2 together, 0.0939 that
// of 3 and 4. The blanks on otherwise empty lines and the newline after the opening bracket belong
// to the expected text, so an editor that strips trailing spaces would break the comparison.
const char* const radius4LinearFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif // GL_ES
    
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_blurTexCoords[4];
#else // GL_ES
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_blurTexCoords[4];
#endif // GL_ES
    
void main() {
    gl_FragColor = vec4(0.0);
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[0]) * 0.0939128026;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[1]) * 0.3040053844;
    gl_FragColor += texture2D(u_texture, v_texCoord) * 0.2041637003;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[2]) * 0.3040053844;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[3]) * 0.0939128026;

    gl_FragColor = gl_FragColor * v_fragmentColor;
}
)";

// Radius 3 asks for linear sampling, but the radius is odd: offsets 1, 2, 3.
const char* const verticalRadius3Vertex = R"(
#ifdef GL_ES
precision mediump float;
#endif // GL_ES
    
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_blurTexCoords[6];
#else // GL_ES
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_blurTexCoords[6];
#endif // GL_ES

void main() {
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_blurTexCoords[0] = v_texCoord + vec2(0.0, -3.0000000000 / 320.0);
    v_blurTexCoords[1] = v_texCoord + vec2(0.0, -2.0000000000 / 320.0);
    v_blurTexCoords[2] = v_texCoord + vec2(0.0, -1.0000000000 / 320.0);
    v_blurTexCoords[3] = v_texCoord + vec2(0.0,  1.0000000000 / 320.0);
    v_blurTexCoords[4] = v_texCoord + vec2(0.0,  2.0000000000 / 320.0);
    v_blurTexCoords[5] = v_texCoord + vec2(0.0,  3.0000000000 / 320.0);

}
)";

// Seven reads, one per texel. The centre uses v_texCoord and stands between coordinates 2 and 3,
// so the array needs only six entries. Twice the three side weights plus 0.2707 makes 1 within
// rounding.
const char* const radius3Fragment = R"(
#ifdef GL_ES
precision mediump float;
#endif // GL_ES
    
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_blurTexCoords[6];
#else // GL_ES
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_blurTexCoords[6];
#endif // GL_ES
    
void main() {
    gl_FragColor = vec4(0.0);
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[0]) * 0.0366328433;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[1]) * 0.1112807468;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[2]) * 0.2167453170;
    gl_FragColor += texture2D(u_texture, v_texCoord) * 0.2706821561;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[3]) * 0.2167453170;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[4]) * 0.1112807468;
    gl_FragColor += texture2D(u_texture, v_blurTexCoords[5]) * 0.0366328433;

    gl_FragColor = gl_FragColor * v_fragmentColor;
}
)";

class BlurSource : public ::testing::Test {
protected:
    stage::LogCapture log; // the generators log every source they write
};

TEST_F(BlurSource, ExactTextsOfTheWorkedCases) {
    EXPECT_EQ(ux::createBlurVertexShader(false, 480, 4, true, 2.0f), horizontalRadius4LinearVertex);
    // The fragment source takes no axis: the direction lies only in the vertex offsets, so one
    // text serves both passes.
    EXPECT_EQ(ux::createBlurFragmentShader(4, true, 2.0f), radius4LinearFragment);
    EXPECT_EQ(ux::createBlurVertexShader(true, 320, 3, true, 1.5f), verticalRadius3Vertex);
    EXPECT_EQ(ux::createBlurFragmentShader(3, true, 1.5f), radius3Fragment);
    // An odd radius leaves no complete pairs, so the linear flag changes nothing and the text
    // equals the one above.
    EXPECT_EQ(ux::createBlurFragmentShader(3, false, 1.5f), radius3Fragment);
}

// The normal density in double precision, normalised over both sides.
std::vector<double> modelWeights(unsigned radius, double sigma) {
    std::vector<double> w;
    double total = 0;
    for (unsigned i = 0; i <= radius; ++i) {
        // 0.3989423 is 1 / sqrt(2 pi). It cancels in the division below, so its rounding does not
        // reach the result.
        w.push_back(0.3989423 / sigma * std::exp(-0.5 * (i / sigma) * (i / sigma)));
        // The centre counts once and every other texel twice, for its two sides. Radius 3 with
        // sigma 1.5 ends as 0.2707, 0.2167, 0.1113 and 0.0366.
        total += i == 0 ? w.back() : 2 * w.back();
    }
    for (double& x : w) {
        x /= total;
    }
    return w;
}

// Two parallel lists: the same index in both belongs to the same texture read.
struct Reads {
    std::vector<std::string> coordinates; // in sample order
    std::vector<double> weights;
};

// The newlines are dropped, and a text that ends in one gives no extra empty line at the end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

Reads readsOf(const std::string& fragment) {
    Reads reads;
    const std::string prefix = "    gl_FragColor += texture2D(u_texture, ";
    for (const std::string& line : linesOf(fragment)) {
        // Searching backwards from position 0 can match only at the start of the line, so this
        // skips the lines that set gl_FragColor or multiply it by the vertex colour.
        if (line.rfind(prefix, 0) != 0) {
            continue;
        }
        // Coordinate names may contain square brackets but no round ones, so the first closing
        // bracket ends the texture2D call.
        const std::size_t close = line.find(')', prefix.size());
        const std::size_t times = line.find(" * ", close);
        EXPECT_NE(times, std::string::npos) << line;
        reads.coordinates.push_back(line.substr(prefix.size(), close - prefix.size()));
        // The 3 skips the blanks and the star, and stod stops at the semicolon by itself.
        reads.weights.push_back(std::stod(line.substr(times + 3)));
    }
    return reads;
}

std::vector<double> offsetsOf(const std::string& vertex) {
    std::vector<double> offsets;
    for (const std::string& line : linesOf(vertex)) {
        std::size_t index = 0;
        double offset = 0;
        // The blank at the start of the pattern accepts any indentation, and %lf skips the blank
        // that pads positive offsets. Other lines fail before both numbers are read and are passed
        // over. The pattern has the horizontal form and a length of 64, so the vertex source must
        // be generated with those.
        if (std::sscanf(line.c_str(), " v_blurTexCoords[%zu] = v_texCoord + vec2(%lf / 64.0, 0.0);",
                        &index, &offset) == 2) {
            EXPECT_EQ(index, offsets.size()) << "coordinates numbered in order";
            offsets.push_back(offset);
        }
    }
    return offsets;
}

// Every radius up to 12, both sampling modes: the reads match the
// coordinates one to one, the weights sum to 1 and agree with the model, and
// linear offsets sit where one bilinear read gives both texels' share.
TEST_F(BlurSource, WeightsSumToOneAndOffsetsMatchTheReads) {
    for (unsigned radius = 1; radius <= 12; ++radius) {
        for (bool linear : {false, true}) {
            SCOPED_TRACE("radius " + std::to_string(radius) + (linear ? " linear" : ""));
            const float sigma = 0.4f * static_cast<float>(radius) + 0.5f;
            const Reads reads = readsOf(ux::createBlurFragmentShader(radius, linear, sigma));
            const std::vector<double> offsets =
                offsetsOf(ux::createBlurVertexShader(false, 64, radius, linear, sigma));
            // Linear sampling merges texels 1 and 2, 3 and 4 and so on, which works out only for
            // an even radius. Radius 4 then has n = 2 and five reads, while radius 3 has n = 3 and
            // seven.
            const bool paired = linear && radius % 2 == 0;
            const std::size_t n = paired ? radius / 2 : radius;
            // These two stop the test on a mismatch, because the checks below index both lists up
            // to 2 * n.
            ASSERT_EQ(offsets.size(), 2 * n);
            ASSERT_EQ(reads.weights.size(), 2 * n + 1);
            EXPECT_EQ(reads.coordinates[n], "v_texCoord");
            double sum = 0;
            for (double w : reads.weights) {
                sum += w;
            }
            EXPECT_NEAR(sum, 1.0, 1e-6);

            const std::vector<double> model = modelWeights(radius, sigma);
            EXPECT_NEAR(reads.weights[n], model[0], 1e-6);
            for (std::size_t k = 0; k < n; ++k) {
                // Read n + 1 + k and coordinate n + k are the same offset, mirrored
                // by read n - 1 - k and coordinate n - 1 - k.
                EXPECT_EQ(reads.coordinates[n + 1 + k],
                          "v_blurTexCoords[" + std::to_string(n + k) + "]");
                // Exact equality is fair here: both sides are parsed from printed decimals, which
                // should differ in nothing but the sign.
                EXPECT_DOUBLE_EQ(offsets[n - 1 - k], -offsets[n + k]);
                EXPECT_DOUBLE_EQ(reads.weights[n - 1 - k], reads.weights[n + 1 + k]);
                if (paired) {
                    // Pair k covers texels 2k + 1 and 2k + 2. The merged read carries both weights
                    // and sits at their weighted mean: for radius 4 and sigma 2, a = 0.1802 and b
                    // = 0.1238 give weight 0.3040 at offset 1.407.
                    const double a = model[2 * k + 1], b = model[2 * k + 2];
                    EXPECT_NEAR(reads.weights[n + 1 + k], a + b, 1e-6);
                    EXPECT_NEAR(offsets[n + k], ((2 * k + 1) * a + (2 * k + 2) * b) / (a + b),
                                1e-5);
                } else {
                    EXPECT_NEAR(reads.weights[n + 1 + k], model[k + 1], 1e-6);
                    EXPECT_DOUBLE_EQ(offsets[n + k], static_cast<double>(k + 1));
                }
            }
        }
    }
}

TEST_F(BlurSource, EachGeneratorLogsWhatItWrote) {
    log.clear();
    const std::string vertex = ux::createBlurVertexShader(true, 100, 2, false, 1.0f);
    const std::string fragment = ux::createBlurFragmentShader(2, true, 1.0f);
    const std::vector<std::string> lines = log.lines();
    // One entry per call, although each logged source contains many newlines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("createBlurVertexShader"), std::string::npos);
    // The vertex generator labels its source frag too, and sampling shows the linear flag as it
    // was passed.
    EXPECT_NE(
        lines[0].find(": vertical = true radius = 2 sampling = false sigma = 1.000000 frag = " +
                      vertex + "."),
        std::string::npos);
    EXPECT_NE(lines[1].find("createBlurFragmentShader"), std::string::npos);
    EXPECT_NE(
        lines[1].find(": radius = 2 sampling = true sigma = 1.000000 frag = " + fragment + "."),
        std::string::npos);
}

// A radius of 0 would declare arrays of no elements, and a sigma that is not
// a positive number gives weights that are not numbers: neither compiles, so
// both are refused with a log line and an empty source.
TEST_F(BlurSource, RadiusZeroAndBadSigmaAreRefused) {
    struct Case {
        unsigned radius;
        float sigma;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN compares false with everything, so a plain test for sigma <= 0 would let it through.
    // Infinity makes every density 0, and normalising divides 0 by 0. 1e-42 is positive, but
    // 0.3989 / 1e-42 is beyond the range of a float, so being above zero is not enough.
    for (const Case& c : {Case{0, 2.0f}, Case{4, 0.0f}, Case{4, -1.0f}, Case{4, nan}, Case{4, inf},
                          Case{4, 1e-42f}}) {
        SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.sigma));
        // Without this, the refusal logged for an earlier case would satisfy the check at the end.
        log.clear();
        EXPECT_EQ(ux::createBlurVertexShader(false, 64, c.radius, true, c.sigma), "");
        EXPECT_EQ(ux::createBlurFragmentShader(c.radius, true, c.sigma), "");
        EXPECT_TRUE(log.contains("Blur refused")) << "a log line says why";
    }
}

} // namespace
