#pragma once

#include "stage/base/Ref.h"
#include "stage/math/Matrix.h"
#include "stage/render/RenderTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

class Program;

// The frame's command queue. Nodes add geometry (transformed to design points
// as it is added), custom commands and groups while they are visited; `render`
// sorts each queue by global order (stable: equal orders keep their order of
// arrival), draws, and empties the queue. A group is a nested queue sorted on
// its own, placed in its parent at the group's global order, so a render
// texture's or a clipping node's commands stay between their begin and end.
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
    // The callback runs at its place in the order, with earlier geometry drawn.
    void addCustomCommand(float globalOrder, std::function<void()> callback);
    void pushGroup(float globalOrder);
    void popGroup();

    // Draws everything queued, then empties the queue. Ignored while rendering.
    void render();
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
    };
    struct Target {
        unsigned framebuffer;
        Rect viewport;
        Mat4 projection;
    };

    bool acceptsCommands() const;
    void appendGeometry(float globalOrder, const Material& material, size_t vertexCount,
                        size_t indexCount);
    void renderQueue(uint32_t queue);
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
};

} // namespace stage
