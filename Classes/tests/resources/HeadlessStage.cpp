/*
 * Draws a scene without a window and measures colours in the captured picture. The constructor
 * ties an offscreen view and a new scene to the shared director, draw() runs one frame and
 * captures it, and the destructor undoes this so that the next stage starts afresh. inkIn and
 * meanIn both walk a rectangle through forPixels, which turns design points into pixels.
 */
#include "HeadlessStage.h"

#include "stage/base/Ref.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"

#include <cmath>

namespace resourcetest {
namespace {

stage::Director& director() {
    return stage::Director::getInstance();
}

// Visits the pixels of a rectangle given in design points with y up.
template <typename Visit>
void forPixels(const stage::Image& frame, float scale, const stage::Rect& points, Visit visit) {
    // Rounds outwards, so partly covered pixels count: x 9 with width 10.5 gives pixels 9 to 19 at
    // scale 1.
    const int x0 = static_cast<int>(std::floor(points.origin.x * scale));
    const int x1 = static_cast<int>(std::ceil((points.origin.x + points.size.width) * scale));
    const int y0 = static_cast<int>(std::floor(points.origin.y * scale));
    const int y1 = static_cast<int>(std::ceil((points.origin.y + points.size.height) * scale));
    // Clamped to the picture; a rectangle wholly outside it visits nothing.
    for (int y = std::max(0, y0); y < std::min(frame.getHeight(), y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(frame.getWidth(), x1); ++x) {
            // Rows are stored from the top while y counts up, so y 0 reads the last row.
            const uint32_t p = frame.pixelAt(x, frame.getHeight() - 1 - y);
            visit(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff),
                  static_cast<int>((p >> 8) & 0xff));
        }
    }
}

} // namespace

HeadlessStage::HeadlessStage(stage::Size designSize, float contentScale)
    : contentScale_(contentScale) {
    view_ = stage::OffscreenView::create(
        {designSize.width * contentScale, designSize.height * contentScale});
    // Leaves ready() false and the director untouched, which is why the destructor tests view_ as
    // well.
    if (!view_) {
        return;
    }
    director().setView(view_.get());
    director().setDesignResolution(designSize, stage::ResolutionPolicy::FixedHeight);
    director().setContentScaleFactor(contentScale);
    scene_ = stage::Scene::create();
    director().runWithScene(scene_.get());
}

HeadlessStage::~HeadlessStage() {
    if (view_) {
        // The scene is let go first, then the director gets one more frame after end() while view_
        // still holds the view.
        scene_ = nullptr;
        director().end();
        director().runFrame(1.0f / 60);
        director().setContentScaleFactor(1.0f);
    }
    // The caches are shared between stages, so one package's art would otherwise remain for the
    // next.
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    stage::TextureCache::getInstance().removeAllTextures();
    view_ = nullptr;
    stage::AutoreleasePool::getInstance().clear();
}

stage::RefPtr<stage::Image> HeadlessStage::draw() {
    // Needs ready() to be true, as view_ is used unchecked.
    director().runFrame(1.0f / 60);
    return view_->captureFrame();
}

InkCount inkIn(const stage::Image& frame, float contentScale, const stage::Rect& points) {
    InkCount count;
    forPixels(frame, contentScale, points, [&count](int r, int g, int b) {
        // Shades in between, such as the pink of a softened edge, count as neither ink.
        if (r > 150 && g < 100 && b < 100) {
            ++count.red;
        } else if (r < 70 && g < 70 && b < 70) {
            ++count.black;
        }
    });
    return count;
}

stage::Color4B meanIn(const stage::Image& frame, float contentScale, const stage::Rect& points) {
    long sum[3] = {0, 0, 0};
    long n = 0;
    forPixels(frame, contentScale, points, [&](int r, int g, int b) {
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
        ++n;
    });
    // Avoids dividing by zero when the rectangle covers no pixel.
    if (n == 0) {
        return {};
    }
    return {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
            static_cast<uint8_t>(sum[2] / n), 255};
}

} // namespace resourcetest
