#include "stage/render/Renderer.h"

#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/ProgramState.h"
#include "stage/render/Texture.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>

namespace stage {
namespace {

Renderer* currentRenderer = nullptr;
constexpr size_t maxBatchVertices = 65535;

Vertex transformed(const Vertex& vertex, const Mat4& t) {
    Vertex out = vertex;
    const auto& m = t.m;
    out.x = m[0] * vertex.x + m[4] * vertex.y + m[8] * vertex.z + m[12];
    out.y = m[1] * vertex.x + m[5] * vertex.y + m[9] * vertex.z + m[13];
    out.z = m[2] * vertex.x + m[6] * vertex.y + m[10] * vertex.z + m[14];
    return out;
}

} // namespace

Renderer::Renderer() {
    reset();
}

Renderer::~Renderer() {
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
    if (currentRenderer == this) {
        currentRenderer = nullptr;
    }
}

Renderer* Renderer::getCurrent() {
    return currentRenderer;
}

void Renderer::makeCurrent() {
    currentRenderer = this;
}

bool Renderer::init() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    static const uint8_t white[] = {255, 255, 255, 255};
    whiteTexture_ = makeOwned<Texture>();
    Program* textured = ProgramCache::getInstance().getTexturedProgram();
    if (!textured || !whiteTexture_->initWithPixels(white, 1, 1)) {
        return false;
    }
    defaultState_ = makeOwned<ProgramState>(textured);
    makeCurrent();
    return defaultState_ != nullptr;
}

void Renderer::recreateGLObjects() {
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
}

void Renderer::reset() {
    commands_.clear();
    queues_.assign(1, {});
    openQueues_.assign(1, 0);
    vertices_.clear();
    indices_.clear();
    callbacks_.clear();
}

bool Renderer::acceptsCommands() const {
    if (rendering_) {
        logAt(LogLevel::Error, "renderer: a command added while rendering is dropped");
        return false;
    }
    return true;
}

void Renderer::appendGeometry(float globalOrder, const Material& material, size_t vertexCount,
                              size_t indexCount) {
    Command command{CommandType::Geometry, globalOrder, material};
    if (!command.material.texture) {
        command.material.texture = whiteTexture_.get();
    }
    if (!command.material.programState) {
        command.material.programState = defaultState_.get();
    }
    command.firstVertex = static_cast<uint32_t>(vertices_.size());
    command.vertexCount = static_cast<uint32_t>(vertexCount);
    command.firstIndex = static_cast<uint32_t>(indices_.size());
    command.indexCount = static_cast<uint32_t>(indexCount);
    queues_[openQueues_.back()].push_back(static_cast<uint32_t>(commands_.size()));
    commands_.push_back(command);
}

void Renderer::addQuads(float globalOrder, const Material& material, const Quad* quads,
                        size_t count, const Mat4& transform) {
    if (count == 0 || count * 4 > maxBatchVertices || !acceptsCommands()) {
        return;
    }
    appendGeometry(globalOrder, material, count * 4, count * 6);
    for (size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        const uint16_t base = static_cast<uint16_t>(i * 4);
        vertices_.push_back(transformed(quad.bottomLeft, transform));
        vertices_.push_back(transformed(quad.bottomRight, transform));
        vertices_.push_back(transformed(quad.topLeft, transform));
        vertices_.push_back(transformed(quad.topRight, transform));
        for (uint16_t corner : {0, 1, 2, 2, 1, 3}) {
            indices_.push_back(static_cast<uint16_t>(base + corner));
        }
    }
}

void Renderer::addTriangles(float globalOrder, const Material& material, const Vertex* vertices,
                            size_t vertexCount, const uint16_t* indices, size_t indexCount,
                            const Mat4& transform) {
    if (vertexCount == 0 || indexCount == 0 || vertexCount > maxBatchVertices ||
        !acceptsCommands()) {
        return;
    }
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            logAt(LogLevel::Error, "renderer: triangle index %u beyond %zu vertices", indices[i],
                  vertexCount);
            return;
        }
    }
    appendGeometry(globalOrder, material, vertexCount, indexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        vertices_.push_back(transformed(vertices[i], transform));
    }
    indices_.insert(indices_.end(), indices, indices + indexCount);
}

void Renderer::addCustomCommand(float globalOrder, std::function<void()> callback) {
    if (!acceptsCommands()) {
        return;
    }
    Command command{CommandType::Custom, globalOrder, {}};
    command.payload = static_cast<uint32_t>(callbacks_.size());
    callbacks_.push_back(std::move(callback));
    queues_[openQueues_.back()].push_back(static_cast<uint32_t>(commands_.size()));
    commands_.push_back(command);
}

void Renderer::pushGroup(float globalOrder) {
    if (!acceptsCommands()) {
        return;
    }
    Command command{CommandType::Group, globalOrder, {}};
    command.payload = static_cast<uint32_t>(queues_.size());
    queues_[openQueues_.back()].push_back(static_cast<uint32_t>(commands_.size()));
    commands_.push_back(command);
    openQueues_.push_back(command.payload);
    queues_.emplace_back();
}

void Renderer::popGroup() {
    if (openQueues_.size() <= 1) {
        logAt(LogLevel::Error, "renderer: popGroup without pushGroup");
        return;
    }
    openQueues_.pop_back();
}

void Renderer::render() {
    if (rendering_) {
        logAt(LogLevel::Warning, "renderer: render() while rendering is ignored");
        return;
    }
    if (openQueues_.size() > 1) {
        logAt(LogLevel::Error, "renderer: %zu groups left open", openQueues_.size() - 1);
    }
    rendering_ = true;
    stats_.commands += static_cast<uint32_t>(commands_.size());
    renderQueue(0);
    flush();
    rendering_ = false;
    reset();
}

void Renderer::renderQueue(uint32_t queue) {
    std::vector<uint32_t> order = std::move(queues_[queue]);
    std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
        return commands_[a].globalOrder < commands_[b].globalOrder;
    });
    for (uint32_t index : order) {
        const Command command = commands_[index];
        switch (command.type) {
        case CommandType::Geometry:
            drawGeometry(command);
            break;
        case CommandType::Custom:
            flush();
            callbacks_[command.payload]();
            break;
        case CommandType::Group:
            renderQueue(command.payload);
            break;
        }
    }
}

bool Renderer::batchAccepts(const Command& command) const {
    return !batchVertices_.empty() && batchMaterial_.texture == command.material.texture &&
           batchMaterial_.blend == command.material.blend &&
           batchMaterial_.programState == command.material.programState &&
           batchVertices_.size() + command.vertexCount <= maxBatchVertices;
}

void Renderer::drawGeometry(const Command& command) {
    if (!batchAccepts(command)) {
        flush();
        batchMaterial_ = command.material;
    }
    const uint16_t base = static_cast<uint16_t>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), vertices_.begin() + command.firstVertex,
                          vertices_.begin() + command.firstVertex + command.vertexCount);
    for (uint32_t i = 0; i < command.indexCount; ++i) {
        batchIndices_.push_back(static_cast<uint16_t>(base + indices_[command.firstIndex + i]));
    }
}

void Renderer::flush() {
    if (batchVertices_.empty()) {
        return;
    }
    ProgramState& state = *batchMaterial_.programState;
    Program& program = *state.getProgram();
    if (program.isLinked()) {
        program.use();
        program.setProjection(projection_);
        state.applyUniforms();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchMaterial_.texture->getName());
        glEnable(GL_BLEND);
        // Alpha always composes "over", so what is drawn on an opaque frame stays opaque.
        glBlendFuncSeparate(batchMaterial_.blend.source, batchMaterial_.blend.destination, GL_ONE,
                            GL_ONE_MINUS_SRC_ALPHA);

        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batchVertices_.size() * sizeof(Vertex)),
                     batchVertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(batchIndices_.size() * sizeof(uint16_t)),
                     batchIndices_.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(Program::position);
        glEnableVertexAttribArray(Program::texCoord);
        glEnableVertexAttribArray(Program::color);
        glVertexAttribPointer(Program::position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(Program::color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(Program::texCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices_.size()), GL_UNSIGNED_SHORT,
                       nullptr);
        ++stats_.drawCalls;
        stats_.drawnVertices += static_cast<uint32_t>(batchVertices_.size());
    }
    batchVertices_.clear();
    batchIndices_.clear();
}

void Renderer::setProjection(const Mat4& projection) {
    flush();
    projection_ = projection;
}

void Renderer::setViewport(const Rect& viewport) {
    flush();
    viewport_ = viewport;
    glViewport(static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
               static_cast<GLsizei>(viewport.size.width),
               static_cast<GLsizei>(viewport.size.height));
}

void Renderer::pushRenderTarget(unsigned framebuffer, int width, int height,
                                const Mat4& projection) {
    flush();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    targets_.push_back({static_cast<unsigned>(bound), viewport_, projection_});
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    setViewport(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    projection_ = projection;
}

void Renderer::popRenderTarget() {
    flush();
    if (targets_.empty()) {
        logAt(LogLevel::Error, "renderer: popRenderTarget without push");
        return;
    }
    const Target previous = targets_.back();
    targets_.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, previous.framebuffer);
    setViewport(previous.viewport);
    projection_ = previous.projection;
}

void Renderer::clear(const Color4F& color) {
    flush();
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

} // namespace stage
