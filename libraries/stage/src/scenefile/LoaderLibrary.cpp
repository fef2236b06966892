/*
 * Keeps a map from the class names in scene files to the loaders that build their nodes. A library
 * starts empty or is filled from the table of default loaders. Registering, removing and looking
 * up then work on that one map, and a name without a loader answers null.
 */
#include "stage/scenefile/LoaderLibrary.h"

#include "stage/base/Log.h"
#include "stage/scenefile/DefaultLoaders.h"

namespace stage::scenefile {

const std::vector<std::string>& LoaderLibrary::defaultClassNames() {
    return defaultLoaderClassNames();
}

LoaderLibrary* LoaderLibrary::create() {
    return stage::create<LoaderLibrary>();
}

LoaderLibrary* LoaderLibrary::createWithDefaults() {
    LoaderLibrary* library = create();
    if (library) {
        for (const std::string& className : defaultClassNames()) {
            library->registerLoader(className, createDefaultLoader(className));
        }
    }
    return library;
}

void LoaderLibrary::registerLoader(const std::string& className, NodeLoader* loader) {
    if (!loader) {
        // Refusing null here keeps an earlier loader of that name in place.
        logAt(LogLevel::Error, "LoaderLibrary: no loader given for \"%s\"; nothing registered",
              className.c_str());
        return;
    }
    // Registering a name again replaces its loader, so a default one can be overridden after
    // createWithDefaults.
    loaders_[className] = loader;
}

void LoaderLibrary::unregisterLoader(std::string_view className) {
    const auto found = loaders_.find(className);
    if (found != loaders_.end()) {
        loaders_.erase(found);
    }
}

NodeLoader* LoaderLibrary::getLoader(std::string_view className) const {
    const auto found = loaders_.find(className);
    return found == loaders_.end() ? nullptr : found->second.get();
}

std::vector<std::string> LoaderLibrary::getClassNames() const {
    std::vector<std::string> names;
    names.reserve(loaders_.size());
    for (const auto& [name, loader] : loaders_) {
        names.push_back(name);
    }
    return names;
}

} // namespace stage::scenefile
