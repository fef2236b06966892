/*
 * Shows the delegate's rendered text as the string of a toolkit Text widget, and resolves font
 * names through FontAliases before they are set. getText gives back the rendered string, not the
 * key.
 */
#include "common/MultilingualLabel.h"

#include "common/FontAliases.h"

namespace kartoval {

MultilingualLabel* MultilingualLabel::create() {
    return stage::create<MultilingualLabel>();
}

bool MultilingualLabel::init() {
    return Text::init();
}

void MultilingualLabel::setText(const std::string& text) {
    setString(text);
}

std::string MultilingualLabel::getText() const {
    return getString();
}

void MultilingualLabel::setAliasedFontName(const std::string& requested) {
    setFontName(FontAliases::resolve(requested));
}

stage::ui::Widget* MultilingualLabel::makeCloneInstance() const {
    // Makes the clone a MultilingualLabel instead of a plain Text.
    return create();
}

} // namespace kartoval
