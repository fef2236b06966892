#pragma once

#include "stage/base/Ref.h"
#include "stage/scenefile/NodeLoader.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace stage::scenefile {

// Class names of scene files to the loaders that make their nodes. The
// library retains its loaders. Build a fresh one for each read, so that what
// loaders remember never leaks from one file into another.
class LoaderLibrary : public Ref {
public:
    // The class names of the default library and the nodes their loaders
    // make: "Node" (Node), "Sprite", "Scale9Sprite", "ColorLayer", "Label",
    // "Widget" (ui::Widget), "Button", "Text", "Layout", "ScrollView",
    // "ControlButton".
    static const std::vector<std::string>& defaultClassNames();

    // An empty library.
    static LoaderLibrary* create();
    // A library with a new loader object for every default class name.
    static LoaderLibrary* createWithDefaults();
    bool init() { return true; }

    // Replaces the loader of that name. A null loader is logged and ignored.
    void registerLoader(const std::string& className, NodeLoader* loader);
    void unregisterLoader(std::string_view className);
    // Null when none is registered.
    NodeLoader* getLoader(std::string_view className) const;
    std::vector<std::string> getClassNames() const;

private:
    std::map<std::string, RefPtr<NodeLoader>, std::less<>> loaders_;
};

} // namespace stage::scenefile
