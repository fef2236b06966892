#include "stage/render/ClippingNode.h"

#include "render/CreateHelpers.h"
#include "stage/base/Log.h"
#include "stage/render/Renderer.h"

#include <GLES2/gl2.h>

namespace stage {
namespace {

constexpr int maxLayers = 8;

// The keys of the three state commands, as the renderer compares frames.
enum StencilStep : uint64_t { StencilBegins = 1, StencilClips, StencilEnds };

// Render-time nesting: layer n owns stencil bit n.
int activeLayers = 0;

GLuint bitsBelow(int layer) {
    return (1u << layer) - 1;
}

void beginStencil(int layer) {
    const GLuint own = 1u << layer;
    const GLuint parents = bitsBelow(layer);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(own);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Mark the stencil's pixels, but only inside every enclosing stencil.
    glStencilFunc(GL_EQUAL, parents | own, parents);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void clipTo(int layers) {
    if (layers == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    const GLuint all = bitsBelow(layers);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, all, all);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace

ClippingNode* ClippingNode::create() {
    return createInitialised<ClippingNode>([](ClippingNode& node) { return node.init(nullptr); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createInitialised<ClippingNode>([&](ClippingNode& node) { return node.init(stencil); });
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void ClippingNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (!stencil_) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Every entry of the node's group has one order, so they stay in this
    // sequence; the stencil and the children sort within their own groups.
    renderer.pushGroup(getGlobalZOrder());
    renderer.addCustomCommand(
        0,
        [] {
            if (activeLayers >= maxLayers) {
                logAt(LogLevel::Error, "clipping nodes nest deeper than %d", maxLayers);
            }
            beginStencil(activeLayers++ % maxLayers);
        },
        CustomCommandEffect::State, StencilBegins);
    renderer.pushGroup(0);
    const Mat4 transform = parentTransform * Mat4::fromAffine(getNodeToParentTransform());
    // The stencil has no parent to tell it when this node moved.
    stencil_->visit(renderer, transform, parentFlags | FlagTransformDirty);
    renderer.popGroup();
    renderer.addCustomCommand(
        0, [] { clipTo(activeLayers); }, CustomCommandEffect::State, StencilClips);
    renderer.pushGroup(0);
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.popGroup();
    renderer.addCustomCommand(
        0,
        [] {
            --activeLayers;
            glStencilMask(0xff);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            clipTo(activeLayers);
        },
        CustomCommandEffect::State, StencilEnds);
    renderer.popGroup();
}

} // namespace stage
