/*
 * Builds a fresh loader library on each call, pairing the class names found in a scene file with
 * the loaders that make their nodes, for a dialog to extend and then read its file with.
 */
#include "interfaces/home-scene/layer/DialogLoaders.h"

#include "UXButton.h"
#include "UXButtonLoader.h"
#include "UXGenericLoader.h"
#include "common/AliasedFontLoaders.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SceneFiles.h"
#include "stage/ui/Text.h"

namespace kartoval {

stage::scenefile::LoaderLibrary* makeDialogLoaderLibrary() {
    stage::scenefile::LoaderLibrary* library = stage::scenefile::LoaderLibrary::create();
    // The engine's set and the names below share one library, so a file can mix both kinds of node
    // in a single read.
    registerEngineWidgetLoaders(library);
    // Plain texts open their font through the alias map, as the labels do.
    library->registerLoader("Text", ux::GenericLoader<stage::ui::Text, AliasedFontTextLoader>::loader());
    library->registerLoader("ButtonEx",
                            ux::GenericLoader<ux::detail::ButtonEx, ux::ButtonLoader>::loader());
    library->registerLoader("MultilingualLabel", SceneFileLoader<MultilingualLabel>::loader());
    library->registerLoader("MultilingualButton", SceneFileLoader<MultilingualButton>::loader());
    return library;
}

} // namespace kartoval
