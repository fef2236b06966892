/*
 * Both loaders pass the font name through FontAliases::resolve before the base class applies it,
 * leaving the node and property as they came.
 */
#include "common/AliasedFontLoaders.h"

#include "common/FontAliases.h"

namespace kartoval {

void AliasedFontTextLoader::applyFont(stage::Node* node, const Property& property,
                                      const std::string& value) {
    UiTextLoader::applyFont(node, property, FontAliases::resolve(value));
}

void AliasedFontButtonLoader::applyFont(stage::Node* node, const Property& property,
                                        const std::string& value) {
    ButtonLoader::applyFont(node, property, FontAliases::resolve(value));
}

} // namespace kartoval
