#pragma once

#include "stage/scene/Node.h"

namespace stage {

// Draws its children only where its stencil node draws. The stencil is
// drawn in the clipping node's space into the stencil buffer, never on
// screen; clipping nodes nest (up to eight deep).
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override { return init(nullptr); }
    bool init(Node* stencil);
    ~ClippingNode() override;

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);

    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;

private:
    RefPtr<Node> stencil_;
};

} // namespace stage
