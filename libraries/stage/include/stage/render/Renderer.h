#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Geometry.h"
#include "stage/math/Matrix.h"
#include "stage/render/RenderTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

class Program;
struct FrameRecord;
struct PixelBox;

// What a custom command does, for the renderer's comparison of one frame
// with the next.
enum class CustomCommandEffect : uint8_t {
    // Anything: the frame holding it, and the one after, are drawn in full.
    Unknown,
    // It only sets render state (stencil, masks), alike every time for the
    // same key: what is drawn after it counts as changed when the keys of
    // the state commands before it differ.
    State,
    // It switches the framebuffer drawn into (a render target): the frames
    // on either side of it are drawn in full.
    Target,
};

// The framebuffer a view draws a frame into, for `renderFrame`.
struct FrameSurface {
    int width = 0; // pixels
    int height = 0;
    Color4F clearColor{0, 0, 0, 1};
    Rect viewport; // where the design window lies, in pixels
    Mat4 projection;
    // It still holds the last frame this renderer drew into it, so only what
    // changed needs drawing again (an offscreen framebuffer; not a window's
    // back buffer after a swap).
    bool keepsLastFrame = false;
};

// How `renderFrame` drew a frame.
enum class FrameRedraw : uint8_t {
    Nothing, // the frame draws what the last one drew: no GL work at all
    InPart,  // only the boxes where something changed, cleared and drawn again
    Full,    // cleared and drawn whole
};

// The frame's command queue. Nodes add geometry (transformed to design points
// as it is added), custom commands and groups while they are visited; `render`
// sorts each queue by global order (stable: equal orders keep their order of
// arrival), draws, and empties the queue. A group is a nested queue sorted on
// its own, placed in its parent at the group's global order, so a render
// texture's or a clipping node's commands stay between their begin and end.
//
// Views draw their frames with `renderFrame`, which compares the frame with
// the last one it drew into the same framebuffer: every entry of the draw
// order is known by a hash of what decides its pixels (texture content,
// blend, program and uniform values, vertices) and by the box its pixels fall
// in. Entries of the longest run the two frames share, in the same order,
// draw the same pixels; the boxes of the others (in either frame) are what
// changed. Nothing changed: nothing is drawn. On a framebuffer that keeps its
// pixels only those boxes are cleared and drawn again (under a scissor);
// otherwise the whole frame is.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the GL objects; needs a current context.
    bool init();
    // A new GL context: buffers and the white pixel are made again.
    void recreateGLObjects();

    // The renderer of the view that draws now, for code outside a visit.
    static Renderer* getCurrent();
    void makeCurrent();

    void addQuads(float globalOrder, const Material& material, const Quad* quads, size_t count,
                  const Mat4& transform);
    // indices count from 0 within these vertices.
    void addTriangles(float globalOrder, const Material& material, const Vertex* vertices,
                      size_t vertexCount, const uint16_t* indices, size_t indexCount,
                      const Mat4& transform);
    // The callback runs at its place in the order, with earlier geometry drawn
    // (more than once a frame when a frame is drawn in part, box by box).
    void addCustomCommand(float globalOrder, std::function<void()> callback,
                          CustomCommandEffect effect = CustomCommandEffect::Unknown,
                          uint64_t key = 0);
    void pushGroup(float globalOrder);
    void popGroup();

    // Draws everything queued, then empties the queue. Ignored while rendering.
    // The next frame is then drawn in full: this may have drawn over it.
    void render();
    // Draws the queue as a view's frame: clears and draws only what differs
    // from the last frame drawn into `surface` (see above), then empties the
    // queue. Sets the surface's viewport and projection.
    FrameRedraw renderFrame(const FrameSurface& surface);
    // The framebuffer no longer holds the last frame (resized, exposed, a new
    // context, drawn over): the next frame is drawn in full.
    void forgetLastFrame();
    // Pixels cleared and drawn by the last renderFrame (0 when nothing was).
    int64_t getRedrawnPixels() const { return redrawnPixels_; }
    // Checks every frame drawn in part or not at all against the same frame
    // drawn whole into a framebuffer of its own, and logs an error (and
    // counts it) where their pixels differ. Slow: for tests. Also on when the
    // environment sets STAGE_CHECK_REDRAW=1.
    void setRedrawCheck(bool enabled) { redrawCheck_ = enabled; }
    int getRedrawCheckFailures() const { return redrawCheckFailures_; }
    // Draws the pending batch; custom commands that call GL first see it drawn.
    void flush();
    bool isRendering() const { return rendering_; }
    size_t queuedCommandCount() const { return commands_.size(); }

    // Render time: the projection of what is drawn next, and the target.
    void setProjection(const Mat4& projection);
    const Mat4& getProjection() const { return projection_; }
    // Binds a framebuffer with its viewport and projection; pop restores the previous.
    void pushRenderTarget(unsigned framebuffer, int width, int height, const Mat4& projection);
    void popRenderTarget();
    // In pixels of the bound framebuffer; the origin may lie outside it.
    void setViewport(const Rect& viewport);
    // Outside a render the next frame is then drawn in full.
    void clear(const Color4F& color);

    const RenderStats& getStats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    Texture* getWhiteTexture() const { return whiteTexture_.get(); }
    ProgramState* getDefaultProgramState() const { return defaultState_.get(); }

private:
    enum class CommandType : uint8_t { Geometry, Custom, Group };
    struct Command {
        CommandType type;
        float globalOrder;
        Material material;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        uint32_t payload = 0; // custom callback index or group queue index
        CustomCommandEffect effect = CustomCommandEffect::Unknown;
        uint64_t key = 0;
    };
    struct Target {
        unsigned framebuffer;
        Rect viewport;
        Mat4 projection;
    };

    bool acceptsCommands() const;
    void appendGeometry(float globalOrder, const Material& material, size_t vertexCount,
                        size_t indexCount);
    // The commands in the order they draw, groups sorted and put in place.
    std::vector<uint32_t> drawOrder();
    void appendDrawOrder(uint32_t queue, std::vector<uint32_t>& order);
    // Draws the commands in order; with a box, only geometry whose pixels may
    // fall in it (the boxes of `record`'s items, one per command).
    void drawInOrder(const std::vector<uint32_t>& order, const PixelBox* box = nullptr,
                     const FrameRecord* record = nullptr);
    void recordFrame(const std::vector<uint32_t>& order, const FrameSurface& surface,
                     FrameRecord& record);
    void clearAndDraw(const std::vector<uint32_t>& order, const FrameSurface& surface,
                      const FrameRecord& record, const std::vector<PixelBox>& boxes);
    void checkRedraw(const std::vector<uint32_t>& order, const FrameSurface& surface,
                     const FrameRecord& record);
    void drawGeometry(const Command& command);
    bool batchAccepts(const Command& command) const;
    void reset();

    std::vector<Command> commands_;
    std::vector<std::vector<uint32_t>> queues_;
    std::vector<uint32_t> openQueues_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<std::function<void()>> callbacks_;

    std::vector<Vertex> batchVertices_;
    std::vector<uint16_t> batchIndices_;
    Material batchMaterial_;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;

    Mat4 projection_;
    Rect viewport_;
    std::vector<Target> targets_;
    RefPtr<Texture> whiteTexture_;
    RefPtr<ProgramState> defaultState_;
    RenderStats stats_;
    bool rendering_ = false;

    std::unique_ptr<FrameRecord> lastFrame_;
    int64_t redrawnPixels_ = 0;
    bool redrawCheck_ = false;
    int redrawCheckFailures_ = 0;
};

} // namespace stage
