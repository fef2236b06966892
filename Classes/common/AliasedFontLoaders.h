#pragma once

// The toolkit's text and button loaders with one difference: the font a
// scene file names ("fontName", "titleFontName") is opened through the font
// alias map, so the file's font name never reaches the label layer, which
// would fall back to its default font for a file that is not shipped.

#include "UXButtonLoader.h"
#include "UXUiTextLoader.h"

namespace kartoval {

class AliasedFontTextLoader : public ux::UiTextLoader {
public:
    void applyFont(stage::Node* node, const Property& property, const std::string& value) override;
};

class AliasedFontButtonLoader : public ux::ButtonLoader {
public:
    void applyFont(stage::Node* node, const Property& property, const std::string& value) override;
};

} // namespace kartoval
