#pragma once

#include "stage/scene/Node.h"

namespace stage {

// The root of a tree that the director runs. Its content size is the window
// size in design points when it is made.
class Scene : public Node {
public:
    static Scene* create();
    ~Scene() override;
    bool init() override;

    // How many scenes (transitions included) have been destroyed so far.
    static uint64_t destroyedCount();
};

} // namespace stage
