#pragma once

// Reading the game's scene files. Each dialog or widget that has a scene
// file builds a fresh loader library with the loaders its file needs, adds
// the engine's classes with `registerEngineWidgetLoaders`, and reads the
// file with `readSceneFileAs`, which gives the root as the class asked for.

#include "stage/scenefile/LoaderLibrary.h"

#include <string>

namespace stage {
class Node;
}

namespace kartoval {

// The toolkit's loaders for the engine's "Node", "Widget", "Layout",
// "Button" and "Text", and the engine's own for "Sprite" and "Scale9Sprite".
void registerEngineWidgetLoaders(stage::scenefile::LoaderLibrary* library);

// The loaders of the extended button and the multilingual widgets:
// "ButtonEx", "MultilingualLabel" and "MultilingualButton".
void registerMultilingualWidgetLoaders(stage::scenefile::LoaderLibrary* library);

// Reads the file; null (logged) when it gives no root.
stage::Node* readSceneFile(stage::scenefile::LoaderLibrary* library, const std::string& path);

// The file's root as a T, or null (logged) when it is missing or of
// another class.
template <typename T>
T* readSceneFileAs(stage::scenefile::LoaderLibrary* library, const std::string& path);

void reportWrongRootClass(const std::string& path, const char* expected);

template <typename T>
T* readSceneFileAs(stage::scenefile::LoaderLibrary* library, const std::string& path) {
    stage::Node* root = readSceneFile(library, path);
    T* typed = dynamic_cast<T*>(root);
    if (root && !typed) {
        reportWrongRootClass(path, typeid(T).name());
    }
    return typed;
}

} // namespace kartoval
