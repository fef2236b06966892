/*
 * Counts destroyed scenes for the whole program and gives a new scene the director's window size
 * once the base node has initialised.
 */
#include "stage/scene/Scene.h"

#include "stage/scene/Director.h"

namespace stage {
namespace {

uint64_t destroyedScenes = 0;

} // namespace

Scene* Scene::create() {
    return stage::create<Scene>();
}

Scene::~Scene() {
    ++destroyedScenes;
}

uint64_t Scene::destroyedCount() {
    return destroyedScenes;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace stage
