#pragma once

// A text holder that a scene file sets up: the custom property
// "multilingual_key" (text) gives its key, with ten empty arguments, so a
// text from a scene file may hold up to ten bare '%' placeholders that
// render as nothing. A node loaded without the property is logged.

#include "common/MultilingualDelegate.h"
#include "stage/scenefile/OwnerHooks.h"

#include <string>
#include <vector>

namespace kartoval {

class MultilingualText : public MultilingualDelegate,
                         public stage::scenefile::NodeLoadedListener,
                         public stage::scenefile::MemberAssigner {
public:
    static constexpr const char* KeyProperty = "multilingual_key";

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    // Binds nothing.
    bool assignMember(stage::Ref* target, std::string_view name, stage::Node* node) override;
    bool assignCustomProperty(stage::Ref* target, std::string_view name,
                              const stage::Value& value) override;

    // The one list of ten empty arguments of scene-file texts.
    static const std::vector<std::string>& sceneFileArguments();
};

} // namespace kartoval
