#pragma once

// Reads scene files with the platform's default loaders, for callers that
// need no loaders of their own.

#include <string>

namespace stage {
class Node;
class Scene;
} // namespace stage

namespace kartoval {

class SceneFileUtils {
public:
    // The tag of the file's root in a scene made by openScene.
    static constexpr int RootTag = 255;

    static SceneFileUtils& getInstance();

    // The file's root node, autoreleased, or null (logged by the reader).
    stage::Node* openNode(const std::string& path) const;
    // A new scene holding the file's root, tagged RootTag, or null.
    stage::Scene* openScene(const std::string& path) const;

private:
    SceneFileUtils() = default;
};

} // namespace kartoval
