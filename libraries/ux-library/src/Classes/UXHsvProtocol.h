#pragma once

// Tinting without new artwork: hue rotation, saturation, brightness and
// contrast folded into one colour matrix that a shader applies to every
// pixel. `HsvProtocol` is the mix-in that keeps the four settings and builds
// the matrix lazily, rebuilding only the parts whose setting changed.
//
// Matrices are column-major (element (row i, column j) at 4j + i) and act on
// (r, g, b, 1) with channels in 0..1; alpha is not part of them and nothing
// is clamped.

#include "stage/math/Matrix.h"

namespace ux {

class HsvProtocol {
public:
    virtual ~HsvProtocol() = default;

    // Each marks its own matrix and the product dirty, unless the value is
    // the stored one (compared exactly). Nothing is built here.
    void setHue(float degrees);
    void setSaturation(float saturation);
    void setBrightness(float brightness);
    void setContrast(float contrast);
    float getHue() const { return hue_; }
    float getSaturation() const { return saturation_; }
    float getBrightness() const { return brightness_; }
    float getContrast() const { return contrast_; }

    // Brings every dirty matrix and the product up to date: colours go
    // through hue, then saturation, brightness and contrast last.
    virtual void updateMatrix();
    // The product as last built; builds nothing.
    const stage::Mat4& getHsvMatrix() const { return hsvMatrix_; }

    // What the next updateMatrix rebuilds: the matrix of each setting that
    // changed since the last one, and the product when any did.
    struct Rebuilds {
        bool hue = false;
        bool saturation = false;
        bool brightness = false;
        bool contrast = false;
        bool product = false;
        bool operator==(const Rebuilds&) const = default;
    };
    Rebuilds pendingRebuilds() const {
        return {hueDirty_, saturationDirty_, brightnessDirty_, contrastDirty_, matrixDirty_};
    }

    void updateHueMatrix();
    void updateSaturationMatrix();
    void updateBrightnessMatrix();
    void updateContrastMatrix();

private:
    float hue_ = 0;
    float saturation_ = 1;
    float brightness_ = 0;
    float contrast_ = 1;
    stage::Mat4 hsvMatrix_;
    stage::Mat4 hueMatrix_;
    stage::Mat4 saturationMatrix_;
    stage::Mat4 brightnessMatrix_;
    stage::Mat4 contrastMatrix_;
    bool matrixDirty_ = true;
    bool hueDirty_ = true;
    bool saturationDirty_ = true;
    bool brightnessDirty_ = true;
    bool contrastDirty_ = true;
};

// Rotation of the hue about the grey axis, keeping the luminance
// 0.3086 r + 0.6094 g + 0.082 b.
stage::Mat4 createHueMatrix(float degrees);
// s keeps the colour at 1, gives grey at 0, oversaturates above 1.
stage::Mat4 createSaturationMatrix(float saturation);
// Adds the value to each channel.
stage::Mat4 createBrightnessMatrix(float value);
stage::Mat4 createBrightnessMatrix(float red, float green, float blue);
// Scales each channel about mid-grey 0.5.
stage::Mat4 createContrastMatrix(float contrast);
stage::Mat4 createContrastMatrix(float red, float green, float blue);
// b' = b + dx r + dy g.
stage::Mat4 createShearZMatrix(float dx, float dy);
// (r, g, b, 1) through the matrix; the first three results.
void transformRGB(const stage::Mat4& matrix, float r, float g, float b, float& outR, float& outG,
                  float& outB);

} // namespace ux
