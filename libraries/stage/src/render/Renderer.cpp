/*
 * Collects draw commands during a frame, sorts them and sends them to GL in batches. Adding copies
 * geometry, already transformed, into shared arrays; a command holds only ranges and an index into
 * a queue. Then render() draws everything, while renderFrame() first records hashes and pixel
 * boxes, compares them with the last frame and redraws only what the plan asks for. Both end in
 * drawInOrder(), which merges neighbouring geometry until flush() issues the GL call, and both
 * empty the command lists afterwards.
 */
#include "stage/render/Renderer.h"

#include "render/FrameHash.h"
#include "render/FrameRecord.h"
#include "render/Owned.h"
#include "stage/base/Log.h"
#include "stage/render/GLContext.h"
#include "stage/render/Graphics.h"
#include "stage/render/Image.h"
#include "stage/render/ProgramCache.h"
#include "stage/render/ProgramState.h"
#include "stage/render/Texture.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace stage {
namespace {

// Does not own the renderer; its destructor clears this if it is still the current one.
Renderer* currentRenderer = nullptr;
// Indices are 16 bits wide: with 65535 vertices the highest index is 65534, which still fits.
constexpr size_t maxBatchVertices = 65535;

// The matrix is stored by columns, with the translation in m[12] to m[14]. The bottom row is
// ignored, so the transform must be affine.
Vertex transformed(const Vertex& vertex, const Mat4& t) {
    Vertex out = vertex;
    const auto& m = t.m;
    out.x = m[0] * vertex.x + m[4] * vertex.y + m[8] * vertex.z + m[12];
    out.y = m[1] * vertex.x + m[5] * vertex.y + m[9] * vertex.z + m[13];
    out.z = m[2] * vertex.x + m[6] * vertex.y + m[10] * vertex.z + m[14];
    return out;
}

// Where geometry with vertices inside [low, high] (design points) can put
// pixels: the corners through the projection and the viewport, one pixel
// wider on every side for rounding. The whole frame when the projection
// does not map them plainly.
PixelBox pixelBoxOf(const Vertex* vertices, size_t count, const FrameSurface& surface) {
    // Starts from the first vertex, so count must be at least 1; the add functions refuse empty
    // geometry.
    float low[3] = {vertices[0].x, vertices[0].y, vertices[0].z};
    float high[3] = {low[0], low[1], low[2]};
    for (size_t i = 1; i < count; ++i) {
        const float point[3] = {vertices[i].x, vertices[i].y, vertices[i].z};
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], point[axis]);
            high[axis] = std::max(high[axis], point[axis]);
        }
    }
    const PixelBox whole{0, 0, surface.width, surface.height};
    const auto& m = surface.projection.m;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // The three bits of the number choose low or high for x, y and z: corner 5 is high x, low y,
    // high z.
    for (int corner = 0; corner < 8; ++corner) {
        const float x = corner & 1 ? high[0] : low[0];
        const float y = corner & 2 ? high[1] : low[1];
        const float z = corner & 4 ? high[2] : low[2];
        const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
        // Dividing by a w of zero or less would put the corner in a wrong place. Written as a
        // negation so that NaN also ends here.
        if (!(w > 0)) {
            return whole;
        }
        const float ndcX = (m[0] * x + m[4] * y + m[8] * z + m[12]) / w;
        const float ndcY = (m[1] * x + m[5] * y + m[9] * z + m[13]) / w;
        const float pixelX =
            surface.viewport.origin.x + (ndcX + 1) / 2 * surface.viewport.size.width;
        const float pixelY =
            surface.viewport.origin.y + (ndcY + 1) / 2 * surface.viewport.size.height;
        minX = std::min(minX, pixelX);
        minY = std::min(minY, pixelY);
        maxX = std::max(maxX, pixelX);
        maxY = std::max(maxY, pixelY);
    }
    constexpr float farOut = 1 << 20;
    // Keeps the casts to int below in range; NaN fails the comparisons and gives the whole frame
    // too.
    if (!(minX > -farOut && minY > -farOut && maxX < farOut && maxY < farOut)) {
        return whole;
    }
    // Example: minX 10.3 and maxX 20.2 give x from 9 to 22 before clipping.
    return PixelBox{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                    static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1}
        .clippedTo(surface.width, surface.height);
}

bool redrawCheckFromEnvironment() {
    const char* value = std::getenv("STAGE_CHECK_REDRAW");
    return value && std::strcmp(value, "1") == 0;
}

} // namespace

// reset() sets up the root queue, which the add functions rely on.
Renderer::Renderer() : redrawCheck_(redrawCheckFromEnvironment()) {
    reset();
}

Renderer::~Renderer() {
    // The two buffers are generated together, so one name tells whether both exist.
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

// Needs a current GL context. The renderer becomes current only once the white texture and the
// textured program are there.
bool Renderer::init() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Sampling white leaves the vertex colour unchanged, so untextured geometry can use the same
    // program.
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
    // The old names are dropped, not deleted, so this is for a new GL context; in the old one it
    // would leak both buffers.
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
}

void Renderer::reset() {
    commands_.clear();
    // Queue 0 is the root and is open from the start. Clearing the callbacks also releases the
    // objects they captured.
    queues_.assign(1, {});
    openQueues_.assign(1, 0);
    vertices_.clear();
    indices_.clear();
    callbacks_.clear();
}

// Callbacks run while the command lists are being walked. Adding then could move those lists, even
// the very callback that is running.
bool Renderer::acceptsCommands() const {
    if (rendering_) {
        logAt(LogLevel::Error, "renderer: a command added while rendering is dropped");
        return false;
    }
    return true;
}

// Must run before the geometry is appended, because the current array sizes become the command's
// first vertex and index.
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
    // A call takes at most 16383 quads, which is 65532 vertices; a larger count is dropped whole.
    // acceptsCommands() comes last so that it logs only for calls that had something to add.
    if (count == 0 || count * 4 > maxBatchVertices || !acceptsCommands()) {
        return;
    }
    appendGeometry(globalOrder, material, count * 4, count * 6);
    for (size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        // Indices count from the command's own first vertex; drawGeometry() shifts them to their
        // place in the batch.
        const uint16_t base = static_cast<uint16_t>(i * 4);
        vertices_.push_back(transformed(quad.bottomLeft, transform));
        vertices_.push_back(transformed(quad.bottomRight, transform));
        vertices_.push_back(transformed(quad.topLeft, transform));
        vertices_.push_back(transformed(quad.topRight, transform));
        // Corners are numbered bottom left 0, bottom right 1, top left 2, top right 3; the two
        // triangles share the edge from 1 to 2.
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
    // All indices are checked before anything is stored, so a refused call leaves no half-added
    // command.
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

// For a State command the key stands for what the callback sets: it must differ when the state
// differs, because the frame record sees only the key.
void Renderer::addCustomCommand(float globalOrder, std::function<void()> callback,
                                CustomCommandEffect effect, uint64_t key) {
    if (!acceptsCommands()) {
        return;
    }
    Command command{CommandType::Custom, globalOrder, {}};
    command.payload = static_cast<uint32_t>(callbacks_.size());
    command.effect = effect;
    command.key = key;
    callbacks_.push_back(std::move(callback));
    queues_[openQueues_.back()].push_back(static_cast<uint32_t>(commands_.size()));
    commands_.push_back(command);
}

// The group takes one place in the open queue by its own order, and later commands go to a new
// queue sorted by itself. A child at -100 in a group at 5 still draws after a neighbour of the
// group at 4.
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
    // The root queue is never closed, so there is always a queue to add to.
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
    // Groups left open are still drawn, since their commands are already in the parent queue.
    if (openQueues_.size() > 1) {
        logAt(LogLevel::Error, "renderer: %zu groups left open", openQueues_.size() - 1);
    }
    rendering_ = true;
    stats_.commands += static_cast<uint32_t>(commands_.size());
    drawInOrder(drawOrder());
    rendering_ = false;
    reset();
    // This drawing was not recorded, so the next renderFrame() must not compare with an older
    // frame.
    forgetLastFrame();
}

FrameRedraw Renderer::renderFrame(const FrameSurface& surface) {
    if (rendering_) {
        logAt(LogLevel::Warning, "renderer: renderFrame() while rendering is ignored");
        return FrameRedraw::Nothing;
    }
    if (openQueues_.size() > 1) {
        logAt(LogLevel::Error, "renderer: %zu groups left open", openQueues_.size() - 1);
    }
    rendering_ = true;
    stats_.commands += static_cast<uint32_t>(commands_.size());
    // The order is worked out once and kept, because drawOrder() empties the queues; partial
    // drawing and the check go through it again.
    const std::vector<uint32_t> order = drawOrder();
    auto record = std::make_unique<FrameRecord>();
    // Recording comes before any drawing and runs the uniform callbacks through the fingerprints.
    recordFrame(order, surface, *record);
    const RedrawPlan plan = planRedraw(lastFrame_.get(), *record, surface.keepsLastFrame);
    FrameRedraw redraw = FrameRedraw::Full;
    switch (plan.kind) {
    case RedrawPlan::Kind::Nothing:
        redraw = FrameRedraw::Nothing;
        redrawnPixels_ = 0;
        break;
    case RedrawPlan::Kind::InPart:
        redraw = FrameRedraw::InPart;
        clearAndDraw(order, surface, *record, plan.boxes);
        break;
    case RedrawPlan::Kind::Full:
        clearAndDraw(order, surface, *record, {});
        break;
    }
    if (redrawCheck_ && redraw != FrameRedraw::Full && surface.keepsLastFrame) {
        checkRedraw(order, surface, *record);
    }
    // Kept even when nothing was drawn, as the base for the next comparison.
    lastFrame_ = std::move(record);
    rendering_ = false;
    reset();
    return redraw;
}

void Renderer::forgetLastFrame() {
    lastFrame_.reset();
}

void Renderer::clearAndDraw(const std::vector<uint32_t>& order, const FrameSurface& surface,
                            const FrameRecord& record, const std::vector<PixelBox>& boxes) {
    setViewport(surface.viewport);
    setProjection(surface.projection);
    // An empty list means the whole frame, drawn without a scissor.
    if (boxes.empty()) {
        clear(surface.clearColor);
        drawInOrder(order);
        redrawnPixels_ = static_cast<int64_t>(surface.width) * surface.height;
        return;
    }
    redrawnPixels_ = 0;
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& box : boxes) {
        // The scissor limits the clear as well as the drawing. Boxes use GL's window coordinates,
        // y up from the bottom, as pixelBoxOf() computes them.
        glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        clear(surface.clearColor);
        // Ends with a flush, so no geometry of this box is left to be drawn under the next
        // scissor.
        drawInOrder(order, &box, &record);
        redrawnPixels_ += box.area();
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::recordFrame(const std::vector<uint32_t>& order, const FrameSurface& surface,
                           FrameRecord& record) {
    record.width = surface.width;
    record.height = surface.height;
    record.clearColor = surface.clearColor;
    record.viewport = surface.viewport;
    record.projection = surface.projection;
    record.items.reserve(order.size());
    // Fingerprinting runs callbacks, so it is done once for each program state, however many
    // commands use it.
    std::unordered_map<ProgramState*, uint64_t> fingerprints;
    // The keys of the state commands so far: what is drawn after a change of
    // render state counts as changed.
    uint64_t state = 0;
    for (uint32_t index : order) {
        const Command& command = commands_[index];
        DrawItem item;
        if (command.type == CommandType::Custom) {
            // An effect other than State marks the whole record as not comparable.
            if (command.effect != CustomCommandEffect::State) {
                record.comparable = false;
            }
            FrameHash hash;
            hash.add(state);
            hash.add(command.key);
            // Chains the keys: a changed state command changes its own hash and those of all items
            // after it.
            state = item.hash = hash.value();
            // Custom commands get an item too, so that items[i] belongs to order[i]; drawInOrder()
            // relies on that.
            record.items.push_back(item);
            continue;
        }
        ProgramState* programState = command.material.programState;
        auto known = fingerprints.find(programState);
        if (known == fingerprints.end()) {
            known = fingerprints.emplace(programState, programState->fingerprint()).first;
        }
        FrameHash hash;
        hash.add(state);
        hash.add(command.material.texture->getContentStamp());
        // Both blend factors share one 64-bit value, the source in the low half and the
        // destination in the high half.
        hash.add(command.material.blend.source | uint64_t(command.material.blend.destination)
                                                     << 32);
        hash.add(known->second);
        hash.add(command.vertexCount | uint64_t(command.indexCount) << 32);
        // The vertices are already transformed, so moving a node changes the hash.
        hash.addBytes(vertices_.data() + command.firstVertex, command.vertexCount * sizeof(Vertex));
        hash.addBytes(indices_.data() + command.firstIndex, command.indexCount * sizeof(uint16_t));
        item.hash = hash.value();
        item.box = pixelBoxOf(vertices_.data() + command.firstVertex, command.vertexCount, surface);
        record.items.push_back(item);
    }
}

// Draws the same frame whole into a framebuffer of its own and compares.
void Renderer::checkRedraw(const std::vector<uint32_t>& order, const FrameSurface& surface,
                           const FrameRecord& record) {
    // Pending geometry must reach the framebuffer before its pixels are read.
    flush();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const RefPtr<Image> drawn = readFramebufferPixels(surface.width, surface.height);
    Framebuffer whole;
    if (!drawn || !whole.create(surface.width, surface.height)) {
        return;
    }
    whole.bind();
    // clearAndDraw() sets the pixel count for the whole frame; the count of the real redraw is put
    // back after it.
    const int64_t redrawn = redrawnPixels_;
    clearAndDraw(order, surface, record, {});
    redrawnPixels_ = redrawn;
    const RefPtr<Image> expected = readFramebufferPixels(surface.width, surface.height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    // Pixels are four bytes each. Only the first difference is reported, and the failure count
    // rises by at most one per frame. If an image or the framebuffer cannot be made, the check
    // ends without a verdict.
    setViewport(surface.viewport);
    if (!expected) {
        return;
    }
    const size_t bytes = static_cast<size_t>(surface.width) * surface.height * 4;
    const uint8_t* a = drawn->getData();
    const uint8_t* b = expected->getData();
    for (size_t i = 0; i < bytes; i += 4) {
        if (std::memcmp(a + i, b + i, 4) != 0) {
            // Example: at width 100, byte 1000 is pixel 250, reported as (50, 2).
            const size_t pixel = i / 4;
            ++redrawCheckFailures_;
            logAt(LogLevel::Error,
                  "renderer: a frame drawn in part differs from the same frame drawn whole at "
                  "pixel (%zu, %zu) from the top left",
                  pixel % static_cast<size_t>(surface.width),
                  pixel / static_cast<size_t>(surface.width));
            return;
        }
    }
}

std::vector<uint32_t> Renderer::drawOrder() {
    std::vector<uint32_t> order;
    order.reserve(commands_.size());
    appendDrawOrder(0, order);
    return order;
}

void Renderer::appendDrawOrder(uint32_t queue, std::vector<uint32_t>& order) {
    // Moves the entries out, so a queue can be listed only once.
    std::vector<uint32_t> entries = std::move(queues_[queue]);
    // Stable, so commands of equal order draw in the order they were added.
    std::stable_sort(entries.begin(), entries.end(), [this](uint32_t a, uint32_t b) {
        return commands_[a].globalOrder < commands_[b].globalOrder;
    });
    for (uint32_t index : entries) {
        if (commands_[index].type == CommandType::Group) {
            // A group's commands go in as one unbroken run at the group's place.
            appendDrawOrder(commands_[index].payload, order);
        } else {
            order.push_back(index);
        }
    }
}

void Renderer::drawInOrder(const std::vector<uint32_t>& order, const PixelBox* box,
                           const FrameRecord* record) {
    for (size_t i = 0; i < order.size(); ++i) {
        const Command& command = commands_[order[i]];
        if (command.type == CommandType::Custom) {
            // Geometry collected so far must be drawn before the callback can change GL state.
            // Callbacks run even when a box is given, once for each box.
            flush();
            callbacks_[command.payload]();
        } else if (!box || record->items[i].box.intersects(*box)) {
            drawGeometry(command);
        }
    }
    flush();
}

bool Renderer::batchAccepts(const Command& command) const {
    // An empty batch accepts nothing, which makes drawGeometry() set the material for the first
    // command.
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
    // Example: with 8 vertices in the batch, a quad's indices 0 to 3 become 8 to 11.
    // batchAccepts() keeps the sum within 16 bits.
    const uint16_t base = static_cast<uint16_t>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), vertices_.begin() + command.firstVertex,
                          vertices_.begin() + command.firstVertex + command.vertexCount);
    for (uint32_t i = 0; i < command.indexCount; ++i) {
        batchIndices_.push_back(static_cast<uint16_t>(base + indices_[command.firstIndex + i]));
    }
}

// Draws the batch with the current projection, viewport and target, so whatever changes one of
// these must flush first.
void Renderer::flush() {
    if (batchVertices_.empty()) {
        return;
    }
    ProgramState& state = *batchMaterial_.programState;
    Program& program = *state.getProgram();
    // With an unlinked program the batch is dropped, not kept for later.
    if (program.isLinked()) {
        program.use();
        program.setProjection(projection_);
        // After use(), since GL sets uniforms on the program in use.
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
        // Three floats are passed; GL fills in 1 for w of a vec4 attribute.
        glVertexAttribPointer(Program::position, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        // Normalised: bytes 0 to 255 reach the shader as 0 to 1.
        glVertexAttribPointer(Program::color, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(Program::texCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // With an index buffer bound, the null pointer means offset 0 in that buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices_.size()), GL_UNSIGNED_SHORT,
                       nullptr);
        ++stats_.drawCalls;
        stats_.drawnVertices += static_cast<uint32_t>(batchVertices_.size());
    }
    batchVertices_.clear();
    batchIndices_.clear();
}

void Renderer::setProjection(const Mat4& projection) {
    // The waiting batch belongs to the old projection.
    flush();
    projection_ = projection;
}

void Renderer::setViewport(const Rect& viewport) {
    flush();
    // Remembered so that pushRenderTarget() can save it and popRenderTarget() can restore it.
    viewport_ = viewport;
    glViewport(static_cast<GLint>(viewport.origin.x), static_cast<GLint>(viewport.origin.y),
               static_cast<GLsizei>(viewport.size.width),
               static_cast<GLsizei>(viewport.size.height));
}

void Renderer::pushRenderTarget(unsigned framebuffer, int width, int height,
                                const Mat4& projection) {
    flush();
    GLint bound = 0;
    // The binding is asked from GL, so whatever framebuffer was bound comes back on pop, and
    // targets can be nested.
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
    // A copy, because pop_back() destroys the entry.
    const Target previous = targets_.back();
    targets_.pop_back();
    glBindFramebuffer(GL_FRAMEBUFFER, previous.framebuffer);
    setViewport(previous.viewport);
    projection_ = previous.projection;
}

void Renderer::clear(const Color4F& color) {
    // Clears made while rendering are part of the frame and keep the record.
    if (!rendering_) {
        forgetLastFrame(); // cleared over: the frame on record is gone
    }
    flush();
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    // glClear obeys the stencil mask, so its low eight bits are opened first; the mask stays that
    // way afterwards.
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

} // namespace stage
