/*
 * Connects the scene-file reader to the delegate: the custom property supplies the key, and the
 * loaded callback checks that a key arrived. The property must therefore be assigned before
 * onNodeLoaded runs.
 */
#include "common/MultilingualText.h"

#include "UXAssert.h"
#include "stage/base/Log.h"
#include "stage/base/Ref.h"
#include "stage/base/Value.h"

namespace kartoval {

void MultilingualText::onNodeLoaded(stage::Node* /*node*/,
                                    stage::scenefile::NodeLoader* /*loader*/) {
    // The delegate's constructor sets NullKey, so finding it here means that no other key was
    // assigned.
    if (getKey() == LanguageSwitcher::NullKey) {
        stage::logAt(stage::LogLevel::Error, "MultilingualText: a scene-file text without \"%s\"",
                     KeyProperty);
        UX_ASSERT(false);
    }
}

bool MultilingualText::assignMember(stage::Ref* /*target*/, std::string_view /*name*/,
                                    stage::Node* /*node*/) {
    return false;
}

bool MultilingualText::assignCustomProperty(stage::Ref* target, std::string_view name,
                                            const stage::Value& value) {
    // The target arrives as a Ref, so it is cast to this class before the pointers are compared; a
    // property meant for another object is declined.
    if (name != KeyProperty || dynamic_cast<MultilingualText*>(target) != this) {
        return false;
    }
    if (value.getType() != stage::Value::Type::String) {
        UX_ASSERT_MSG(false, "\"multilingual_key\" is not a text");
    }
    // The one-argument setKey would clear the list and leave the placeholders without their empty
    // arguments.
    setKey(value.asString(), sceneFileArguments());
    return true;
}

const std::vector<std::string>& MultilingualText::sceneFileArguments() {
    static const std::vector<std::string> arguments(10);
    return arguments;
}

} // namespace kartoval
