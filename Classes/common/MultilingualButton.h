#pragma once

// The toolkit's extended button with a multilingual title. Scene files make
// it as "MultilingualButton" (the toolkit's button loader, with the key in
// "multilingual_key"; its title font through the font alias map). Once
// loaded, the title fits 90 % of the button's width by its full height,
// centred, shrinking a text that is too long.

#include "UXButton.h"
#include "common/AliasedFontLoaders.h"
#include "common/MultilingualText.h"

namespace kartoval {

class MultilingualButton : public ux::detail::ButtonEx, public MultilingualText {
public:
    using BaseLoader = AliasedFontButtonLoader;
    static constexpr float TitleWidthShare = 0.9f;

    static MultilingualButton* create();

    void setText(const std::string& text) override;
    std::string getText() const override;

    void onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) override;
    // Fits the title label into the button as a loaded button does.
    void fitTitle();
};

} // namespace kartoval
