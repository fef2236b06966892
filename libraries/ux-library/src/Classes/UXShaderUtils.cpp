/*
 * Generates GLSL text for a colour-matrix program and for one-axis Gaussian blurs, and builds
 * programs from it through the shared ShaderManager. A blur starts from one half of a symmetric
 * kernel, which is turned into read offsets for the vertex source and matching weights for the
 * fragment source. The two stages are written separately and meet only in the array
 * v_blurTexCoords, so both must derive the same length and order from the same radius, sampling
 * mode and sigma. Sources are written only when their key is not yet registered; later calls go
 * straight to the manager.
 */
#include "UXShaderUtils.h"

#include "UXAssert.h"
#include "UXShaderManager.h"
#include "stage/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

namespace ux {
namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// printf into a string of any length.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    // The first pass only measures. A negative result, snprintf's error value, becomes an empty
    // string instead of a huge size. The second pass may write size() + 1 characters because the
    // string keeps room for the terminator.
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

// The normal density at 0..radius, scaled so that the centre plus both sides
// sum to 1. Empty when radius or sigma cannot make a blur (logged): radius 0
// has no taps off the centre, and a sigma that is not positive and finite
// gives weights that are not numbers.
std::vector<float> blurWeights(uint32_t radius, float sigma) {
    std::vector<float> weights;
    // Written as !(sigma > 0) rather than sigma <= 0 so that a NaN is refused too.
    if (radius == 0 || !(sigma > 0) || !std::isfinite(sigma)) {
        stage::logAt(stage::LogLevel::Error,
                     "Blur refused: radius %u and sigma %f make no program (the radius must be "
                     "at least 1 and sigma a positive number)",
                     radius, static_cast<double>(sigma));
        return weights;
    }
    float total = 0;
    for (uint32_t i = 0; i <= radius; ++i) {
        const float x = static_cast<float>(i) / sigma;
        const float weight = (0.3989423f / sigma) * std::exp(-0.5f * x * x);
        weights.push_back(weight);
        // Each weight off the centre stands for two texels, one per side, and so counts twice. For
        // radius 1 and sigma 1 the raw weights are about 0.399 and 0.242, the total is 0.883, and
        // the results are 0.452 and 0.274: 0.452 + 2 * 0.274 = 1. A constant factor in the density
        // cancels out here.
        total += i == 0 ? weight : 2 * weight;
    }
    for (float& weight : weights) {
        weight /= total;
        // A tiny sigma makes the density overflow to infinity, and the division then gives NaN.
        // Such a value would be printed into the GLSL as text that is no number, so the whole
        // kernel is dropped.
        if (!std::isfinite(weight)) {
            stage::logAt(stage::LogLevel::Error,
                         "Blur refused: sigma %f is too small for radius %u",
                         static_cast<double>(sigma), radius);
            return {};
        }
    }
    return weights;
}

// Pairs are (1, 2), (3, 4) and so on, so an odd radius would leave its last texel without a
// partner. It falls back to one read per texel, even when linear is asked for.
bool usesLinearSampling(uint32_t radius, bool linear) {
    return linear && radius % 2 == 0;
}

// The distances of the reads off the centre, in texels: 1..radius, or with
// linear sampling one point between each pair of texels, weighted so that
// one bilinear read gives both.
std::vector<float> blurOffsets(const std::vector<float>& weights, uint32_t radius, bool linear) {
    std::vector<float> offsets;
    if (usesLinearSampling(radius, linear)) {
        for (uint32_t i = 1; i < radius + 1; i += 2) {
            // The point lies nearer the heavier texel. With weights 0.2 at distance 1 and 0.1 at
            // distance 2 it is (0.2 + 0.4) / 0.3 = 1.333, where bilinear filtering mixes the two
            // texels 2 to 1.
            const float near = weights[i], far = weights[i + 1];
            offsets.push_back((static_cast<float>(i) * near + static_cast<float>(i + 1) * far) /
                              (near + far));
        }
        UX_ASSERT(offsets.size() == (radius + 1) / 2);
    } else {
        for (uint32_t i = 1; i <= radius; ++i) {
            offsets.push_back(static_cast<float>(i));
        }
    }
    return offsets;
}

// The centre weight, then one weight per read off the centre.
std::vector<float> sampleWeights(std::vector<float> weights, uint32_t radius, bool linear) {
    if (usesLinearSampling(radius, linear)) {
        std::size_t slot = 1;
        for (uint32_t i = 1; i < radius + 1; i += 2) {
            // Merging in place works because slot never passes i, so no weight is overwritten
            // before it is read. For radius 4 the five weights become w0, w1 + w2 and w3 + w4, and
            // the resize below keeps (4 + 2) / 2 = 3. The sums match the points of blurOffsets one
            // for one.
            weights[slot++] = weights[i] + weights[i + 1];
        }
        weights.resize((radius + 2) / 2);
    }
    return weights;
}

std::string blurCoordinateLine(std::size_t index, float offset, bool vertical,
                               uint32_t textureSize) {
    // Turns texels into texture coordinates: offset 1 on a 256-texel side gives 1.0000000000 /
    // 256.0. The ".0" makes the size a float literal, since GLSL ES does not convert integers to
    // float implicitly.
    const std::string expression =
        format("%13.10f / %zu.0", static_cast<double>(offset), std::size_t{textureSize});
    return format("    v_blurTexCoords[%zu] = v_texCoord + vec2(%s, %s);\n", index,
                  vertical ? "0.0" : expression.c_str(), vertical ? expression.c_str() : "0.0");
}

// Adds to gl_FragColor, so the shader must set it to zero before the first of these lines.
std::string sampleLine(const char* coordinate, float weight) {
    return format("    gl_FragColor += texture2D(u_texture, %s) * %.10f;\n", coordinate,
                  static_cast<double>(weight));
}

std::string blurCoordinate(std::size_t index) {
    return format("v_blurTexCoords[%zu]", index);
}

// The varyings both blur stages declare.
std::string blurVaryings(std::size_t coordinates) {
    // The array length has to be equal in both stages, or the program does not link.
    return "#ifdef GL_ES\n"
           "varying lowp vec4 v_fragmentColor;\n"
           "varying mediump vec2 v_texCoord;\n" +
           format("varying mediump vec2 v_blurTexCoords[%zu];\n", coordinates) +
           "#else // GL_ES\n"
           "varying vec4 v_fragmentColor;\n"
           "varying vec2 v_texCoord;\n" +
           format("varying vec2 v_blurTexCoords[%zu];\n", coordinates) + "#endif // GL_ES\n";
}

// GLSL ES gives fragment shaders no default float precision, so their float declarations would not
// compile without this.
const char* const precisionHeader = "\n"
                                    "#ifdef GL_ES\n"
                                    "precision mediump float;\n"
                                    "#endif // GL_ES\n"
                                    "    \n";

stage::Program* blurProgram(bool vertical, uint32_t textureSize, uint32_t radius, bool linear,
                            float sigma) {
    // Checked before the registry is touched, so refused arguments never register a key with empty
    // sources.
    if (blurWeights(radius, sigma).empty()) {
        return nullptr;
    }
    // The key carries each argument that shapes the sources, the axis through its prefix. An
    // argument added to the generators must be added here too, or different variants would share
    // one program.
    const std::string key = format(
        vertical ? "ux_vertical_blur_%zu_%zu_%d_%.6f" : "ux_horizontal_blur_%zu_%zu_%d_%.6f",
        std::size_t{textureSize}, std::size_t{radius}, linear ? 1 : 0, static_cast<double>(sigma));
    ShaderManager& manager = ShaderManager::getInstance();
    if (!manager.isAdded(key)) {
        manager.addShader(key, createBlurVertexShader(vertical, textureSize, radius, linear, sigma),
                          createBlurFragmentShader(radius, linear, sigma));
    }
    return manager.getProgram(key);
}

} // namespace

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const std::string& hsvVertexSource() {
    static const std::string source = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else // GL_ES
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif // GL_ES

void main() {
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
    return source;
}

// With alpha set to 1, the fourth column of u_hsv acts as a constant added to red, green and blue.
// The alpha the matrix produces is thrown away in favour of the texel's own, and the vertex colour
// is multiplied in last.
const std::string& hsvFragmentSource() {
    static const std::string source = R"(
#ifdef GL_ES
precision mediump float;
#endif // GL_ES

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

/// HSV matrix.
uniform mat4 u_hsv;

void main() {
    vec4 pixelColor = texture2D(u_texture, v_texCoord);
    
    // Store the original alpha.
    float alpha = pixelColor.w;
    
    // Reset alpha to 1.0.
    pixelColor.w = 1.0;
    
    vec4 fragColor = u_hsv * pixelColor;
    
    // Restore the original alpha.
    fragColor.w = alpha;
    gl_FragColor = fragColor * v_fragmentColor;
}
)";
    return source;
}

stage::ProgramState* createHsvProgramState() {
    ShaderManager& manager = ShaderManager::getInstance();
    // Adding a key twice trips the manager's logged check, so repeated calls skip the
    // registration.
    if (!manager.isAdded(hsvProgramKey)) {
        manager.addShader(hsvProgramKey, hsvVertexSource(), hsvFragmentSource());
    }
    return manager.createProgramState(hsvProgramKey);
}

// Takes the size along the blurred axis, because one texel's step is 1 / width here and 1 / height
// in the vertical program.
stage::Program* createHorizontalBlurProgram(uint32_t textureWidth, uint32_t radius, bool linear,
                                            float sigma) {
    return blurProgram(false, textureWidth, radius, linear, sigma);
}

stage::Program* createVerticalBlurProgram(uint32_t textureHeight, uint32_t radius, bool linear,
                                          float sigma) {
    return blurProgram(true, textureHeight, radius, linear, sigma);
}

std::string createBlurVertexShader(bool vertical, uint32_t textureSize, uint32_t radius,
                                   bool linear, float sigma) {
    const std::vector<float> weights = blurWeights(radius, sigma);
    if (weights.empty()) {
        return {};
    }
    const std::vector<float> offsets = blurOffsets(weights, radius, linear);
    const std::size_t n = offsets.size();
    std::string coordinates;
    // Coordinates run from the farthest read on the negative side to the farthest on the positive
    // side. With n = 2 the slots 0 to 3 hold -offsets[1], -offsets[0], offsets[0] and offsets[1].
    // The centre has no slot, as the fragment stage reads it through v_texCoord.
    // createBlurFragmentShader relies on this order.
    for (std::size_t k = 0; k < n; ++k) {
        coordinates += blurCoordinateLine(k, -offsets[n - 1 - k], vertical, textureSize);
    }
    for (std::size_t k = 0; k < n; ++k) {
        coordinates += blurCoordinateLine(n + k, offsets[k], vertical, textureSize);
    }
    const std::string source = std::string(precisionHeader) +
                               "attribute vec4 a_position;\n"
                               "attribute vec2 a_texCoord;\n"
                               "attribute vec4 a_color;\n"
                               "\n" +
                               blurVaryings(2 * n) +
                               "\n"
                               "void main() {\n"
                               "    gl_Position = u_projection * a_position;\n"
                               "    v_fragmentColor = a_color;\n"
                               "    v_texCoord = a_texCoord;\n" +
                               coordinates + "\n}\n";
    stage::log("%s: vertical = %s radius = %zu sampling = %s sigma = %f frag = %s.",
               __PRETTY_FUNCTION__, boolText(vertical), std::size_t{radius}, boolText(linear),
               static_cast<double>(sigma), source.c_str());
    return source;
}

std::string createBlurFragmentShader(uint32_t radius, bool linear, float sigma) {
    const std::vector<float> allWeights = blurWeights(radius, sigma);
    if (allWeights.empty()) {
        return {};
    }
    const std::vector<float> weights = sampleWeights(allWeights, radius, linear);
    const std::size_t sides = weights.size() - 1;
    std::string samples;
    // Walks the weights inwards while the slots go up, mirroring the vertex stage: with two reads
    // per side, slot 0 gets weights[2] and slot 1 gets weights[1]. The unsigned j stops at 0 and
    // so cannot wrap.
    for (std::size_t j = sides, index = 0; j >= 1; --j, ++index) {
        samples += sampleLine(blurCoordinate(index).c_str(), weights[j]);
    }
    samples += sampleLine("v_texCoord", weights[0]);
    for (std::size_t j = 1; j <= sides; ++j) {
        // The positive side starts right after the negative one: with sides = 2, j = 1 reads slot
        // 2 and j = 2 reads slot 3.
        samples += sampleLine(blurCoordinate(sides - 1 + j).c_str(), weights[j]);
    }
    const std::string source = std::string(precisionHeader) + blurVaryings(2 * sides) +
                               "    \n"
                               "void main() {\n"
                               "    gl_FragColor = vec4(0.0);\n" +
                               samples +
                               "\n"
                               "    gl_FragColor = gl_FragColor * v_fragmentColor;\n"
                               "}\n";
    stage::log("%s: radius = %zu sampling = %s sigma = %f frag = %s.", __PRETTY_FUNCTION__,
               std::size_t{radius}, boolText(linear), static_cast<double>(sigma), source.c_str());
    return source;
}

} // namespace ux
