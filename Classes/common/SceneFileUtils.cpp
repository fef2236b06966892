/*
 * Reads a scene file with the default loaders and, for openScene, wraps its root in a new Scene.
 * openScene builds on openNode and passes its null on before any scene is made.
 */
#include "common/SceneFileUtils.h"

#include "common/SceneFiles.h"
#include "stage/scene/Scene.h"
#include "stage/scenefile/LoaderLibrary.h"

namespace kartoval {

SceneFileUtils& SceneFileUtils::getInstance() {
    static SceneFileUtils utils;
    return utils;
}

stage::Node* SceneFileUtils::openNode(const std::string& path) const {
    return readSceneFile(stage::scenefile::LoaderLibrary::createWithDefaults(), path);
}

stage::Scene* SceneFileUtils::openScene(const std::string& path) const {
    stage::Node* root = openNode(path);
    if (root == nullptr) {
        return nullptr;
    }
    // The tag lets the holder of the scene find the file's root among its children.
    root->setTag(RootTag);
    stage::Scene* scene = stage::Scene::create();
    scene->addChild(root);
    return scene;
}

} // namespace kartoval
