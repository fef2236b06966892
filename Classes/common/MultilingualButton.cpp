/*
 * Puts the text rendered by MultilingualDelegate into the button's title and lays that title out
 * inside the button. A key, argument or language change reaches setText through updateText and
 * replaces only the title string; the layout is done by fitTitle, which runs once the scene file
 * has loaded the node.
 */
#include "common/MultilingualButton.h"

#include "stage/render/Label.h"

namespace kartoval {

MultilingualButton* MultilingualButton::create() {
    return stage::create<MultilingualButton>();
}

void MultilingualButton::setText(const std::string& text) {
    setTitleText(text);
}

std::string MultilingualButton::getText() const {
    return getTitleText();
}

void MultilingualButton::onNodeLoaded(stage::Node* node, stage::scenefile::NodeLoader* loader) {
    // The base call reports a missing key.
    MultilingualText::onNodeLoaded(node, loader);
    fitTitle();
}

void MultilingualButton::fitTitle() {
    stage::Label* title = getTitleLabel();
    if (!title) {
        return;
    }
    const stage::Size size = getContentSize();
    // The box comes from the content size at the time of this call: a 200 by 60 button gives the
    // label 180 by 60.
    title->setDimensions({size.width * TitleWidthShare, size.height});
    title->setShrinkToFit(true);
    title->setHorizontalAlignment(stage::HorizontalAlignment::Center);
    title->setVerticalAlignment(stage::VerticalAlignment::Center);
}

} // namespace kartoval
