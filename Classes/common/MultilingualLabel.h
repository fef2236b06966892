#pragma once

// A text label whose string is a multilingual text: it shows its key's text
// in the current language and follows language changes. Scene files make it
// as "MultilingualLabel" (the toolkit's text loader, with the key in
// "multilingual_key"); the font a file names is opened through the font
// alias map.

#include "common/AliasedFontLoaders.h"
#include "common/MultilingualText.h"
#include "stage/ui/Text.h"

namespace kartoval {

class MultilingualLabel : public stage::ui::Text, public MultilingualText {
public:
    using BaseLoader = AliasedFontTextLoader;

    // Empty, with the null key: it shows nothing until `setKey`.
    static MultilingualLabel* create();
    bool init() override;

    void setText(const std::string& text) override;
    std::string getText() const override;
    // Opens the font through the alias map.
    void setAliasedFontName(const std::string& requested);

protected:
    stage::ui::Widget* makeCloneInstance() const override;
};

} // namespace kartoval
