#pragma once

// The toolkit's programs: the HSV colour-matrix program of the tinted
// sprites, and Gaussian blur programs whose sources are written for one
// texture size, radius, sampling mode and sigma. Each variant is registered
// with the shader manager once, under a key made of its arguments.

#include <cstdint>
#include <string>

namespace stage {
class Program;
class ProgramState;
} // namespace stage

namespace ux {

// The registry key of the HSV program.
inline constexpr const char* hsvProgramKey = "ux_hsv_program";

// A new, autoreleased state of the HSV program (which multiplies every
// texel's (r, g, b, 1) by the mat4 uniform "u_hsv"); null when it cannot be built.
stage::ProgramState* createHsvProgramState();
const std::string& hsvVertexSource();
const std::string& hsvFragmentSource();

// Blur programs along one axis. Linear sampling (one bilinear read for two
// texels) is used only for an even radius. A radius of 0, or a sigma that is
// not a positive finite number, gives no program: the call is logged and
// answers null (or an empty source).
stage::Program* createHorizontalBlurProgram(uint32_t textureWidth, uint32_t radius, bool linear,
                                            float sigma);
stage::Program* createVerticalBlurProgram(uint32_t textureHeight, uint32_t radius, bool linear,
                                          float sigma);
std::string createBlurVertexShader(bool vertical, uint32_t textureSize, uint32_t radius,
                                   bool linear, float sigma);
std::string createBlurFragmentShader(uint32_t radius, bool linear, float sigma);

} // namespace ux
