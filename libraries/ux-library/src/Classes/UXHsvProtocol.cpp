/*
 * Turns four colour settings into one 4x4 matrix. A setter only stores its value and marks two
 * flags, its own part's and the product's; updateMatrix later rebuilds the marked parts and
 * multiplies all four, so several changes cost one product. The free functions build the single
 * matrices and keep no state.
 */
#include "UXHsvProtocol.h"

namespace ux {
namespace {

// The weights add up to 1, so a grey's luminance is its own value and changing the saturation
// leaves greys alone.
constexpr float redLuminance = 0.3086f;
constexpr float greenLuminance = 0.6094f;
constexpr float blueLuminance = 0.082f;

// The turns that bring the grey diagonal onto the Z axis: 45 degrees about
// X, then minus atan(1 / sqrt 2) about Y.
constexpr float greyAxisX = 0.7853982f;
constexpr float greyAxisY = 0.6154797f;
constexpr float radiansPerDegree = 0.017453292f;

// Rebuilds one component matrix when its flag is set; `make` is only
// called then.
template <typename Make>
void refreshWith(bool& dirty, stage::Mat4& matrix, Make make) {
    if (dirty) {
        matrix = make();
        dirty = false;
    }
}

void setIfChanged(float& stored, float value, bool& ownDirty, bool& productDirty) {
    if (stored == value) {
        return;
    }
    stored = value;
    ownDirty = true;
    productDirty = true;
}

} // namespace

void HsvProtocol::setHue(float degrees) {
    setIfChanged(hue_, degrees, hueDirty_, matrixDirty_);
}

void HsvProtocol::setSaturation(float saturation) {
    setIfChanged(saturation_, saturation, saturationDirty_, matrixDirty_);
}

void HsvProtocol::setBrightness(float brightness) {
    setIfChanged(brightness_, brightness, brightnessDirty_, matrixDirty_);
}

void HsvProtocol::setContrast(float contrast) {
    setIfChanged(contrast_, contrast, contrastDirty_, matrixDirty_);
}

void HsvProtocol::updateHueMatrix() {
    refreshWith(hueDirty_, hueMatrix_, [this] { return createHueMatrix(hue_); });
}

void HsvProtocol::updateSaturationMatrix() {
    refreshWith(saturationDirty_, saturationMatrix_,
                [this] { return createSaturationMatrix(saturation_); });
}

void HsvProtocol::updateBrightnessMatrix() {
    refreshWith(brightnessDirty_, brightnessMatrix_,
                [this] { return createBrightnessMatrix(brightness_); });
}

void HsvProtocol::updateContrastMatrix() {
    refreshWith(contrastDirty_, contrastMatrix_,
                [this] { return createContrastMatrix(contrast_); });
}

void HsvProtocol::updateMatrix() {
    updateHueMatrix();
    updateSaturationMatrix();
    updateBrightnessMatrix();
    updateContrastMatrix();
    // A part update called on its own clears that part's flag but not this one, so the new part
    // still reaches the product here.
    if (!matrixDirty_) {
        return;
    }
    matrixDirty_ = false;
    // Each step multiplies from the left, so the first in the list acts on the colour first. The
    // order matters: with brightness 0.1 and contrast 2, a channel of 0.5 becomes 0.6 and then
    // 0.7; the other way round it would end at 0.6.
    hsvMatrix_ = stage::Mat4::identity();
    for (const stage::Mat4* step :
         {&hueMatrix_, &saturationMatrix_, &brightnessMatrix_, &contrastMatrix_}) {
        hsvMatrix_ = *step * hsvMatrix_;
    }
}

stage::Mat4 createHueMatrix(float degrees) {
    stage::Mat4 m = stage::Mat4::rotationY(-greyAxisY) * stage::Mat4::rotationX(greyAxisX);
    // Shear so that turning about Z keeps the luminance, not just the grey axis.
    float lx, ly, lz;
    // So far m only rotates, so in the turned axes the luminance is lx * x + ly * y + lz * z. The
    // shear makes the new z that sum divided by lz, which a turn about Z cannot change.
    transformRGB(m, redLuminance, greenLuminance, blueLuminance, lx, ly, lz);
    const float zsx = lx / lz, zsy = ly / lz;
    m = createShearZMatrix(zsx, zsy) * m;
    m = stage::Mat4::rotationZ(degrees * radiansPerDegree) * m;
    // The shear and the two turns are undone in reverse order, so 0 degrees gives the identity up
    // to rounding.
    m = createShearZMatrix(-zsx, -zsy) * m;
    m = stage::Mat4::rotationY(greyAxisY) * m;
    return stage::Mat4::rotationX(-greyAxisX) * m;
}

stage::Mat4 createSaturationMatrix(float s) {
    // Each channel becomes t * luminance + s * itself. For s = 0.5, pure red turns into (0.6543,
    // 0.1543, 0.1543), whose luminance is still 0.3086.
    const float t = 1 - s;
    stage::Mat4 m;
    m.m = {t * redLuminance + s,
           t * redLuminance,
           t * redLuminance,
           0,
           t * greenLuminance,
           t * greenLuminance + s,
           t * greenLuminance,
           0,
           t * blueLuminance,
           t * blueLuminance,
           t * blueLuminance + s,
           0,
           0,
           0,
           0,
           1};
    return m;
}

stage::Mat4 createBrightnessMatrix(float value) {
    return createBrightnessMatrix(value, value, value);
}

stage::Mat4 createBrightnessMatrix(float red, float green, float blue) {
    return stage::Mat4::translation(red, green, blue);
}

stage::Mat4 createContrastMatrix(float contrast) {
    return createContrastMatrix(contrast, contrast, contrast);
}

stage::Mat4 createContrastMatrix(float red, float green, float blue) {
    // The offset keeps 0.5 in place: a contrast of 2 gives -0.5, so 0.5 stays, 0.75 becomes 1 and
    // 0.25 becomes 0. The diagonal is set afterwards and leaves the offsets as they are.
    stage::Mat4 m = createBrightnessMatrix((1 - red) / 2, (1 - green) / 2, (1 - blue) / 2);
    m.m[0] = red;
    m.m[5] = green;
    m.m[10] = blue;
    return m;
}

stage::Mat4 createShearZMatrix(float dx, float dy) {
    stage::Mat4 m;
    m.m[2] = dx;
    m.m[6] = dy;
    return m;
}

// The inputs are copies, so the outputs may be the same variables.
void transformRGB(const stage::Mat4& matrix, float r, float g, float b, float& outR, float& outG,
                  float& outB) {
    const auto& m = matrix.m;
    outR = m[0] * r + m[4] * g + m[8] * b + m[12];
    outG = m[1] * r + m[5] * g + m[9] * b + m[13];
    outB = m[2] * r + m[6] * g + m[10] * b + m[14];
}

} // namespace ux
