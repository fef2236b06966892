/*
 * Fills loader libraries and reads scene files with them. A caller registers the loaders its file
 * needs first, then reads, since the reader works from the library it is given. Failures are
 * logged here, so callers need only test for null.
 */
#include "common/SceneFiles.h"

#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXNodeV3Loader.h"
#include "UXUiButtonLoader.h"
#include "UXUiLayoutLoader.h"
#include "UXUiTextLoader.h"
#include "UXUiWidgetLoader.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "stage/base/Log.h"
#include "stage/scenefile/DefaultLoaders.h"
#include "stage/scenefile/Reader.h"

namespace kartoval {

void registerEngineWidgetLoaders(stage::scenefile::LoaderLibrary* library) {
    library->registerLoader("Node", stage::create<ux::NodeV3Loader>());
    library->registerLoader("Widget", ux::UiWidgetLoader::loader());
    library->registerLoader("Layout", ux::UiLayoutLoader::loader());
    library->registerLoader("Button", ux::UiButtonLoader::loader());
    library->registerLoader("Text", ux::UiTextLoader::loader());
    library->registerLoader("Sprite", stage::scenefile::SpriteLoader::create());
    library->registerLoader("Scale9Sprite", stage::scenefile::Scale9SpriteLoader::create());
}

void registerMultilingualWidgetLoaders(stage::scenefile::LoaderLibrary* library) {
    // ButtonEx is a toolkit class, so its loader kind is spelled out; the two game classes name
    // theirs as BaseLoader, which SceneFileLoader picks up.
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("MultilingualButton", SceneFileLoader<MultilingualButton>::loader());
}

// readSceneFileAs casts this result. A null root is logged here alone, because the template
// reports a wrong class only for a root that exists.
stage::Node* readSceneFile(stage::scenefile::LoaderLibrary* library, const std::string& path) {
    stage::scenefile::Reader reader(library);
    stage::Node* root = reader.readNode(path);
    if (!root) {
        stage::logAt(stage::LogLevel::Error, "scene file \"%s\" gave no node", path.c_str());
    }
    return root;
}

// Being outside the template, this keeps the logging header out of SceneFiles.h. The expected name
// comes from typeid, so its spelling depends on the compiler.
void reportWrongRootClass(const std::string& path, const char* expected) {
    stage::logAt(stage::LogLevel::Error, "scene file \"%s\": the root is not a %s", path.c_str(),
                 expected);
}

} // namespace kartoval
