#include "stage/scene/Scene.h"

#include "stage/scene/Director.h"

namespace stage {

Scene* Scene::create() {
    return stage::create<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace stage
